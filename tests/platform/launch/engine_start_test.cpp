// Start-up of the engine where it must refuse to start: without a display it leaves no data
// folder behind, and on a progress store another copy keeps locked it stops with a line that
// says so instead of playing a run that would keep nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/launch/engine.h"
#include "platform/launch/options.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

// Each start-up test points an Engine at a folder under the temporary directory, calls start and
// then checks two things: the text of the refusal and what is on disk afterwards. The engine lives
// in an inner block, so it is destroyed before the disk is examined. The last test needs no engine
// and only runs the option parser over a table of command lines.
fs::path freshDir() {
    std::string tmpl = (fs::temp_directory_path() / "dd_engine_start_XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs the string's own writable buffer,
    // and tmpl then holds the real path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EngineStart, WithoutADisplayLeavesNoDataFolderBehind) {
    log::setEcho(false);
    const fs::path root = freshDir();
    // Only the parent exists at this point, so finding this folder later would mean that start had
    // created it.
    const fs::path data = root / "dadsday";
    const char* keep[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[2];
    // The environment belongs to the whole process, so both values are saved before they are
    // removed and put back once the engine is gone.
    for (int i = 0; i < 2; ++i) {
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
    // The transaction stays open until the COMMIT below, so this connection holds the lock for the
    // whole of start.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE prefs SET value = 901", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string before = readBytes(db);
    std::string error;
    {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = data.string();
        // The lock is not released while start runs, so a short wait is enough and keeps the test
        // quick.
        o.storePatienceSeconds = 0.2;
        Engine engine(o);
        EXPECT_FALSE(engine.start(error));
    }
    EXPECT_NE(error.find("already running"), std::string::npos) << error;
    EXPECT_EQ(readBytes(db), before);
    // The first connection must still be able to finish its own transaction after the refused
    // start.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // A locked store is not a damaged one, so no file may have been set aside under a .corrupt-
    // name.
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    fs::remove_all(data);
}

// An advert mode is checked the same way whichever option gives it.
TEST(LaunchOptionsAds, AnUnknownModeIsRefusedByEitherOption) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    // The key must match in full: ads.modes=x is accepted although x is no advert mode, because
    // the key is not ads.mode.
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
