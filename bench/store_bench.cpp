// Store benchmark: one durable SqliteStore write (and read) against the same operation done
// with raw SQLite on its own file, same table, same pragmas, same prepared-statement pattern.
// The ratio store/raw is printed at the end; it should stay close to 1.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "bench_ratio.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// The folder is made once, on the first call, by the initialiser of the function's static, so
// every benchmark and the clean-up in main see the same path. mkdtemp writes the unique suffix
// over the six X characters in place, which is why it is given the string's own buffer.
fs::path benchDir() {
    static fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "dd_store_bench_XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return fs::path(tmpl);
    }();
    return dir;
}

// Raw SQLite with exactly the store's settings and table.
class RawDb {
public:
    // Any failure to open or set up the file ends the program, since a ratio against a
    // half-configured database would mean nothing. The table has to exist before the two
    // statements are prepared, because SQLite compiles them against the current schema.
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) std::abort();
        if (sqlite3_exec(db_, dd::SqliteStore::kSettingsSql, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, dd::SqliteStore::kTableSql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        // Both statements are compiled once here and reused by each call, so the timed loops don't
        // pay for parsing SQL.
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                           -1, &put_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &get_, nullptr);
    }
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    ~RawDb() {
        sqlite3_finalize(put_);
        sqlite3_finalize(get_);
        sqlite3_close(db_);
    }
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the key, so the key must live
    // until the step is done; clearing the bindings afterwards drops that pointer. The reset is
    // needed before the statement can be bound and run again.
    void put(const std::string& key, int value) {
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // The type column gets 1, the value that get() demands before it accepts a row.
        sqlite3_bind_int(put_, 2, 1);
        sqlite3_bind_int(put_, 3, value);
        if (sqlite3_step(put_) != SQLITE_DONE) std::abort();
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
    }
    // Returns 0 both for a missing key and for a row whose type isn't 1. Parameters count from 1
    // but result columns from 0, so column 0 is the type and column 1 the value.
    int get(const std::string& key) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int v = 0;
        if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_int(get_, 0) == 1)
            v = sqlite3_column_int(get_, 1);
        sqlite3_reset(get_);
        sqlite3_clear_bindings(get_);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
};

// The value changes on each pass, so no write repeats the one before it. The key stays the same,
// which keeps the work to replacing one row.
void BM_StoreSetInt(benchmark::State& state) {
    auto store = dd::SqliteStore::open((benchDir() / "store_set.db").string());
    if (!store->persistent()) state.SkipWithError("store fell back to memory");
    const std::string key = "Coins";
    int i = 0;
    for (auto _ : state) store->setInt(key, ++i);
}
BENCHMARK(BM_StoreSetInt);

void BM_RawSqliteSetInt(benchmark::State& state) {
    RawDb db(benchDir() / "raw_set.db");
    const std::string key = "Coins";
    int i = 0;
    for (auto _ : state) db.put(key, ++i);
}
BENCHMARK(BM_RawSqliteSetInt);

// The row is written before the loop so that the timed reads find it; DoNotOptimize keeps the
// otherwise unused result from being dropped.
void BM_StoreGetInt(benchmark::State& state) {
    auto store = dd::SqliteStore::open((benchDir() / "store_get.db").string());
    store->setInt("Coins", 42);
    const std::string key = "Coins";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_StoreGetInt);

void BM_RawSqliteGetInt(benchmark::State& state) {
    RawDb db(benchDir() / "raw_get.db");
    db.put("Coins", 42);
    const std::string key = "Coins";
    for (auto _ : state) benchmark::DoNotOptimize(db.get(key));
}
BENCHMARK(BM_RawSqliteGetInt);

}  // namespace

// The pairs are matched by benchmark name, so renaming a benchmark function means changing it here
// too. The folder goes only after the runs have finished, and the error_code overload keeps a
// failed removal from throwing and losing the return code.
int main(int argc, char** argv) {
    dd::log::setEcho(false);
    int rc = dd::bench::runBenchmarksWithRatios(argc, argv, {{"BM_StoreSetInt", "BM_RawSqliteSetInt"},
                                                            {"BM_StoreGetInt", "BM_RawSqliteGetInt"}});
    std::error_code ec;
    fs::remove_all(benchDir(), ec);
    return rc;
}
