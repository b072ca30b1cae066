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
    std::size_t liveCount() const { return entries_.size(); }

    /// The entry being resumed (awaiters record their wait in it).
    static CoEntry* current();

private:
    bool ready(const CoEntry& e, WaitKind pass) const;
    void resumeEntry(std::size_t index);
    /// Index of the running entry of this scheduler, or -1.
    long currentIndex() const;
    void finish(CoEntry& e);
    TimeState& time_;
    // Contiguous for the frame pass. A sequence that starts another may grow the vector, so
    // code that resumes one reaches its entry by index again afterwards.
    std::vector<CoEntry> entries_;
    int waiting_[8] = {};          // entries per wait kind, so empty passes cost nothing
    std::vector<InvokeEntry> invokes_;
    std::uint64_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace dd
