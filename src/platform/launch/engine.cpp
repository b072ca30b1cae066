#include "platform/launch/engine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/anim/anim_assets.h"
#include "platform/anim/anim_system.h"
#include "platform/app/application.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/profiler.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/launch/frame_pacer.h"
#include "platform/app/settings.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/notice_card.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_automation.h"

namespace dd {
namespace fs = std::filesystem;

namespace {
// Graphics and window settings read here with defaults of their own (docs/rendering.md).
const SettingKey kMsaa{"render.msaa"};
const SettingKey kRenderScale{"render.scale"};
const SettingKey kShadows{"render.shadows"};
const SettingKey kShadowMapSize{"render.shadowMapSize"};
}  // namespace

struct Engine::Impl {
    Connection loaded;
    Connection loadFailed;
    Connection sleepChanged;
    Connection settingChanged;
    std::vector<WindowEvent> events;
    // Held modifier keys, for the window's own shortcuts.
    bool leftAlt = false, rightAlt = false, leftCtrl = false, rightCtrl = false;
};

namespace {
// While the game is paused (minimised, or its window lost the focus) it draws this often.
constexpr int kPausedFrameRate = 10;
// Whether the window fills the screen, as the player last left it.
const SettingKey kFullscreen{"display.fullscreen"};
// The left-handed layout of the on-screen controls.
const SettingKey kLeftHanded{"controls.leftHanded"};
}  // namespace

Engine::Engine(LaunchOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

Engine::~Engine() {
    if (Profiler::enabled()) finishProfile();
    if (world_) {
        World* w = world_.get();
        w->sendApplicationQuit();
        impl_->loaded.disconnect();
        impl_->loadFailed.disconnect();
        impl_->sleepChanged.disconnect();
        impl_->settingChanged.disconnect();
        world_.reset();
    }
    Prefs::setStore(nullptr);
    sqlite_ = nullptr;
    store_.reset();
    Draw2D::setGathering(true);
    log::openFile("");
}

// Dereferences the world without a check, so it may be called only after start() has returned
// true.
World& Engine::world() { return *world_; }

std::string Engine::defaultAssetRoot() {
    // The data folder the build was configured with, as seen from the binary's own folder (or
    // absolute), so an installed game finds its data wherever the prefix put it.
    std::error_code ec;
    const fs::path configured = DD_DATA_FROM_BIN;
    fs::path installed = configured;
    if (configured.is_relative()) {
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        installed = ec ? fs::path() : (exe.parent_path() / configured).lexically_normal();
    }
    if (!installed.empty() && fs::is_regular_file(installed / "build.json", ec)) return installed.string();
#ifdef DD_SOURCE_ASSETS
    // Not installed: a build tree plays the checkout's assets.
    return DD_SOURCE_ASSETS;
#else
    return installed.string();
#endif
}

bool Engine::start(std::string& error) {
    if (options_.seed) Random::setSeed(*options_.seed);

    // Settings: the file beside the assets, then --set and --ads.
    const std::string assets = options_.assets.empty() ? defaultAssetRoot() : options_.assets;
    SceneManager::setAssetRoot(assets);
    AnimAssets::setRoot(assets);
    // Sounds generated at build time lie beside the installed assets (a build tree keeps them
    // in its own folder, which the clips already search).
    if (std::vector<std::string> paths = AudioClips::searchPaths(); std::find(paths.begin(), paths.end(), assets) == paths.end()) {
        paths.insert(paths.begin(), assets);
        AudioClips::setSearchPaths(paths);
    }
    const std::string settingsFile = options_.settings.empty() ? (fs::path(assets) / "settings.json").string() : options_.settings;
    if (fs::exists(settingsFile) || !options_.settings.empty()) Settings::loadFile(settingsFile);
    // The player's own choices over the shipped values: a script plays on a file of its own in
    // its temporary data folder, never on the player's.
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    const std::string configDir = !options_.configDir.empty() ? options_.configDir
                                  : !options_.script.empty()  ? dataDir_
                                                              : userFolder("XDG_CONFIG_HOME", ".config");
    Settings::loadUserFile((fs::path(configDir) / "settings.json").string());
    if (!Settings::applyOverrides(options_.overrides, error)) {
        badOptions_ = true;
        return false;
    }
    if (!options_.ads.empty()) Settings::set("ads.mode", options_.ads);
    // The player's choices take effect the moment the settings panel changes them.
    RectTransform::setLeftHanded(Settings::getBool(kLeftHanded.name, false));
    impl_->settingChanged = Settings::changed().connect([this](const std::string& key) {
        if (key == kLeftHanded.name) RectTransform::setLeftHanded(Settings::getBool(key, false));
        if (key == kFullscreen.name)
            if (Window* win = render_ ? render_->renderer().window() : nullptr) win->setFullscreen(Settings::getBool(key, false));
    });

    // Application services.
    Application::reset();
    Application::setHeadless(options_.headless);
    if (options_.fps > 0) Application::setTargetFrameRate(options_.fps);
    // Headless, nobody looks at the frame: no draws are gathered.
    Draw2D::setGathering(!options_.headless);
    // Headless runs and scripts play the same game whatever network the machine has: online
    // unless --offline says otherwise (a script's screens must not depend on the host's network).
    if (options_.offline) Application::setOfflineOverride(true);
    else if (options_.headless || !options_.script.empty())
        Application::setReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);

    // The renderer first: without a display there is nothing else to do.
    std::unique_ptr<Renderer> renderer;
    if (!options_.headless) {
        WindowOptions w;
        w.width = options_.width;
        w.height = options_.height;
        w.portrait = options_.height > options_.width;  // --portrait already swapped the size
        w.fullscreen = options_.fullscreen || Settings::getBool(kFullscreen.name, false);
        w.gamepads = true;
        // The display's vertical sync paces the default rate; another rate is the limiter's.
        w.vsync = options_.fps == 0 || options_.fps == Application::kDefaultFrameRate;
        // Graphics quality: "render.msaa" samples (0 off), "render.shadows" on or off.
        w.msaa = static_cast<int>(Settings::getFloat("render.msaa", static_cast<float>(w.msaa)));
        // "render.scale": the 3D pass's size against the window; 0 keeps it automatic. Scripts
        // draw at full size so their screenshots do not depend on the machine's speed.
        w.renderScale = Settings::getFloat("render.scale", options_.script.empty() ? 0.0f : 1.0f);
        w.keepFrame = !options_.script.empty() || !options_.screenshot.empty();
        RenderSettings::shadows() = Settings::getBool("render.shadows", true);
        RenderSettings::shadowResolution() = static_cast<int>(Settings::getFloat("render.shadowMapSize", 0));
        std::string why;
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!x11 || !*x11) && (!wayland || !*wayland)) {
            error = "Dad's Day needs a display to open its window (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                    "use --headless, with --script FILE to play a scenario or --screenshot under xvfb-run";
            return false;
        }
        // With only an X display, skip SDL's Wayland probe and its noise on stderr.
        if (!wayland || !*wayland) setenv("SDL_VIDEODRIVER", "x11", 0);
        log::setEcho(false);  // the one line below says it all
        renderer = createGlRenderer(w, why);
        log::setEcho(true);
        if (!renderer) {
            error = "Dad's Day cannot open its window: " + why;
            return false;
        }
        // The window lives as long as the world; the connection goes before either.
        impl_->sleepChanged = Application::onSleepTimeoutChanged().connect([win = renderer->window()](int t) {
            win->setScreenSaver(t != SleepTimeout::NeverSleep);
            Screen::setSleepDisabled(t == SleepTimeout::NeverSleep);
        });
    } else {
        Screen::setSize(options_.width, options_.height);
    }

    // Folders, log and store: only once there is a game to play, so a start that cannot open
    // its window leaves nothing behind.
    std::string folderError;
    if (!createPrivateFolders(dataDir_, folderError)) log::warning(folderError);
    // The log is state, not data: the XDG state folder, unless --data-dir keeps a run's files together.
    const std::string logDir = options_.dataDir.empty() ? userFolder("XDG_STATE_HOME", ".local/state") : dataDir_;
    if (logDir != dataDir_ && !createPrivateFolders(logDir, folderError)) log::warning(folderError);
    if (!log::openFile((fs::path(logDir) / "dadsday.log").string()))
        log::warning("cannot write the log file in " + logDir);
    // Bakes of towns this copy no longer has go, so the cache never grows without end.
    NavMesh::pruneCache();
    SqliteStore::OpenOptions storeOptions;
    storeOptions.patienceSeconds = options_.storePatienceSeconds;
    auto store = SqliteStore::open((fs::path(dataDir_) / "progress.db").string(), storeOptions);
    if (store->lockedByAnotherCopy()) {
        // Playing on in memory would look saved and keep nothing; the other copy's file is
        // left exactly as it is.
        error = "Dad's Day is already running: another copy holds the progress in " + dataDir_ +
                ". Close it and start again.";
        if (renderer) renderer->window()->showMessage("Dad's Day is already running", error);
        return false;
    }
    // A store that cannot save (read-only, unusable) or was reset says so on the first frame,
    // in the game's own card.
    sqlite_ = store.get();
    store_ = std::move(store);
    Prefs::setStore(store_.get());

    world_ = std::make_unique<World>();
    World& w = *world_;
    w.setHeadlessFrameTime(options_.frameTime);
    SceneManager::install(w);
    w.addSystem(std::make_unique<InputSystem>());
    w.addSystem(std::make_unique<UISystem>());
    PhysicsWorld::install(w);
    w.addSystem(std::make_unique<NavSystem>());
    AnimSystem::install(w);
    w.addSystem(std::make_unique<TweenSystem>());
    AudioSystem::install(w, options_.headless);
    render_ = &w.addSystem(std::make_unique<RenderSystem>(std::move(renderer)));
    if (options_.profile) {
        Profiler::assign(typeid(InputSystem), ProfileSection::Input);
        Profiler::assign(typeid(UISystem), ProfileSection::Interface);
        Profiler::assign(typeid(PhysicsWorld), ProfileSection::Physics);
        Profiler::assign(typeid(NavSystem), ProfileSection::Navigation);
        Profiler::assign(typeid(AnimSystem), ProfileSection::Animation);
        Profiler::assign(typeid(TweenSystem), ProfileSection::Animation);
        Profiler::assign(typeid(AudioSystem), ProfileSection::Audio);
        Profiler::assign(typeid(RenderSystem), ProfileSection::RenderGather);
        Profiler::start();
    }
    impl_->loaded = SceneManager::sceneLoaded.connect([this](Scene s, LoadSceneMode) {
        if (!loadDone_ && (pendingLoad_ == s.name || pendingLoad_ == "#" + std::to_string(s.buildIndex))) loadDone_ = true;
    });
    impl_->loadFailed = SceneManager::sceneLoadFailed.connect([this](const std::string& name) {
        const auto& list = SceneManager::buildList();
        const auto index = std::find(list.begin(), list.end(), name) - list.begin();
        if (!loadDone_ && (pendingLoad_ == name || pendingLoad_ == "#" + std::to_string(index))) loadFailed_ = true;
    });
    log::info("Dad's Day started (version " + gameVersion() + ", " + render_->renderer().description() + ")");
    return true;
}

bool Engine::loadFirstScene(std::string& error) {
    if (SceneManager::sceneCountInBuildSettings() == 0 && options_.scene.empty()) {
        const std::string list = SceneManager::assetRoot() + "/build.json";
        std::error_code ec;
        error = fs::exists(list, ec) ? "the build list " + list + " names no scene"
                                     : "the game's data is missing: there is no " + list +
                                           " (install the game again, or give its asset folder with --assets DIR)";
        return false;
    }
    // The loader's own line says why; it goes into the one line the caller prints (and into the
    // log file), not to the terminal a second time.
    log::Capture why;
    log::setEcho(false);
    Scene s = options_.scene.empty() ? SceneManager::loadSceneNow(0) : SceneManager::loadSceneNow(options_.scene);
    log::setEcho(true);
    if (!s.isValid()) {
        error = "cannot load the first scene '" + (options_.scene.empty() ? std::string("#0") : options_.scene) + "'";
        for (const LogLine& l : why.lines())
            if (l.level == LogLevel::Error) {
                error += ": " + l.text;
                break;
            }
        return false;
    }
    // What the load said on its way (warnings of a scene that did load) reaches the terminal too.
    for (const LogLine& l : why.lines())
        if (l.level != LogLevel::Info) std::fprintf(stderr, "%s%s\n", l.level == LogLevel::Error ? "Error: " : "Warning: ", l.text.c_str());
    return true;
}

void Engine::stepFrame(float dt) { frame(dt); }

void Engine::frame(float dt) {
    // A paused game keeps drawing, but its time stands still: no scaled or unscaled time passes,
    // so no clock, timer, physics step or transition moves until the player is back.
    world_->step(Application::isPaused() ? 0.0f : dt);
    if (!sqlite_) return;
    // What waits for the file is written on later frames, never with the frame held up.
    sqlite_->service();
    for (const SqliteStore::Notice& n : sqlite_->takeNotices()) {
        // The terminal and the log get the line; the player gets the card.
        if (n.kind == SqliteStore::Notice::Kind::CannotSave) log::error(n.line());
        else log::warning(n.line());
        std::string body = n.reason;
        if (!body.empty()) body[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(body[0])));
        NoticeCard::show(n.title, body + ".\n" + n.place);
    }
}

int Engine::runHeadless() {
    for (int i = 0; i < options_.frames && !Application::isQuitting(); ++i) frame(options_.frameTime);
    if (!options_.screenshot.empty()) {
        std::string err;
        if (!screenshot(options_.screenshot, err)) {
            log::error(err);
            return 1;
        }
    }
    return 0;
}

int Engine::runInteractive() {
    using Clock = std::chrono::steady_clock;
    FramePacer pacer;
    pacer.setTarget(Application::frameRate());
    pacer.setVsync(displayVsyncHz());
    log::info("Frame rate " + std::to_string(pacer.target()) + " a second (" +
              (pacer.vsyncPacing() ? "vertical sync" : "frame limiter") + ")");
    auto last = Clock::now();
    while (!Application::isQuitting() && !render_->renderer().quitRequested()) {
        pumpEvents();
        const auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        dt = std::clamp(dt, 0.0f, 0.25f);
        frame(dt);
        if (!options_.screenshot.empty() && world_->time().frameCount >= options_.frames) {
            std::string err;
            if (!screenshot(options_.screenshot, err)) {
                log::error(err);
                return 1;
            }
            log::info("screenshot written to " + options_.screenshot);
            break;
        }
        // The game may change its frame-rate goal at any time; a paused one draws slowly.
        pacer.setTarget(Application::isPaused() ? kPausedFrameRate : Application::frameRate());
        pacer.endFrame();
    }
    return 0;
}

int Engine::displayVsyncHz() const {
    Window* win = render_ ? render_->renderer().window() : nullptr;
    return win ? win->refreshRate() : 0;
}

// The window's events since the last frame: quitting, pausing on focus loss, and the input.
void Engine::pumpEvents() {
    Window* win = render_ ? render_->renderer().window() : nullptr;
    if (!win) return;
    std::vector<WindowEvent>& events = impl_->events;
    events.clear();
    win->pollEvents(events);
    using T = WindowEvent::Type;
    Impl& m = *impl_;
    for (const WindowEvent& e : events) {
        switch (e.type) {
            case T::Quit: Application::quit(); break;
            case T::FocusLost:
                focus(false);
                m.leftAlt = m.rightAlt = m.leftCtrl = m.rightCtrl = false;
                break;
            case T::FocusGained: focus(true); break;
            case T::MouseButton: InputEvents::mouseButton(e.id, e.down, e.x, e.y); break;
            case T::MouseMove: InputEvents::mouseMove(e.x, e.y); break;
            case T::MouseWheel: InputEvents::mouseWheel(e.value); break;
            case T::Key: key(e.name, e.down); break;
            case T::GamepadAdded: InputEvents::gamepadConnected(e.name, true); break;
            case T::GamepadRemoved: InputEvents::gamepadConnected(e.name, false); break;
            case T::Touch: {
                const TouchPhase phase = e.phase == WindowEvent::Phase::Began   ? TouchPhase::Began
                                         : e.phase == WindowEvent::Phase::Ended ? TouchPhase::Ended
                                                                                : TouchPhase::Moved;
                InputEvents::touch(e.id, phase, e.x, e.y);
                break;
            }
            case T::GamepadAxis: InputEvents::gamepadAxis(e.name, e.value); break;
            case T::GamepadButton: InputEvents::gamepadButton(e.name, e.down); break;
        }
    }
}

void Engine::focus(bool on) {
    if (!on) InputEvents::releaseAll();
    if (Application::isPaused() == !on) return;
    log::info(on ? "Focus back: the game goes on" : "Focus lost: the game is paused");
    Application::setPaused(!on);
}

void Engine::toggleFullscreen() {
    Window* win = render_ ? render_->renderer().window() : nullptr;
    if (!win) return;
    // Through the setting, which the window follows, so the settings panel's switch agrees.
    Settings::setUser(kFullscreen.name, win->fullscreen() ? "false" : "true");
}

// Called by the destructor while the world still exists. Measuring stops before the table is made,
// and a trace that cannot be written is only reported.
void Engine::finishProfile() {
    Profiler::stop();
    std::printf("%s", Profiler::table().c_str());
    std::string error;
    if (Profiler::writeTrace(options_.profileTrace, error)) std::printf("trace written to %s\n", options_.profileTrace.c_str());
    else std::fprintf(stderr, "%s\n", error.c_str());
    std::fflush(stdout);
}

// ---- ScenarioHost ---------------------------------------------------------------------

bool Engine::startLoad(const std::string& scene, std::string& error) {
    // Takes either "#" with a build index or a scene name from the build list. It only starts the
    // load; the caller steps frames and polls loadFinished() and loadFailed(). When it returns
    // false, the previous pending load and its flags are untouched.
    if (!scene.empty() && scene[0] == '#') {
        char* end = nullptr;
        long i = std::strtol(scene.c_str() + 1, &end, 10);
        // A lone "#" and trailing characters, as in "#2x", are refused along with an index that
        // has no scene.
        if (scene.size() < 2 || *end != '\0' || SceneManager::sceneNameByBuildIndex(static_cast<int>(i)).empty()) {
            error = "no scene at build index " + scene.substr(1);
            return false;
        }
        // Rebuilt from the number, so "#02" is stored as "#2", the form the handlers compare with.
        pendingLoad_ = "#" + std::to_string(i);
        // The flags are cleared before the load is requested, so a result signalled during that
        // call is not wiped out.
        loadDone_ = false;
        loadFailed_ = false;
        SceneManager::loadScene(static_cast<int>(i));
        return true;
    }
    const auto& list = SceneManager::buildList();
    if (std::find(list.begin(), list.end(), scene) == list.end()) {
        error = "'" + scene + "' is not in the build list";
        return false;
    }
    pendingLoad_ = scene;
    loadDone_ = false;
    loadFailed_ = false;
    SceneManager::loadScene(scene);
    return true;
}

// Set by the handler connected in start() and kept until the next startLoad() clears it.
bool Engine::loadFinished() { return loadDone_; }

bool Engine::loadFailed() { return loadFailed_; }

std::string Engine::activeScene() { return SceneManager::getActiveScene().name; }

// Clicks the centre of the target. A hidden target counts as success with nothing pressed, and
// error is written only when the result is false.
bool Engine::pointerPressAt(GameObject& target, std::string& error) {
    // A hidden element has nowhere to be pressed, so it cannot react; a covered one is pressed
    // where it lies and whatever covers it takes the press, as under a finger.
    if (!target.activeInHierarchy()) {
        log::info("click: '" + target.name() + "' is hidden; nothing pressed");
        return true;
    }
    if (!target.getComponent<RectTransform>()) {
        error = "'" + target.name() + "' is not a user-interface element";
        return false;
    }
    AutomationResult r = UiAutomation::clickAt(UiAutomation::centreOf(target));
    if (!r) error = r.reason;
    return r.ok;
}

// Reads what the game itself reads: the on-screen value or the device default, whichever is larger
// in size. An on-screen -0.8 beats a stick at 0.5.
float Engine::readAxis(const std::string& name) { return VirtualInput::getAxis(name); }
bool Engine::readButton(const std::string& name) { return VirtualInput::getButton(name); }

// Phase 0 begins, 2 ends and anything else moves. An end ignores the given x and y and lifts the
// finger at its last position, so the caller need not remember it.
void Engine::touch(int phase, float x, float y) {
    static Vector2 last;
    if (phase == 2) {
        InputEvents::touch(0, TouchPhase::Ended, last.x, last.y);
        return;
    }
    last = {x, y};
    InputEvents::touch(0, phase == 0 ? TouchPhase::Began : TouchPhase::Moved, x, y);
}

void Engine::fingerTouch(int finger, int phase, float x, float y) {
    // Finger 0 goes through touch(), so both entry points share one last position for it.
    if (finger == 0) return touch(phase, x, y);
    static Vector2 last[10];
    // The clamp keeps the index inside the array; the touch itself carries the finger number
    // unchanged.
    Vector2& l = last[std::clamp(finger, 0, 9)];
    if (phase == 2) {
        InputEvents::touch(finger, TouchPhase::Ended, l.x, l.y);
        return;
    }
    l = {x, y};
    InputEvents::touch(finger, phase == 0 ? TouchPhase::Began : TouchPhase::Moved, x, y);
}

void Engine::key(const std::string& name, bool down) {
    Impl& m = *impl_;
    if (name == "left alt") m.leftAlt = down;
    if (name == "right alt") m.rightAlt = down;
    if (name == "left ctrl") m.leftCtrl = down;
    if (name == "right ctrl") m.rightCtrl = down;
    // The window's own shortcuts; the game never sees those keys.
    if (down && (name == "f11" || ((m.leftAlt || m.rightAlt) && (name == "return" || name == "keypad enter")))) {
        toggleFullscreen();
        return;
    }
    if (down && (m.leftCtrl || m.rightCtrl) && name == "q") {
        log::info("Quit (Ctrl+Q)");
        Application::quit();
        return;
    }
    InputEvents::key(name, down);
}

std::string Engine::focusedElement() {
    UISystem* ui = world_ ? world_->system<UISystem>() : nullptr;
    return ui ? ui->navigator().focusedPath() : "";
}

void Engine::gamepad(const std::string& name, int action, float value) {
    switch (action) {
        case 0: InputEvents::gamepadButton(name, true); break;
        case 1: InputEvents::gamepadButton(name, false); break;
        case 2: InputEvents::gamepadAxis(name, value); break;
        case 3: InputEvents::gamepadConnected(name, true); break;
        default: InputEvents::gamepadConnected(name, false); break;
    }
}
void Engine::axis(const std::string& name, float value) { VirtualInput::setAxis(name, value); }
void Engine::button(const std::string& name, bool down) {
    if (down) VirtualInput::setButtonDown(name);
    else VirtualInput::setButtonUp(name);
}

bool Engine::screenshot(const std::string& path, std::string& error) {
    // A headless renderer draws nothing that could be saved, so it is refused before any file is
    // written.
    if (render_->renderer().headless()) {
        error = "screenshots need the window back end (run without --headless, e.g. under xvfb-run)";
        return false;
    }
    if (!render_->screenshot(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace dd
