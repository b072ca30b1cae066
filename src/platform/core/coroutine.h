// Timed sequences: C++20 coroutines owned by a behaviour.
//   Co Blink() { while (true) { co_await Seconds{0.5f}; ... } }
//   StartCoroutine(Blink());
// Waits: Seconds (scaled time: stands still at time scale 0), RealSeconds, NextFrame,
// EndOfFrame, NextFixedStep, Until{pred}, and another Co (runs it to its end first).
// Deactivating or destroying the owner's object stops them, and so do Stop / StopAll.
#pragma once
#include <coroutine>
#include <climits>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "platform/core/component_pool.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace dd {

class Behaviour;

// The scheduler's passes are Frame, FixedStep and EndOfFrame; a sequence records one of the others
// (Seconds also stands for the next frame) or EndOfFrame / FixedStep.
enum class WaitKind : std::uint8_t { None, Frame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until };

class Co {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the pools components live in: the sequences a behaviour starts
        // together lie together, in the order the frame pass resumes them.
        static void* operator new(std::size_t n) { return detail::componentAllocate(n); }
        static void operator delete(void* p, std::size_t n) noexcept { detail::componentRelease(p, n); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : h_(h) {}
    Co(Co&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Co& operator=(Co&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Co() { reset(); }

    /// Hands the frame over (to the scheduler).
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a Co runs it as a nested sequence; the caller continues when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept;
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

class Scheduler;

// What one running sequence waits for: all the frame pass reads, 32 bytes a sequence. The
// rest of the sequence (its id, owner, root frame and an Until predicate) sits apart in the
// scheduler, so the pass walks a dense array. A next-frame wait is recorded as a timed wait
// due at minus infinity: the frame pass resumes both with one test.
struct CoSlot {
    /// `frame` of a sequence that waits on something else than time (or is finished).
    static constexpr std::int64_t kNotTimed = INT64_MAX;
    double until = 0;                // Seconds / RealSeconds: when it is due; FixedStep: the fixed time it began at
    std::int64_t frame = 0;          // the frame a timed wait began in (never resumed in that frame), else kNotTimed
    std::coroutine_handle<> leaf;    // the innermost frame (kept by the nested-sequence hand-overs)
    WaitKind wait = WaitKind::None;  // while it runs: Seconds (next frame, if nothing else is awaited); None once finished
    bool running = false;            // resumed by the general path, or interrupted by a nested resume
    bool stopped = false;
};

namespace detail {
// The sequence being resumed, its scheduler's time and clock and the scheduler; saved and restored
// around every resume but the frame pass's own, so a sequence that starts another (or runs
// another world) gets its own back. `attention` is raised by whatever the frame pass must
// look at after a resume: a wait other than time, a finished or stopped sequence, a
// sequence started (the arrays may have moved).
struct ResumeContext {
    CoSlot* slot = nullptr;
    double now = 0;  // its scheduler's scaled time
    const TimeState* time = nullptr;
    Scheduler* scheduler = nullptr;
    bool attention = false;
};
extern ResumeContext g_resume;
/// Records what the running sequence waits for; called from the awaiters below.
void setWait(WaitKind kind, double amount, std::function<bool()> pred, std::coroutine_handle<> leaf);
[[noreturn]] void throwNotScheduled();
inline CoSlot& runningSlot() {
    CoSlot* s = g_resume.slot;
    if (!s) [[unlikely]]
        throwNotScheduled();
    return *s;
}
}  // namespace detail

// The commonest waits of all, so they are recorded inline: a running sequence's slot holds a
// timed wait already (the one it was resumed from, or "next frame"), and the awaiting frame
// is the slot's leaf, so only the due time is written.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::runningSlot().until = detail::g_resume.now + seconds;
    }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::runningSlot().until = -std::numeric_limits<double>::infinity();
    }
    void await_resume() const noexcept {}
};
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::setWait(WaitKind::RealSeconds, seconds, {}, h); }
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::setWait(WaitKind::EndOfFrame, 0, {}, h); }
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::setWait(WaitKind::FixedStep, 0, {}, h); }
    void await_resume() const noexcept {}
};
struct Until {
    std::function<bool()> pred;
    bool await_ready() const { return pred && pred(); }
    void await_suspend(std::coroutine_handle<> h) const { detail::setWait(WaitKind::Until, 0, pred, h); }
    void await_resume() const noexcept {}
};

/// Handle to a running sequence, for StopCoroutine; a finished sequence's handle is inert.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace dd
