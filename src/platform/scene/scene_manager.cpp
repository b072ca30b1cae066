/*
 * Turns requests to load or unload scenes into changes of the current world, checked first against
 * the scene names listed in build.json. Queued requests become Pending entries in the world's
 * SceneSystem, whose activatePending runs them through doLoad and doUnload and reports back
 * through the AsyncOperation the caller holds; loadSceneNow skips the queue and calls doLoad
 * directly. The parsed build list is shared by all of it and read on first use. A Scene handed out
 * is a snapshot of a SceneRecord, so it doesn't follow later changes to the world.
 */
#include "platform/scene/scene_manager.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_loader.h"

namespace dd {
namespace fs = std::filesystem;

namespace detail {

// Returns true with an empty list when there is no build.json. On any error it returns false with
// one line in error, and names stays empty because entries gather in a separate vector until the
// whole array has passed.
bool readBuildList(const std::string& root, std::vector<std::string>& names, std::string& error) {
    names.clear();
    const std::string path = root + "/build.json";
    const std::string shown = SceneLoader::displayPath(path);
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in) {
        error = shown + ": can't read the file";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        error = shown + ": malformed JSON: " + e.what();
        return false;
    }
    if (!doc.is_array()) {
        error = shown + ": expected an array of scene names";
        return false;
    }
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const std::string where = shown + ": [" + std::to_string(i) + "]";
        if (!doc[i].is_string()) {
            error = where + ": expected a scene name";
            return false;
        }
        const std::string& n = doc[i].get_ref<const std::string&>();
        // The name later becomes part of a path under scenes/, so it must pass the same test as
        // the loader's other asset names.
        if (!SceneLoader::isSafeAssetName(n)) {
            error = where + ": not a valid scene name";
            return false;
        }
        // Names must be unique because indexOf stops at the first match, so a second entry could
        // never be reached by name.
        if (!seen.insert(n).second) {
            error = where + ": scene \"" + n + "\" is listed twice";
            return false;
        }
        // The position in the array is the build index: ["Menu", "Level1"] gives Menu 0 and Level1
        // 1. Reordering the file therefore changes what a load by index opens.
        out.push_back(n);
    }
    names = std::move(out);
    return true;
}

struct SceneOps {
    static std::shared_ptr<AsyncOperation> make() { return std::shared_ptr<AsyncOperation>(new AsyncOperation()); }
    static void setProgress(AsyncOperation& o, float p) { o.progress_ = p; }
    // The result is stored before completed is raised, so its handlers already see the operation
    // done and can read its scene.
    static void finish(AsyncOperation& o, const Scene& s) {
        o.progress_ = 1;
        o.done_ = true;
        o.scene_ = s;
        o.completed();
    }
    // Sets the failed flag alone: progress stays where it was and completed isn't raised.
    static void failOp(AsyncOperation& o) { o.failed_ = true; }
};

}  // namespace detail

namespace {

using detail::SceneOps;

// The build list as last read, with the asset root it came from, so that a root changed directly
// through SceneLoader is noticed too.
struct BuildCache {
    std::string root;
    bool loaded = false;
    std::vector<std::string> names;
};
BuildCache& buildCache() {
    static BuildCache b;
    return b;
}

const std::vector<std::string>& buildNames() {
    BuildCache& b = buildCache();
    if (b.loaded && b.root == SceneLoader::assetRoot()) return b.names;
    b.root = SceneLoader::assetRoot();
    // Set before reading, so a broken build.json logs its error once and then counts as an empty
    // list until the root changes or setAssetRoot is called.
    b.loaded = true;
    std::string error;
    if (!detail::readBuildList(b.root, b.names, error)) log::error(error);
    return b.names;
}

int indexOf(const std::string& name) {
    const auto& n = buildNames();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}

// Copies the record's values. Callers that unload take this copy first, since the events raised
// afterwards still need the scene's name and handle.
Scene toScene(const SceneRecord& r) { return Scene{r.name, r.buildIndex, r.handle, r.loaded}; }

Scene sceneOf(int handle) {
    SceneRecord* r = World::current().scene(handle);
    return r ? toScene(*r) : Scene{};
}

// Checks a request; -1 (after one error line) when the build list doesn't have it.
int checkName(const std::string& name) {
    int i = indexOf(name);
    if (i < 0)
        log::error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings (assets/build.json)");
    return i;
}

// Returns the index unchanged when it is in range, else -1 after logging. With 3 scenes listed, 0
// to 2 pass and 3 is refused.
int checkIndex(int index) {
    const int n = static_cast<int>(buildNames().size());
    if (index < 0 || index >= n) {
        log::error("Scene with build index " + std::to_string(index) +
                   " couldn't be loaded because it is not in the build settings (" + std::to_string(n) +
                   " scenes in assets/build.json)");
        return -1;
    }
    return index;
}

// Builds the scene beside the loaded ones; in Single mode then drops everything else. The new
// objects wake only after the old ones are gone, and a broken file leaves the world untouched.
Scene doLoad(int buildIndex, LoadSceneMode mode) {
    World& w = World::current();
    // buildIndex isn't checked here; it must have come through checkName or checkIndex.
    const std::string name = buildNames()[static_cast<std::size_t>(buildIndex)];
    const Scene previous = sceneOf(w.activeScene());
    const int handle = w.createScene(name, buildIndex);
    // While this is false, getSceneByName, getSceneByBuildIndex and setActiveScene don't accept
    // the half-built scene.
    w.scene(handle)->loaded = false;
    // The loader opens and closes its own batch inside this one. This outer batch stays open until
    // the old scenes are gone, which is what holds back waking.
    w.beginBatch();
    LoadOptions opt;
    opt.expectedName = name;
    LoadResult r = SceneLoader::loadFile(SceneLoader::assetRoot() + "/scenes/" + name + ".json", handle, opt);
    if (!r.ok) {
        w.endBatch();
        // The loader has already destroyed its objects; this removes the empty scene record made
        // above.
        w.unloadScene(handle);
        return {};
    }
    std::vector<Scene> gone;
    if (mode == LoadSceneMode::Single) {
        // Switched before the unloading below, so the active scene is never one of those being
        // removed.
        w.setActiveScene(handle);
        // Handles are collected first, so the scene list isn't being walked while unloadScene
        // changes it.
        std::vector<int> old;
        for (const SceneRecord& s : w.scenes())
            if (s.handle != handle) old.push_back(s.handle);
        for (int h : old) {
            // Copied while the record still exists; sceneUnloaded gets this copy once the whole
            // switch is over.
            Scene s = sceneOf(h);
            w.unloadScene(h);
            s.isLoaded = false;
            gone.push_back(s);
        }
        // Objects of no loaded scene (made with a stale handle) go too; only dontDestroyOnLoad stays.
        std::vector<ObjectId> strays;
        for (auto& o : w.objects())
            if (!o->transform().parent() && o->sceneHandle() != handle && o->sceneHandle() != World::kDontDestroyScene)
                strays.push_back(o->id());
        // Resolved from its id one at a time, because destroying one object may already have
        // removed another.
        for (ObjectId id : strays) w.destroyImmediate(Object::resolve(id));
    }
    // Marked before the batch ends, so code that runs as the new objects wake can already find its
    // own scene by name or index.
    w.scene(handle)->loaded = true;
    w.endBatch();
    const Scene loaded = sceneOf(handle);
    // Listeners run after the world has settled, in a fixed order: scenes unloaded, active scene
    // changed, scene loaded. An additive load raises just the last, since it removes nothing and
    // leaves the active scene alone.
    for (const Scene& s : gone) SceneManager::sceneUnloaded(s);
    if (mode == LoadSceneMode::Single && !(previous == loaded)) SceneManager::activeSceneChanged(previous, loaded);
    SceneManager::sceneLoaded(loaded, mode);
    return loaded;
}

// Repeats the checks of queueUnload because the world may have changed since the request. With
// scenes A and B loaded, unloads of both can be queued in one frame; A goes, then B is the last
// one and is refused, so its operation fails.
bool doUnload(int handle) {
    World& w = World::current();
    SceneRecord* rec = w.scene(handle);
    if (!rec) {
        log::error("Scene to unload is not loaded");
        return false;
    }
    if (w.scenes().size() <= 1) {
        log::error("Unloading the last loaded scene '" + rec->name + "' is not supported");
        return false;
    }
    // Taken before unloading: if the active scene is the one removed, the world's active scene
    // afterwards differs and activeSceneChanged is raised.
    const Scene previous = sceneOf(w.activeScene());
    Scene s = toScene(*rec);
    w.unloadScene(handle);
    s.isLoaded = false;
    SceneManager::sceneUnloaded(s);
    const Scene now = sceneOf(w.activeScene());
    if (!(now == previous)) SceneManager::activeSceneChanged(previous, now);
    return true;
}

// One queued request. A load uses buildIndex, mode, sync and steps; an unload uses handle and
// scene. Both carry the operation to report to.
struct Pending {
    enum class What { Load, Unload };
    What what = What::Load;
    std::shared_ptr<AsyncOperation> op;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool sync = false;
    int handle = 0;
    Scene scene;  // what an unload removes
    // Progress values already reported, 0 to 3; a sync load ignores it.
    int steps = 0;
};

// Runs queued loads in the world's "pending loads activate" phase. Loads activate in the
// order they were asked for; one waiting for activation holds back the ones after it.
class SceneSystem final : public WorldSystem {
public:
    void activatePending() override {
        if (queue.empty()) return;  // the usual frame: nothing asked for
        std::deque<Pending> now;
        now.swap(queue);  // what this phase's loads ask for waits for the next frame
        std::deque<Pending> keep;
        bool blocked = false;
        for (Pending& p : now) {
            // Unloads run at once, even behind a load that is still waiting; only loads hold each
            // other back.
            if (p.what == Pending::What::Unload) {
                if (doUnload(p.handle)) SceneOps::finish(*p.op, p.scene);
                else SceneOps::failOp(*p.op);
                continue;
            }
            // An async load spends three phases reporting 0.3, 0.6 and 0.9 and is built in the
            // fourth at the earliest. The file isn't touched during those steps. This test comes
            // before the blocked one, so a load waiting behind another still advances its
            // progress.
            if (!p.sync && p.steps < 3) {
                static constexpr float kSteps[] = {0.3f, 0.6f, 0.9f};
                SceneOps::setProgress(*p.op, kSteps[p.steps++]);
                blocked = true;
                keep.push_back(std::move(p));
                continue;
            }
            // A finished countdown still waits while allowSceneActivation is false, and a sync
            // load queued behind it waits as well.
            if (blocked || (!p.sync && !p.op->allowSceneActivation)) {
                blocked = true;
                keep.push_back(std::move(p));
                continue;
            }
            Scene s = doLoad(p.buildIndex, p.mode);
            if (s.isValid()) {
                SceneOps::finish(*p.op, s);
            } else {
                SceneOps::failOp(*p.op);
                SceneManager::sceneLoadFailed(buildNames()[static_cast<std::size_t>(p.buildIndex)]);
            }
        }
        // Put back in reverse so that the waiting requests keep their order ahead of newer ones:
        // with A, B kept and C newly queued, pushing B then A gives A, B, C.
        for (auto it = keep.rbegin(); it != keep.rend(); ++it) queue.push_front(std::move(*it));
    }
    int order() const override { return -100; }
    std::deque<Pending> queue;
};

// Each world has its own system and so its own queue, added on first use if install didn't do it
// earlier.
SceneSystem& sceneSystem(World& w) {
    if (auto* s = w.system<SceneSystem>()) return *s;
    return w.addSystem(std::make_unique<SceneSystem>());
}
SceneSystem& sceneSystem() { return sceneSystem(World::current()); }

std::shared_ptr<AsyncOperation> failedOp() {
    auto op = SceneOps::make();
    SceneOps::failOp(*op);
    return op;
}

// A negative index means the name or index check has already logged the problem, so this just
// returns a failed operation. Nothing loads here; the request waits for the next activatePending.
std::shared_ptr<AsyncOperation> queueLoad(int index, LoadSceneMode mode, bool sync) {
    if (index < 0) return failedOp();
    auto op = SceneOps::make();
    Pending p;
    p.what = Pending::What::Load;
    p.op = op;
    p.buildIndex = index;
    p.mode = mode;
    p.sync = sync;
    sceneSystem().queue.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> queueUnload(const Scene& scene) {
    World& w = World::current();
    SceneRecord* rec = scene.isValid() ? w.scene(scene.handle) : nullptr;
    if (!rec) {
        log::error("Scene '" + scene.name + "' can't be unloaded because it is not loaded");
        return failedOp();
    }
    if (w.scenes().size() <= 1) {
        log::error("Unloading the last loaded scene '" + rec->name + "' is not supported");
        return failedOp();
    }
    auto op = SceneOps::make();
    Scene s = toScene(*rec);
    // This copy is what the operation reports once the unload has run, so it already says the
    // scene is not loaded.
    s.isLoaded = false;
    Pending p;
    p.what = Pending::What::Unload;
    p.op = op;
    p.handle = rec->handle;
    p.scene = s;
    sceneSystem().queue.push_back(std::move(p));
    return op;
}

}  // namespace

void AsyncOperationAwaiter::await_suspend(std::coroutine_handle<> h) const {
    // The lambda holds its own share of the operation, so the wait condition stays valid whatever
    // happens to the awaiter or the caller's pointer.
    std::shared_ptr<AsyncOperation> o = op;
    detail::setWait(WaitKind::Until, 0, [o] { return o->isDone(); }, h);
}

// Queued as sync: no progress steps, but the world stays as it is until the pending phase.
// loadSceneNow makes the change before it returns.
void SceneManager::loadScene(const std::string& name, LoadSceneMode mode) { queueLoad(checkName(name), mode, true); }
void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) { queueLoad(checkIndex(buildIndex), mode, true); }

Scene SceneManager::loadSceneNow(const std::string& name, LoadSceneMode mode) {
    int i = checkName(name);
    return i < 0 ? Scene{} : doLoad(i, mode);
}
Scene SceneManager::loadSceneNow(int buildIndex, LoadSceneMode mode) {
    int i = checkIndex(buildIndex);
    return i < 0 ? Scene{} : doLoad(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return queueLoad(checkName(name), mode, false);
}
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return queueLoad(checkIndex(buildIndex), mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(const Scene& scene) { return queueUnload(scene); }
std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(const std::string& name) {
    Scene s = getSceneByName(name);
    // An invalid Scene is still passed on, with the name filled in, so that queueUnload's error
    // line says what was asked for.
    if (!s.isValid()) s.name = name;
    return queueUnload(s);
}
std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(int buildIndex) {
    Scene s = getSceneByBuildIndex(buildIndex);
    if (!s.isValid()) s.name = "#" + std::to_string(buildIndex);
    return queueUnload(s);
}

Scene SceneManager::getActiveScene() { return sceneOf(World::current().activeScene()); }

bool SceneManager::setActiveScene(const Scene& scene) {
    World& w = World::current();
    SceneRecord* rec = scene.isValid() ? w.scene(scene.handle) : nullptr;
    if (!rec || !rec->loaded) {
        log::error("SetActiveScene: scene '" + scene.name + "' is not loaded");
        return false;
    }
    const Scene previous = getActiveScene();
    // Choosing the scene that is already active succeeds without raising the event.
    if (previous.handle == rec->handle) return true;
    w.setActiveScene(rec->handle);
    activeSceneChanged(previous, toScene(*rec));
    return true;
}

// Returns the first match in the world's order, which matters when the same scene has been loaded
// additively more than once.
Scene SceneManager::getSceneByName(const std::string& name) {
    for (const SceneRecord& s : World::current().scenes())
        if (s.name == name && s.loaded) return toScene(s);
    return {};
}

Scene SceneManager::getSceneByBuildIndex(int buildIndex) {
    // A negative index matches nothing, not even a record that carries a negative build index
    // itself.
    if (buildIndex < 0) return {};
    for (const SceneRecord& s : World::current().scenes())
        if (s.buildIndex == buildIndex && s.loaded) return toScene(s);
    return {};
}

int SceneManager::sceneCount() { return static_cast<int>(World::current().scenes().size()); }

// Counts the same records as sceneCount, including a scene still being built, so valid indices run
// from 0 to sceneCount() - 1.
Scene SceneManager::getSceneAt(int index) {
    const auto& all = World::current().scenes();
    if (index < 0 || index >= static_cast<int>(all.size())) {
        log::error("getSceneAt: index " + std::to_string(index) + " is outside the " + std::to_string(all.size()) +
                   " loaded scenes");
        return {};
    }
    return toScene(all[static_cast<std::size_t>(index)]);
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(buildNames().size()); }

std::string SceneManager::sceneNameByBuildIndex(int buildIndex) {
    const auto& n = buildNames();
    // Out of range gives an empty string with nothing logged, unlike the load calls.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(n.size())) return "";
    return n[static_cast<std::size_t>(buildIndex)];
}

// Refers to the cache itself: its contents are replaced when the list is read again, so copy it to
// keep it.
const std::vector<std::string>& SceneManager::buildList() { return buildNames(); }

void SceneManager::setAssetRoot(const std::string& path) {
    SceneLoader::setAssetRoot(path);
    // Forces a fresh read even when the path is the same as before, which comparing roots alone
    // wouldn't do.
    buildCache().loaded = false;
}

void SceneManager::install(World& world) { sceneSystem(world); }

const std::string& SceneManager::assetRoot() { return SceneLoader::assetRoot(); }

}  // namespace dd
