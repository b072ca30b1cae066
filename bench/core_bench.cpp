// Core runtime benchmarks, each against a plain baseline in the same run:
// - frame dispatch of 10,000 behaviours with an every-frame hook vs a plain loop of the same
//   virtual calls over a vector, and vs compact plain objects (called directly, where the
//   compiler may inline the one likely target, and through a member pointer as ours are);
// - resuming 10,000 timed sequences waiting on seconds vs the same number of plain callbacks.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

struct Spinner : Behaviour {
    DD_OBJECT(Spinner, Behaviour)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};
DD_REGISTER(Spinner) {}

struct Waiter : Behaviour {
    DD_OBJECT(Waiter, Behaviour)
public:
    int resumes = 0;
    // The same loop as the bare coroutine's below, with our wait in place of suspend_always.
    Co loop() {
        while (true) {
            ++resumes;
            co_await Seconds{0.0f};
        }
    }
};
DD_REGISTER(Waiter) {}

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
struct PlainSpinner : PlainBase {
    int ticks = 0;
    void update() override { ++ticks; }
};

constexpr int kCount = 10000;

static void BM_FrameDispatch(benchmark::State& state) {
    World world;
    for (int i = 0; i < kCount; ++i) GameObject::create("s").addComponent<Spinner>();
    world.stepFrames(2);
    for (auto _ : state) world.step(0.001f);  // below the fixed step: frame hooks only
}
BENCHMARK(BM_FrameDispatch);

// The same Update calls on the same behaviour objects, straight from a vector: the cost of
// the frame loop itself, apart from where the objects sit in memory.
static void BM_PlainLoopSameObjects(benchmark::State& state) {
    World world;
    std::vector<Behaviour*> items;
    for (int i = 0; i < kCount; ++i) items.push_back(&GameObject::create("s").addComponent<Spinner>());
    world.stepFrames(2);
    for (auto _ : state) {
        for (Behaviour* b : items) b->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoopSameObjects);

// Compact objects allocated back to back: the best case for memory.
static void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& p : items) p->update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

// The same compact objects, each call made through a member pointer as the frame loop makes
// it: the compiler can neither guess the target nor inline it, so what is left between this
// and the frame dispatch is where the objects sit in memory.
static void BM_PlainMemberPointerLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<PlainSpinner>());
    void (PlainBase::*hook)() = &PlainBase::update;
    benchmark::DoNotOptimize(hook);
    for (auto _ : state) {
        for (auto& p : items) (p.get()->*hook)();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainMemberPointerLoop);

static void BM_SequenceResume(benchmark::State& state) {
    World world;
    auto& w = GameObject::create("w").addComponent<Waiter>();
    for (int i = 0; i < kCount; ++i) w.StartCoroutine(w.loop());
    world.stepFrames(2);
    for (auto _ : state) world.step(0.001f);
}
BENCHMARK(BM_SequenceResume);

// The language's own floor: resuming bare coroutine handles that suspend again at once.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};
static BareTask bareLoop(int& resumes) {
    while (true) {
        ++resumes;
        co_await std::suspend_always{};
    }
}

static void BM_BareCoroutineResume(benchmark::State& state) {
    int resumes = 0;
    std::vector<BareTask> tasks;
    for (int i = 0; i < kCount; ++i) tasks.push_back(bareLoop(resumes));
    for (auto _ : state) {
        for (auto& t : tasks) t.h.resume();
        benchmark::ClobberMemory();
    }
    for (auto& t : tasks) t.h.destroy();
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_BareCoroutineResume);

static void BM_PlainCallbacks(benchmark::State& state) {
    std::vector<std::function<void()>> calls;
    int resumes = 0;
    for (int i = 0; i < kCount; ++i) calls.push_back([&resumes] { ++resumes; });
    for (auto _ : state) {
        for (auto& c : calls) c();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_PlainCallbacks);

}  // namespace dd

int main(int argc, char** argv) {
    dd::log::setEcho(false);
    return dd::bench::runBenchmarksWithRatios(
        argc, argv, {{"BM_FrameDispatch", "BM_PlainLoopSameObjects"}, {"BM_FrameDispatch", "BM_PlainVirtualLoop"}, {"BM_FrameDispatch", "BM_PlainMemberPointerLoop"}, {"BM_SequenceResume", "BM_PlainCallbacks"},
                     {"BM_SequenceResume", "BM_BareCoroutineResume"}, {"BM_BareCoroutineResume", "BM_PlainCallbacks"}});
}
