/*
 * Keeps the process-wide run state of the game and hands links over to the desktop. All of it sits
 * in one AppState that the static methods read and write. A link is checked first, then either
 * only recorded (headless) or passed to a separately spawned program and recorded once that has
 * started. Network reachability is classified from the host's interface table, behind an override
 * and a one-second cache. Pause and sleep-timeout setters act only on a real change, then tell the
 * world or the listeners.
 */
#include "platform/app/application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/world.h"

extern char** environ;

namespace dd {

namespace {

// Headless is the starting value, so links are only recorded until setHeadless(false) is called.
struct AppState {
    bool quitting = false;
    bool headless = true;
    bool paused = false;
    int sleepTimeout = SleepTimeout::SystemSetting;
    int targetFrameRate = -1;
    std::vector<std::vector<std::string>> launches;
    std::optional<NetworkReachability> forced;
    NetworkReachability cached = NetworkReachability::NotReachable;
    std::optional<std::chrono::steady_clock::time_point> checkedAt;
    Signal<int> sleepChanged;
};

AppState& state() {
    static AppState* s = new AppState();  // lives for the whole run
    return *s;
}

// Only s is folded to lower case, and only A to Z, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Matches by prefix because the system appends a number or suffix: "wwan0" and "rmnet_data0" both
// count. substr clamps to the name's length, so a name shorter than the prefix simply fails to
// match.
bool isCarrierInterface(std::string_view name) {
    for (std::string_view p : {"wwan", "wwp", "rmnet", "ppp", "ccmni"})
        if (name.substr(0, p.size()) == p) return true;
    return false;
}

// getifaddrs lists one entry per address, so an interface can appear several times with differing
// hasAddress. On failure the result is empty, which reachabilityOf turns into NotReachable.
std::vector<NetworkInterface> hostInterfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::error(std::string("Network check failed: ") + std::strerror(errno));
        return out;
    }
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        NetworkInterface n;
        n.name = a->ifa_name;
        n.up = (a->ifa_flags & IFF_UP) != 0;
        n.running = (a->ifa_flags & IFF_RUNNING) != 0;
        n.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr may be null for an interface without an address, so it is tested before its
        // family is read.
        n.hasAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        out.push_back(std::move(n));
    }
    freeifaddrs(list);
    return out;
}

}  // namespace

bool Application::startProgram(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // These pointers borrow the strings in args, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program gets the standard three descriptors and nothing else of the game's (the log,
    // the progress store, the display connection), whether or not each was opened close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    // Searches PATH and runs no shell, so each argument arrives as one word whatever characters it
    // holds. The error comes back as the return value, not in errno.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log::error("Could not start " + args[0] + ": " + std::strerror(rc));
        return false;
    }
    // Reap the launcher when it exits so it never lingers as a zombie.
    std::thread([pid] {
        // pid is captured by value because this thread outlives the call. The exit status is
        // dropped: true from startProgram means the program started, not that it succeeded.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Application::quit() { state().quitting = true; }
bool Application::isQuitting() { return state().quitting; }

bool Application::isOpenableURL(std::string_view url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "mailto:"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url.size() > 4096) return false;
    // A link never contains spaces or control characters; text that does is not a link.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        // Shortened and stripped of control characters so that refused text cannot flood the log
        // or break its line.
        std::string shown = url.substr(0, 200);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        log::error("openURL refused '" + shown + "': only http, https and mailto links are opened");
        return false;
    }
    std::vector<std::string> args{"xdg-open", url};
    AppState& s = state();
    if (s.headless) {
        log::info("openURL (headless, not launched): " + url);
        s.launches.push_back(std::move(args));
        return true;
    }
    if (!startProgram(args)) return false;
    s.launches.push_back(std::move(args));
    return true;
}

const std::vector<std::vector<std::string>>& Application::launchedLinks() { return state().launches; }
void Application::setHeadless(bool on) { state().headless = on; }
bool Application::isHeadless() { return state().headless; }

NetworkReachability Application::reachabilityOf(std::span<const NetworkInterface> interfaces) {
    bool lan = false, carrier = false;
    for (const NetworkInterface& n : interfaces) {
        // An interface counts only when it passes all four tests; one passing entry is enough to
        // set its kind.
        if (!n.up || !n.running || n.loopback || !n.hasAddress) continue;
        (isCarrierInterface(n.name) ? carrier : lan) = true;
    }
    // Local network wins when both are present: with wlan0 and wwan0 usable, the answer is the
    // local area network.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

NetworkReachability Application::internetReachability() {
    AppState& s = state();
    // An override is answered before the cache and leaves it untouched.
    if (s.forced) return *s.forced;
    // The game asks every frame; the interface table only changes when the host's network
    // does, so one look per second answers just as well.
    const auto now = std::chrono::steady_clock::now();
    if (!s.checkedAt || now - *s.checkedAt >= std::chrono::seconds(1)) {
        s.cached = reachabilityOf(hostInterfaces());
        s.checkedAt = now;
    }
    return s.cached;
}

void Application::setOfflineOverride(bool offline) {
    // Passing false clears whatever override is set, including one from setReachabilityOverride,
    // since both share the same field.
    state().forced = offline ? std::optional(NetworkReachability::NotReachable) : std::nullopt;
}

void Application::setReachabilityOverride(std::optional<NetworkReachability> r) { state().forced = r; }

int Application::sleepTimeout() { return state().sleepTimeout; }
void Application::setSleepTimeout(int timeout) {
    AppState& s = state();
    if (s.sleepTimeout == timeout) return;
    // Stored before the signal is raised, so a listener reads the new value, and setting that
    // value again from a listener returns early.
    s.sleepTimeout = timeout;
    s.sleepChanged(timeout);
}
Signal<int>& Application::onSleepTimeoutChanged() { return state().sleepChanged; }

bool Application::isMobilePlatform() {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
}

int Application::targetFrameRate() { return state().targetFrameRate; }
// Zero and negative rates are all stored as -1, for which frameRate() answers kDefaultFrameRate.
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps > 0 ? fps : -1; }
int Application::frameRate() {
    const int t = state().targetFrameRate;
    return t > 0 ? t : kDefaultFrameRate;
}

bool Application::isPaused() { return state().paused; }
void Application::setPaused(bool paused) {
    AppState& s = state();
    if (s.paused == paused) return;
    // Set before the world is told, so code reacting to the pause already sees it in isPaused().
    // Without a world only the flag changes.
    s.paused = paused;
    if (World::exists()) World::current().sendApplicationPause(paused);
}

// Restores the starting values without raising sleepChanged or notifying the world, and keeps
// connected listeners. The cached reachability may stay, because clearing checkedAt forces a fresh
// look on the next unforced query.
void Application::reset() {
    AppState& s = state();
    s.quitting = false;
    s.headless = true;
    s.paused = false;
    s.sleepTimeout = SleepTimeout::SystemSetting;
    s.targetFrameRate = -1;
    s.launches.clear();
    s.forced.reset();
    s.checkedAt.reset();
}

}  // namespace dd
