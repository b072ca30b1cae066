// Command-line options of the game. Every option is listed by --help; an unknown one is an
// error that prints the usage line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dd {

struct LaunchOptions {
    bool help = false;
    bool version = false;      // --version: print the game's version and exit
    bool headless = false;
    std::string script;        // --script FILE: run a scenario script (headless unless --windowed)
    bool windowed = false;     // --windowed: a script drives the real window (screenshots)
    std::string dataDir;       // --data-dir DIR: where the progress store (and, given, the log) live
    std::string configDir;     // --config-dir DIR: where the player's own settings file lives
    std::optional<std::uint32_t> seed;
    std::string scene;         // --scene NAME: start in this scene instead of build index 0
    std::string screenshot;    // --screenshot FILE: write a PNG after --frames frames, then quit
    int frames = 120;
    bool portrait = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool offline = false;      // network reachability reports "not reachable"
    std::string ads;           // --ads off|always|never|normal (empty: from the settings file)
    std::string settings;      // --settings FILE: application settings (default assets/settings.json)
    std::string assets;        // --assets DIR: asset folder
    float frameTime = 1.0f / 60.0f;  // --dt: headless frame time
    int fps = 0;               // --fps N: frames a second of the window (0: the default, 60)
    bool profile = false;      // --profile: per-system frame times, a table at exit and a trace file
    std::string profileTrace = "dadsday-trace.json";  // --profile-trace FILE (implies --profile)
    std::vector<std::string> overrides;  // --set key=value for settings
    double storePatienceSeconds = 10;  // how long a progress store another copy holds is waited for
};

/// Parses argv; on error returns false with a message.
bool parseOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
/// The usage line.
std::string usageLine();
/// The full help text listing every option and the controls.
std::string helpText();
/// The game's version ("0.1.0").
std::string gameVersion();
/// "Dad's Day 0.1.0", as --version prints it and the log starts.
std::string versionLine();

}  // namespace dd
