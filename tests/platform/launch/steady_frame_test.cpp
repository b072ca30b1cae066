// A steady-state frame of the football game allocates nothing: the global allocation
// functions are replaced in this test binary to count every allocation while frames run.
// Set DD_ALLOC_TRACE=1 to print where each counted allocation came from.
#include <execinfo.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_automation.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
bool g_trace = false;

void note() {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace) {
        g_counting = false;  // the trace itself allocates
        void* frames[24];
        const int n = backtrace(frames, 24);
        backtrace_symbols_fd(frames, n, 2);
        write(2, "----\n", 5);
        g_counting = true;
    }
}

void* allocate(std::size_t n, std::size_t align = 0) {
    note();
    void* p = align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace dd {
namespace {

struct Game {
    std::unique_ptr<Engine> engine;
    explicit Game(const std::string& scene) {
        log::setEcho(false);
        LaunchOptions o;
        o.headless = true;
        o.scene = scene;
        o.seed = 5;
        // A folder of its own per test and run: ctest runs this binary's tests side by side,
        // and other checkouts run theirs on the same machine.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        o.dataDir = (std::filesystem::temp_directory_path() /
                     ("dadsday-steady-" + scene + "-" + test->name() + "-" + std::to_string(::getpid())))
                        .string();
        std::filesystem::remove_all(o.dataDir);
        engine = std::make_unique<Engine>(o);
        std::string error;
        if (!engine->start(error) || !engine->loadFirstScene(error)) ADD_FAILURE() << error;
    }
    ~Game() {
        const std::string dir = engine->dataDir();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->stepFrame(engine->world().headlessFrameTime());
    }
    // Allocations made by n frames.
    long long countedFrames(int n) {
        g_trace = std::getenv("DD_ALLOC_TRACE") != nullptr;
        g_allocations = 0;
        g_counting = true;
        frames(n);
        g_counting = false;
        return g_allocations;
    }
};

TEST(SteadyFrameTest, TheCountingAllocatorSeesAllocations) {
    // The check below must be able to fail: an allocation inside a counted stretch is seen.
    g_allocations = 0;
    g_counting = true;
    auto* p = new std::vector<int>(100);
    g_counting = false;
    delete p;
    EXPECT_GE(g_allocations.load(), 2);
}

TEST(SteadyFrameTest, FootballGameFramesAllocateNothingOnceSettled) {
    Game game("FootBallGame");
    game.frames(300);  // the intro, the first turn's set-up and the keeper's first idle cycles
    // Ten seconds of play: the keeper's idle cycle (a reset and its log line) comes round five times.
    EXPECT_EQ(game.countedFrames(600), 0) << "allocations in 600 steady frames of FootBallGame";
}

TEST(SteadyFrameTest, FootballGameFramesAllocateNothingWithAButtonHeldDown) {
    Game game("FootBallGame");
    game.frames(300);
    // A finger held on the pause button: the button squeezes its looks every frame it is down.
    GameObject* pause = GameObject::find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const Vector2 at = UiAutomation::centreOf(*pause);
    game.engine->fingerTouch(0, 0, at.x, at.y);
    game.frames(30);
    auto graphic = pause->getComponent<Graphic>();
    ASSERT_TRUE(graphic);
    ASSERT_LT(graphic->pressScale(), 1.0f) << "the button is held down";
    EXPECT_EQ(game.countedFrames(300), 0) << "allocations in 300 frames of FootBallGame with a button held";
    EXPECT_LT(graphic->pressScale(), 1.0f) << "still held";
}

}  // namespace
}  // namespace dd
