// Store soak: the progress store's durability probes, run by hand (not part of the test suite).
//   store_soak kill  DIR [ROUNDS]   a writer killed with SIGKILL at a random moment, ROUNDS times
//                                   (default 1000; every tenth round on a fresh folder, so the kill
//                                   also lands in the very first start); counts acknowledged writes
//                                   missing afterwards and leftover temporary files.
//   store_soak starts DIR [TRIALS]  TRIALS times (default 100) four copies start at once on a new
//                                   folder, each writes its own keys and quits; counts lost keys.
//   store_soak lock  DIR [SECONDS]  another program holds a write transaction for SECONDS (default
//                                   20) while a 60 fps loop writes every frame; prints the longest
//                                   frame and counts lost writes once the lock is gone.
//   store_soak fill  DIR [WRITES]   WRITES writes (default 20000) into DIR (mount a small tmpfs
//                                   there to play a nearly full disk); counts lost writes.
// Each prints one summary line and exits 1 when a probe lost anything.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using dd::SqliteStore;

std::string dbIn(const fs::path& dir) { return (dir / "progress.db").string(); }

int leftovers(const fs::path& dir) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".new-") != std::string::npos) ++n;
    return n;
}

int kill(const fs::path& root, int rounds) {
    std::mt19937 rng(12345);
    long long acknowledged = 0, lost = 0;
    int leftoverSeen = 0, firstStartKills = 0;
    fs::path dir;
    long long floor = 0;  // the highest counter acknowledged in this folder so far
    for (int round = 0; round < rounds; ++round) {
        if (round % 10 == 0) {
            dir = root / ("r" + std::to_string(round));
            fs::remove_all(dir);
            fs::create_directories(dir);
            floor = 0;
        }
        int pipeFd[2];
        if (pipe(pipeFd) != 0) return 2;
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFd[0]);
            dd::log::setEcho(false);
            auto s = SqliteStore::open(dbIn(dir));
            long long i = s->getInt("Counter");
            for (;;) {
                ++i;
                s->setInt("Counter", static_cast<int>(i));
                s->setString("Note" + std::to_string(i % 16), std::string(32, static_cast<char>('a' + i % 26)));
                // Acknowledged: the call returned and nothing waits in memory.
                if (s->waitingWrites() == 0 && write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        close(pipeFd[1]);
        const bool fresh = round % 10 == 0;
        // Fresh folders are killed early too, while the first start builds the store.
        const int delayUs = fresh && round % 20 == 0 ? static_cast<int>(rng() % 3000) : static_cast<int>(rng() % 30000);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        long long v, last = floor;
        while (read(pipeFd[0], &v, sizeof v) == sizeof v) {
            last = std::max(last, v);
            ++acknowledged;
        }
        close(pipeFd[0]);
        if (fresh && last == 0) ++firstStartKills;
        leftoverSeen += leftovers(dir) > 0;
        dd::log::setEcho(false);
        auto s = SqliteStore::open(dbIn(dir));
        const long long kept = s->getInt("Counter");
        if (kept < last) lost += last - kept;
        floor = std::max(last, kept);
        s.reset();
        if (leftovers(dir) > 0) {
            std::printf("kill: leftover temporary files after a restart in %s\n", dir.c_str());
            ++lost;
        }
    }
    std::printf("kill: %d kills (%d before the first write of a new folder), %lld acknowledged writes, %lld lost, "
                "%d kills left temporary files that the next start removed\n",
                rounds, firstStartKills, acknowledged, lost, leftoverSeen);
    return lost ? 1 : 0;
}

int starts(const fs::path& root, int trials) {
    constexpr int kCopies = 4, kKeys = 50;
    long long lost = 0, inMemory = 0;
    for (int t = 0; t < trials; ++t) {
        const fs::path dir = root / ("s" + std::to_string(t));
        fs::remove_all(dir);
        int gate[2];
        if (pipe(gate) != 0) return 2;
        std::vector<pid_t> kids;
        for (int c = 0; c < kCopies; ++c) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(gate[1]);
                char b;
                (void)!read(gate[0], &b, 1);
                dd::log::setEcho(false);
                auto s = SqliteStore::open(dbIn(dir));
                for (int k = 0; k < kKeys; ++k) s->setInt("copy" + std::to_string(c) + "_" + std::to_string(k), k + 1);
                const bool persistent = s->persistent();
                s.reset();  // quitting saves what waited for the other copies
                _exit(persistent ? 0 : 3);
            }
            kids.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t pid : kids) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++inMemory;
        }
        auto s = SqliteStore::open(dbIn(dir));
        for (int c = 0; c < kCopies; ++c)
            for (int k = 0; k < kKeys; ++k)
                if (s->getInt("copy" + std::to_string(c) + "_" + std::to_string(k)) != k + 1) ++lost;
    }
    std::printf("starts: %d trials of %d copies at once, %lld writes, %lld lost, %lld copies without the file\n", trials,
                kCopies, static_cast<long long>(trials) * kCopies * kKeys, lost, inMemory);
    return lost || inMemory ? 1 : 0;
}

int lock(const fs::path& dir, double seconds) {
    fs::create_directories(dir);
    dd::log::setEcho(false);
    auto s = SqliteStore::open(dbIn(dir));
    s->setInt("Frame", 0);
    const pid_t holder = fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(dbIn(dir).c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the lock is taken
    const auto frame = std::chrono::microseconds(16667);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds + 3);
    double longestMs = 0;
    int frames = 0, waitedFrames = 0;
    for (auto next = Clock::now(); Clock::now() < end; next += frame) {
        const auto t0 = Clock::now();
        ++frames;
        s->setInt("Frame", frames);
        s->setInt("Coins" + std::to_string(frames % 8), frames);
        s->service();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        waitedFrames += s->waitingWrites() > 0;
        std::this_thread::sleep_until(next + frame);
    }
    waitpid(holder, nullptr, 0);
    for (int i = 0; i < 50 && s->waitingWrites() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s->service();
    }
    s.reset();
    auto again = SqliteStore::open(dbIn(dir));
    int lost = again->getInt("Frame") == frames ? 0 : 1;
    for (int k = 0; k < 8; ++k) {
        const int expect = frames - ((frames - k) % 8 + 8) % 8;
        if (again->getInt("Coins" + std::to_string(k)) != expect) ++lost;
    }
    std::printf("lock: held %.0f s, %d frames (%d with writes waiting), longest frame %.2f ms, %d of 9 keys lost\n",
                seconds, frames, waitedFrames, longestMs, lost);
    return lost ? 1 : 0;
}

int fill(const fs::path& dir, int writes) {
    fs::create_directories(dir);
    dd::log::setEcho(false);
    long long waitingAtEnd = 0;
    bool told = false;
    {
        auto s = SqliteStore::open(dbIn(dir));
        for (int i = 1; i <= writes; ++i) {
            s->setInt("Coins", i);
            s->setString("UnlockSkin" + std::to_string(i % 50), std::string(40, static_cast<char>('a' + i % 26)));
            if (i % 60 == 0) s->service();
        }
        waitingAtEnd = static_cast<long long>(s->waitingWrites());
        told = !s->takeNotices().empty();
    }
    auto again = SqliteStore::open(dbIn(dir));
    const int kept = again->getInt("Coins");
    const bool lost = kept != writes;
    std::printf("fill: %d writes, %lld waiting at the end, player told: %s, the file keeps %d (%s)\n", writes, waitingAtEnd,
                told ? "yes" : "no", kept, lost ? "LOST" : "none lost");
    return lost && !told ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_soak kill|starts|lock|fill DIR [COUNT]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path dir = argv[2];
    const char* count = argc > 3 ? argv[3] : nullptr;
    if (mode == "kill") return kill(dir, count ? std::atoi(count) : 1000);
    if (mode == "starts") return starts(dir, count ? std::atoi(count) : 100);
    if (mode == "lock") return lock(dir, count ? std::atof(count) : 20);
    if (mode == "fill") return fill(dir, count ? std::atoi(count) : 20000);
    std::fprintf(stderr, "unknown probe '%s'\n", mode.c_str());
    return 2;
}
