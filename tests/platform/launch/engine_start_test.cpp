// Start-up of the engine where it must refuse to start: without a display it leaves no data
// folder behind, and on a progress store another copy keeps locked it stops with a line that
// says so instead of playing a run that would keep nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/launch/engine.h"
#include "platform/launch/options.h"
#include "platform/store/prefs.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

// Starts real engines against throwaway folders and looks at what each leaves on disk, in its
// error text and in its open descriptors; the last test only parses options. Each engine test
// takes a folder of its own from freshDir and removes it at the end. The engine lives in an inner
// block, so what is checked after that block is the state once it has been destroyed. mkdtemp
// writes the chosen name into the string it is given, which is why the template is a local,
// writable copy.
fs::path freshDir() {
    std::string tmpl = (fs::temp_directory_path() / "dd_engine_start_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

std::string readBytes(const fs::path& p) {
    // Binary mode keeps the bytes as they are for comparison. A file that cannot be opened reads
    // as an empty string, so callers that need it to exist must check for that.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EngineStart, WithoutADisplayLeavesNoDataFolderBehind) {
    log::setEcho(false);
    const fs::path root = freshDir();
    // Only the parent exists so far, so finding this folder afterwards would mean the engine had
    // made it.
    const fs::path data = root / "dadsday";
    const char* keep[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[2];
    for (int i = 0; i < 2; ++i) {
        // The values are copied because unsetenv may invalidate the pointer getenv returned. They
        // are put back before the first check after the engine's block, so a failure there cannot
        // leave later tests without them.
        if (const char* v = getenv(keep[i])) saved[i] = v;
        unsetenv(keep[i]);
    }
    std::string error;
    {
        LaunchOptions o;
        o.dataDir = data.string();
        Engine engine(o);
        EXPECT_FALSE(engine.start(error));
    }
    for (int i = 0; i < 2; ++i)
        if (!saved[i].empty()) setenv(keep[i], saved[i].c_str(), 1);
    EXPECT_NE(error.find("needs a display"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(data));
    fs::remove_all(root);
}

TEST(EngineStart, AStoreLockedByAnotherCopyStopsTheStartAndStaysUntouched) {
    log::setEcho(false);
    const fs::path data = freshDir();
    const fs::path db = data / "progress.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES('Cash', 1, 900);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The open transaction holds the lock for the whole start attempt, and its update is not yet
    // committed. BEGIN EXCLUSIVE keeps other connections from reading as well as writing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE prefs SET value = 901", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string before = readBytes(db);
    std::string error;
    {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = data.string();
        // Bounds how long the start waits for the lock, so the test does not sit through a longer
        // wait.
        o.storePatienceSeconds = 0.2;
        Engine engine(o);
        EXPECT_FALSE(engine.start(error));
    }
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    // Compared before the COMMIT below, which writes the 901 and so changes the file by itself.
    EXPECT_EQ(readBytes(db), before);
    // That the commit succeeds shows the first connection still had its transaction after the
    // refused start.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    fs::remove_all(data);
}

// The game's files are its player's own: the data folder 0700, the store and log 0600, every one
// of them opened close-on-exec, and a program the game starts (the browser for a link) gets the
// standard three descriptors and nothing else.
TEST(EngineStart, KeepsItsFilesPrivateAndOutOfProgramsItStarts) {
    log::setEcho(false);
    const fs::path root = freshDir();
    // Two levels are missing here, so the engine has to create both, and the mode of each is
    // checked.
    const fs::path data = root / "new" / "dadsday";
    const fs::path listing = root / "fds.txt";
    {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = data.string();
        Engine engine(o);
        std::string error;
        ASSERT_TRUE(engine.start(error)) << error;
        // Gives the store and the log something to write. The checks stay inside the engine's
        // block because SQLite normally deletes the -wal file when the last connection closes.
        Prefs::setInt("Coins", 5);
        log::info("a line for the log file");

        auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
        EXPECT_EQ(mode(root / "new"), fs::perms::owner_all);
        EXPECT_EQ(mode(data), fs::perms::owner_all);
        for (const char* f : {"progress.db", "progress.db-wal", "dadsday.log"})
            EXPECT_EQ(mode(data / f), fs::perms::owner_read | fs::perms::owner_write) << f;

        int ours = 0;
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const fs::path target = fs::read_symlink(e.path(), ec);
            // Keeps only descriptors whose target lies under the data folder. This skips the one
            // the directory iterator itself holds on /proc, and any that can no longer be read.
            if (ec || target.string().rfind(data.string(), 0) != 0) continue;
            ++ours;
            const std::string info = readBytes("/proc/self/fdinfo/" + e.path().filename().string());
            const auto at = info.find("flags:");
            ASSERT_NE(at, std::string::npos);
            // The kernel prints these flags in octal, hence base 8. The 6 skips the word "flags:",
            // and stoul passes over the blank that follows.
            const unsigned long flags = std::stoul(info.substr(at + 6), nullptr, 8);
            EXPECT_TRUE(flags & 02000000) << target << " is not close-on-exec";  // O_CLOEXEC
        }
        // Without this the loop above would also pass if it had matched no descriptor at all.
        EXPECT_GE(ours, 2);  // the log and the store at least

        // The list is written under a .part name and then renamed, so once the final name exists
        // its content is complete. The engine is still running, so its files are open and could be
        // inherited.
        ASSERT_TRUE(Application::startProgram({"sh", "-c", "ls -l /proc/self/fd/ > '" + listing.string() + ".part' && mv '" +
                                                               listing.string() + ".part' '" + listing.string() + "'"}));
        // Waits at most 500 times 10 ms, about five seconds. If the program never delivers, the
        // listing reads as empty and the assertion after the block fails.
        for (int i = 0; i < 500 && !fs::exists(listing); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string seen = readBytes(listing);
    ASSERT_FALSE(seen.empty());
    std::istringstream lines(seen);
    std::string line;
    int descriptors = 0;
    while (std::getline(lines, line)) {
        const auto arrow = line.find(" -> ");
        if (arrow == std::string::npos) continue;
        // The descriptor's number is the last word before the arrow: in "... 00:00 3 ->
        // /proc/12/fd" the name is "3" and the target is "/proc/12/fd".
        const std::string name = line.substr(line.rfind(' ', arrow - 1) + 1, arrow - line.rfind(' ', arrow - 1) - 1);
        const std::string target = line.substr(arrow + 4);
        ++descriptors;
        // Beyond the standard three, only the listing's own look at its folder.
        if (name != "0" && name != "1" && name != "2") EXPECT_EQ(target.rfind("/proc/", 0), 0u) << line;
    }
    // Guards the parsing: if no line had an arrow, the loop would have checked nothing.
    EXPECT_GE(descriptors, 3) << seen;
    fs::remove_all(root);
}

// An advert mode is checked the same way whichever option gives it.
TEST(LaunchOptionsAds, AnUnknownModeIsRefusedByEitherOption) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    // An empty mode is refused like an unknown one. The ads.modes case is accepted, which shows
    // that only the exact key ads.mode has its value checked against the list.
    const Case cases[] = {
        {{"dadsday", "--ads", "bogus"}, false},        {{"dadsday", "--set", "ads.mode=bogus"}, false},
        {{"dadsday", "--set", "ads.mode="}, false},    {{"dadsday", "--ads", "never"}, true},
        {{"dadsday", "--set", "ads.mode=off"}, true},  {{"dadsday", "--set", "ads.modes=x"}, true},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        std::string error;
        EXPECT_EQ(parseOptions(static_cast<int>(c.args.size()), c.args.data(), o, error), c.ok)
            << c.args[1] << " " << c.args[2] << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("off, always, never or normal"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace dd
