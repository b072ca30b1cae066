// Application: the game's services from the host system: quitting, opening outbound links
// in the system browser, network reachability, keeping the display awake, the frame-rate
// goal, and pause / resume on minimise or focus loss. Headless runs (the default until the
// window back end says otherwise) record links instead of launching anything.
// Depends on core (World for the pause broadcast, Signal for the hooks).
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/events.h"

namespace dd {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// Display sleep time-outs the game can ask for (seconds otherwise).
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

/// One network interface as the reachability check sees it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  // carries an IPv4 or IPv6 address
};

class Application {
public:
    // ---- quit -----------------------------------------------------------------------
    /// Asks the main loop to end after this frame.
    static void quit();
    /// True once quit() was called.
    static bool isQuitting();

    // ---- links ----------------------------------------------------------------------
    /// Opens an http, https or mailto link in the system browser or mail program. Any other
    /// text is refused with one error line. The link reaches xdg-open as one argument
    /// (never through a shell). Headless: recorded, not launched. True when accepted.
    static bool openURL(const std::string& url);
    /// Starts a program (args[0] looked up on PATH) without waiting for it; it inherits no
    /// descriptor of the game's but the standard three. False with one error line when it
    /// cannot be started.
    static bool startProgram(const std::vector<std::string>& args);
    /// True for a link openURL accepts.
    static bool isOpenableURL(std::string_view url);
    /// Each accepted launch as the argument list it was (or, headless, would be) given.
    static const std::vector<std::vector<std::string>>& launchedLinks();
    /// Headless runs record links; the window back end switches this off for play.
    static void setHeadless(bool on);
    static bool isHeadless();

    // ---- network --------------------------------------------------------------------
    /// Whether the host has a usable network: some interface other than loopback that is
    /// up, running and addressed. Re-read from the system at most once a second.
    static NetworkReachability internetReachability();
    /// Forces "no network" (--offline, tests) or, when off, lets the real check decide.
    static void setOfflineOverride(bool offline);
    /// Forces any answer (tests); nothing returns to the real check.
    static void setReachabilityOverride(std::optional<NetworkReachability> r);
    /// The rule behind internetReachability(), on a given list of interfaces.
    static NetworkReachability reachabilityOf(std::span<const NetworkInterface> interfaces);

    // ---- display and platform -------------------------------------------------------
    /// SleepTimeout::NeverSleep keeps the display awake; the window back end applies it
    /// through onSleepTimeoutChanged().
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);
    /// Fired with the new value whenever the sleep time-out changes.
    static Signal<int>& onSleepTimeoutChanged();
    /// False on desktop builds; the touch controls show on every platform regardless.
    static bool isMobilePlatform();
    /// Frames per second the main loop aims for; -1 (the start-up value) keeps the default
    /// rate, kDefaultFrameRate, or the display's own where vertical sync holds it.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// The rate the window's frame loop keeps to: targetFrameRate(), or the default when unset.
    static int frameRate();
    static constexpr int kDefaultFrameRate = 60;

    // ---- pause ----------------------------------------------------------------------
    /// True between a pause (minimise, focus loss) and the following resume.
    static bool isPaused();
    /// Called by the window back end: on a change, tells every active behaviour through
    /// World::sendApplicationPause. Repeated calls with the same state do nothing.
    static void setPaused(bool paused);

    /// Back to the start-up state (tests).
    static void reset();
};

}  // namespace dd
