// World: owns the scene objects, the time, the timed sequences and the back-end systems,
// and runs one frame in the order:
//   input → pending loads activate → first ticks → physics steps → Update → sequences and
//   delayed calls → animation → LateUpdate → render and overlay → end-of-frame sequences →
//   destroys.
// Headless runs step a fixed frame time so that every run is deterministic.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace dd {

/// A back-end service plugged into the frame loop (physics, animation, render, input...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Start of a frame, before anything else (input polling).
    virtual void beginFrame() {}
    /// Pending scene activations.
    virtual void activatePending() {}
    /// One physics step of dt seconds, after the FixedUpdate hooks.
    virtual void physicsStep(float dt) {}
    /// After Update and the sequences: animation controllers, root motion, IK.
    virtual void animate(float dt) {}
    /// After LateUpdate: drawing, overlay pass.
    virtual void render() {}
    /// After end-of-frame sequences, before destroys.
    virtual void endFrame() {}
    /// A game object is about to be freed.
    virtual void onDestroyed(GameObject& go) {}
    /// A component is about to be freed.
    virtual void onComponentDestroyed(Component& c) {}
    /// Lower runs first within a phase.
    virtual int order() const { return 0; }
};

struct SceneRecord {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
};

class Scheduler;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world behaviours run in; one at a time.
    static World& current();
    static bool exists();

    /// Runs one frame of dt seconds (unscaled).
    void step(float dt);
    /// Runs n frames of the headless frame time.
    void stepFrames(int n);
    /// Runs frames of the headless frame time until seconds of unscaled time have passed.
    void runFor(float seconds);
    float headlessFrameTime() const { return headlessDt_; }
    void setHeadlessFrameTime(float dt) { headlessDt_ = dt; }
    TimeState& time() { return time_; }

    // ---- systems --------------------------------------------------------------------
    /// Adds a system; the world owns it.
    template <class S>
    S& addSystem(std::unique_ptr<S> s) {
        S& r = *s;
        addSystemImpl(std::move(s), typeid(S));
        return r;
    }
    template <class S>
    S* system() const {
        for (const auto* list : {&systems_, &lateSystems_}) {
            for (auto& e : *list)
                if (e.type == typeid(S)) return static_cast<S*>(e.system.get());
            for (auto& e : *list)
                if (auto* p = dynamic_cast<S*>(e.system.get())) return p;
        }
        return nullptr;
    }

    // ---- objects and scenes ---------------------------------------------------------
    GameObject& createObject(const std::string& name, int scene = -2);
    /// Every live object in creation order (destroyed ones drop out at the frame's end).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Makes a scene record; returns its handle.
    int createScene(const std::string& name, int buildIndex);
    /// Destroys every object of the scene now and forgets it.
    void unloadScene(int handle);
    SceneRecord* scene(int handle);
    const std::vector<SceneRecord>& scenes() const { return scenes_; }
    int activeScene() const { return activeScene_; }
    void setActiveScene(int handle) { activeScene_ = handle; }
    /// The handle of the scene that keeps objects alive across loads.
    static constexpr int kDontDestroyScene = -1;
    void moveToScene(GameObject& go, int handle);

    /// While a batch is open, new components wait for Awake until the batch closes, so that
    /// loaders and clones can fill authored values first. Batches nest.
    void beginBatch();
    void endBatch();

    void destroy(Object* o, float delay);
    void destroyImmediate(Object* o);
    /// Destroys these game objects and their subtrees at once, in one pass over the world
    /// (a loader rolling back thousands of roots); none may be a descendant of another.
    void destroyImmediate(const std::vector<GameObject*>& roots);

    Scheduler& scheduler() { return *scheduler_; }

    /// Bumped whenever the shape of the scene changes: an object or component added, removed
    /// or marked for destruction, an object switched on or off, a behaviour enabled or
    /// disabled, a transform re-parented or re-ordered. Caches of the scene's structure (the
    /// interface tree) rebuild only when it moved.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }
    /// Bumped whenever objects or components are freed (a subset of the structure's changes).
    std::uint64_t freedVersion() const { return freedVersion_; }

    /// A findObjectOfType answer kept while the structure version it was found at holds
    /// (nothing added, removed, switched or enabled since), so a search a frame costs one look-up.
    struct FoundComponent {
        std::uint64_t structure = 0;
        ObjectId id;
    };
    FoundComponent& foundComponent(const TypeInfo& type, bool includeInactive) { return found_[includeInactive][&type]; }

    /// Calls OnGUI on every started behaviour that overrides it (the renderer's overlay pass).
    void runGuiHooks();

    /// Sends application pause / resume to every active behaviour.
    void sendApplicationPause(bool paused);
    void sendApplicationQuit();

    /// Called by the hook lists and lifecycle code.
    void registerHooks(Behaviour& b);
    void unregisterHooks(Behaviour& b);
    void queueStart(Behaviour& b);
    void dropHook(Behaviour& b, unsigned bit);

    /// Runs a behaviour's Awake / OnEnable as an activation requires.
    void activateBehaviour(Behaviour& b);
    void deactivateBehaviour(Behaviour& b);
    void awakeComponent(Component& c);

private:
    friend class GameObject;
    struct SystemEntry {
        std::unique_ptr<WorldSystem> system;
        std::type_index type;
    };
    struct HookList {
        std::vector<Behaviour*> items;
        bool dirty = false;
        int iterating = 0;
    };
    struct DelayedDestroy {
        ObjectId id;
        double at;
    };
    void addSystemImpl(std::unique_ptr<WorldSystem> s, std::type_index t);
    void forEachSystem(const char* phase, const std::function<void(WorldSystem&)>& fn);
    void runHook(int list, const char* name, void (Behaviour::*hook)());
    void compact(int list);
    void runStarts();
    void processDestroys();
    void freeObjects(std::vector<GameObject*> roots);
    void freeComponent(Component& c);
    void collectSubtree(GameObject& go, std::vector<GameObject*>& out);

    TimeState time_;
    float headlessDt_ = 1.0f / 60.0f;
    double fixedAccumulator_ = 0;
    std::vector<SystemEntry> systems_;
    std::vector<SystemEntry> lateSystems_;  // added while a phase ran
    int runningSystems_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<SceneRecord> scenes_;
    int activeScene_ = 0;
    int nextSceneHandle_ = 1;
    HookList hooks_[kHookListCount];
    std::vector<ObjectId> pendingStarts_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    int batchDepth_ = 0;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t freedVersion_ = 1;
    std::vector<ObjectId> batchComponents_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unordered_map<const TypeInfo*, FoundComponent> found_[2];
    World* previous_ = nullptr;
};

}  // namespace dd
