// Timed sequences: C++20 coroutines owned by a behaviour.
//   Co Blink() { while (true) { co_await Seconds{0.5f}; ... } }
//   StartCoroutine(Blink());
// Waits: Seconds (scaled time: stands still at time scale 0), RealSeconds, NextFrame,
// EndOfFrame, NextFixedStep, Until{pred}, and another Co (runs it to its end first).
// Deactivating or destroying the owner's object stops them, and so do Stop / StopAll.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace dd {

class Behaviour;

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

// One running sequence. Kept to one cache line: the frame pass walks all of them.
struct CoEntry {
    std::uint64_t id = 0;
    ObjectId owner;
    Co::Handle root;
    std::coroutine_handle<> leaf;
    double until = 0;
    std::int64_t frame = 0;  // the frame the wait began in: never resumed in that frame
    std::unique_ptr<std::function<bool()>> pred;  // Until waits only
    WaitKind wait = WaitKind::None;
    bool stopped = false;
    bool running = false;
};

namespace detail {
extern CoEntry* g_currentEntry;       // the sequence being resumed
extern const TimeState* g_entryTime;  // its scheduler's clock
/// Records what the running sequence waits for; called from the awaiters below.
void setWait(WaitKind kind, double amount, std::function<bool()> pred, std::coroutine_handle<> leaf);
[[noreturn]] void throwNotScheduled();
}  // namespace detail

struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    // The commonest wait of all, so it is recorded inline.
    void await_suspend(std::coroutine_handle<> h) const {
        CoEntry* e = detail::g_currentEntry;
        if (!e) detail::throwNotScheduled();
        e->leaf = h;
        e->wait = WaitKind::Seconds;
        e->frame = detail::g_entryTime->frameCount;
        e->until = detail::g_entryTime->time + seconds;
        if (e->pred) e->pred.reset();
    }
    void await_resume() const noexcept {}
};
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::setWait(WaitKind::RealSeconds, seconds, {}, h); }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::setWait(WaitKind::Frame, 0, {}, h); }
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
