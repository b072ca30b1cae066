// The scheduler behind timed sequences and delayed calls (Invoke). Sequences live in
// entries that record their owner and what they wait for; the world resumes them at the
// frame's sequence phase, at its end and after each physics step.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace dd {

class Behaviour;
struct TimeState;

struct InvokeEntry {
    ObjectId owner;
    std::string key;
    double at = 0;
    double repeat = -1;
    std::function<void()> fn;
    bool cancelled = false;
};

class Scheduler {
public:
    explicit Scheduler(TimeState& time) : time_(time) {}
    ~Scheduler();

    Coroutine start(Behaviour& owner, Co co);
    void stop(std::uint64_t id);
    /// Stops every sequence of this owner.
    void stopAll(const Behaviour& owner);
    /// Resumes the sequences whose wait of this kind is over (Frame, Seconds, RealSeconds and
    /// Until are all resumed by the Frame pass).
    void resume(WaitKind pass);
    void runInvokes();
    void addInvoke(InvokeEntry e);
    void cancelInvokes(ObjectId owner, const std::string* key);
    bool isInvoking(ObjectId owner, const std::string* key) const;
    /// Frees every stopped or finished frame that is not running.
    void collect();
    std::size_t liveCount() const { return slots_.size(); }

    /// The sequence being resumed (awaiters record their wait in it).
    static CoSlot* current();

private:
    friend void detail::setWait(WaitKind, double, std::function<bool()>, std::coroutine_handle<>);
    // What the frame pass does not read.
    struct Record {
        std::uint64_t id = 0;
        ObjectId owner;
        Co::Handle root;
        std::unique_ptr<std::function<bool()>> pred;  // Until waits only
        std::int64_t began = 0;                       // the frame a wait not on time began in
    };
    bool ready(std::size_t index, WaitKind pass) const;
    /// Being resumed, or interrupted by a nested resume: never resumed again nor freed then.
    bool running(std::size_t index) const;
    void stopAt(std::size_t index);
    /// The frame pass; `Mixed` when some sequence waits on something else than time.
    template <bool Mixed>
    void framePass();
    /// Resumes one sequence, saving and restoring the resume context around it.
    void resumeAt(std::size_t index);
    /// After a resume: counts the wait the sequence recorded, or finishes it.
    void settle(std::size_t index, WaitKind before);
    void finish(std::size_t index);
    /// Index of the slot being resumed if it is one of this scheduler's, or -1.
    long currentIndex() const;
    TimeState& time_;
    // Parallel arrays, one entry a sequence in the order they started (the order they resume
    // in). A sequence that starts another may grow them, so code that resumes one reaches
    // its slot by index again afterwards.
    std::vector<CoSlot> slots_;
    std::vector<Record> records_;
    // Sequences per wait kind (a running one still counts under the wait it was resumed
    // from), so empty passes cost nothing.
    int waiting_[8] = {};
    int passes_ = 0;  // passes under way: nothing is compacted under them
    std::vector<InvokeEntry> invokes_;
    std::uint64_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace dd
