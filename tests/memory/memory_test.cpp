// What the game keeps as it goes: every scene loaded again and again, alternating with
// "MainMenu", leaves the menu holding what it held after the first rounds (objects, meshes,
// materials) and resident memory flat; played archery (fruit spawned, shot and burst, level
// after level) keeps nothing either. bench/memory_soak runs the long versions (1,000 loads of
// each scene, half an hour of archery).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "archery_bot.h"
#include "memory_probe.h"
#include "platform/core/log.h"

namespace dd::test {
namespace {

// Resident memory means nothing under AddressSanitizer, which keeps freed memory in
// quarantine; the live counts still hold there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMeaningful = false;
#else
constexpr bool kResidentMeaningful = true;
#endif
#else
constexpr bool kResidentMeaningful = true;
#endif

constexpr double kBytesPerLoad = 100 * 1024;

class MemoryTest : public ::testing::Test {
protected:
    void start(const char* scene) {
        dir_ = std::filesystem::temp_directory_path() / ("dadsday-memory-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        LaunchOptions o;
        o.headless = true;
        o.scene = scene;
        o.seed = 3;
        o.ads = "off";
        o.dataDir = dir_.string();
        engine_ = std::make_unique<Engine>(o);
        std::string error;
        ASSERT_TRUE(engine_->start(error)) << error;
        ASSERT_TRUE(engine_->loadFirstScene(error)) << error;
        log::setEcho(false);
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

// Every scene holding the town and every family environment. Two rounds settle what the run
// keeps on purpose (the town's shared meshes, generated textures); after them a round may
// keep nothing.
TEST_F(MemoryTest, RepeatedLoadsOfEverySceneKeepNothing) {
    start("MainMenu");
    for (const char* scene : {"GamePlay", "TownPractice", "MissionLevel1", "HomeEnvironment", "TownEnvironment",
                              "SchoolEnvironment", "OfficeEnvironment", "MarketEnvironment"}) {
        auto round = [&] {
            ASSERT_TRUE(bench::loadScene(*engine_, scene)) << scene;
            ASSERT_TRUE(bench::loadScene(*engine_, "MainMenu")) << scene;
        };
        for (int i = 0; i < 2; ++i) round();
        const bench::Holdings settled = bench::holdings();
        const std::size_t before = bench::residentBytes();
        constexpr int kRounds = 6;
        for (int i = 0; i < kRounds; ++i) {
            round();
            EXPECT_EQ(bench::describe(bench::holdings()), bench::describe(settled)) << scene << ", round " << i + 1;
        }
        if (kResidentMeaningful) {
            const double grown = static_cast<double>(bench::residentBytes()) - static_cast<double>(before);
            // The bound a load, with a page cache's worth of slack for the allocator's own moods.
            EXPECT_LT(grown, kRounds * kBytesPerLoad + 1024 * 1024) << scene << ": " << grown / 1024 << " KB over " << kRounds << " rounds";
        }
    }
}

// The range played through the finger path, level after level (Next on a win, Restart on a
// loss): dozens of fruit spawned, shot and burst. Two minutes settle what the run keeps on
// purpose (one set of meshes for each look of fruit); back on the menu after three more, it
// holds what it held after those two.
TEST_F(MemoryTest, PlayedArcheryKeepsNothing) {
    start("MainMenu");
    bench::ArcheryBot archer(*engine_);
    const float dt = engine_->world().headlessFrameTime();
    auto play = [&](double seconds) {
        ASSERT_TRUE(bench::loadScene(*engine_, "ArcheryGamePlay"));
        for (long long i = 0; i < static_cast<long long>(seconds / dt); ++i) {
            archer.beforeFrame();
            engine_->stepFrame(dt);
        }
        ASSERT_TRUE(bench::loadScene(*engine_, "MainMenu"));
    };
    play(120);
    const bench::Holdings settled = bench::holdings();
    const std::size_t before = bench::residentBytes();
    const int shotsBefore = archer.shots, levelsBefore = archer.levels;
    play(180);
    EXPECT_EQ(bench::describe(bench::holdings()), bench::describe(settled));
    EXPECT_GT(archer.shots - shotsBefore, 40);
    EXPECT_GE(archer.levels - levelsBefore, 3) << "the archer should have gone through several levels";
    if (kResidentMeaningful) {
        const double grown = static_cast<double>(bench::residentBytes()) - static_cast<double>(before);
        EXPECT_LT(grown, 1024 * 1024) << grown / 1024 << " KB over " << archer.levels - levelsBefore << " levels";
    }
}

}  // namespace
}  // namespace dd::test
