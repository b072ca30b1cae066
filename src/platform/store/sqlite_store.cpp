#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>
#include <iterator>
#include <filesystem>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"

// Why WAL + synchronous=NORMAL rather than FULL: the game writes on the main thread in the
// middle of play (coins, unlocks, the sensitivity slider). With NORMAL a commit is a write()
// into the WAL file and no fsync, so it costs microseconds and a process kill after the call
// returns keeps it (the bytes are in the OS cache). fsync happens only at checkpoints, and
// WAL never leaves the file inconsistent, so a power cut can at worst lose the last writes
// since the previous checkpoint. FULL would fsync on every write: milliseconds to tens of
// milliseconds on phone flash, a visible hitch for a guarantee that matters only on power loss.

namespace dd {
namespace {

namespace fs = std::filesystem;

// Codes stored in the type column.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

// Resets a statement and drops its bindings when the operation using it ends, however it ends.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// What to do with a file that failed to open as a progress database.
enum class Verdict { Ok, MoveAside, Busy, ReadOnly, Unusable };

struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string reason;
};

// Only "this is not a (sound) database" justifies moving a file aside; a locked, read-only or
// missing-permission file is left exactly where it is. Busy is worth waiting for.
Verdict classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return Verdict::MoveAside;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Verdict::Busy;
        case SQLITE_READONLY: return Verdict::ReadOnly;
        default: return Verdict::Unusable;
    }
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Steps a statement; a busy answer that outlived the busy timeout (or one SQLite gives without
// waiting, as for a stale snapshot) is retried from the start for a few more seconds.
int stepPatiently(sqlite3_stmt* s) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int rc;
    while (isBusy(rc = sqlite3_step(s)) && Clock::now() < deadline) {
        sqlite3_reset(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return rc;
}

int execPatiently(sqlite3* db, const char* sql, char** err) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int rc;
    while (isBusy(rc = sqlite3_exec(db, sql, nullptr, nullptr, err)) && Clock::now() < deadline) {
        if (err) {
            sqlite3_free(*err);
            *err = nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return rc;
}

Attempt failure(sqlite3* db, int rc, const std::string& what) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {classify(rc), what + ": " + (msg ? msg : sqlite3_errstr(rc))};
}

std::string quoted(const std::string& key) { return "'" + key + "'"; }

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool occupied(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A regular file of zero bytes: what a store truncated by a full disk or a broken copy looks
// like. Never what we leave behind, since a new database is linked into place whole.
bool emptyFile(const std::string& p) {
    std::error_code ec;
    auto st = fs::symlink_status(p, ec);
    return !ec && fs::is_regular_file(st) && fs::file_size(p, ec) == 0 && !ec;
}

// True when the file exists and this process may not write it or its folder (where SQLite keeps
// its log and lock files).
bool notWritable(const std::string& p) {
    if (!occupied(p)) return false;
    fs::path parent = fs::path(p).parent_path();
    if (parent.empty()) parent = ".";
    return access(p.c_str(), W_OK) != 0 || access(parent.c_str(), W_OK | X_OK) != 0;
}

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

struct SqliteStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    MemoryStore memory;  // answers when db is null
    std::unordered_set<std::string> warnedKeys;
    bool companionsFound[std::size(kCompanions)] = {};  // present before the first open
    bool lockedOut = false;      // another connection held the file for the whole patience
    bool readOnlyFile = false;   // the file's values were read into memory

    Attempt createWhole();
    bool readIntoMemory(std::string& error);

    ~Impl() { close(); }

    void close() {
        for (sqlite3_stmt** s : {&get, &put, &has, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    Attempt tryOpen();
    Attempt checkSchema();
    Attempt applySettings();
    bool moveAside(std::string& aside, std::string& error);

    void writeFailed(const char* op, const std::string& key) {
        log::error("progress store " + path + ": cannot " + op + " " + quoted(key) + ": " +
                   sqlite3_errmsg(db));
    }

    // One line per key, not one per frame, for a row that no write of ours could produce.
    void badRow(const std::string& key, const char* why) {
        if (!warnedKeys.insert(key).second) return;
        log::warning("progress store " + path + ": key " + quoted(key) + " " + why +
                     "; using the default");
    }

    bool bindKey(sqlite3_stmt* s, const std::string& key) {
        return sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) ==
               SQLITE_OK;
    }

    // Steps the lookup for key; returns the stored type, or 0 when there is no usable row.
    int lookup(const std::string& key) {
        if (!bindKey(get, key)) {
            writeFailed("read", key);
            return 0;
        }
        int rc = stepPatiently(get);
        if (rc == SQLITE_DONE) return 0;
        if (rc != SQLITE_ROW) {
            writeFailed("read", key);
            return 0;
        }
        if (sqlite3_column_type(get, 0) != SQLITE_INTEGER) {
            badRow(key, "has a malformed type");
            return 0;
        }
        int type = sqlite3_column_int(get, 0);
        if (type < static_cast<int>(ValueType::Int) || type > static_cast<int>(ValueType::String)) {
            badRow(key, "has an unknown type");
            return 0;
        }
        return type;
    }

    // Binds the key and type of an upsert; the caller binds the value and calls finishPut.
    bool beginPut(const std::string& key, ValueType type) {
        if (!bindKey(put, key) || sqlite3_bind_int(put, 2, static_cast<int>(type)) != SQLITE_OK) {
            writeFailed("save", key);
            return false;
        }
        return true;
    }

    void finishPut(const std::string& key, int bindRc) {
        if (bindRc != SQLITE_OK || stepPatiently(put) != SQLITE_DONE) writeFailed("save", key);
    }
};

Attempt SqliteStore::Impl::tryOpen() {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        Attempt a = failure(db, rc, "open");
        close();
        return a;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game holding the file briefly must not look like a failure.
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) {
        close();
        return {Verdict::ReadOnly, "the file is read-only"};
    }
    // Closing the last connection normally checkpoints the WAL into the file and deletes it;
    // while the file may still turn out damaged, closing must leave both exactly as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Attempt a = checkSchema();
    if (a.verdict == Verdict::Ok) a = applySettings();
    if (a.verdict == Verdict::Ok) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (a.verdict != Verdict::Ok) close();
    return a;
}

Attempt SqliteStore::Impl::checkSchema() {
    // Reading the schema is the first real read of the file: a file that is not a database
    // fails here with SQLITE_NOTADB.
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1,
        &s, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "read schema");
    bool hasPrefs = false;
    std::string others;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        std::string name = t ? reinterpret_cast<const char*>(t) : "";
        if (name == "prefs") {
            hasPrefs = true;
        } else {
            others += (others.empty() ? "" : ", ") + name;
        }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return failure(db, rc, "read schema");

    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "check");
    std::string firstProblem;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        std::string line = t ? reinterpret_cast<const char*>(t) : "";
        if (line != "ok" && firstProblem.empty()) firstProblem = line;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return failure(db, rc, "check");
    if (!firstProblem.empty()) return {Verdict::MoveAside, "integrity check: " + firstProblem};

    if (!hasPrefs) {
        // A database of something else: never add our table to someone else's file.
        if (!others.empty()) return {Verdict::MoveAside, "not a progress database (tables: " + others + ")"};
        return {};
    }
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "read schema");
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 1);
        columns.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return failure(db, rc, "read schema");
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        return {Verdict::MoveAside, "table prefs has unexpected columns"};
    }
    return {};
}

Attempt SqliteStore::Impl::applySettings() {
    // Switching to the write-ahead log needs the file to itself, and SQLite answers "busy" at
    // once (no busy timeout) when another connection holds it; a file already in WAL mode needs
    // no switch, so it is asked for only when missing.
    auto journalMode = [this] {
        sqlite3_stmt* s = nullptr;
        std::string mode;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK &&
            stepPatiently(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            mode = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(s);
        return mode;
    };
    char* err = nullptr;
    std::string mode = journalMode();
    int rc = mode == "wal" ? sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, &err)
                           : execPatiently(db, kSettingsSql, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return {classify(rc), "settings: " + msg};
    }
    // journal_mode reports what it got; a file system without shared memory keeps a rollback
    // journal, and there only FULL keeps the file consistent through a power cut.
    mode = journalMode();
    if (mode != "wal") {
        log::warning("progress store " + path + ": write-ahead log unavailable (journal mode '" +
                     mode + "'); syncing every write instead");
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }

    rc = execPatiently(db, kTableSql, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return {classify(rc), "create table: " + msg};
    }
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&put, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&del, "DELETE FROM prefs WHERE key = ?1"},
        {&delAll, "DELETE FROM prefs"},
    };
    for (auto& st : statements) {
        rc = sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc, "prepare");
    }
    return {};
}

bool SqliteStore::Impl::moveAside(std::string& aside, std::string& error) {
    // Never overwrite an earlier copy: two damaged files in the same second get -2, -3, ...
    std::string base = path + ".corrupt-" + timestamp();
    aside = base;
    for (int n = 2;; ++n) {
        bool taken = occupied(aside);
        for (const char* c : kCompanions) taken = taken || occupied(aside + c);
        if (!taken) break;
        if (n > 1000) {
            error = "no free name next to " + base;
            return false;
        }
        aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = "rename to " + aside + ": " + ec.message();
        return false;
    }
    // A leftover WAL would be replayed into the fresh file, so it goes with the database.
    // Companions that only our failed check created hold nothing of the player's: removed.
    for (size_t i = 0; i < std::size(kCompanions); ++i) {
        std::string from = path + kCompanions[i];
        if (!occupied(from)) continue;
        if (companionsFound[i]) {
            fs::rename(from, aside + kCompanions[i], ec);
        } else {
            fs::remove(from, ec);
        }
        if (ec) {
            error = "move " + from + ": " + ec.message();
            return false;
        }
    }
    return true;
}

Attempt SqliteStore::Impl::createWhole() {
    // Built under a name of our own, then linked into place: link() fails when the name is taken,
    // so of two copies creating the store at the same instant exactly one file wins, complete.
    std::string tmp = path + ".new-" + std::to_string(getpid()) + "-" +
                      std::to_string(std::random_device{}() & 0xffffff);
    auto cleanup = [&] {
        for (const std::string& f : {tmp, tmp + "-wal", tmp + "-shm", tmp + "-journal"}) ::unlink(f.c_str());
    };
    sqlite3* fresh = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                             nullptr);
    char* err = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(fresh, kSettingsSql, nullptr, nullptr, &err);
    if (rc == SQLITE_OK) rc = sqlite3_exec(fresh, kTableSql, nullptr, nullptr, &err);
    std::string msg = rc == SQLITE_OK ? "" : (err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    // Closing checkpoints the log into the file, so the file alone is the whole database.
    if (sqlite3_close(fresh) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_ERROR, msg = "close failed";
    if (rc != SQLITE_OK) {
        cleanup();
        return {classify(rc), "create: " + msg};
    }
    if (::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        // A file system without hard links: fall back to creating the file in place.
        const int e = errno;
        cleanup();
        return {Verdict::Unusable, std::string("link: ") + std::strerror(e)};
    }
    cleanup();
    return {};
}

bool SqliteStore::Impl::readIntoMemory(std::string& error) {
    // Opened read-only; where even the lock file cannot be made (a read-only folder), as an
    // immutable file.
    sqlite3* ro = nullptr;
    sqlite3_stmt* s = nullptr;
    auto attempt = [&](const std::string& name, int flags) {
        if (ro) sqlite3_close_v2(ro);
        ro = nullptr;
        if (sqlite3_open_v2(name.c_str(), &ro, flags, nullptr) != SQLITE_OK) return false;
        return sqlite3_prepare_v2(ro, "SELECT key, type, value FROM prefs", -1, &s, nullptr) == SQLITE_OK;
    };
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    uri += "?mode=ro&immutable=1";
    if (!attempt(path, SQLITE_OPEN_READONLY) && !attempt(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
        error = ro ? sqlite3_errmsg(ro) : "cannot open";
        sqlite3_close_v2(ro);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(s, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_int(s, 1)) {
            case static_cast<int>(ValueType::Int): {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (sqlite3_column_type(s, 2) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX)
                    memory.setInt(key, static_cast<int>(v));
                break;
            }
            case static_cast<int>(ValueType::Float):
                memory.setFloat(key, sqlite3_column_type(s, 2) == SQLITE_NULL
                                         ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(sqlite3_column_double(s, 2)));
                break;
            case static_cast<int>(ValueType::String): {
                const unsigned char* t = sqlite3_column_text(s, 2);
                memory.setString(key, t ? std::string(reinterpret_cast<const char*>(t),
                                                      static_cast<size_t>(sqlite3_column_bytes(s, 2)))
                                        : std::string());
                break;
            }
            default: break;
        }
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(ro);
    sqlite3_finalize(s);
    sqlite3_close_v2(ro);
    return rc == SQLITE_DONE;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path) { return open(path, OpenOptions{}); }

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, const OpenOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    auto inMemory = [&](const std::string& why) {
        log::error("progress store " + path + ": " + why +
                   "; progress is kept in memory only and will not be saved this run");
        impl->close();
        return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
    };
    auto readOnly = [&]() {
        impl->close();
        std::string error;
        if (!impl->readIntoMemory(error)) return inMemory("read-only and unreadable (" + error + ")");
        impl->readOnlyFile = true;
        log::warning("progress store " + path +
                     " is read-only: the saved progress is shown, but nothing will be saved this run");
        return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
    };

    // SQLite reads "" and ":memory:" as throw-away databases; that would look saved but is not.
    if (path.empty() || path == ":memory:") return inMemory("no database file given");

    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) return inMemory("cannot create folder " + parent.string() + ": " + ec.message());
    }

    for (size_t i = 0; i < std::size(kCompanions); ++i) {
        impl->companionsFound[i] = occupied(path + kCompanions[i]);
    }
    if (notWritable(path)) return readOnly();
    if (!occupied(path)) {
        Attempt made = impl->createWhole();
        if (made.verdict == Verdict::ReadOnly) return inMemory("cannot create the file (" + made.reason + ")");
        // Any other failure to build it aside is left to the opening below, which says why.
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(options.patienceSeconds));
    std::minstd_rand jitter(static_cast<unsigned>(getpid()));
    bool waited = false;
    Attempt a;
    for (;;) {
        // A file another connection is still creating is empty too, but has its log beside it.
        bool companions = false;
        for (const char* c : kCompanions) companions = companions || occupied(path + c);
        a = emptyFile(path) && !companions ? Attempt{Verdict::MoveAside, "the file is empty (0 bytes)"}
                                           : impl->tryOpen();
        if (a.verdict == Verdict::MoveAside) {
            std::string aside, error;
            if (!impl->moveAside(aside, error)) {
                return inMemory("unreadable (" + a.reason + ") and cannot be moved aside (" + error +
                                "); the file is left untouched");
            }
            log::warning("progress store " + path + " was unreadable (" + a.reason +
                         "); moved it to " + aside + " and started a fresh one");
            if (!occupied(path)) impl->createWhole();
            a = impl->tryOpen();
        }
        if (a.verdict != Verdict::Busy || Clock::now() >= deadline) break;
        if (!waited) log::info("progress store " + path + " is busy (another copy of the game?); waiting for it");
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + jitter() % 40));
    }
    if (a.verdict == Verdict::Busy) {
        impl->lockedOut = true;
        return inMemory("locked by another copy of the game (" + a.reason + "); the file is left untouched");
    }
    if (a.verdict == Verdict::ReadOnly) return readOnly();
    if (a.verdict != Verdict::Ok) return inMemory(a.reason);
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::persistent() const { return impl_->db != nullptr; }

bool SqliteStore::lockedByAnotherCopy() const { return impl_->lockedOut; }

bool SqliteStore::readOnly() const { return impl_->readOnlyFile; }

const std::string& SqliteStore::path() const { return impl_->path; }

int SqliteStore::getInt(const std::string& key, int def) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.getInt(key, def);
    StatementUse use{m.get};
    if (m.lookup(key) != static_cast<int>(ValueType::Int)) return def;
    if (sqlite3_column_type(m.get, 1) != SQLITE_INTEGER) {
        m.badRow(key, "is marked int but holds another kind of value");
        return def;
    }
    sqlite3_int64 v = sqlite3_column_int64(m.get, 1);
    if (v < INT_MIN || v > INT_MAX) {
        m.badRow(key, "holds an int outside 32 bits");
        return def;
    }
    return static_cast<int>(v);
}

void SqliteStore::setInt(const std::string& key, int value) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.setInt(key, value);
    StatementUse use{m.put};
    if (!m.beginPut(key, ValueType::Int)) return;
    m.finishPut(key, sqlite3_bind_int(m.put, 3, value));
}

float SqliteStore::getFloat(const std::string& key, float def) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.getFloat(key, def);
    StatementUse use{m.get};
    if (m.lookup(key) != static_cast<int>(ValueType::Float)) return def;
    switch (sqlite3_column_type(m.get, 1)) {
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(m.get, 1));
        // SQLite stores a bound NaN as NULL; setFloat is the only writer of float rows.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default:
            m.badRow(key, "is marked float but holds another kind of value");
            return def;
    }
}

void SqliteStore::setFloat(const std::string& key, float value) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.setFloat(key, value);
    StatementUse use{m.put};
    if (!m.beginPut(key, ValueType::Float)) return;
    m.finishPut(key, std::isnan(value) ? sqlite3_bind_null(m.put, 3)
                                       : sqlite3_bind_double(m.put, 3, value));
}

std::string SqliteStore::getString(const std::string& key, const std::string& def) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.getString(key, def);
    StatementUse use{m.get};
    if (m.lookup(key) != static_cast<int>(ValueType::String)) return def;
    if (sqlite3_column_type(m.get, 1) != SQLITE_TEXT) {
        m.badRow(key, "is marked string but holds another kind of value");
        return def;
    }
    const unsigned char* text = sqlite3_column_text(m.get, 1);
    int bytes = sqlite3_column_bytes(m.get, 1);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.setString(key, value);
    StatementUse use{m.put};
    if (!m.beginPut(key, ValueType::String)) return;
    m.finishPut(key, sqlite3_bind_text64(m.put, 3, value.data(), value.size(), SQLITE_STATIC,
                                         SQLITE_UTF8));
}

bool SqliteStore::hasKey(const std::string& key) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.hasKey(key);
    StatementUse use{m.has};
    if (!m.bindKey(m.has, key)) {
        m.writeFailed("read", key);
        return false;
    }
    int rc = stepPatiently(m.has);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) m.writeFailed("read", key);
    return false;
}

void SqliteStore::deleteKey(const std::string& key) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.deleteKey(key);
    StatementUse use{m.del};
    if (!m.bindKey(m.del, key) || stepPatiently(m.del) != SQLITE_DONE) m.writeFailed("delete", key);
}

void SqliteStore::deleteAll() {
    Impl& m = *impl_;
    if (!m.db) return m.memory.deleteAll();
    StatementUse use{m.delAll};
    if (stepPatiently(m.delAll) != SQLITE_DONE) {
        log::error("progress store " + m.path + ": cannot delete all keys: " + sqlite3_errmsg(m.db));
    }
    m.warnedKeys.clear();
}

}  // namespace dd
