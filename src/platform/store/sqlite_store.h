// SQLite store: the persistent key-value store the game plays on. One table
// prefs(key TEXT PRIMARY KEY, type INTEGER, value), one prepared statement per operation,
// keys and values always bound as parameters. Each write is its own autocommit transaction
// in WAL mode with synchronous=NORMAL: a committed write is in the WAL file before the call
// returns, so killing the process straight after keeps it, and the file is never left
// inconsistent; only a power cut can lose the last few writes (see sqlite_store.cpp).
// A damaged or foreign file is moved aside, never deleted. Depends on dd_core (log) and,
// privately, libsqlite3.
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

    /// Opens (or creates, with its parent folders) the database at path. A file that is not a
    /// sound progress database is renamed to <path>.corrupt-YYYYMMDD-HHMMSS with a warning and a
    /// fresh one is started. When no database can be used at all the store keeps values in
    /// memory for this run and logs an error. Never returns null.
    static std::unique_ptr<SqliteStore> open(const std::string& path);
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
    /// The database path given to open.
    const std::string& path() const;

private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
