// SQLite store: the persistent key-value store the game plays on. One table
// prefs(key TEXT PRIMARY KEY, type INTEGER, value), one prepared statement per operation,
// keys and values always bound as parameters. Each write is its own transaction in WAL mode
// with synchronous=NORMAL: a committed write is in the WAL file before the call returns, so
// killing the process straight after keeps it, and the file is never left inconsistent; only a
// power cut can lose the last few writes (see sqlite_store.cpp).
// A write the file does not take at once (another program holds it locked, the disk is full)
// never freezes the game and is never dropped: it waits in memory, reads see it, and service()
// (once a frame) writes it as soon as the file takes writes again. The log is checkpointed on a
// schedule and whenever a write fails for space, so a nearly full disk still takes the game's
// small writes.
// A damaged, foreign or empty (0-byte) file is moved aside, never deleted. A new database is
// built under a temporary name and linked into place whole, so two copies of the game starting
// at once on a new folder never build the same file together; leftovers of a start that was
// killed half way are removed by the next one. A read-only file is read into memory with one
// warning: the run shows the saved progress but keeps nothing. What the player must be told
// (saving does not work, the progress was reset) is kept as notices, one of each kind.
// The store file is private to its user (0600). Depends on dd_core (log) and, privately,
// libsqlite3.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"

namespace dd {

class SqliteStore final : public KeyValueStore {
public:
    /// Settings every connection to a progress database runs first (also used by the benchmark).
    static constexpr const char* kSettingsSql =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    /// The one table of a progress database.
    static constexpr const char* kTableSql =
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

    /// How an opening treats a busy file.
    struct OpenOptions {
        /// Seconds to keep retrying while another connection holds the file locked.
        double patienceSeconds = 10;
        /// Milliseconds one write may wait for a lock before it is left to a later frame.
        int writeWaitMs = 4;
        /// Seconds a write may keep waiting for a lock before the player is told saving stopped.
        double tellAfterSeconds = 5;
        /// SQLite file-system layer to open with (empty: the default); tests use one with a quota.
        std::string vfs;
    };

    /// Something the player must be told, once per run.
    struct Notice {
        enum class Kind { CannotSave, Reset };
        Kind kind;
        /// "Progress cannot be saved" or "Progress was reset".
        std::string title;
        /// Why ("the disk is full", "the progress file was damaged").
        std::string reason;
        /// Where: "Folder: DIR" or "The old file was kept as PATH".
        std::string place;
        /// The one line for the log and the terminal.
        std::string line() const { return title + ": " + reason + ". " + place; }
    };

    /// Opens (or creates, with its parent folders) the database at path. A file that is not a
    /// sound progress database (an empty file included) is renamed to
    /// <path>.corrupt-YYYYMMDD-HHMMSS with a warning and a fresh one is started. A file that stays
    /// locked for the whole patience is left untouched: the store keeps values in memory, logs an
    /// error and reports lockedByAnotherCopy(). A read-only file is read into memory with a
    /// warning (readOnly()). When no database can be used at all the store keeps values in
    /// memory for this run and logs an error. Never returns null.
    static std::unique_ptr<SqliteStore> open(const std::string& path);
    static std::unique_ptr<SqliteStore> open(const std::string& path, const OpenOptions& options);
    ~SqliteStore() override;

    int getInt(const std::string& key, int def = 0) override;
    void setInt(const std::string& key, int value) override;
    float getFloat(const std::string& key, float def = 0.0f) override;
    void setFloat(const std::string& key, float value) override;
    std::string getString(const std::string& key, const std::string& def = "") override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    /// True when values go to the database file; false when this run fell back to memory.
    bool persistent() const;
    /// True when the file stayed locked by another connection (another copy of the game) for the
    /// whole patience of the opening; nothing was read from or written to it.
    bool lockedByAnotherCopy() const;
    /// True when the file could be read but not written: its values were read into memory.
    bool readOnly() const;
    /// The database path given to open.
    const std::string& path() const;

    /// Writes what waits in memory (a write the file did not take) and checkpoints the log on its
    /// schedule. Cheap when nothing waits; each attempt waits at most writeWaitMs for a lock.
    void service();
    /// Number of keys whose latest value waits in memory for the file to take it.
    std::size_t waitingWrites() const;
    /// Where a damaged file found by the opening was moved (empty when none was).
    const std::string& movedAsideTo() const;
    /// The notices raised since the last call, each kind at most once per store.
    std::vector<Notice> takeNotices();

private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
