/*
 * Turns the command line into a LaunchOptions and builds the version, usage and help texts.
 * parseOptions walks argv once, splits a joined --name=value, matches the name in a chain of
 * comparisons, checks the value and stores it. Rules that involve several options wait until the
 * walk is over, so they don't depend on argument order. One option table feeds both the help text
 * and the test for switches that were given a value, while the usage line and the comparison chain
 * are written out separately. A new option therefore has to be added in each of these places.
 */
#include "platform/launch/options.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/input/controls_help.h"

#ifndef DD_VERSION
// Used when the build defines no DD_VERSION; the version line then reads "Dad's Day 0.0.0".
#define DD_VERSION "0.0.0"
#endif

namespace dd {
namespace {

struct OptionDoc {
    const char* name;
    // Placeholder shown in the help. Empty marks a switch, which makes parseOptions refuse
    // --name=value for it; it is never null, as its first character is read unchecked.
    const char* arg;
    const char* help;
};

const OptionDoc kOptions[] = {
    {"--help", "", "show this help and exit"},
    {"--version", "", "show the game's version and exit"},
    {"--headless", "", "run without a window, sound device or real time (tests and tools)"},
    {"--script", "FILE", "run a scenario script against the game (implies --headless)"},
    {"--windowed", "", "with --script: play the script in the real window (for screenshots)"},
    {"--data-dir", "DIR", "folder of the progress store (default: $XDG_DATA_HOME/dadsday) and then of the log too"},
    {"--config-dir", "DIR", "folder of your own settings file (default: $XDG_CONFIG_HOME/dadsday)"},
    {"--seed", "N", "seed of the random generator"},
    {"--scene", "NAME", "start in this scene instead of the splash screen"},
    {"--screenshot", "FILE", "write a PNG of the screen after --frames frames, then quit"},
    {"--frames", "N", "frames before the screenshot (default 120)"},
    {"--portrait", "", "portrait window (720x1280)"},
    {"--size", "WxH", "window size in pixels (default 1280x720)"},
    {"--fullscreen", "", "fullscreen window"},
    {"--offline", "", "report the network as unreachable"},
    {"--ads", "MODE", "advert fill: off, always, never or normal"},
    {"--settings", "FILE", "application settings file (default: the one the game ships)"},
    {"--set", "KEY=VALUE", "override one application setting for this run (an unknown key is refused)"},
    {"--assets", "DIR", "asset folder"},
    {"--dt", "SECONDS", "frame time of headless runs (default 1/60)"},
    {"--fps", "N", "frames a second of the window, 1 to 1000 (default 60)"},
    {"--profile", "", "time every system each frame: a table at exit and a trace file (Chrome, Perfetto)"},
    {"--profile-trace", "FILE", "where --profile writes its trace (default dadsday-trace.json)"},
};

// Accepts only a string that is a number to its last character: "12x" stops at the x and fails.
// The empty string is refused first because strtoll would report it as 0 with nothing left over.
// errno is cleared beforehand since strtoll sets it on overflow but never resets it. out may be
// written even on failure.
bool toInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// Works like toInt, but strtof also reads "nan" and "inf", so the caller's range check has to
// reject those.
bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return errno == 0 && *end == '\0';
}

// The one rule for an advert mode, however it is given (--ads MODE or --set ads.mode=MODE).
bool adsModeKnown(const std::string& m) { return m == "off" || m == "always" || m == "never" || m == "normal"; }

}  // namespace

std::string gameVersion() { return DD_VERSION; }
std::string versionLine() { return std::string("Dad's Day ") + DD_VERSION; }

std::string usageLine() {
    return "usage: dadsday [--headless] [--script FILE] [--data-dir DIR] [--config-dir DIR] [--seed N] [--scene NAME] "
           "[--windowed] [--screenshot FILE] [--frames N] [--portrait | --size WxH] [--fullscreen] [--offline] "
           "[--ads off|always|never|normal] [--settings FILE] [--set KEY=VALUE] [--assets DIR] [--dt SECONDS] [--fps N] [--profile] [--profile-trace FILE] [--version] [--help]";
}

std::string helpText() {
    std::string s = versionLine() + "\n" + usageLine() + "\n\noptions (each also as --name=value):\n";
    for (const OptionDoc& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.arg[0] ? std::string(" ") + o.arg : "");
        // Pads to a common column and never cuts: resize alone would truncate a longer entry,
        // hence the size test.
        if (left.size() < 26) left.resize(26, ' ');
        s += left + " " + o.help + "\n";
    }
    s += "\ncontrols:\n";
    for (const ControlHelp& c : controlsHelp()) {
        std::string left = std::string("  ") + c.action;
        if (left.size() < 26) left.resize(26, ' ');
        s += left + " " + c.keys + "\n";
    }
    return s;
}

// The result points into the static table, so it stays valid; null means the name isn't listed.
const OptionDoc* findOption(const std::string& name) {
    for (const OptionDoc& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// Fills out as it goes, so after a false return it may hold the options read before the bad one. A
// repeated option overwrites its earlier value, except --set, which accumulates.
bool parseOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // --name=value is --name value; a switch takes no value.
        std::optional<std::string> joined;
        // Splits at the first '=' only: "--set=ads.mode=off" becomes the name "--set" and the
        // value "ads.mode=off".
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            joined = a.substr(eq + 1);
            a.resize(eq);
            // An unknown name passes through here and gets its message from the last branch below.
            if (const OptionDoc* o = findOption(a); o && !o->arg[0]) {
                error = a + " takes no value";
                return false;
            }
        }
        // Captures i by reference, so taking the next argument also makes the loop skip it. A
        // joined value wins and leaves i alone, even when it is empty.
        auto value = [&](std::string& v) {
            if (joined) {
                v = *joined;
                return true;
            }
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad option after --help still makes the call fail.
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--windowed") {
            out.windowed = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--config-dir") {
            if (!value(out.configDir)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!toInt(v, n) || n < 0 || n > 0xffffffffLL) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return false;
            }
            out.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!toInt(v, n) || n < 1 || n > 1000000) {
                error = "--frames needs a positive number";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--portrait") {
            // Shares width and height with --size; whichever comes later sets them.
            out.portrait = true;
            out.width = 720;
            out.height = 1280;
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            long long w = 0, h = 0;
            // The npos test must come first, as x + 1 would wrap to 0. "1280x720" splits into 1280
            // and 720; "1280x720x2" fails because toInt refuses "720x2".
            if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) || w < 160 || h < 160 ||
                w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT, e.g. 1280x720";
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--ads") {
            if (!value(out.ads)) return false;
            if (!adsModeKnown(out.ads)) {
                error = "--ads takes off, always, never or normal";
                return false;
            }
        } else if (a == "--settings") {
            if (!value(out.settings)) return false;
        } else if (a == "--set") {
            if (!value(v)) return false;
            if (v.find('=') == std::string::npos) {
                error = "--set needs KEY=VALUE";
                return false;
            }
            // 9 is the length of "ads.mode=". With nothing after the '=', substr(9) is empty and
            // the mode is refused.
            if (v.compare(0, 9, "ads.mode=") == 0 && !adsModeKnown(v.substr(9))) {
                error = "--set ads.mode takes off, always, never or normal";
                return false;
            }
            out.overrides.push_back(v);
        } else if (a == "--assets") {
            if (!value(out.assets)) return false;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            float f;
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too.
            if (!toFloat(v, f) || !(f > 0 && f <= 1)) {
                error = "--dt needs seconds between 0 and 1";
                return false;
            }
            out.frameTime = f;
        } else if (a == "--profile") {
            out.profile = true;
        } else if (a == "--profile-trace") {
            if (!value(out.profileTrace)) return false;
            out.profile = true;
        } else if (a == "--fps") {
            if (!value(v)) return false;
            // 0 is refused here, which leaves it free to mean "not given" in out.fps.
            if (!toInt(v, n) || n < 1 || n > 1000) {
                error = "--fps needs frames a second from 1 to 1000";
                return false;
            }
            out.fps = static_cast<int>(n);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Must run after the loop, when --windowed has been seen wherever it stood, and before the
    // conflict check. --script with --windowed stays in the window; adding an explicit --headless
    // to those two is an error.
    if (!out.script.empty() && !out.windowed) out.headless = true;
    if (out.windowed && out.headless) {
        error = "--windowed and --headless cannot go together";
        return false;
    }
    return true;
}

}  // namespace dd
