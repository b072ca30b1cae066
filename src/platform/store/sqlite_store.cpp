#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
#include <map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"

// Why WAL + synchronous=NORMAL rather than FULL: the game writes on the main thread in the
// middle of play (coins, unlocks, the sensitivity slider). With NORMAL a commit is a write()
// into the WAL file and no fsync, so it costs microseconds and a process kill after the call
// returns keeps it (the bytes are in the OS cache). fsync happens only at checkpoints, and
// WAL never leaves the file inconsistent, so a power cut can at worst lose the last writes
// since the previous checkpoint. FULL would fsync on every write: milliseconds to tens of
// milliseconds on phone flash, a visible hitch for a guarantee that matters only on power loss.
//
// Why writes wait in memory instead of in the call: a backup tool or a sqlite3 shell holding a
// write transaction on the file would otherwise freeze the frame for the whole busy wait and
// then drop the value. A write waits at most a few milliseconds for the lock; what the file does
// not take stays in `waiting` (reads see it), and service() tries again on later frames, all on
// the main thread, so nothing here needs a lock of its own.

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

using Clock = std::chrono::steady_clock;

// A value as the game last wrote it; monostate stands for a deleted key.
using Written = std::variant<std::monostate, int, float, std::string>;

// The log is written back into the file this often while anything was written since (besides
// SQLite's own checkpoint every thousand pages), so it stays small between bursts of writes;
// a write that fails for space checkpoints at once and tries again.
constexpr auto kCheckpointEvery = std::chrono::seconds(10);
// Pause before trying again after a write the file did not take.
constexpr auto kRetryAfterBusy = std::chrono::milliseconds(100);
constexpr auto kRetryAfterFailure = std::chrono::seconds(1);
// How long closing keeps trying to write what still waits.
constexpr auto kPatienceAtClose = std::chrono::seconds(3);

// A write that may have failed for room: the disk is full, or a write error (a file-size limit
// shows as one). Either way a checkpoint that cuts the log back is worth one more try.
bool noSpace(int rc) {
    return (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR;
}

// Takes group and other permissions off a file of ours: progress is the player's own.
void makePrivate(const std::string& p) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(p.c_str(), st.st_mode & 0700);
}

// True while the process that made a temporary file (its pid is in the name) still runs.
bool creatorRuns(const std::string& name, const std::string& prefix) {
    const std::string rest = name.substr(prefix.size());
    char* end = nullptr;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || *end != '-' || pid <= 0 || pid > INT_MAX) return false;
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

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
    std::string vfs;             // file-system layer to open with (empty: SQLite's default)
    int writeWaitMs = 4;
    Clock::duration tellAfter = std::chrono::seconds(5);

    // Values the game wrote that the file has not taken yet, and whether a deleteAll comes
    // before them. Reads look here first.
    std::map<std::string, Written> waiting;
    bool waitingClear = false;
    Clock::time_point retryAt{};       // no write is tried before this
    Clock::time_point waitingSince{};  // when the oldest waiting write was made
    bool failingLogged = false;        // the current run of failures has been logged
    int writesSinceCheckpoint = 0;
    Clock::time_point lastCheckpoint = Clock::now();
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    std::string movedAside;  // where a damaged file went
    bool toldCannotSave = false;
    std::vector<Notice> notices;  // for the player, not yet taken

    Attempt createWhole();
    bool readIntoMemory(std::string& error);
    void removeLeftovers();

    ~Impl() {
        finishWaiting();
        close();
    }

    void close() {
        for (sqlite3_stmt** s : {&get, &put, &has, &del, &delAll, &begin, &commit, &rollback}) {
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

    const char* vfsName() const { return vfs.empty() ? nullptr : vfs.c_str(); }

    // ---- writes -------------------------------------------------------------------------
    void write(const std::string& key, Written value);
    void clearAll();
    bool flush();
    int writeWaiting();
    int stepWrite(const std::string& key, const Written& value);
    void checkpoint(int mode);
    void failed(int rc);
    void service();
    std::string lastError;  // SQLite's message for the last failed write
    void finishWaiting();
    void tellCannotSave(const std::string& why);

    // The waiting value of key, if the game wrote one the file has not taken (or cleared all).
    const Written* waitingValue(const std::string& key) const {
        auto it = waiting.find(key);
        if (it != waiting.end()) return &it->second;
        static const Written kDeleted;
        return waitingClear ? &kDeleted : nullptr;
    }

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
};

Attempt SqliteStore::Impl::tryOpen() {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfsName());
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
    if (a.verdict == Verdict::Ok) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // From here on a lock is waited for only briefly: the frame loop must not stall on it.
        sqlite3_busy_timeout(db, writeWaitMs);
        for (const char* c : {"", "-wal", "-shm"}) makePrivate(path + c);
    }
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
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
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
                             vfsName());
    char* err = nullptr;
    // The table goes straight into the file (a rollback journal, synced), and only then does the
    // file switch to the write-ahead log: a disk too full to hold it fails here, and never links a
    // file whose table lived only in a log that could not be written back (that would read as a
    // damaged store and reset the progress).
    if (rc == SQLITE_OK) rc = sqlite3_exec(fresh, "PRAGMA synchronous=FULL", nullptr, nullptr, &err);
    if (rc == SQLITE_OK) rc = sqlite3_exec(fresh, kTableSql, nullptr, nullptr, &err);
    std::string msg = rc == SQLITE_OK ? "" : (err ? err : sqlite3_errstr(rc));
    if (rc == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(fresh, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(fresh);
        // A file system without shared memory stays in rollback mode; the opening copes with that.
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) msg = sqlite3_errmsg(fresh);
    }
    sqlite3_free(err);
    if (sqlite3_close(fresh) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_ERROR, msg = "close failed";
    if (rc != SQLITE_OK) {
        cleanup();
        return {classify(rc), "create: " + msg};
    }
    // Private before it has a public name; SQLite gives its log the same mode.
    ::chmod(tmp.c_str(), 0600);
    if (::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        // A file system without hard links: fall back to creating the file in place.
        const int e = errno;
        cleanup();
        return {Verdict::Unusable, std::string("link: ") + std::strerror(e)};
    }
    cleanup();
    return {};
}

void SqliteStore::Impl::removeLeftovers() {
    // A start killed while it built the store leaves its temporary copy behind; the pid in the
    // name says whether the copy that made it still runs (and may be about to link it).
    const fs::path p(path);
    const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    const std::string prefix = p.filename().string() + ".new-";
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || creatorRuns(name, prefix)) continue;
        stale.push_back(it->path());
    }
    for (const fs::path& f : stale) {
        if (::unlink(f.c_str()) == 0) log::info("progress store " + path + ": removed " + f.string() + ", left by an unfinished start");
    }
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


// ---- writes ------------------------------------------------------------------------------

void SqliteStore::Impl::write(const std::string& key, Written value) {
    if (waiting.empty() && !waitingClear) {
        // Nothing waits: the common case writes straight through.
        lastError.clear();
        int rc = stepWrite(key, value);
        if (rc != SQLITE_OK && noSpace(rc)) {
            checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
            rc = stepWrite(key, value);
        }
        if (rc == SQLITE_OK) {
            ++writesSinceCheckpoint;
            return;
        }
        if (lastError.empty()) lastError = sqlite3_errmsg(db);
        waitingSince = Clock::now();
        waiting[key] = std::move(value);
        failed(rc);
        return;
    }
    waiting[key] = std::move(value);
    flush();
}

void SqliteStore::Impl::clearAll() {
    if (waiting.empty() && !waitingClear) waitingSince = Clock::now();
    waiting.clear();
    waitingClear = true;
    warnedKeys.clear();
    flush();
}

int SqliteStore::Impl::stepWrite(const std::string& key, const Written& value) {
    sqlite3_stmt* s = std::holds_alternative<std::monostate>(value) ? del : put;
    StatementUse use{s};
    int rc = bindKey(s, key) ? SQLITE_OK : SQLITE_ERROR;
    if (rc == SQLITE_OK && s == put) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int(put, 2, static_cast<int>(ValueType::Int));
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(put, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_int(put, 2, static_cast<int>(ValueType::Float));
            // SQLite stores a bound NaN as NULL; getFloat reads NULL back as NaN.
            if (rc == SQLITE_OK) rc = std::isnan(*f) ? sqlite3_bind_null(put, 3) : sqlite3_bind_double(put, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_int(put, 2, static_cast<int>(ValueType::String));
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text64(put, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes everything waiting: one value as its own statement, more in one transaction (all or
// nothing, in the order the game wrote them: a deleteAll first, then each key's latest value).
int SqliteStore::Impl::writeWaiting() {
    if (!waitingClear && waiting.size() == 1) return stepWrite(waiting.begin()->first, waiting.begin()->second);
    auto stepOnce = [](sqlite3_stmt* st) {
        StatementUse use{st};
        const int rc = sqlite3_step(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    int rc = stepOnce(begin);
    if (rc == SQLITE_OK && waitingClear) rc = stepOnce(delAll);
    for (auto it = waiting.begin(); rc == SQLITE_OK && it != waiting.end(); ++it) rc = stepWrite(it->first, it->second);
    if (rc == SQLITE_OK) rc = stepOnce(commit);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
        const std::string why = sqlite3_errmsg(db);
        stepOnce(rollback);
        lastError = why;
    } else if (rc != SQLITE_OK) {
        lastError = sqlite3_errmsg(db);
    }
    return rc;
}

void SqliteStore::Impl::checkpoint(int mode) {
    // Copies the log's pages into the file; a reader holding an old snapshot can keep part of
    // the log, which the next checkpoint takes.
    sqlite3_wal_checkpoint_v2(db, nullptr, mode, nullptr, nullptr);
    writesSinceCheckpoint = 0;
    lastCheckpoint = Clock::now();
}

bool SqliteStore::Impl::flush() {
    if (waiting.empty() && !waitingClear) return true;
    if (!db) return false;
    if (Clock::now() < retryAt) {
        if (Clock::now() - waitingSince >= tellAfter) tellCannotSave("another program keeps the file locked");
        return false;
    }
    lastError.clear();
    int rc = writeWaiting();
    if (rc != SQLITE_OK && lastError.empty()) lastError = sqlite3_errmsg(db);
    if (rc != SQLITE_OK && noSpace(rc)) {
        // The log may be what holds the space: write it back into the file, cut it to nothing
        // and try once more.
        checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
        lastError.clear();
        rc = writeWaiting();
        if (rc != SQLITE_OK && lastError.empty()) lastError = sqlite3_errmsg(db);
    }
    if (rc != SQLITE_OK) {
        failed(rc);
        return false;
    }
    const int written = static_cast<int>(waiting.size()) + (waitingClear ? 1 : 0);
    if (failingLogged) {
        log::info("progress store " + path + ": saving again; wrote the " + std::to_string(written) +
                  " values that waited");
    }
    failingLogged = false;
    waiting.clear();
    waitingClear = false;
    retryAt = {};
    writesSinceCheckpoint += written;
    return true;
}

void SqliteStore::Impl::failed(int rc) {
    const bool busy = isBusy(rc);
    retryAt = Clock::now() + (busy ? kRetryAfterBusy : kRetryAfterFailure);
    if (!failingLogged) {
        failingLogged = true;
        log::error("progress store " + path + ": cannot save now (" + lastError + "); " +
                   std::to_string(waiting.size() + (waitingClear ? 1 : 0)) +
                   " values wait in memory and are saved as soon as the file takes them");
    }
    if (!busy) {
        tellCannotSave((rc & 0xff) == SQLITE_FULL ? "the disk is full" : lastError);
    } else if (Clock::now() - waitingSince >= tellAfter) {
        tellCannotSave("another program keeps the file locked");
    }
}

void SqliteStore::Impl::tellCannotSave(const std::string& why) {
    if (toldCannotSave) return;
    toldCannotSave = true;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    notices.push_back({Notice::Kind::CannotSave, "Progress cannot be saved", why, "Folder: " + folder.string()});
}

void SqliteStore::Impl::finishWaiting() {
    if (!db || (waiting.empty() && !waitingClear)) return;
    // The last chance: wait longer than a frame would for the file to take what is left.
    sqlite3_busy_timeout(db, 100);
    const auto deadline = Clock::now() + kPatienceAtClose;
    for (;;) {
        retryAt = {};
        if (flush() || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!waiting.empty() || waitingClear) {
        log::error("progress store " + path + ": " + std::to_string(waiting.size() + (waitingClear ? 1 : 0)) +
                   " values could not be saved before closing (" + lastError + ")");
    }
}

void SqliteStore::Impl::service() {
    if (!db) return;
    if (!waiting.empty() || waitingClear) {
        flush();
        return;
    }
    if (writesSinceCheckpoint > 0 && Clock::now() - lastCheckpoint >= kCheckpointEvery) checkpoint(SQLITE_CHECKPOINT_PASSIVE);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path) { return open(path, OpenOptions{}); }

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, const OpenOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->vfs = options.vfs;
    impl->writeWaitMs = std::max(0, options.writeWaitMs);
    impl->tellAfter = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, options.tellAfterSeconds)));
    auto inMemory = [&](const std::string& why) {
        log::error("progress store " + path + ": " + why +
                   "; progress is kept in memory only and will not be saved this run");
        impl->close();
        impl->tellCannotSave(why);
        return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
    };
    auto readOnly = [&]() {
        impl->close();
        std::string error;
        if (!impl->readIntoMemory(error)) return inMemory("read-only and unreadable (" + error + ")");
        impl->readOnlyFile = true;
        log::warning("progress store " + path +
                     " is read-only: the saved progress is shown, but nothing will be saved this run");
        impl->tellCannotSave("the file or its folder is read-only");
        return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
    };

    // SQLite reads "" and ":memory:" as throw-away databases; that would look saved but is not.
    if (path.empty() || path == ":memory:") return inMemory("no database file given");

    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::string why;
        if (!createPrivateFolders(parent.string(), why)) return inMemory(why);
    }
    std::error_code typeEc;
    if (fs::is_directory(fs::symlink_status(path, typeEc))) return inMemory("a folder stands where the file should be");

    for (size_t i = 0; i < std::size(kCompanions); ++i) {
        impl->companionsFound[i] = occupied(path + kCompanions[i]);
    }
    if (notWritable(path)) return readOnly();
    impl->removeLeftovers();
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
            if (impl->movedAside.empty()) {
                impl->movedAside = aside;
                impl->notices.push_back({Notice::Kind::Reset, "Progress was reset",
                                          "the progress file was damaged", "The old file was kept as " + aside});
            }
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

void SqliteStore::service() { impl_->service(); }

std::size_t SqliteStore::waitingWrites() const { return impl_->waiting.size() + (impl_->waitingClear ? 1 : 0); }

const std::string& SqliteStore::movedAsideTo() const { return impl_->movedAside; }

std::vector<SqliteStore::Notice> SqliteStore::takeNotices() {
    std::vector<Notice> out;
    out.swap(impl_->notices);
    return out;
}

int SqliteStore::getInt(const std::string& key, int def) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.getInt(key, def);
    if (const Written* w = m.waitingValue(key)) return std::holds_alternative<int>(*w) ? std::get<int>(*w) : def;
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
    m.write(key, value);
}

float SqliteStore::getFloat(const std::string& key, float def) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.getFloat(key, def);
    if (const Written* w = m.waitingValue(key)) return std::holds_alternative<float>(*w) ? std::get<float>(*w) : def;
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
    m.write(key, value);
}

std::string SqliteStore::getString(const std::string& key, const std::string& def) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.getString(key, def);
    if (const Written* w = m.waitingValue(key))
        return std::holds_alternative<std::string>(*w) ? std::get<std::string>(*w) : def;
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
    m.write(key, value);
}

bool SqliteStore::hasKey(const std::string& key) {
    Impl& m = *impl_;
    if (!m.db) return m.memory.hasKey(key);
    if (const Written* w = m.waitingValue(key)) return !std::holds_alternative<std::monostate>(*w);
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
    m.write(key, std::monostate{});
}

void SqliteStore::deleteAll() {
    Impl& m = *impl_;
    if (!m.db) return m.memory.deleteAll();
    m.clearAll();
}

}  // namespace dd
