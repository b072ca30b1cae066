// SQLite store: the persistent key-value store the game plays on. One table
// prefs(key TEXT PRIMARY KEY, type INTEGER, value), one prepared statement per operation,
// keys and values always bound as parameters. Each write is its own autocommit transaction
// in WAL mode with synchronous=NORMAL: a committed write is in the WAL file before the call
// returns, so killing the process straight after keeps it, and the file is never left
// inconsistent; only a power cut can lose the last few writes (see sqlite_store.cpp).
// A damaged, foreign or empty (0-byte) file is moved aside, never deleted. A new database is
// built under a temporary name and linked into place whole, so two copies of the game starting
// at once on a new folder never build the same file together; a store another copy holds busy
// is waited for (SQLite's busy timeout, then a retry loop) rather than given up. A read-only
// file is read into memory with one warning: the run shows the saved progress but keeps nothing.
// Depends on dd_core (log) and, privately, libsqlite3.
#pragma once
#include <memory>
#include <string>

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

private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
