// Scene manager: the game's way to move between scenes. Scenes are named by the build list
// (assets/build.json: an array of scene names; position = build index) and read from
// assets/scenes/<name>.json through the scene loader.
//   Single mode replaces every loaded scene: all objects except those kept with
//   dontDestroyOnLoad go. Additive mode adds the scene beside the loaded ones.
//   loadScene() finishes in the "pending loads activate" phase of the next frame (as the
//   game expects of a synchronous load); loadSceneNow() loads at once (tests, tools).
//   loadSceneAsync() reports progress rising to 0.9 over a few frames, waits there while
//   allowSceneActivation is false, then activates in a later frame's pending-loads phase.
// An unknown scene name or build index logs one error and changes nothing.
// Depends on platform/core and the scene loader.
#pragma once
#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/events.h"

namespace dd {

enum class LoadSceneMode { Single, Additive };

/// A loaded (or once loaded) scene as the game sees it; a small value, compare by handle.
struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool isLoaded = false;
    /// False for the "no scene" value returned when a lookup finds nothing.
    bool isValid() const { return handle != 0; }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

class World;

namespace detail {
struct SceneOps;
}

/// A scene load or unload in progress. Shared between the caller and the scene manager.
class AsyncOperation {
public:
    /// 0..0.9 while loading, 0.9 while waiting for activation, 1 when done.
    float progress() const { return progress_; }
    /// True once the scene is activated (or unloaded). A failed operation never becomes done.
    bool isDone() const { return done_; }
    /// True when the operation could not be carried out (the error was logged).
    bool failed() const { return failed_; }
    /// The scene loaded or unloaded (valid once done).
    Scene scene() const { return scene_; }
    /// While false, a finished load waits at progress 0.9 instead of activating.
    bool allowSceneActivation = true;
    /// Raised once when the operation becomes done.
    Signal<> completed;

    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

private:
    friend struct detail::SceneOps;
    AsyncOperation() = default;  // made by the scene manager only, always shared
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    Scene scene_;
};

/// Lets a timed sequence wait for an operation: `co_await op;` (a failed one never resumes it).
struct AsyncOperationAwaiter {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const { return !op || op->isDone(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const {}
};
inline AsyncOperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return {std::move(op)}; }

class SceneManager {
public:
    /// Loads a build-list scene in the next frame's pending-loads phase.
    static void loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads a build-list scene at once; returns it, or an invalid Scene on failure (logged).
    static Scene loadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene loadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts an asynchronous load; never null (an unknown scene gives a failed operation).
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene in the next frame's pending-loads phase; the last loaded scene stays.
    static std::shared_ptr<AsyncOperation> unloadSceneAsync(const Scene& scene);
    static std::shared_ptr<AsyncOperation> unloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> unloadSceneAsync(int buildIndex);

    /// The scene new objects go to.
    static Scene getActiveScene();
    /// Makes a loaded scene the active one; false when it is not loaded.
    static bool setActiveScene(const Scene& scene);
    /// The loaded scene of this name, or an invalid Scene.
    static Scene getSceneByName(const std::string& name);
    /// The loaded scene of this build index, or an invalid Scene.
    static Scene getSceneByBuildIndex(int buildIndex);
    /// Number of loaded scenes.
    static int sceneCount();
    /// Loaded scene i (0-based, load order); an invalid Scene (and an error line) when out of range.
    static Scene getSceneAt(int index);

    /// Number of scenes in the build list.
    static int sceneCountInBuildSettings();
    /// Name of the build-list scene at this index, or "" when out of range.
    static std::string sceneNameByBuildIndex(int buildIndex);
    /// The build list's names in build order.
    static const std::vector<std::string>& buildList();

    /// Plugs the scene manager's frame hook into a world now. Optional (the first request does
    /// it), but hosts call it at start-up so that no system is added while a frame runs.
    static void install(World& world);

    /// Folder with scenes/, templates/ and build.json; defaults to the source tree's assets.
    static void setAssetRoot(const std::string& path);
    static const std::string& assetRoot();

    /// Raised after each load, once its objects are awake and before their Start.
    /// Raised with the scene's name when a queued load could not be carried out (the error was logged).
    static inline Signal<std::string> sceneLoadFailed;
    static inline Signal<Scene, LoadSceneMode> sceneLoaded;
    /// Raised after a scene's objects are gone.
    static inline Signal<Scene> sceneUnloaded;
    /// Raised with (previous, new) when the active scene changes.
    static inline Signal<Scene, Scene> activeSceneChanged;
};

}  // namespace dd
