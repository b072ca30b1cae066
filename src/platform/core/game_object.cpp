/*
 * Implements the object tree: game objects own components, transforms link the objects into a
 * hierarchy, and behaviours reach the current world for hooks, coroutines and timed calls.
 * Activity flows down the tree from setActive() or setParent() through setActiveInHierarchy(),
 * which wakes or stops behaviours. Pose setters end in touch(), which stamps the subtree and drops
 * its cached world matrices. Structural edits call structureChanged(), on which the cached type
 * search depends. Cloning builds the whole copy inside a world batch, then copies fields and
 * redirects references, so that components wake only once the copy is complete.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/events.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/core/small_vector.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// ---- Component ----------------------------------------------------------------------

Component::~Component() = default;
// attach() fills in owner_ after the component is constructed, so a component's constructor can't
// rely on these forwards.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(const std::string& t) const { return owner_->compareTag(t); }

// ---- Behaviour ----------------------------------------------------------------------

Behaviour::~Behaviour() = default;

// The base hooks drop the behaviour from their dispatch list the first time they run, so
// only behaviours that override a hook cost anything per frame.
void Behaviour::Update() { World::current().dropHook(*this, HookUpdate); }
void Behaviour::LateUpdate() { World::current().dropHook(*this, HookLateUpdate); }
void Behaviour::FixedUpdate() { World::current().dropHook(*this, HookFixedUpdate); }
void Behaviour::OnGUI() { World::current().dropHook(*this, HookOnGUI); }
// Clears only this behaviour's own hook bit; unlike the hooks above, it asks the world to drop
// nothing.
void Behaviour::OnAnimatorMove() { hooks_ &= ~HookAnimatorMove; }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World& w = World::current();
    // findObjectOfType() skips disabled behaviours and caches its answer per structure version, so
    // a changed flag has to invalidate that cache.
    w.structureChanged();
    // Not yet awake: its object is inactive or still being built; activation reads the flag.
    if (!awoken_ || !gameObject().activeInHierarchy() || destroyPending()) return;
    if (on) w.activateBehaviour(*this);
    else w.deactivateBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

// On an inactive object this logs an error and returns an empty handle instead of throwing; co is
// then discarded without being handed to the scheduler.
Coroutine Behaviour::StartCoroutine(Co co) {
    if (!gameObject().activeInHierarchy()) {
        log::error("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return World::current().scheduler().start(*this, std::move(co));
}

void Behaviour::StopCoroutine(Coroutine c) {
    if (c) World::current().scheduler().stop(c.id);
}

void Behaviour::StopAllCoroutines() { World::current().scheduler().stopAll(*this); }

namespace {
// Captures the id rather than the behaviour, so a call that comes due after the behaviour is gone
// resolves to null and does nothing. The operation is looked up when the call fires, so an unknown
// name raises then, not when Invoke() is called.
std::function<void()> methodCall(Behaviour& b, const std::string& method) {
    ObjectId id = b.id();
    return [id, method] {
        Object* o = Object::resolve(id);
        if (!o) return;
        const OpInfo* op = o->type().findOp(method, {});
        if (!op) throw InvalidOperationError("'" + o->type().name + "' has no operation '" + method + "' to invoke");
        op->call(op->self(o), {});
    };
}
}  // namespace

void Behaviour::Invoke(const std::string& method, float delay) { Invoke(method, delay, methodCall(*this, method)); }

void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    InvokeRepeating(method, delay, rate, methodCall(*this, method));
}

// The key is what CancelInvoke(key) and IsInvoking(key) look up; the overload without a function
// uses the method name for it. The due time is absolute game time and a negative delay counts as
// zero: at time 10, a delay of 2 gives 12 and a delay of -2 gives 10.
void Behaviour::Invoke(const std::string& key, float delay, std::function<void()> fn) {
    World& w = World::current();
    InvokeEntry e;
    e.owner = id();
    e.key = key;
    e.at = w.time().time + std::max(delay, 0.0f);
    e.fn = std::move(fn);
    w.scheduler().addInvoke(std::move(e));
}

void Behaviour::InvokeRepeating(const std::string& key, float delay, float rate, std::function<void()> fn) {
    World& w = World::current();
    InvokeEntry e;
    e.owner = id();
    e.key = key;
    e.at = w.time().time + std::max(delay, 0.0f);
    // A negative rate is raised to zero, so the scheduler never receives a negative interval.
    e.repeat = std::max(rate, 0.0f);
    e.fn = std::move(fn);
    w.scheduler().addInvoke(std::move(e));
}

void Behaviour::CancelInvoke() { World::current().scheduler().cancelInvokes(id(), nullptr); }
void Behaviour::CancelInvoke(const std::string& key) { World::current().scheduler().cancelInvokes(id(), &key); }
bool Behaviour::IsInvoking(const std::string& key) const { return World::current().scheduler().isInvoking(id(), &key); }
bool Behaviour::IsInvoking() const { return World::current().scheduler().isInvoking(id(), nullptr); }

// ---- GameObject ---------------------------------------------------------------------

GameObject::GameObject(World& w, const std::string& name, int scene) : world_(&w), name_(name), scene_(scene) {}
GameObject::~GameObject() {
    // Components go in reverse order so that the transform is the last to go.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::create(const std::string& name) { return World::current().createObject(name); }

void GameObject::setLayer(int l) {
    if (l < 0 || l > 31) {
        log::error("A game object can only be in one layer. The layer needs to be in the range [0...31] (got " +
                   std::to_string(l) + " for '" + name_ + "')");
        return;
    }
    if (l == layer_) return;
    layer_ = l;
    // What collides with what follows the layer: the physics world's copy must see it.
    world_->structureChanged();
}

// Takes ownership of the component and links it to this object before anything can wake it.
// Outside a batch the component is woken before this returns, so its code may already have run
// when the caller gets it.
void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Type searches read this stored tag, so it must be set before the component becomes visible
    // in components_.
    c->typeTag_ = &c->type();
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World& w = *world_;
    w.structureChanged();
    // The transform is neither woken nor queued.
    if (raw->typeTag_ == &Transform::staticType()) return;
    if (w.batchDepth_ > 0) {
        // The queue holds an id, not a pointer, because the component may be destroyed before the
        // batch ends.
        w.batchComponents_.push_back(raw->id());
    } else {
        w.awakeComponent(*raw);
    }
}

// Returns null for a type that has no addTo function; cloneTree() relies on this to report and
// skip such components.
Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.addTo) return nullptr;
    return type.addTo(*this);
}

// Returns the first match in attach order. Derived types match too, and components waiting to be
// destroyed are passed over.
Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->typeTag().isA(type) && !c->destroyPending()) return c.get();
    return nullptr;
}

// Searches depth first, starting with this object. Unless includeInactive is set, an inactive
// object cuts off its whole subtree.
Component* GameObject::getComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = getComponent(type)) return c;
    for (Transform* t : transform_->children())
        if (Component* c = t->gameObject().getComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// Starts at this object itself and climbs to the root, without looking at whether the objects are
// active.
Component* GameObject::getComponentInParent(const TypeInfo& type) const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (Component* c = t->gameObject().getComponent(type)) return c;
    return nullptr;
}

// Under an inactive parent only activeSelf_ changes: switching such a child on runs no hooks, and
// it comes alive later, when the parent's own pass reaches it.
void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    const bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy();
    const bool now = on && parentActive;
    if (now != activeInHierarchy_) setActiveInHierarchy(now);
}

// Sets the flag before running hooks, so they already see the new state, then handles this
// object's behaviours before its children. Ids are resolved again at each step because a hook may
// destroy any of the objects involved.
void GameObject::setActiveInHierarchy(bool on) {
    activeInHierarchy_ = on;
    World& w = *world_;
    w.structureChanged();
    const ObjectId self = id();
    // Copy: hooks may add components or children.
    SmallVector<ObjectId, 16> comps;
    for (auto& c : components_) comps.push_back(c->id());
    for (ObjectId cid : comps) {
        auto* c = static_cast<Component*>(Object::resolve(cid));
        if (!c || !c->is<Behaviour>() || !Object::resolve(self)) continue;
        auto* b = static_cast<Behaviour*>(c);
        // The nested call made by that hook has already carried the newer state through, so
        // continuing here would undo it.
        if (activeInHierarchy_ != on) return;  // a hook flipped us again
        if (on) {
            if (w.batchDepth_ > 0 && !b->awoken_) continue;  // the batch will wake it
            w.activateBehaviour(*b);
        } else {
            w.deactivateBehaviour(*b);
            // Losing the active state also ends the behaviour's coroutines; setEnabled(false)
            // makes no such call itself.
            w.scheduler().stopAll(*b);
        }
    }
    SmallVector<ObjectId, 32> kids;
    for (Transform* t : transform_->children()) kids.push_back(t->gameObject().id());
    for (ObjectId k : kids) {
        auto* g = static_cast<GameObject*>(Object::resolve(k));
        // A child switched off by its own flag shields its subtree from the change, so the
        // recursion stops there.
        if (!g || !g->activeSelf_) continue;
        if (g->activeInHierarchy_ != on) g->setActiveInHierarchy(on);
    }
}

// A plain name matches an active object at any depth, while a name containing a slash is anchored
// at a root: "/A" finds only a root called A, and "/A/B/C" looks for root A and then "B/C" below
// it.
GameObject* GameObject::find(const std::string& name) {
    // A "/"-path names objects from a root down.
    World& w = World::current();
    if (name.find('/') != std::string::npos) {
        std::string path = name[0] == '/' ? name.substr(1) : name;
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (auto& o : w.objects()) {
            if (o->transform().parent() || o->name() != rootName || o->destroyPending()) continue;
            if (slash == std::string::npos) {
                if (o->activeInHierarchy()) return o.get();
                continue;
            }
            // Several roots may share a name, so a root without an active match does not end the
            // search; the next one is tried.
            if (Transform* t = o->transform().find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (auto& o : w.objects())
        if (o->name() == name && o->activeInHierarchy() && !o->destroyPending()) return o.get();
    return nullptr;
}

GameObject* GameObject::findWithTag(const std::string& tag) {
    for (auto& o : World::current().objects())
        if (o->tag() == tag && o->activeInHierarchy() && !o->destroyPending()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::current().objects())
        if (o->tag() == tag && o->activeInHierarchy() && !o->destroyPending()) out.push_back(o.get());
    return out;
}

// ---- Transform ----------------------------------------------------------------------

Transform::~Transform() = default;

// Gives the whole subtree one new stamp, so a descendant's version changes even when only an
// ancestor moved. Stamping must visit every descendant each time, whereas invalidateWorld() can
// stop early.
void Transform::touch() {
    stampSubtree(++stamps_);
    invalidateWorld();
}

void Transform::stampSubtree(std::uint64_t stamp) {
    version_ = stamp;
    if (watched_) ++watchedChanges_;
    for (Transform* c : children_) c->stampSubtree(stamp);
}

// Relies on a valid matrix implying valid ancestors, which holds because localToWorldMatrix()
// computes the parent's first. Below a stale transform everything is therefore stale.
void Transform::invalidateWorld() {
    if (!worldMatrixValid_) return;  // its subtree is stale already
    worldMatrixValid_ = false;
    for (Transform* c : children_) c->invalidateWorld();
}


// Stores a pose without stamping or invalidating, so many transforms can be posed cheaply;
// markPosed() must follow, or versions and cached world matrices stay old. A null position leaves
// the position alone. The comparison is bitwise, so 0 and -0 count as different.
void Transform::setLocalPoseUnmarked(const Quaternion& rotation, const Vector3* position) {
    const Quaternion q = rotation.normalized();
    const bool turned = std::memcmp(&q, &localRotation_, sizeof q) != 0;
    const bool moved = position && std::memcmp(position, &localPosition_, sizeof *position) != 0;
    if (!turned && !moved) return;
    localRotation_ = q;
    if (position) localPosition_ = *position;
    posePending_ = true;
}

// The list must include every transform with a pending pose: a pending ancestor missing from it
// would suppress the marking of its descendants without being marked itself.
void Transform::markPosed(const std::vector<Transform*>& posed) {
    // A change stamps and invalidates the whole subtree, so only the topmost changed
    // transforms need marking.
    for (Transform* t : posed) {
        if (!t->posePending_) continue;
        bool under = false;
        // If an arm and the hand below it are both pending, the hand finds the arm here and only
        // the arm is touched.
        for (const Transform* a = t->parent_; a && !under; a = a->parent_) under = a->posePending_;
        if (!under) t->touch();
    }
    // Cleared in a second pass because the ancestor test above still needs the flags of transforms
    // already handled.
    for (Transform* t : posed) t->posePending_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    touch();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    touch();
}

// The local position lies in the parent's space, so the parent converts it; this transform's own
// rotation and scale play no part.
Vector3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

// Each ancestor's rotation is multiplied on the left, from the nearest parent up to the root.
// Scale is ignored.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

// Takes the parent's world rotation out of q: with the parent turned 30 degrees about Y, asking
// for 90 about Y stores 60.
void Transform::setRotation(const Quaternion& q) {
    localRotation_ = parent_ ? (Quaternion::inverse(parent_->rotation()) * q).normalized() : q.normalized();
    touch();
}

// Multiplies the scales axis by axis and ignores rotations between levels, so it is only
// approximate when a rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::scale(s, t->localScale_);
    return s;
}

// Applies scale, rotation and translation, then hands the result to the parent. It reads the local
// poses rather than the cached matrix, so it sees a pose from setLocalPoseUnmarked() before
// markPosed() has run.
Vector3 Transform::transformPoint(const Vector3& p) const {
    Vector3 r = localRotation_ * Vector3::scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(r) : r;
}

// Undoes transformPoint() in reverse order: the ancestors first, from the root down, then this
// transform's translation, rotation and scale.
Vector3 Transform::inverseTransformPoint(const Vector3& p) const {
    Vector3 local = parent_ ? parent_->inverseTransformPoint(p) : p;
    Vector3 r = Quaternion::inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to zero can't be undone; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

// Like transformPoint() without the translations; scale still changes the vector's length.
Vector3 Transform::transformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Vector3::scale(v, localScale_);
    return parent_ ? parent_->transformVector(r) : r;
}

Vector3 Transform::inverseTransformVector(const Vector3& v) const {
    Vector3 local = parent_ ? parent_->inverseTransformVector(v) : v;
    Vector3 r = Quaternion::inverse(localRotation_) * local;
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

// Computed on demand and kept until invalidateWorld(). Going through the parent's cached matrix
// leaves every ancestor valid too, the condition invalidateWorld() depends on.
Matrix4x4 Transform::localToWorldMatrix() const {
    if (!worldMatrixValid_) {
        const Matrix4x4 m = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * m : m;
        worldMatrixValid_ = true;
    }
    return worldMatrix_;
}

// With worldPositionStays the local pose is recomputed to keep the world pose; otherwise the local
// values are kept and the object moves with its new parent. A null p makes it a root.
void Transform::setParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // Walking up from the new parent also catches p being this transform itself; a cycle would
    // make the parent walks endless.
    for (Transform* t = p; t; t = t->parent_) {
        if (t == this) {
            log::error("Can't make '" + gameObject().name() + "' a child of its own descendant");
            return;
        }
    }
    // Read before relinking, because these getters go through parent_.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    World::current().structureChanged();
    invalidateWorld();
    if (worldPositionStays) {
        localPosition_ = p ? p->inverseTransformPoint(wp) : wp;
        localRotation_ = p ? (Quaternion::inverse(p->rotation()) * wr).normalized() : wr;
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5; a zero parent axis
        // gives 0.
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    GameObject& g = gameObject();
    // The object follows its new parent into that scene; when it becomes a root it stays in its
    // current one.
    if (p && p->gameObject().sceneHandle() != g.sceneHandle()) World::current().moveToScene(g, p->gameObject().sceneHandle());
    touch();
    const bool parentActive = !p || p->gameObject().activeInHierarchy();
    const bool now = g.activeSelf() && parentActive;
    // Done last, so that hooks run by the change see the finished links and pose.
    if (now != g.activeInHierarchy()) g.setActiveInHierarchy(now);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Raises IndexOutOfRangeError for a negative or too large index, so the reference returned is
// always to an existing child.
Transform& Transform::getChild(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= children_.size()) throwIndexError(i, children_.size());
    return *children_[static_cast<std::size_t>(i)];
}

// Matches one path segment per level and backtracks: for "A/B" with two children named A, the
// second is tried if the first has no B. Inactive children match as well.
Transform* Transform::find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* r = c->find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index applies to the list with this transform already taken out: in a, b, c, moving a to 1
// gives b, a, c. A negative or too large index moves it to the end. Roots are left alone.
void Transform::setSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    if (i < 0 || static_cast<std::size_t>(i) > v.size()) i = static_cast<int>(v.size());
    v.insert(v.begin() + i, this);
    World::current().structureChanged();
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target closer than about 0.000001 units gives no usable direction, so the rotation is
    // kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(d, worldUp));
}

// Multiplying on the right turns about the transform's own axes, and multiplying the world
// rotation on the left turns about the world's.
void Transform::rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::euler(eulers);
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * Quaternion::angleAxis(angle, axis));
    else setRotation(Quaternion::angleAxis(angle, axis) * rotation());
}

// Orbits and turns by the same angle: from (1,0,0), 180 degrees about the Y axis through the
// origin leads to (-1,0,0), with the facing reversed as well.
void Transform::rotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::angleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

// Either way the offset is added to the world position, and setPosition() converts the sum back
// into the parent's space.
void Transform::translate(const Vector3& v, Space space) {
    if (space == Space::Self) setPosition(position() + transformDirection(v));
    else setPosition(position() + v);
}

// ---- free functions -----------------------------------------------------------------

void destroy(Object* o, float delay) {
    if (o) World::current().destroy(o, delay);
}
void destroyImmediate(Object* o) {
    if (o) World::current().destroyImmediate(o);
}

void dontDestroyOnLoad(GameObject& go) {
    Transform& root = go.transform().root();
    if (&root != &go.transform()) log::warning("DontDestroyOnLoad only works for root objects; keeping '" + root.gameObject().name() + "'");
    // For a child the whole tree is moved from its root, since a child stays in its parent's
    // scene.
    World::current().moveToScene(root.gameObject(), World::kDontDestroyScene);
}

// Remembers the answer per type and includeInactive until the structure version changes. Any edit
// that could alter the answer must therefore call structureChanged(), as attach() and setEnabled()
// do.
Component* findObjectOfType(const TypeInfo& type, bool includeInactive) {
    World& w = World::current();
    World::FoundComponent& known = w.foundComponent(type, includeInactive);
    if (known.structure == w.structureVersion()) return static_cast<Component*>(Object::resolve(known.id));
    Component* found = nullptr;
    for (auto& o : w.objects()) {
        if (o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto& c : o->components()) {
            if (c->destroyPending() || !c->typeTag().isA(type)) continue;
            if (!includeInactive && c->is<Behaviour>() && !static_cast<Behaviour*>(c.get())->enabled()) continue;
            found = c.get();
            break;
        }
        if (found) break;
    }
    // A miss is remembered too, as a default id, so repeated searches for an absent type don't
    // scan the world again.
    known = {w.structureVersion(), found ? found->id() : ObjectId{}};
    return found;
}

// Applies the same filters as findObjectOfType() but scans every object on each call.
std::vector<Component*> findObjectsOfType(const TypeInfo& type, bool includeInactive) {
    std::vector<Component*> out;
    for (auto& o : World::current().objects()) {
        if (o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto& c : o->components()) {
            if (c->destroyPending() || !c->typeTag().isA(type)) continue;
            if (!includeInactive && c->is<Behaviour>() && !static_cast<Behaviour*>(c.get())->enabled()) continue;
            out.push_back(c.get());
        }
    }
    return out;
}

// Fits a reference to the type a field expects. An object that already matches is returned as is,
// a component can stand for its game object, and either can stand for another component on the
// same object. Null means nothing fits.
Object* coerceRef(Object* o, const TypeInfo& target) {
    if (!o) return nullptr;
    if (o->type().isA(target)) return o;
    if (target.isA(GameObject::staticType())) {
        if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
        return nullptr;
    }
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g) {
        if (auto* c = dynamic_cast<Component*>(o)) g = &c->gameObject();
    }
    return g ? g->getComponent(target) : nullptr;
}

// ---- cloning ------------------------------------------------------------------------

namespace {

using RemapTable = std::map<std::uint64_t, ObjectId>;  // original id (packed) → clone id

// Keeps the generation in the key, so ids that share an index but differ in generation stay apart:
// index 3, generation 2 becomes 0x0000000300000002.
std::uint64_t pack(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

// Redirects references inside one copied field, descending through lists and structs. An id
// missing from the map belongs to something outside the cloned tree, so the clone goes on
// referring to that same object.
void remapValue(void* p, const TypeDesc& d, const RemapTable& map) {
    switch (d.kind) {
        case Kind::Ref: {
            Value v = d.get(p);
            if (!v.isObject()) return;
            auto it = map.find(pack(v.as<ObjectValue>().id));
            if (it != map.end()) d.set(p, Value(ObjectValue{it->second}));
            return;
        }
        case Kind::List: {
            const std::size_t n = d.size(p);
            for (std::size_t i = 0; i < n; ++i) remapValue(d.at(p, i), *d.elem, map);
            return;
        }
        case Kind::Struct: {
            for (const FieldInfo* f : d.structInfo()->allFields())
                if (f->addr) remapValue(f->addr(p), *f->type, map);
            return;
        }
        case Kind::Event: {
            // Both the target and an object passed as argument can point into the cloned tree, so
            // each is looked up separately.
            for (PersistentCall& c : asEventList(p)->persistent) {
                auto it = map.find(pack(c.target));
                if (it != map.end()) c.target = it->second;
                if (c.arg.isObject()) {
                    auto a = map.find(pack(c.arg.as<ObjectValue>().id));
                    if (a != map.end()) c.arg = Value(ObjectValue{a->second});
                }
            }
            return;
        }
        default: return;
    }
}

// Builds the objects and components only and records each original with its clone. Fields wait for
// instantiate(), because one may refer to an object later in the tree whose clone doesn't exist
// yet. Call it inside a batch, or components would wake before their fields are filled in.
GameObject& cloneTree(World& w, const GameObject& src, Transform* parent, RemapTable& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& dst = w.createObject(src.name(), parent ? parent->gameObject().sceneHandle() : w.activeScene());
    map[pack(src.id())] = dst.id();
    // The transform is created with its object and skipped by the component loop, so it is mapped
    // here.
    map[pack(src.transform().id())] = dst.transform().id();
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    if (!src.activeSelf()) dst.setActive(false);
    if (parent) dst.transform().setParent(parent, false);
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        if (dynamic_cast<const Transform*>(c.get()) || c->destroyPending()) continue;
        Component* n = dst.addComponent(c->type());
        if (!n) {
            log::error("Can't clone component '" + c->type().name + "' of '" + src.name() + "'");
            continue;
        }
        // The batch keeps the clone from being awake yet, so this stores the flag without running
        // any hooks.
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(n)->setEnabled(sb->enabled());
        map[pack(c->id())] = n->id();
        pairs.push_back({c.get(), n});
    }
    for (Transform* child : src.transform().children()) {
        if (child->gameObject().destroyPending()) continue;
        cloneTree(w, child->gameObject(), &dst.transform(), map, pairs);
    }
    return dst;
}

}  // namespace

// Works in a fixed order within one batch: build the tree, copy the fields, attach to the parent,
// and only then let endBatch() finish. Components thus wake with their data and parent in place.
GameObject& instantiate(const GameObject& original, Transform* parent) {
    World& w = World::current();
    w.beginBatch();
    RemapTable map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject& root = cloneTree(w, original, nullptr, map, pairs);
    root.setName(original.name() + "(Clone)");
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo* f : src->type().allFields()) {
            // Only authored fields are copied; the clone keeps its freshly constructed values for
            // the rest.
            if (!f->authored || !f->addr) continue;
            void* from = f->addr(f->self(const_cast<Component*>(src)));
            void* to = f->addr(f->self(dst));
            f->type->copy(to, from);
            // The copy has just brought over the original's references, so remapping has to come
            // after it.
            remapValue(to, *f->type, map);
        }
    }
    // Passing false keeps the original's local pose, now relative to the new parent.
    if (parent) root.transform().setParent(parent, false);
    w.endBatch();
    return root;
}

GameObject& instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    World& w = World::current();
    // The batch depth nests, so the inner instantiate() does not wake the clone and components
    // first see it at the requested pose.
    w.beginBatch();
    GameObject& g = instantiate(original, parent);
    // The pose is in world space, even when a parent is given.
    g.transform().setPosition(position);
    g.transform().setRotation(rotation);
    w.endBatch();
    return g;
}

// ---- registration -------------------------------------------------------------------

DD_REGISTER(Component) {}

DD_REGISTER(Behaviour) {
    t.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
    t.property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled, nullptr);
}

// Writes to position, rotation and scale by name run the ordinary setters, so they mark the
// subtree changed just as direct calls do.
DD_REGISTER(Transform) {
    t.property("position", &Transform::position, [](Transform& x, Vector3 v) { x.setPosition(v); });
    t.property("localPosition", &Transform::localPosition, [](Transform& x, Vector3 v) { x.setLocalPosition(v); });
    t.property("eulerAngles", &Transform::eulerAngles, [](Transform& x, Vector3 v) { x.setEulerAngles(v); });
    t.property("localEulerAngles", &Transform::localEulerAngles, [](Transform& x, Vector3 v) { x.setLocalEulerAngles(v); });
    t.property("rotation", &Transform::rotation, [](Transform& x, Quaternion v) { x.setRotation(v); });
    t.property("localRotation", &Transform::localRotation, [](Transform& x, Quaternion v) { x.setLocalRotation(v); });
    t.property("localScale", &Transform::localScale, [](Transform& x, Vector3 v) { x.setLocalScale(v); });
    t.property("childCount", &Transform::childCount, nullptr);
}

DD_REGISTER(GameObject) {
    t.property("active", &GameObject::activeSelf, &GameObject::setActive);
    t.property("activeSelf", &GameObject::activeSelf, nullptr);
    t.property("activeInHierarchy", &GameObject::activeInHierarchy, nullptr);
    t.property("name", [](GameObject& g) { return g.name(); }, [](GameObject& g, std::string n) { g.setName(n); });
    t.property("tag", [](GameObject& g) { return g.tag(); }, [](GameObject& g, std::string n) { g.setTag(n); });
    t.property("layer", &GameObject::layer, &GameObject::setLayer);
    // Registered as an operation so that authored event entries can name it as their method.
    t.op("SetActive", &GameObject::setActive);
}

}  // namespace dd
