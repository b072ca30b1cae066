// Dad's Day: parses the command line, starts the engine, and either plays in a window or
// runs a scenario script headless.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/automation/scenario_runner.h"
#include "platform/core/log.h"
#include "platform/launch/engine.h"
#include "platform/launch/options.h"

int main(int argc, char** argv) {
    dd::LaunchOptions options;
    std::string error;
    if (!dd::parseOptions(argc, argv, options, error)) {
        std::cerr << "dadsday: " << error << "\n" << dd::usageLine() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << dd::helpText();
        return 0;
    }
    if (options.version) {
        std::cout << dd::versionLine() << "\n";
        return 0;
    }
    // The temporary store of a script goes on every way out of main, early ones included.
    struct TempDir {
        std::string path;
        ~TempDir() {
            if (path.empty()) return;
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } temp;
    std::string& tempDir = temp.path;
    if (!options.script.empty()) {
        // A script plays on a store of its own: a fresh temporary one unless --data-dir says where.
        if (options.dataDir.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "dadsday-script-XXXXXX").string();
            if (!mkdtemp(tmpl.data())) {
                std::cerr << "dadsday: cannot make a temporary data folder\n";
                return 1;
            }
            tempDir = options.dataDir = tmpl;
        }
        dd::log::setEchoLevel(dd::LogLevel::Warning);
    }
    int code = 0;
    {
        dd::Engine engine(options);
        dd::ScenarioRunner runner(engine, std::cout);
        if (!engine.start(error)) {
            std::cerr << (engine.badOptions() ? "dadsday: " : "") << error << "\n";
            return engine.badOptions() ? 2 : 1;
        }
        if (!engine.loadFirstScene(error)) {
            std::cerr << "dadsday: " << error << "\n";
            return 1;
        }
        if (!options.script.empty()) {
            runner.setFrameTime(options.frameTime);
            code = runner.runFile(options.script).exitCode;
        } else if (options.headless) {
            code = engine.runHeadless();
        } else {
            code = engine.runInteractive();
        }
    }
    return code;
}
