// Tests of the progress store: the typed contract on both back ends, durability of the SQLite
// store across reopen and process kill, recovery from damaged files, and the Prefs access point.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/prefs.h"
#include "platform/store/sqlite_store.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the template must be a writable string. The
        // folder it makes has a new name on each call, which keeps tests that run at the same time
        // out of each other's files.
        std::string tmpl = (fs::temp_directory_path() / "dd_store_test_XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~TempDir() {
        // With an error_code, a failed removal is ignored; the throwing overload would end the
        // whole run from inside a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode and stream-buffer iterators keep each byte as it is, NULs and line ends included. A
// file that can't be opened reads as an empty string and not as an error, so a caller that depends
// on real content has to check for it, as the damaged-file test does.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content and creates the file if it is absent. The parent folder has to exist
// already.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in dir whose name starts with prefix.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        // Searching backwards from position 0 can match at position 0 only, which makes this a
        // prefix test. An empty prefix matches every entry.
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    // The order of a directory_iterator is unspecified. Sorting lets two listings be compared
    // directly and puts a name ahead of the same name with a suffix, which the leftover-log test
    // indexes by.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs SQL on a file directly, for building databases the store would never write itself.
void rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the last assertion, because a failing ASSERT_EQ returns at once. It returns from this helper
    // only; the calling test goes on.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// ---------------------------------------------------------------------------------------------
// The contract, run on every back end.

struct Backend {
    const char* name;
    // Receives the test's own folder, which a back end without files may ignore. A null result
    // fails the assertion in SetUp, and the test body is then skipped.
    std::function<std::unique_ptr<KeyValueStore>(const fs::path& dir)> make;
};
// GoogleTest finds this through the argument's namespace and uses it in failure messages; without
// it, the parameter would be shown as raw bytes.
void PrintTo(const Backend& p, std::ostream* os) { *os << p.name; }


class StoreContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        log::setEcho(false);
        store = GetParam().make(dir.path());
        ASSERT_TRUE(store);
    }
    // Declared first because members are destroyed in reverse order: the store closes its file
    // before the folder under it is removed.
    TempDir dir;
    log::Capture capture;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContract, FreshStoreReadsDefaults) {
    for (const char* key : {"Activity", "UnlockedLevel", "Cash", "CurrentMode", "Sensitivity",
                            "UnlockSkin0", "car3", "status"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->hasKey(key));
        EXPECT_EQ(store->getInt(key), 0);
        EXPECT_EQ(store->getInt(key, 7), 7);
        EXPECT_EQ(store->getFloat(key), 0.0f);
        EXPECT_EQ(store->getFloat(key, 2.5f), 2.5f);
        EXPECT_EQ(store->getString(key), "");
        EXPECT_EQ(store->getString(key, "Family"), "Family");
    }
    // A missing key is the normal state for a new player, so none of the reads above may log a
    // warning or an error.
    EXPECT_EQ(capture.countLevel(LogLevel::Warning) + capture.countLevel(LogLevel::Error), 0);
}

TEST_P(StoreContract, IntsRoundTrip) {
    for (int v : {0, 1, -1, 200, -200, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(v);
        store->setInt("Cash", v);
        EXPECT_TRUE(store->hasKey("Cash"));
        // The default 12345 isn't among the values, so a read that fell back to it would fail for
        // each of them, 0 included.
        EXPECT_EQ(store->getInt("Cash", 12345), v);
    }
}

TEST_P(StoreContract, FloatsRoundTripBitForBit) {
    const float values[] = {0.0f,    -0.0f,   0.35f,   -3.25f,   1.0f / 3.0f,
                            FLT_MAX, FLT_MIN, FLT_TRUE_MIN, INFINITY, -INFINITY};
    for (float v : values) {
        SCOPED_TRACE(v);
        store->setFloat("Sensitivity", v);
        float got = store->getFloat("Sensitivity", 99.0f);
        // Compared as bytes because -0.0f == 0.0f is true: EXPECT_EQ would accept a store that
        // dropped the sign. Bytes also show a rounding of 1.0f / 3.0f or a flush of FLT_TRUE_MIN
        // to zero.
        EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << got;
    }
    // NaN is tested apart, since it has many bit patterns and equals none of them. It has to come
    // back as some NaN; the default 1.0f would show that it had been treated as missing.
    store->setFloat("Sensitivity", NAN);
    EXPECT_TRUE(store->hasKey("Sensitivity"));
    EXPECT_TRUE(std::isnan(store->getFloat("Sensitivity", 1.0f)));
}

TEST_P(StoreContract, StringsRoundTripByteForByte) {
    // The explicit length 3 matters for "a\0b": built from a plain literal, the string would stop
    // at the NUL and hold just "a".
    const std::string values[] = {
        "", "Family", "FootBall", "Archery", "Größe ⚽ 日本語 🎯", std::string("a\0b", 3),
        "'); DROP TABLE prefs; --", std::string(100000, 'x'),
    };
    for (const std::string& v : values) {
        // Cut to 40 bytes so that a failure on the 100000-character value doesn't flood the
        // output.
        SCOPED_TRACE(v.substr(0, 40));
        store->setString("CurrentMode", v);
        EXPECT_EQ(store->getString("CurrentMode", "default"), v);
    }
}

TEST_P(StoreContract, ValuesAreTyped) {
    store->setInt("k", 5);
    // Asking for the wrong type gives the caller's default, not a converted value: 5 stored as an
    // int is not 5.0f. Such a read leaves the stored value alone.
    EXPECT_EQ(store->getFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store->getString("k", "d"), "d");

    store->setFloat("k", 2.0f);
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k", "d"), "d");
    EXPECT_EQ(store->getFloat("k"), 2.0f);

    // A digit string is not an int: no parsing on read.
    store->setString("k", "12");
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store->getString("k"), "12");

    // A write of another type replaces the value rather than adding beside it.
    store->setInt("k", 9);
    EXPECT_EQ(store->getString("k", "gone"), "gone");
    EXPECT_EQ(store->getInt("k"), 9);
}

TEST_P(StoreContract, KeysAreExactStrings) {
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "semi;colon", "'); DROP TABLE prefs; --", "100% _like_",
        "日本語キー", "", std::string("nul\0key", 7), "nul", "UnlockSkin1", "UnlockSkin10",
        "car1", "CAR1", "UnlockedFootballActivityPref", "UnlockedFootBallActivityPref",
    };
    // Everything is written before anything is read, so two keys taken for one show up as a wrong
    // number. If keys were cut at a NUL, "nul\0key" (index 7, value 8) would be overwritten by
    // "nul" and read as 9. Folding case would do the same to "car1" and "CAR1".
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(store->hasKey(keys[i]));
        EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(store->hasKey("UnlockSkin"));
    EXPECT_FALSE(store->hasKey("%"));
    store->deleteKey("%");
    // This key sits at index 4 and so holds 5. It contains a percent sign, and would be gone if
    // deleteKey had taken "%" for a wildcard.
    EXPECT_EQ(store->getInt("100% _like_"), 5);
}

TEST_P(StoreContract, DeletesRemoveExactlyWhatTheyName) {
    store->setInt("Coins", 50);
    store->setString("CurrentMode", "Archery");
    store->deleteKey("Coins");
    // Deleting an absent key is allowed and has no effect on the others.
    store->deleteKey("never-written");
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_EQ(store->getInt("Coins", -1), -1);
    EXPECT_EQ(store->getString("CurrentMode"), "Archery");

    store->setFloat("Sensitivity", 0.5f);
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("CurrentMode"));
    EXPECT_FALSE(store->hasKey("Sensitivity"));
    // deleteAll empties the store but doesn't close it; writes must still work afterwards.
    store->setInt("Coins", 3);
    EXPECT_EQ(store->getInt("Coins"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, StoreContract,
    ::testing::Values(
        Backend{"Memory", [](const fs::path&) { return std::make_unique<MemoryStore>(); }},
        Backend{"Sqlite",
                [](const fs::path& dir) -> std::unique_ptr<KeyValueStore> {
                    auto s = SqliteStore::open((dir / "prefs.db").string());
                    // open returns a working store even when it has to fall back to memory.
                    // Turning that case into null keeps the contract tests from passing without
                    // touching SQLite at all.
                    if (!s->persistent()) return nullptr;
                    return s;
                }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The SQLite back end on its own: persistence, process kill, damaged files.

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { log::setEcho(false); }
    std::unique_ptr<SqliteStore> open() { return SqliteStore::open(file.string()); }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    fs::path file = dir.path() / "prefs.db";
    log::Capture capture;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopen) {
    {
        // The inner scope destroys this store before the next one opens, so the values checked
        // below come from the file and not from a live object.
        auto s = open();
        ASSERT_TRUE(s->persistent());
        s->setInt("Coins", 250);
        s->setFloat("Sensitivity", 0.75f);
        s->setString("CurrentMode", "FootBall");
        s->setInt("gone", 1);
        s->deleteKey("gone");
    }
    auto s = open();
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("Coins"), 250);
    EXPECT_EQ(s->getFloat("Sensitivity"), 0.75f);
    EXPECT_EQ(s->getString("CurrentMode"), "FootBall");
    EXPECT_FALSE(s->hasKey("gone"));
    // Creating, closing and reopening a sound file has to be silent; players' logs carry warnings
    // for real trouble.
    EXPECT_EQ(capture.countLevel(LogLevel::Warning) + capture.countLevel(LogLevel::Error), 0);
}

TEST_F(SqliteStoreTest, CreatesMissingParentFolders) {
    fs::path nested = dir.path() / "a" / "b" / "c" / "prefs.db";
    {
        auto s = SqliteStore::open(nested.string());
        ASSERT_TRUE(s->persistent());
        s->setInt("Level", 4);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(SqliteStore::open(nested.string())->getInt("Level"), 4);
}

// The child writes and is killed the moment the last call returns: no close, no destructor,
// no flush. The parent must find every write.
TEST_F(SqliteStoreTest, WritesSurviveSigkillRightAfterTheCall) {
    {
        auto s = open();
        // Written and closed before the fork. That gives the child a saved key to delete, and no
        // SQLite connection is carried across fork, which SQLite doesn't support.
        s->setInt("stale", 1);
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto s = open();
        // _exit ends the child on the spot. Returning from the test body would run the fixture's
        // cleanup in the child and delete the folder the parent is about to read.
        if (!s->persistent()) _exit(3);
        s->setString("CurrentMode", "Archery");
        s->setFloat("Sensitivity", 0.25f);
        s->deleteKey("stale");
        for (int i = 1; i <= 200; ++i) s->setInt("Coins", i);
        kill(getpid(), SIGKILL);
        // Reached only if the signal could not be sent; the parent then fails on WIFSIGNALED and
        // prints this code.
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto s = open();
    ASSERT_TRUE(s->persistent());
    // Coins was counted up one write at a time, so a lower number here would tell how many of the
    // last writes were lost.
    EXPECT_EQ(s->getInt("Coins"), 200);
    EXPECT_EQ(s->getString("CurrentMode"), "Archery");
    EXPECT_EQ(s->getFloat("Sensitivity"), 0.25f);
    EXPECT_FALSE(s->hasKey("stale"));
}

struct Damage {
    const char* name;
    // Called with a path where nothing exists yet, and expected to leave a non-empty file there
    // with no connection open on it.
    std::function<void(const fs::path& file)> make;
};
void PrintTo(const Damage& p, std::ostream* os) { *os << p.name; }


void writeGarbage(const fs::path& file) {
    std::string bytes;
    // A fixed pattern, so each run tests the same bytes: 7, 138, 13 and so on. The factor is odd,
    // so 256 steps in a row pass through all 256 byte values.
    for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    // An SQLite file has to begin with a fixed signature. This text stands in its place, so the
    // file is refused from its first bytes on.
    writeBytes(file, "this is not a database\n" + bytes);
}

// A real progress database whose table pages were overwritten after it was closed.
void damageTablePages(const fs::path& file) {
    {
        // The values alone take 400 * 64 = 25600 bytes, well over the 12288 that the size check
        // below asks for. The scope closes the store before its file is read.
        auto s = SqliteStore::open(file.string());
        for (int i = 0; i < 400; ++i) s->setString("UnlockSkin" + std::to_string(i), std::string(64, 'q'));
    }
    std::string bytes = readBytes(file);
    ASSERT_GT(bytes.size(), 4096u * 3);
    // The first 4096 bytes stay intact, SQLite header included. The file still begins like a
    // database, and the damage is met only when bytes 4096 to 12287 are read.
    for (size_t i = 4096; i < 4096 * 3; ++i) bytes[i] = static_cast<char>(0xA5);
    writeBytes(file, bytes);
}

// A sound SQLite file that belongs to something else: it has no prefs table. The store must treat
// it like a damaged file and not add its own table to it.
void foreignDatabase(const fs::path& file) {
    rawExec(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 3);");
}

// The table name matches but the columns are name and data instead of key, type and value, so
// looking for a table called prefs would not be enough to reject it.
void prefsTableWithOtherColumns(const fs::path& file) {
    rawExec(file, "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES('Cash', x'00');");
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from SqliteStoreTest.
class DamagedFile : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    GetParam().make(file);
    const std::string original = readBytes(file);
    ASSERT_FALSE(original.empty());

    auto s = open();
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.contains("moved it to"));
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 0);

    auto aside = filesStartingWith(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    EXPECT_EQ(readBytes(aside[0]), original);
    // The player is told the progress was reset and where the old file is.
    EXPECT_EQ(s->movedAsideTo(), aside[0].string());
    auto notices = s->takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, SqliteStore::Notice::Kind::Reset);
    EXPECT_NE(notices[0].line().find(aside[0].string()), std::string::npos) << notices[0].line();

    EXPECT_FALSE(s->hasKey("Cash"));
    EXPECT_FALSE(s->hasKey("UnlockSkin1"));
    s->setInt("Cash", 200);
    s.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("Cash"), 200);
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(Damage{"GarbageBytes", writeGarbage},
                      Damage{"DamagedTablePages", damageTablePages},
                      Damage{"ForeignDatabase", foreignDatabase},
                      Damage{"PrefsTableWithOtherColumns", prefsTableWithOtherColumns}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, SecondDamagedFileNeverOverwritesTheFirstCopy) {
    writeBytes(file, "first garbage, long enough to be read as a header.......................");
    // The returned store is a temporary and is destroyed at the end of this statement, so the file
    // is closed before it is written again.
    open();
    writeBytes(file, "second garbage, long enough to be read as a header......................");
    open();
    auto aside = filesStartingWith(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
    // The names don't tell which copy came first, so the contents are sorted instead; "first"
    // comes before "second".
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0].rfind("first", 0), 0u);
    EXPECT_EQ(contents[1].rfind("second", 0), 0u);
}

// A leftover write-ahead log would otherwise be replayed into the fresh database.
TEST_F(SqliteStoreTest, LeftoverLogMovesWithTheDamagedFile) {
    writeGarbage(file);
    writeBytes(dir.path() / "prefs.db-wal", "old log bytes");
    auto s = open();
    ASSERT_TRUE(s->persistent());
    auto aside = filesStartingWith(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // The shorter name sorts first, so index 0 is the database. SQLite looks for a log under the
    // database's name plus "-wal", so keeping the suffix on the new name keeps the two together.
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
    EXPECT_EQ(readBytes(aside[1]), "old log bytes");
    EXPECT_FALSE(s->hasKey("anything"));
}

struct Blocker {
    const char* name;
    // Sets up the obstacle inside the test's folder where one is needed.
    std::function<fs::path(const fs::path& dir)> make;  // returns the path to open
};
void PrintTo(const Blocker& p, std::ostream* os) { *os << p.name; }


class UnusablePath : public SqliteStoreTest, public ::testing::WithParamInterface<Blocker> {};

// Nothing here is a damaged database, so nothing may be moved; the run goes on in memory.
TEST_P(UnusablePath, FallsBackToMemoryWithAnErrorAndMovesNothing) {
    fs::path target = GetParam().make(dir.path());
    auto before = filesStartingWith(dir.path(), "");
    auto s = SqliteStore::open(target.string());
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->persistent());
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1);
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 0);
    EXPECT_EQ(filesStartingWith(dir.path(), ""), before);
    // The player is told once, with the reason and the folder.
    auto notices = s->takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, SqliteStore::Notice::Kind::CannotSave);
    EXPECT_NE(notices[0].line().find("Progress cannot be saved"), std::string::npos) << notices[0].line();
    EXPECT_NE(notices[0].line().find("Folder: "), std::string::npos) << notices[0].line();
    EXPECT_TRUE(s->takeNotices().empty());

    s->setInt("Coins", 70);
    s->setString("CurrentMode", "Family");
    EXPECT_EQ(s->getInt("Coins"), 70);
    EXPECT_EQ(s->getFloat("Coins", 1.0f), 1.0f);
    EXPECT_EQ(s->getString("CurrentMode"), "Family");
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("Coins"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusablePath,
    ::testing::Values(Blocker{"ParentIsAFile",
                              [](const fs::path& d) {
                                  // A regular file stands where the parent folder should be, so
                                  // that folder can't be created.
                                  writeBytes(d / "blocker", "x");
                                  return d / "blocker" / "prefs.db";
                              }},
                      Blocker{"PathIsAFolder",
                              [](const fs::path& d) {
                                  // The path exists but is a folder, which SQLite can't open as a
                                  // database.
                                  fs::create_directory(d / "prefs.db");
                                  return d / "prefs.db";
                              }},
                      Blocker{"EmptyPath", [](const fs::path&) { return fs::path(); }}),
    [](const ::testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

// Rows no write of ours produces: each reads as the default, with one warning per key.
TEST_F(SqliteStoreTest, MalformedRowsReadAsDefaultWithOneWarningEach) {
    // Creates the file and its table, then closes it at the end of the statement, before rawExec
    // opens its own connection.
    open()->setInt("fine", 1);
    // SQLite lets a row hold a value of another kind than its type number promises, so these
    // inserts succeed. 5000000000 is above INT_MAX (2147483647); cut to 32 bits it would read as
    // 705032704, a believable but wrong amount, so it must give the default.
    rawExec(file,
            "INSERT INTO prefs VALUES('textInInt', 1, 'abc');"
            "INSERT INTO prefs VALUES('unknownType', 9, 5);"
            "INSERT INTO prefs VALUES('tooBig', 1, 5000000000);"
            "INSERT INTO prefs VALUES('blobString', 3, x'0102');");
    auto s = open();
    ASSERT_TRUE(s->persistent());
    // Two rounds make eight reads of bad rows. The total of four warnings checked below shows that
    // a repeated read stays silent.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(s->getInt("textInInt", -1), -1);
        EXPECT_EQ(s->getInt("unknownType", -1), -1);
        EXPECT_EQ(s->getInt("tooBig", -1), -1);
        EXPECT_EQ(s->getString("blobString", "d"), "d");
    }
    EXPECT_EQ(s->getInt("fine"), 1);
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 4);
    for (const char* key : {"'textInInt'", "'unknownType'", "'tooBig'", "'blobString'"}) {
        EXPECT_EQ(capture.count(key), 1) << key;
    }
    // A write replaces the malformed row, and the key reads normally again.
    s->setInt("textInInt", 8);
    EXPECT_EQ(s->getInt("textInInt"), 8);
}

// ---------------------------------------------------------------------------------------------
// Prefs, the game-wide access point.

class PrefsTest : public ::testing::Test {
protected:
    // The active store is shared by the whole process. Clearing it before and after keeps one
    // test's store from reaching the next.
    void SetUp() override { Prefs::setStore(nullptr); }
    void TearDown() override { Prefs::setStore(nullptr); }
};

TEST_F(PrefsTest, ForwardsEveryCallToTheActiveStore) {
    MemoryStore m;
    Prefs::setStore(&m);
    EXPECT_EQ(&Prefs::store(), &m);
    Prefs::setInt("Cash", 200);
    Prefs::setFloat("Sensitivity", 0.5f);
    Prefs::setString("CurrentMode", "Family");
    EXPECT_EQ(m.getInt("Cash"), 200);
    EXPECT_EQ(m.getFloat("Sensitivity"), 0.5f);
    EXPECT_EQ(m.getString("CurrentMode"), "Family");

    // The other direction: written to the store itself and read through Prefs, so Prefs can't be
    // answering from a copy of its own.
    m.setInt("Coins", 9);
    EXPECT_TRUE(Prefs::hasKey("Coins"));
    EXPECT_EQ(Prefs::getInt("Coins"), 9);
    EXPECT_EQ(Prefs::getInt("Missing", 4), 4);
    EXPECT_EQ(Prefs::getFloat("Cash", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::getString("Cash", "d"), "d");
    Prefs::deleteKey("Coins");
    EXPECT_FALSE(m.hasKey("Coins"));
    Prefs::deleteAll();
    EXPECT_EQ(m.size(), 0u);
}

TEST_F(PrefsTest, WithoutAStoreUsesItsOwnMemoryStore) {
    MemoryStore m;
    Prefs::setStore(&m);
    Prefs::setInt("prefsOwnKey", 1);
    Prefs::setStore(nullptr);
    EXPECT_NE(&Prefs::store(), &m);
    EXPECT_FALSE(Prefs::hasKey("prefsOwnKey"));
    Prefs::setInt("prefsOwnKey", 2);
    EXPECT_EQ(Prefs::getInt("prefsOwnKey"), 2);
    // Still 1: the write of 2 went to the store Prefs fell back to, and m kept its own value after
    // being detached.
    EXPECT_EQ(m.getInt("prefsOwnKey"), 1);
    // The fallback store isn't tied to this test, so the key is removed to leave nothing behind
    // for others.
    Prefs::deleteKey("prefsOwnKey");
}

TEST_F(PrefsTest, DestroyedStoreDetachesItself) {
    // SetUp cleared the active store, so this is the address of the fallback.
    KeyValueStore* internal = &Prefs::store();
    KeyValueStore* gone = nullptr;
    {
        auto s = std::make_unique<MemoryStore>();
        s->setInt("onlyInDestroyedStore", 5);
        gone = s.get();
        // Prefs gets a plain pointer while s stays the owner and dies at the closing brace. The
        // store has to detach itself at that point, or the next Prefs call would go to freed
        // memory.
        Prefs::setStore(gone);
    }
    EXPECT_EQ(&Prefs::store(), internal);
    EXPECT_FALSE(Prefs::hasKey("onlyInDestroyedStore"));

    TempDir dir;
    log::setEcho(false);
    {
        auto s = SqliteStore::open((dir.path() / "prefs.db").string());
        Prefs::setStore(s.get());
        Prefs::setInt("Coins", 30);
    }
    EXPECT_EQ(&Prefs::store(), internal);
    EXPECT_FALSE(Prefs::hasKey("Coins"));
    // Detaching doesn't cost the saved value: it was written through Prefs, is no longer visible
    // there, and is still in the file.
    EXPECT_EQ(SqliteStore::open((dir.path() / "prefs.db").string())->getInt("Coins"), 30);
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // Copied into a string right away, because a later setenv or unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            // The last argument 1 replaces an existing value; with 0 the old one would stay.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Kept as a pointer, so the name must outlive this object; the string literals used here do.
    const char* name_;
    // Empty when the variable was not set at all, so the destructor can tell "remove it again"
    // from "put the old value back".
    std::optional<std::string> old_;
};

// An absolute XDG_DATA_HOME is used with the game's folder appended: "/data/xdg" gives
// "/data/xdg/dadsday". If it is unset or relative, the result is built from HOME and .local/share
// instead.
TEST(DefaultDataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/dad", "/data/xdg/dadsday"},
        {nullptr, "/home/dad", "/home/dad/.local/share/dadsday"},
        {"", "/home/dad", "/home/dad/.local/share/dadsday"},
        {"relative/dir", "/home/dad", "/home/dad/.local/share/dadsday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both overrides end with each pass of the loop, so no case sees the variables of the one
        // before.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Openings that are neither sound nor damaged: each case says what the player keeps and what
// the log tells.

// Holds the store's file the way another copy creating or writing it would: an exclusive
// transaction on its own connection, until released.
class OtherCopy {
public:
    explicit OtherCopy(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // There is no COMMIT here: the lock lasts until release(), and other connections can't see
        // Cash = 500 before then. A reader that gets 500 has therefore waited for this transaction
        // to finish.
        exec("BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
             "value) WITHOUT ROWID; INSERT OR REPLACE INTO prefs VALUES('Cash', 1, 500);");
    }
    ~OtherCopy() { release(); }
    // Runs twice when a test releases early, once from the test and once from the destructor.
    // Setting db_ to null makes the second call do nothing.
    void release() {
        if (!db_) return;
        exec("COMMIT");
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    sqlite3* db_ = nullptr;
};

// Runs f in a child that may not write files owned by others (root drops to nobody, since root
// writes read-only files); returns the child's exit code.
int asUnprivilegedChild(const std::function<int()>& f) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first; once the user is no longer root, the process may not change
        // its group.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // Leaves without returning into the test, so the child doesn't clean up the folder the
        // parent still uses.
        _exit(f());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// A fresh folder the unprivileged child can enter. The test folder lies inside the checkout,
// and a checkout under a folder only its owner may enter (a 0700 home, a mktemp -d folder) is
// out of reach for anyone else; then the system's shared temporary folders are tried. Removed
// when done; empty when no such folder can be made.
class ReachableDir {
public:
    ReachableDir() {
        for (const fs::path& base : {fs::temp_directory_path(), fs::path("/tmp"), fs::path("/var/tmp"), fs::path("/dev/shm")}) {
            std::string tmpl = (base / "dd_store_unprivileged_XXXXXX").string();
            if (!mkdtemp(tmpl.data())) continue;
            fs::permissions(tmpl, fs::perms::all);
            if (asUnprivilegedChild([&] { return access(tmpl.c_str(), R_OK | W_OK | X_OK) == 0 ? 0 : 1; }) == 0) {
                path_ = tmpl;
                return;
            }
            std::error_code ec;
            fs::remove_all(tmpl, ec);
        }
    }
    ~ReachableDir() {
        if (path_.empty()) return;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(path_, ec)) fs::permissions(e.path(), fs::perms::all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct Opening {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file)> test;
    bool unprivileged = false;  // part of the check runs as another user
};
void PrintTo(const Opening& p, std::ostream* os) { *os << p.name; }

class StoreOpening : public SqliteStoreTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(StoreOpening, KeepsTheSavedProgressAndSaysWhy) {
    if (!GetParam().unprivileged) return GetParam().test(dir.path(), file);
    ReachableDir reach;
    if (reach.path().empty()) GTEST_SKIP() << "no folder another user can enter could be made for the unprivileged check";
    GetParam().test(reach.path(), reach.path() / "prefs.db");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreOpening,
    ::testing::Values(
        // A store truncated to nothing (full disk, broken copy) is not a new player: it is moved
        // aside with a warning, like any damaged store, and a fresh one starts.
        Opening{"ZeroBytes",
                [](const fs::path& dir, const fs::path& file) {
                    log::Capture c;
                    writeBytes(file, "");
                    auto s = SqliteStore::open(file.string());
                    EXPECT_TRUE(s->persistent());
                    EXPECT_EQ(c.countLevel(LogLevel::Warning), 1);
                    EXPECT_TRUE(c.contains("empty (0 bytes)"));
                    EXPECT_EQ(filesStartingWith(dir, "prefs.db.corrupt-").size(), 1u);
                    s->setInt("Cash", 200);
                    s.reset();
                    EXPECT_EQ(SqliteStore::open(file.string())->getInt("Cash"), 200);
                }},
        // A read-only store shows its progress, warns once at start, and keeps the run's writes
        // in memory so the game stays consistent; the file is never changed.
        Opening{"ReadOnlyFile",
                [](const fs::path& dir, const fs::path& file) {
                    SqliteStore::open(file.string())->setInt("Cash", 700);
                    fs::permissions(dir, fs::perms::all);
                    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                    const std::string before = readBytes(file);
                    int code = asUnprivilegedChild([&] {
                        log::Capture c;
                        auto s = SqliteStore::open(file.string());
                        if (s->persistent() || !s->readOnly()) return 1;
                        if (s->getInt("Cash") != 700) return 2;
                        s->setInt("Cash", 900);
                        if (s->getInt("Cash") != 900) return 3;
                        if (c.countLevel(LogLevel::Warning) != 1 || !c.contains("read-only")) return 4;
                        if (c.countLevel(LogLevel::Error) != 0) return 5;
                        return 0;
                    });
                    EXPECT_EQ(code, 0);
                    EXPECT_EQ(readBytes(file), before);
                },
                true},
        Opening{"ReadOnlyFolder",
                [](const fs::path& dir, const fs::path& file) {
                    SqliteStore::open(file.string())->setString("CurrentMode", "FootBall");
                    fs::permissions(file, fs::perms::all);
                    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
                    int code = asUnprivilegedChild([&] {
                        log::Capture c;
                        auto s = SqliteStore::open(file.string());
                        if (!s->readOnly() || s->getString("CurrentMode") != "FootBall") return 1;
                        return c.countLevel(LogLevel::Warning) == 1 ? 0 : 2;
                    });
                    fs::permissions(dir, fs::perms::all);
                    EXPECT_EQ(code, 0);
                },
                true},
        // Another copy holds the file while it creates it: this copy waits and then saves.
        Opening{"LockedDuringFirstCreation",
                [](const fs::path& dir, const fs::path& file) {
                    log::Capture c;
                    OtherCopy other(file);
                    std::thread releaser([&] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                        other.release();
                    });
                    auto s = SqliteStore::open(file.string());
                    releaser.join();
                    EXPECT_TRUE(s->persistent());
                    EXPECT_FALSE(s->lockedByAnotherCopy());
                    EXPECT_EQ(s->getInt("Cash"), 500);
                    s->setInt("Coins", 3);
                    EXPECT_EQ(c.countLevel(LogLevel::Error) + c.countLevel(LogLevel::Warning), 0);
                    EXPECT_TRUE(filesStartingWith(dir, "prefs.db.corrupt-").empty());
                    s.reset();
                    EXPECT_EQ(SqliteStore::open(file.string())->getInt("Coins"), 3);
                }},
        // A file that stays locked for the whole patience is left exactly as it is: the store
        // says another copy holds it, and the caller tells the player.
        Opening{"LockedForGood",
                [](const fs::path& dir, const fs::path& file) {
                    log::Capture c;
                    OtherCopy other(file);
                    SqliteStore::OpenOptions o;
                    o.patienceSeconds = 0.5;
                    auto s = SqliteStore::open(file.string(), o);
                    EXPECT_FALSE(s->persistent());
                    EXPECT_TRUE(s->lockedByAnotherCopy());
                    EXPECT_EQ(c.countLevel(LogLevel::Error), 1);
                    EXPECT_TRUE(c.contains("another copy"));
                    EXPECT_TRUE(filesStartingWith(dir, "prefs.db.corrupt-").empty());
                    other.release();
                    EXPECT_EQ(SqliteStore::open(file.string())->getInt("Cash"), 500);
                }}),
    [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Writes the file does not take at once: nothing acknowledged is dropped while the game runs.

// A file-system layer over SQLite's own whose folder holds at most `quota` bytes: a write that
// would grow the folder past it fails as a full disk does (SQLITE_FULL).
struct QuotaVfs {
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline fs::path folder;
    static inline std::uintmax_t quota = 0;

    struct File {
        sqlite3_file head;
        sqlite3_file* real;  // the base layer's file, allocated after this one
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static std::uintmax_t used() {
        std::uintmax_t total = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.is_regular_file(ec)) total += e.file_size(ec);
        return total;
    }
    static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        sqlite3_int64 size = 0;
        real(f)->pMethods->xFileSize(real(f), &size);
        const sqlite3_int64 growth = at + n - size;
        if (growth > 0 && used() + static_cast<std::uintmax_t>(growth) > quota) return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), data, n, at);
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        const int rc = base->xOpen(base, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            f->pMethods = nullptr;
            return rc;
        }
        const sqlite3_io_methods* m = file->real->pMethods;
        methods = *m;
        methods.xClose = [](sqlite3_file* g) { return real(g)->pMethods->xClose(real(g)); };
        methods.xRead = [](sqlite3_file* g, void* d, int n, sqlite3_int64 at) { return real(g)->pMethods->xRead(real(g), d, n, at); };
        methods.xWrite = write;
        methods.xTruncate = [](sqlite3_file* g, sqlite3_int64 n) { return real(g)->pMethods->xTruncate(real(g), n); };
        methods.xSync = [](sqlite3_file* g, int fl) { return real(g)->pMethods->xSync(real(g), fl); };
        methods.xFileSize = [](sqlite3_file* g, sqlite3_int64* n) { return real(g)->pMethods->xFileSize(real(g), n); };
        methods.xLock = [](sqlite3_file* g, int l) { return real(g)->pMethods->xLock(real(g), l); };
        methods.xUnlock = [](sqlite3_file* g, int l) { return real(g)->pMethods->xUnlock(real(g), l); };
        methods.xCheckReservedLock = [](sqlite3_file* g, int* o) { return real(g)->pMethods->xCheckReservedLock(real(g), o); };
        methods.xFileControl = [](sqlite3_file* g, int op, void* a) { return real(g)->pMethods->xFileControl(real(g), op, a); };
        methods.xSectorSize = [](sqlite3_file* g) { return real(g)->pMethods->xSectorSize(real(g)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* g) { return real(g)->pMethods->xDeviceCharacteristics(real(g)); };
        methods.xShmMap = [](sqlite3_file* g, int i, int sz, int ext, void volatile** p) {
            return real(g)->pMethods->xShmMap(real(g), i, sz, ext, p);
        };
        methods.xShmLock = [](sqlite3_file* g, int o, int n, int fl) { return real(g)->pMethods->xShmLock(real(g), o, n, fl); };
        methods.xShmBarrier = [](sqlite3_file* g) { real(g)->pMethods->xShmBarrier(real(g)); };
        methods.xShmUnmap = [](sqlite3_file* g, int d) { return real(g)->pMethods->xShmUnmap(real(g), d); };
        methods.xFetch = [](sqlite3_file* g, sqlite3_int64 at, int n, void** p) { return real(g)->pMethods->xFetch(real(g), at, n, p); };
        methods.xUnfetch = [](sqlite3_file* g, sqlite3_int64 at, void* p) { return real(g)->pMethods->xUnfetch(real(g), at, p); };
        f->pMethods = &methods;
        return SQLITE_OK;
    }
    static void install(const fs::path& dir, std::uintmax_t bytes) {
        folder = dir;
        quota = bytes;
        if (base) return;
        base = sqlite3_vfs_find(nullptr);
        vfs = *base;
        vfs.zName = "quota";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 0);
    }
};

// A full disk: the log is checkpointed on a schedule and whenever a write fails for space, so a
// folder with 2 MB keeps every one of 20,000 small writes (the data is far smaller); where even
// that is not enough, the values wait in memory, the player is told, and they are written once
// there is room again.
TEST_F(SqliteStoreTest, ANearlyFullDiskKeepsEveryWrite) {
    QuotaVfs::install(dir.path(), 2u << 20);
    SqliteStore::OpenOptions o;
    o.vfs = "quota";
    {
        auto s = SqliteStore::open(file.string(), o);
        ASSERT_TRUE(s->persistent());
        for (int i = 1; i <= 20000; ++i) {
            s->setInt("Coins", i);
            s->setString("UnlockSkin" + std::to_string(i % 50), std::string(40, 'a' + i % 26));
        }
        EXPECT_EQ(s->waitingWrites(), 0u);
        EXPECT_TRUE(s->takeNotices().empty());
        EXPECT_EQ(capture.countLevel(LogLevel::Error), 0);
    }
    EXPECT_EQ(SqliteStore::open(file.string())->getInt("Coins"), 20000);

    // No room at all: the store already fills the folder.
    QuotaVfs::install(dir.path(), QuotaVfs::used());
    auto s = SqliteStore::open(file.string(), o);
    ASSERT_TRUE(s->persistent());
    for (int i = 0; i < 300; ++i) s->setString("Big" + std::to_string(i), std::string(4000, 'z'));
    s->setInt("Coins", 5);
    EXPECT_GT(s->waitingWrites(), 0u);
    EXPECT_EQ(s->getInt("Coins"), 5);
    EXPECT_EQ(s->getString("Big7").size(), 4000u);
    auto notices = s->takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, SqliteStore::Notice::Kind::CannotSave);
    EXPECT_NE(notices[0].line().find("the disk is full"), std::string::npos) << notices[0].line();
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1);  // one line, not one per write

    QuotaVfs::install(dir.path(), 64u << 20);  // room again
    for (int tries = 0; tries < 100 && s->waitingWrites() > 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s->service();
    }
    EXPECT_EQ(s->waitingWrites(), 0u);
    s.reset();
    auto again = SqliteStore::open(file.string());
    EXPECT_EQ(again->getInt("Coins"), 5);
    EXPECT_EQ(again->getString("Big299").size(), 4000u);
}

// Another program (a backup tool, a sqlite3 shell) holding a write transaction on the file.
class ForeignLock {
public:
    explicit ForeignLock(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ForeignLock() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Writes made while the file is locked return at once, read back as written (deletes and a
// deleteAll included, in order), and reach the file once the lock goes; the player is told when
// the wait grows long.
TEST_F(SqliteStoreTest, WritesWaitOutAForeignLockAndNoneIsLost) {
    SqliteStore::OpenOptions o;
    o.tellAfterSeconds = 0;
    auto s = SqliteStore::open(file.string(), o);
    s->setInt("old", 1);
    s->setInt("kept", 2);
    ForeignLock lock(file);
    s->setInt("Cash", 100);
    s->deleteKey("kept");
    s->deleteAll();
    for (int i = 1; i <= 500; ++i) s->setInt("Coins", i);
    s->setString("CurrentMode", "Archery");
    s->setFloat("Sensitivity", 0.5f);
    s->setInt("Cash", 300);
    s->deleteKey("Cash");
    s->service();
    EXPECT_GT(s->waitingWrites(), 0u);
    EXPECT_EQ(s->getInt("Coins"), 500);
    EXPECT_FALSE(s->hasKey("old"));
    EXPECT_FALSE(s->hasKey("Cash"));
    EXPECT_EQ(s->getString("CurrentMode"), "Archery");
    EXPECT_EQ(s->getFloat("Sensitivity"), 0.5f);
    auto notices = s->takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].line().find("locked"), std::string::npos) << notices[0].line();

    lock.release();
    for (int tries = 0; tries < 100 && s->waitingWrites() > 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s->service();
    }
    EXPECT_EQ(s->waitingWrites(), 0u);
    EXPECT_TRUE(capture.contains("saving again"));
    s.reset();
    auto again = SqliteStore::open(file.string());
    EXPECT_EQ(again->getInt("Coins"), 500);
    EXPECT_FALSE(again->hasKey("old"));
    EXPECT_FALSE(again->hasKey("kept"));
    EXPECT_FALSE(again->hasKey("Cash"));
    EXPECT_EQ(again->getString("CurrentMode"), "Archery");
}

// Closing the game while a lock is held briefly still saves what waited.
TEST_F(SqliteStoreTest, ClosingWaitsForALockToSaveWhatWaited) {
    auto s = SqliteStore::open(file.string());
    auto lock = std::make_unique<ForeignLock>(file);
    s->setInt("Coins", 42);
    ASSERT_GT(s->waitingWrites(), 0u);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lock->release();
    });
    s.reset();
    releaser.join();
    EXPECT_EQ(SqliteStore::open(file.string())->getInt("Coins"), 42);
}

// What a start killed half way through creating the store leaves is removed by the next start;
// the temporary copy of a start still running is not touched.
TEST_F(SqliteStoreTest, LeftoversOfAKilledFirstStartAreRemoved) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = "prefs.db.new-" + std::to_string(gone) + "-77";
    const std::string live = "prefs.db.new-" + std::to_string(getppid()) + "-78";
    for (const std::string& f : {dead, dead + "-wal", dead + "-journal", live}) writeBytes(dir.path() / f, "x");
    auto s = open();
    EXPECT_TRUE(s->persistent());
    EXPECT_FALSE(fs::exists(dir.path() / dead));
    EXPECT_FALSE(fs::exists(dir.path() / (dead + "-wal")));
    EXPECT_FALSE(fs::exists(dir.path() / (dead + "-journal")));
    EXPECT_TRUE(fs::exists(dir.path() / live));
}

// Progress is the player's own: new folders 0700, the store and its log 0600, and an older
// store made readable by everyone is made private when it is opened.
TEST_F(SqliteStoreTest, FoldersAndFilesArePrivate) {
    const fs::path nested = dir.path() / "new" / "data" / "prefs.db";
    auto s = SqliteStore::open(nested.string());
    s->setInt("Coins", 1);
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(dir.path() / "new"), fs::perms::owner_all);
    EXPECT_EQ(mode(nested.parent_path()), fs::perms::owner_all);
    EXPECT_EQ(mode(nested), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(nested.string() + "-wal"), fs::perms::owner_read | fs::perms::owner_write);
    s.reset();

    fs::permissions(nested, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    SqliteStore::open(nested.string())->setInt("Coins", 2);
    EXPECT_EQ(mode(nested), fs::perms::owner_read | fs::perms::owner_write);
}

// ---------------------------------------------------------------------------------------------
// Two copies of the game started at once on a new data folder: both create the same database in
// the same instant. Neither may end up keeping its progress in memory, and no write is lost.
TEST_F(SqliteStoreTest, CopiesStartedAtOnceOnANewFolderLoseNoWrite) {
    constexpr int kTrials = 100;
    constexpr int kCopies = 3;
    int lost = 0, inMemory = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        fs::path db = dir.path() / ("trial" + std::to_string(trial)) / "progress.db";
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> kids;
        for (int c = 0; c < kCopies; ++c) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                char b;
                (void)!read(gate[0], &b, 1);  // all copies wait here and go together
                auto s = SqliteStore::open(db.string());
                s->setInt("copy" + std::to_string(c), 1);
                s->setInt("Cash", 200);
                // A write the other copies kept waiting is saved by the time the store closes.
                const bool persistent = s->persistent();
                s.reset();
                _exit(persistent ? 0 : 3);
            }
            kids.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);  // end of file releases every copy at once
        for (pid_t pid : kids) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 3) ++inMemory;
        }
        auto s = SqliteStore::open(db.string());
        for (int c = 0; c < kCopies; ++c) {
            if (s->getInt("copy" + std::to_string(c)) != 1) ++lost;
        }
    }
    EXPECT_EQ(inMemory, 0);
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace dd
