// Engine: puts the game together. It opens the log and the progress store, reads the
// settings, builds the world with every back end (headless twins or the real window, sound
// and input), loads the first scene and runs the frame loop. It is also the scenario
// runner's host. Depends on every platform module; it takes the window's events from the
// renderer's window and never sees SDL.
#pragma once
#include <memory>
#include <string>

#include "platform/automation/scenario_runner.h"
#include "platform/launch/options.h"

namespace dd {

class World;
class KeyValueStore;
class SqliteStore;
class RenderSystem;

class Engine final : public ScenarioHost {
public:
    explicit Engine(LaunchOptions options);
    ~Engine() override;

    /// Opens the store, log, settings and back ends; false with one line saying why.
    bool start(std::string& error);
    /// Loads the first scene (--scene or build index 0); false when it cannot be loaded.
    bool loadFirstScene(std::string& error);
    /// Runs the real-time loop until the player quits; returns the exit code.
    int runInteractive();
    /// Runs frames of the headless frame time, then writes a screenshot when one was asked.
    int runHeadless();

    const LaunchOptions& options() const { return options_; }
    /// The asset folder when --assets gives none: the data folder the build was configured with
    /// (share/games/dadsday beside games/dadsday), else, in a build that may, the checkout's.
    static std::string defaultAssetRoot();
    const std::string& dataDir() const { return dataDir_; }
    /// True when start() refused the command line's settings (an unknown --set key).
    bool badOptions() const { return badOptions_; }

    // ---- ScenarioHost ----------------------------------------------------------------
    World& world() override;
    void stepFrame(float dt) override;
    bool startLoad(const std::string& scene, std::string& error) override;
    bool loadFinished() override;
    bool loadFailed() override;
    std::string activeScene() override;
    bool pointerPressAt(GameObject& target, std::string& error) override;
    void touch(int phase, float x, float y) override;
    void fingerTouch(int finger, int phase, float x, float y) override;
    void key(const std::string& name, bool down) override;
    void axis(const std::string& name, float value) override;
    void button(const std::string& name, bool down) override;
    bool screenshot(const std::string& path, std::string& error) override;
    float readAxis(const std::string& name) override;
    bool readButton(const std::string& name) override;
    void focus(bool gained) override;
    std::string focusedElement() override;
    void gamepad(const std::string& name, int action, float value) override;

private:
    /// One frame of the world, then the store's waiting writes and notices.
    void frame(float dt);
    void pumpEvents();
    /// F11 and Alt+Enter: fullscreen on or off, remembered in the player's settings.
    void toggleFullscreen();
    int displayVsyncHz() const;
    /// Prints the profile table and writes the trace (--profile).
    void finishProfile();
    LaunchOptions options_;
    std::string dataDir_;
    std::unique_ptr<KeyValueStore> store_;
    SqliteStore* sqlite_ = nullptr;  // store_ itself
    std::unique_ptr<World> world_;
    RenderSystem* render_ = nullptr;
    std::string pendingLoad_;
    bool loadDone_ = true;
    bool loadFailed_ = false;
    bool badOptions_ = false;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
