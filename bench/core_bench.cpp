// Core runtime benchmarks, each against a plain baseline in the same run:
// - frame dispatch of 10,000 behaviours of four classes with an every-frame hook vs a plain
//   loop of the same virtual calls over a vector, and vs compact plain objects of four
//   classes (called as virtual functions, which with four targets the compiler cannot guess
//   and inline away, and through a member pointer as ours are);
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

// Four behaviour classes, made in turn: a frame loop calls many classes, so no call can be
// guessed to one target.
#define DD_SPINNER(N)                                \
    struct Spinner##N : Behaviour {                  \
        DD_OBJECT(Spinner##N, Behaviour)             \
    public:                                          \
        int ticks = 0;                               \
        void Update() override { ticks += N + 1; }   \
    };                                               \
    DD_REGISTER(Spinner##N) {}
DD_SPINNER(0)
DD_SPINNER(1)
DD_SPINNER(2)
DD_SPINNER(3)
#undef DD_SPINNER

Behaviour& addSpinner(int i) {
    GameObject& g = GameObject::create("s");
    switch (i % 4) {
        case 0: return g.addComponent<Spinner0>();
        case 1: return g.addComponent<Spinner1>();
        case 2: return g.addComponent<Spinner2>();
        default: return g.addComponent<Spinner3>();
    }
}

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
template <int N>
struct PlainSpinner : PlainBase {
    int ticks = 0;
    void update() override { ticks += N + 1; }
};

std::unique_ptr<PlainBase> plainSpinner(int i) {
    switch (i % 4) {
        case 0: return std::make_unique<PlainSpinner<0>>();
        case 1: return std::make_unique<PlainSpinner<1>>();
        case 2: return std::make_unique<PlainSpinner<2>>();
        default: return std::make_unique<PlainSpinner<3>>();
    }
}

constexpr int kCount = 10000;

static void BM_FrameDispatch(benchmark::State& state) {
    World world;
    for (int i = 0; i < kCount; ++i) addSpinner(i);
    world.stepFrames(2);
    for (auto _ : state) world.step(0.001f);  // below the fixed step: frame hooks only
}
BENCHMARK(BM_FrameDispatch);

// The same Update calls on the same behaviour objects, straight from a vector: the cost of
// the frame loop itself, apart from where the objects sit in memory.
static void BM_PlainLoopSameObjects(benchmark::State& state) {
    World world;
    std::vector<Behaviour*> items;
    for (int i = 0; i < kCount; ++i) items.push_back(&addSpinner(i));
    world.stepFrames(2);
    for (auto _ : state) {
        for (Behaviour* b : items) b->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoopSameObjects);

// Compact objects allocated back to back: the best case for memory, called as virtual
// functions.
static void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(plainSpinner(i));
    for (auto _ : state) {
        for (auto& p : items) {
            PlainBase* q = p.get();
            benchmark::DoNotOptimize(q);  // the compiler may not follow the object's type here
            q->update();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

// The same compact objects, each call made through a member pointer as the frame loop makes
// it: the compiler can neither guess the target nor inline it, so what is left between this
// and the frame dispatch is where the objects sit in memory.
static void BM_PlainMemberPointerLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(plainSpinner(i));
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
