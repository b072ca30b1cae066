/*
 * Owns a world's objects, scenes, systems, sequence scheduler and clock, and drives them frame by
 * frame. step() advances the clock, runs queued Start calls, then physics steps, updates, delayed
 * calls and sequences, animation, late updates, rendering and end-of-frame waits, and frees what
 * is pending last. A behaviour goes from activateBehaviour through queueStart and runStarts into
 * the hook lists that runHook walks, and leaves them through unregisterHooks. Hooks can create,
 * disable or free objects in the middle of a walk, so hook lists are walked by index, removals
 * leave null holes, and queues hold ids that are resolved again.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/profiler.h"
#include "platform/core/scheduler.h"

namespace dd {
namespace {
World* g_world = nullptr;
}

// Worlds nest: the newest one becomes current and keeps the one it replaced, which its destructor
// puts back. They must therefore be destroyed in the reverse order of their creation.
World::World() : scheduler_(std::make_unique<Scheduler>(time_)) {
    previous_ = g_world;
    g_world = this;
    activeScene_ = createScene("Untitled", -1);
}

World::~World() {
    // Free objects while this world is still current so their hooks see it.
    batchDepth_ = 0;
    // OnDestroy hooks may create new objects, so this repeats until the list is empty.
    while (!objects_.empty()) {
        std::vector<GameObject*> roots;
        for (auto& o : objects_)
            if (!o->transform().parent()) roots.push_back(o.get());
        // If every object left has a parent, one is taken anyway so that each turn frees
        // something.
        if (roots.empty()) roots.push_back(objects_.back().get());
        freeObjects(roots);
    }
    // Freeing objects stops sequences through the scheduler and notifies the systems, so both must
    // outlive the loop above.
    scheduler_.reset();
    systems_.clear();
    g_world = previous_;
}

World& World::current() {
    if (!g_world) throw InvalidOperationError("no world is running");
    return *g_world;
}

bool World::exists() { return g_world != nullptr; }

TimeState& Time::state() { return World::current().time(); }

// Keeps systems_ sorted by order(); the stable sort leaves systems of equal order in the order
// they were added.
void World::addSystemImpl(std::unique_ptr<WorldSystem> s, std::type_index t) {
    if (runningSystems_ > 0) {
        // Added from inside a phase: it joins when the frame's phases are over.
        lateSystems_.push_back({std::move(s), t});
        return;
    }
    systems_.push_back({std::move(s), t});
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.system->order() < b.system->order(); });
}

// Runs one phase over the systems in order. Phases can nest, and runningSystems_ counts the depth:
// inserting and sorting during a walk would shift the indices and skip or repeat a system.
void World::forEachSystem(const char* phase, const std::function<void(WorldSystem&)>& fn) {
    ++runningSystems_;
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        WorldSystem* s = systems_[i].system.get();
        if (Profiler::enabled()) {
            ProfileScope scope(Profiler::sectionOf(systems_[i].type));
            guarded(nullptr, phase, [&] { fn(*s); });
        } else {
            guarded(nullptr, phase, [&] { fn(*s); });
        }
    }
    --runningSystems_;
    // The count is back at 0, so addSystemImpl now inserts instead of queueing again. A system
    // added during beginFrame is thus already reached by activatePending in the same frame.
    if (runningSystems_ == 0 && !lateSystems_.empty()) {
        std::vector<SystemEntry> late;
        late.swap(lateSystems_);
        for (auto& e : late) addSystemImpl(std::move(e.system), e.type);
    }
}

// ---- frame ------------------------------------------------------------------------

void World::step(float dt) {
    if (Profiler::enabled()) Profiler::beginFrame();
    if (dt < 0) dt = 0;
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtime += dt;
    // Only scaled time is capped, and before scaling: with dt 0.5, a maximum of 1/3 and scale 1,
    // deltaTime is about 0.333 while unscaledDeltaTime stays 0.5.
    const float capped = std::min(dt, t.maximumDeltaTime);
    t.deltaTime = capped * t.timeScale;
    t.time += t.deltaTime;

    forEachSystem("beginFrame", [](WorldSystem& s) { s.beginFrame(); });
    forEachSystem("activatePending", [](WorldSystem& s) { s.activatePending(); });
    runStarts();

    // Physics steps from the accumulator of scaled time.
    fixedAccumulator_ += t.deltaTime;
    // Each physics step overwrites deltaTime with the fixed step; this copy restores it for the
    // hooks that follow.
    const float frameDelta = t.deltaTime;
    int guardSteps = 0;
    // With an empty accumulator, a 0.05 frame and a 0.02 step, two steps run and 0.01 is carried
    // to the next frame. The 1e-9 keeps rounding from delaying a step that is due, and a fixed
    // step of 0 or less runs none. At most 1000 steps run a frame; time beyond that stays in the
    // accumulator.
    while (t.fixedDeltaTime > 0 && fixedAccumulator_ >= t.fixedDeltaTime - 1e-9 && guardSteps < 1000) {
        ++guardSteps;
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        // Must advance before the FixedStep resume below, which needs fixedTime to be past the
        // value noted when the wait began. A sequence that starts waiting during this step
        // therefore resumes in the next one.
        t.fixedTime += t.fixedDeltaTime;
        runHook(2, "FixedUpdate", &Behaviour::FixedUpdate);
        forEachSystem("physicsStep", [&](WorldSystem& s) { s.physicsStep(t.fixedDeltaTime); });
        {
            ProfileScope scope(ProfileSection::Scripts);
            scheduler_->resume(WaitKind::FixedStep);
        }
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }

    runHook(0, "Update", &Behaviour::Update);
    {
        ProfileScope scope(ProfileSection::Scripts);
        scheduler_->runInvokes();
        scheduler_->resume(WaitKind::Frame);
    }
    forEachSystem("animate", [&](WorldSystem& s) { s.animate(t.deltaTime); });
    runHook(1, "LateUpdate", &Behaviour::LateUpdate);
    forEachSystem("render", [](WorldSystem& s) { s.render(); });
    {
        ProfileScope scope(ProfileSection::Scripts);
        scheduler_->resume(WaitKind::EndOfFrame);
    }
    forEachSystem("endFrame", [](WorldSystem& s) { s.endFrame(); });
    // Objects passed to destroy() during the frame stay in the object list until here, so the
    // phases above still find them.
    processDestroys();
    if (Profiler::enabled()) Profiler::endFrame();
}

void World::stepFrames(int n) {
    for (int i = 0; i < n; ++i) step(headlessDt_);
}

// Runs whole frames until the unscaled clock has moved by the given seconds, so it may overshoot
// by part of a frame. The 1e-7 avoids an extra frame from rounding: 1 second at 0.25 a frame takes
// 4 steps. headlessDt_ must be positive, as only the steps move the clock.
void World::runFor(float seconds) {
    const double end = time_.unscaledTime + seconds - 1e-7;
    while (time_.unscaledTime < end) step(headlessDt_);
}

// The list number is also the bit number in a behaviour's hooks_: 0 Update, 1 LateUpdate, 2
// FixedUpdate, 3 OnGUI. An exception is reported against its behaviour and the rest of the list
// still runs.
void World::runHook(int list, const char* name, void (Behaviour::*hook)()) {
    ProfileScope scope(ProfileSection::Scripts);
    HookList& h = hooks_[list];
    if (h.dirty && h.iterating == 0) compact(list);
    // Counts walks of this list, nested ones included; compacting under a walk would shift entries
    // it has yet to reach.
    ++h.iterating;
    // The length is taken once, so behaviours registered by a hook during this walk first run in
    // the next one.
    const std::size_t n = h.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = h.items[i];  // only started behaviours are listed
        if (!b) continue;
        try {
            (b->*hook)();
        } catch (...) {
            reportError(b, name, std::current_exception());
        }
    }
    --h.iterating;
    if (h.dirty && h.iterating == 0) compact(list);
}

void World::runGuiHooks() { runHook(3, "OnGUI", &Behaviour::OnGUI); }

// Closes the null holes while keeping the running order, and rewrites each behaviour's slot to
// match. For example [A, null, C] becomes [A, C] and C's slot goes from 2 to 1.
void World::compact(int list) {
    HookList& h = hooks_[list];
    std::size_t w = 0;
    for (std::size_t r = 0; r < h.items.size(); ++r) {
        if (Behaviour* b = h.items[r]) {
            b->hookSlot_[list] = static_cast<int>(w);
            h.items[w++] = b;
        }
    }
    h.items.resize(w);
    h.dirty = false;
}

void World::registerHooks(Behaviour& b) {
    for (int l = 0; l < kHookListCount; ++l) {
        // A slot of -1 means not listed, so registering twice adds no second entry.
        if (!(b.hooks_ & (1u << l)) || b.hookSlot_[l] >= 0) continue;
        b.hookSlot_[l] = static_cast<int>(hooks_[l].items.size());
        hooks_[l].items.push_back(&b);
    }
}

void World::unregisterHooks(Behaviour& b) {
    for (int l = 0; l < kHookListCount; ++l) {
        const int s = b.hookSlot_[l];
        if (s < 0) continue;
        // Nulled rather than erased: the slots stored in other behaviours and the index of a walk
        // under way stay valid until compact().
        hooks_[l].items[static_cast<std::size_t>(s)] = nullptr;
        hooks_[l].dirty = true;
        b.hookSlot_[l] = -1;
    }
}

// Unlike unregisterHooks, this also clears the bit, so a later registerHooks leaves the behaviour
// out of that list. The argument is a mask such as 1u << 2 for FixedUpdate, not a list number.
void World::dropHook(Behaviour& b, unsigned bit) {
    b.hooks_ &= ~bit;
    for (int l = 0; l < kHookListCount; ++l) {
        if ((1u << l) != bit) continue;
        const int s = b.hookSlot_[l];
        if (s < 0) continue;
        hooks_[l].items[static_cast<std::size_t>(s)] = nullptr;
        hooks_[l].dirty = true;
        b.hookSlot_[l] = -1;
    }
}

// Queued by id, so a behaviour freed before its turn is simply skipped; the flag keeps it from
// being queued twice.
void World::queueStart(Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStarts_.push_back(b.id());
}

void World::runStarts() {
    if (pendingStarts_.empty()) return;
    ProfileScope scope(ProfileSection::Scripts);
    // Starts may create objects whose own Start must also run before the first Update.
    std::size_t i = 0;
    // The size is read again on each turn because a Start may append to the queue.
    while (i < pendingStarts_.size()) {
        Object* o = Object::resolve(pendingStarts_[i]);
        ++i;
        auto* b = static_cast<Behaviour*>(o);
        if (!b) continue;
        // Cleared before the tests below, so a behaviour passed over as inactive can be queued
        // again later.
        b->startQueued_ = false;
        if (b->started_) continue;
        if (!b->isActiveAndEnabled() || b->destroyPending()) continue;  // queued again when enabled
        // Set before the call: if Start disables and re-enables its own behaviour,
        // activateBehaviour registers the hooks directly instead of queueing a second Start.
        b->started_ = true;
        guarded(b, "Start", [&] { b->Start(); });
        // Start may have freed the behaviour, so its id is resolved before b is touched; if Start
        // disabled it, enableCalled_ is false and it joins no list.
        if (Object::resolve(pendingStarts_[i - 1]) && b->enableCalled_) registerHooks(*b);
    }
    pendingStarts_.clear();
}

// ---- lifecycle ---------------------------------------------------------------------

void World::awakeComponent(Component& c) {
    if (!c.is<Behaviour>()) return;
    activateBehaviour(static_cast<Behaviour&>(c));
}

// Awake runs once, the first time the object is active, even if the behaviour itself is disabled;
// OnEnable also needs enabled_.
void World::activateBehaviour(Behaviour& b) {
    if (b.destroyPending()) return;
    if (!b.gameObject().activeInHierarchy()) return;
    if (!b.awoken_) {
        // Set before the hook, so an Awake that switches its object off and on does not run again.
        b.awoken_ = true;
        guarded(&b, "Awake", [&] { b.Awake(); });
        if (!b.gameObject().activeInHierarchy()) return;  // Awake may switch its object off
    }
    if (b.enabled_ && !b.enableCalled_) {
        b.enableCalled_ = true;
        guarded(&b, "OnEnable", [&] { b.OnEnable(); });
        // Frame hooks begin after Start; a behaviour enabled again after its Start rejoins now.
        if (b.started_) {
            // OnEnable may have disabled the behaviour again, which clears the flag.
            if (b.enableCalled_) registerHooks(b);
        } else {
            queueStart(b);
        }
    }
}

// Pairs each OnDisable with an earlier OnEnable. The flag is cleared first, so a nested call from
// the hook does nothing, and the frame hooks are already gone when OnDisable runs.
void World::deactivateBehaviour(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    unregisterHooks(b);
    guarded(&b, "OnDisable", [&] { b.OnDisable(); });
}

void World::beginBatch() { ++batchDepth_; }

// Batches nest and only the outermost end wakes the collected components; an end without a begin
// is ignored.
void World::endBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    std::vector<ObjectId> pending;
    // Emptied before waking anything, so a batch opened by an Awake hook collects into a fresh
    // list. Holding ids lets components freed by earlier hooks drop out.
    pending.swap(batchComponents_);
    for (ObjectId id : pending)
        if (auto* c = static_cast<Component*>(Object::resolve(id))) awakeComponent(*c);
}

// ---- objects and scenes -------------------------------------------------------------

GameObject& World::createObject(const std::string& name, int scene) {
    // -2 stands for the active scene.
    if (scene == -2) scene = activeScene_;
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, name, scene));
    GameObject& ref = *go;
    // The list owns the object through a pointer, so ref stays valid when the list grows or is
    // reordered.
    objects_.push_back(std::move(go));
    ++structureVersion_;
    auto t = std::make_unique<Transform>();
    ref.transform_ = t.get();
    ref.attach(std::move(t));
    return ref;
}

int World::createScene(const std::string& name, int buildIndex) {
    SceneRecord s;
    s.handle = nextSceneHandle_++;
    s.name = name;
    s.buildIndex = buildIndex;
    scenes_.push_back(s);
    return s.handle;
}

// Returns null for an unknown handle. The pointer must not be kept across unloadScene, which
// shifts the records.
SceneRecord* World::scene(int handle) {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

void World::moveToScene(GameObject& go, int handle) {
    ++structureVersion_;
    go.scene_ = handle;
    for (Transform* c : go.transform().children()) moveToScene(c->gameObject(), handle);
}

void World::unloadScene(int handle) {
    std::vector<GameObject*> roots;
    // Only parentless objects are gathered, since freeObjects takes their whole subtrees. They are
    // gathered first because freeing changes objects_.
    for (auto& o : objects_)
        if (o->scene_ == handle && !o->transform().parent()) roots.push_back(o.get());
    freeObjects(roots);
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const SceneRecord& s) { return s.handle == handle; }),
                  scenes_.end());
    // There must always be an active scene, so unloading the last one creates an empty
    // replacement.
    if (activeScene_ == handle) activeScene_ = scenes_.empty() ? createScene("Untitled", -1) : scenes_.front().handle;
}

void World::destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // Measured in scaled time, so the delay stands still at time scale 0: a delay of 2 asked
        // at time 10 falls due in the first frame whose time reaches 12.
        delayedDestroy_.push_back({o->id(), time_.time + delay});
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        if (g->destroyPending_) return;
        g->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->destroyPending_) return;
        if (dynamic_cast<Transform*>(c)) {
            log::error("Can't destroy Transform component of '" + c->gameObject().name() + "'; destroy the GameObject instead");
            return;
        }
        c->destroyPending_ = true;
    }
    // Only queued here; processDestroys frees it. The pending flags above keep a repeated request
    // from queueing it twice.
    pendingDestroy_.push_back(o->id());
    ++structureVersion_;
}

// Frees within the call, hooks included, so pointers to the object or component are dead on
// return. A Transform is left alone, as it goes only with its object.
void World::destroyImmediate(Object* o) {
    if (!o) return;
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        freeObjects({g});
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) return;
        freeComponent(*c);
    }
}

void World::destroyImmediate(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> live;
    for (GameObject* g : roots)
        if (g) live.push_back(g);
    if (!live.empty()) freeObjects(std::move(live));
}

void World::processDestroys() {
    for (std::size_t i = 0; i < delayedDestroy_.size();) {
        if (time_.time >= delayedDestroy_[i].at) {
            ObjectId id = delayedDestroy_[i].id;
            // The next entry slides into this index, so i does not advance.
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            destroy(Object::resolve(id), 0);
        } else {
            ++i;
        }
    }
    // OnDestroy hooks may destroy more objects; keep going until none is pending.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectId> batch;
        // Hooks run below add to pendingDestroy_, so the batch is taken out first and the outer
        // loop picks up the additions.
        batch.swap(pendingDestroy_);
        std::vector<GameObject*> roots;
        for (ObjectId id : batch) {
            Object* o = Object::resolve(id);
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) roots.push_back(g);
            else if (auto* c = dynamic_cast<Component*>(o)) freeComponent(*c);
        }
        // A pending object under another pending one goes with its ancestor.
        std::erase_if(roots, [&](GameObject* g) {
            for (Transform* t = g->transform().parent(); t; t = t->parent())
                if (std::find(roots.begin(), roots.end(), &t->gameObject()) != roots.end()) return true;
            return false;
        });
        freeObjects(roots);
    }
    // Stopping the sequences of freed behaviours leaves empty entries in the scheduler; this
    // compacts them.
    scheduler_->collect();
}

// Lists parents before their children; freeObjects relies on that when it walks the list
// backwards.
void World::collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform().children()) collectSubtree(c->gameObject(), out);
}

void World::freeComponent(Component& c) {
    ++structureVersion_;
    // Goes up when something is freed, while structureVersion_ also goes up on creation, scene
    // moves and destroy requests.
    ++freedVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->gameObject().activeInHierarchy()) deactivateBehaviour(*b);
        scheduler_->stopAll(*b);
        scheduler_->cancelInvokes(b->id(), nullptr);
        b->ending_ = true;
        // A behaviour that never had its Awake gets no OnDestroy either.
        if (b->awoken_) guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
        // Needed even after deactivation, which is skipped on an inactive object: the hook lists
        // hold plain pointers and must not keep one to freed memory.
        unregisterHooks(*b);
    }
    // Systems are told while the component is still whole; the erase below deletes it.
    for (auto& s : systems_) s.system->onComponentDestroyed(c);
    GameObject& g = c.gameObject();
    auto it = std::find_if(g.components_.begin(), g.components_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
    ++structureVersion_;  // gone now: what the hooks above saw of the scene is out of date
}

// Frees the given objects with all their descendants in separate passes, so that every behaviour
// in the group is disabled before the first OnDestroy runs, and nothing is deleted until the
// systems have been told.
void World::freeObjects(std::vector<GameObject*> roots) {
    if (roots.empty()) return;
    ++structureVersion_;
    ++freedVersion_;
    std::vector<GameObject*> all;
    for (GameObject* r : roots) collectSubtree(*r, all);
    // Hooks in one pass may free objects of this group themselves, so the passes below resolve ids
    // instead of trusting the pointers.
    std::vector<ObjectId> ids;
    ids.reserve(all.size());
    for (GameObject* g : all) ids.push_back(g->id());
    // Disable, stop and cancel everything first, then the destroy hooks, then free.
    for (ObjectId id : ids) {
        auto* g = static_cast<GameObject*>(Object::resolve(id));
        if (!g) continue;
        g->destroyPending_ = true;
        ++structureVersion_;
        // By index, as OnDisable may add components and so move the array.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b) continue;
            if (g->activeInHierarchy()) deactivateBehaviour(*b);
            scheduler_->stopAll(*b);
            scheduler_->cancelInvokes(b->id(), nullptr);
        }
    }
    for (ObjectId id : ids) {
        auto* g = static_cast<GameObject*>(Object::resolve(id));
        if (!g) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->ending_ = true;
            auto* b = dynamic_cast<Behaviour*>(c);
            if (b && b->awoken_) {
                // Cleared before the call, so a nested free of the same object from the hook does
                // not run OnDestroy twice.
                b->awoken_ = false;
                guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
            }
        }
    }
    for (GameObject* r : roots) {
        if (!Object::resolve(r->id())) continue;
        if (Transform* p = r->transform().parent()) {
            // A parent that survives must drop its link to the freed child.
            std::erase(p->children_, &r->transform());
            p->touch();
            r->transform_->parent_ = nullptr;
            r->transform_->invalidateWorld();
        }
    }
    std::vector<GameObject*> dying;
    // Backwards, so systems hear of children before their parents.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        auto* g = static_cast<GameObject*>(Object::resolve(*it));
        if (!g) continue;
        for (auto& s : systems_) {
            for (auto& c : g->components_) s.system->onComponentDestroyed(*c);
            s.system->onDestroyed(*g);
        }
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) unregisterHooks(*b);
        g->transform_->children_.clear();
        g->transform_->parent_ = nullptr;
        g->dying_ = true;
    }
    // One pass over the object list frees them all, leaves before roots by construction.
    std::vector<std::unique_ptr<GameObject>> doomed;
    // The survivors keep their order, and one partition replaces a search of the list for each
    // freed object.
    auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& p) { return !p->dying_; });
    std::move(keep, objects_.end(), std::back_inserter(doomed));
    objects_.erase(keep, objects_.end());
    // The destructors run here, when objects_ no longer contains the freed objects.
    doomed.clear();
    ++structureVersion_;
}

void World::sendApplicationPause(bool paused) {
    // Ids are collected first because the hooks may create or free objects, which would disturb a
    // walk over objects_. Whether a behaviour is active is tested just before its own call, so
    // earlier hooks can still switch it off.
    std::vector<ObjectId> ids;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (dynamic_cast<Behaviour*>(c.get())) ids.push_back(c->id());
    for (ObjectId id : ids)
        if (auto* b = static_cast<Behaviour*>(Object::resolve(id)); b && b->isActiveAndEnabled())
            guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void World::sendApplicationQuit() {
    std::vector<ObjectId> ids;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (dynamic_cast<Behaviour*>(c.get())) ids.push_back(c->id());
    for (ObjectId id : ids)
        if (auto* b = static_cast<Behaviour*>(Object::resolve(id)); b && b->isActiveAndEnabled())
            guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

}  // namespace dd
