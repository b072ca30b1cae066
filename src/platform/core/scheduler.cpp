#include "platform/core/scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/time.h"

namespace dd {
namespace detail {
ResumeContext g_resume;
void throwNotScheduled() { throw InvalidOperationError("a timed sequence must be started with StartCoroutine"); }

void setWait(WaitKind kind, double amount, std::function<bool()> pred, std::coroutine_handle<> leaf) {
    CoSlot& s = runningSlot();
    const TimeState& t = *g_resume.time;
    s.leaf = leaf;
    switch (kind) {
        case WaitKind::Seconds: s.until = t.time + amount; return;
        case WaitKind::Frame: s.until = -std::numeric_limits<double>::infinity(); return;  // as NextFrame records it
        case WaitKind::RealSeconds: s.until = t.unscaledTime + amount; break;
        case WaitKind::FixedStep: s.until = t.fixedTime; break;
        default: s.until = 0; break;
    }
    // Not a wait on time: the frame pass leaves it to the general test.
    g_resume.attention = true;
    Scheduler& sc = *g_resume.scheduler;
    Scheduler::Record& r = sc.records_[static_cast<std::size_t>(&s - sc.slots_.data())];
    r.began = s.frame;
    s.frame = CoSlot::kNotTimed;
    s.wait = kind;
    if (kind == WaitKind::Until && pred) r.pred = std::make_unique<std::function<bool()>>(std::move(pred));
}
}  // namespace detail
namespace {
detail::ResumeContext& g_resume = detail::g_resume;
}

CoSlot* Scheduler::current() { return g_resume.slot; }

std::coroutine_handle<> Co::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    CoSlot* slot = g_resume.slot;
    if (auto c = h.promise().continuation) {
        if (slot) slot->leaf = c;  // the caller is the innermost frame again
        return c;
    }
    if (slot) {
        slot->wait = WaitKind::None;  // a finished sequence waits for nothing
        g_resume.attention = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Co::await_suspend(std::coroutine_handle<> caller) noexcept {
    h_.promise().continuation = caller;
    if (g_resume.slot) g_resume.slot->leaf = h_;
    return h_;
}

Scheduler::~Scheduler() {
    for (auto& r : records_)
        if (r.root) r.root.destroy();
}

Coroutine Scheduler::start(Behaviour& owner, Co co) {
    Co::Handle h = co.release();
    if (!h) return {};
    const long running = currentIndex();
    g_resume.attention = true;  // a frame pass under way looks at its arrays again
    if (slots_.size() == slots_.capacity()) {
        const std::size_t room = std::max<std::size_t>(64, slots_.size() * 2);
        slots_.reserve(room);
        records_.reserve(room);
    }
    CoSlot& slot = slots_.emplace_back();
    Record& rec = records_.emplace_back();
    if (running >= 0) g_resume.slot = &slots_[static_cast<std::size_t>(running)];  // the array may have moved
    rec.id = nextId_++;
    rec.owner = owner.id();
    rec.root = h;
    slot.leaf = h;
    ++waiting_[static_cast<int>(WaitKind::None)];
    ++owner.coroutineCount_;
    const std::uint64_t id = rec.id;
    resumeAt(slots_.size() - 1);
    return Coroutine{id};
}

long Scheduler::currentIndex() const {
    const CoSlot* s = g_resume.slot;
    if (!s || slots_.empty()) return -1;
    const CoSlot* first = slots_.data();
    if (s < first || s >= first + slots_.size()) return -1;
    return static_cast<long>(s - first);
}

bool Scheduler::running(std::size_t index) const { return slots_[index].running || &slots_[index] == g_resume.slot; }

bool Scheduler::ready(std::size_t index, WaitKind pass) const {
    const CoSlot& s = slots_[index];
    const Record& r = records_[index];
    if (s.stopped || running(index) || !r.root || r.root.done()) return false;
    switch (pass) {
        case WaitKind::EndOfFrame: return s.wait == WaitKind::EndOfFrame;
        case WaitKind::FixedStep: return s.wait == WaitKind::FixedStep && time_.fixedTime > s.until;
        case WaitKind::Frame:
            if (time_.frameCount <= (s.wait == WaitKind::Seconds ? s.frame : r.began)) return false;
            switch (s.wait) {
                case WaitKind::None: return true;
                case WaitKind::Seconds: return time_.time >= s.until;
                case WaitKind::RealSeconds: return time_.unscaledTime >= s.until;
                case WaitKind::Until: {
                    bool ok = false;
                    guarded(Object::resolve(r.owner), "WaitUntil", [&] { ok = !r.pred || (*r.pred)(); });
                    return ok;
                }
                default: return false;
            }
        default: return false;
    }
}

void Scheduler::resumeAt(std::size_t index) {
    // The sequence this one interrupts (a sequence that starts another, or another world's),
    // found again by index afterwards: its array may move meanwhile.
    const detail::ResumeContext saved = g_resume;
    const std::size_t savedIndex = saved.slot ? static_cast<std::size_t>(saved.slot - saved.scheduler->slots_.data()) : 0;
    bool savedRunning = false;
    if (saved.slot) savedRunning = std::exchange(saved.slot->running, true);
    {
        CoSlot& s = slots_[index];
        const WaitKind before = s.wait;
        if (before == WaitKind::Until) records_[index].pred.reset();
        g_resume.slot = &s;
        g_resume.now = time_.time;
        g_resume.time = &time_;
        g_resume.scheduler = this;
        s.running = true;
        s.wait = WaitKind::Seconds;  // the next frame, unless it records another wait
        s.until = -std::numeric_limits<double>::infinity();
        s.frame = time_.frameCount;
        s.leaf.resume();
        slots_[index].running = false;
        g_resume.slot = saved.slot;
        g_resume.now = saved.now;
        g_resume.time = saved.time;
        g_resume.scheduler = saved.scheduler;
        if (saved.slot) {
            g_resume.slot = &saved.scheduler->slots_[savedIndex];
            g_resume.slot->running = savedRunning;
            g_resume.now = saved.scheduler->time_.time;
        }
        settle(index, before);
    }
}

void Scheduler::settle(std::size_t index, WaitKind before) {
    const CoSlot& s = slots_[index];  // again: the sequence may have started others
    --waiting_[static_cast<int>(before)];
    ++waiting_[static_cast<int>(s.wait)];
    if (s.stopped || records_[index].root.done()) finish(index);
}

void Scheduler::finish(std::size_t index) {
    CoSlot& s = slots_[index];
    Record& r = records_[index];
    if (!r.root) return;
    --waiting_[static_cast<int>(s.wait)];
    if (r.root.done() && r.root.promise().error) reportError(Object::resolve(r.owner), "coroutine", r.root.promise().error);
    const Co::Handle root = std::exchange(r.root, {});
    s.leaf = {};
    s.wait = WaitKind::None;
    s.frame = CoSlot::kNotTimed;
    s.stopped = true;
    r.pred.reset();
    if (auto* b = dynamic_cast<Behaviour*>(Object::resolve(r.owner))) --b->coroutineCount_;
    dirty_ = true;
    root.destroy();
}

template <bool Mixed>
void Scheduler::framePass() {
    const std::int64_t frame = time_.frameCount;
    g_resume.now = time_.time;
    g_resume.time = &time_;
    g_resume.scheduler = this;
    g_resume.attention = false;
    CoSlot* s = slots_.data();
    CoSlot* end = s + slots_.size();
    for (; s != end; ++s) {
        // Waiting on time (or the next frame) and due: resumed inline. A slot waiting on time
        // is never running or stopped here: this pass runs outside every sequence, and a
        // stopped sequence that was not running is finished at once. The wait stays
        // recorded while the sequence runs, so one that suspends on something else than our
        // waits comes back the next frame. Other waits have a frame no pass reaches.
        if (s->frame >= frame || !(g_resume.now >= s->until)) [[unlikely]] {
            if constexpr (Mixed) {
                if (s->wait == WaitKind::Seconds) continue;
                g_resume.slot = nullptr;  // an Until test is the game's code: outside every sequence
                const std::size_t i = static_cast<std::size_t>(s - slots_.data());
                if (!ready(i, WaitKind::Frame)) continue;
                resumeAt(i);
                g_resume.attention = false;
                s = slots_.data() + i;  // started sequences may have moved the arrays
                end = slots_.data() + slots_.size();
            }
            continue;
        }
        // Its index, taken before it runs: a sequence it starts may move the array.
        const std::size_t i = static_cast<std::size_t>(s - slots_.data());
        g_resume.slot = s;
        s->frame = frame;
        s->leaf.resume();
        if (!g_resume.attention) [[likely]]
            continue;
        g_resume.attention = false;
        g_resume.slot = nullptr;
        settle(i, WaitKind::Seconds);
        s = slots_.data() + i;
        end = slots_.data() + slots_.size();
    }
    g_resume.slot = nullptr;
}

void Scheduler::resume(WaitKind pass) {
    if (pass != WaitKind::Frame && waiting_[static_cast<int>(pass)] == 0) return;
    ++passes_;
    if (pass == WaitKind::Frame && !g_resume.slot) {
        // Outside every sequence: the fast pass, mixed with the general test only while some
        // sequence waits on something else than time.
        const bool mixed = waiting_[static_cast<int>(WaitKind::None)] + waiting_[static_cast<int>(WaitKind::RealSeconds)] +
                               waiting_[static_cast<int>(WaitKind::Until)] >
                           0;
        if (mixed) framePass<true>();
        else framePass<false>();
    } else {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (ready(i, pass)) resumeAt(i);
        // Run from inside a sequence: its clock may have moved.
        if (g_resume.slot) g_resume.now = g_resume.scheduler->time_.time;
    }
    --passes_;
    collect();
}

void Scheduler::stop(std::uint64_t id) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].id != id || slots_[i].stopped) continue;
        stopAt(i);
        return;
    }
}

void Scheduler::stopAll(const Behaviour& owner) {
    if (owner.coroutineCount_ <= 0) return;
    const ObjectId id = owner.id();
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].owner == id && !slots_[i].stopped) stopAt(i);
}

void Scheduler::stopAt(std::size_t index) {
    slots_[index].stopped = true;
    if (!running(index)) finish(index);
    else g_resume.attention = true;  // finished when its resume returns
}

void Scheduler::collect() {
    if (!dirty_ || g_resume.slot || passes_ > 0) return;  // never under a pass that walks the arrays
    dirty_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (!records_[i].root) continue;
        if (kept != i) {
            slots_[kept] = slots_[i];
            records_[kept] = std::move(records_[i]);
        }
        ++kept;
    }
    slots_.resize(kept);
    records_.resize(kept);
}

void Scheduler::addInvoke(InvokeEntry e) { invokes_.push_back(std::move(e)); }

void Scheduler::runInvokes() {
    bool removed = false;
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled) {
            removed = true;
            continue;
        }
        if (time_.time < invokes_[i].at) continue;
        Object* owner = Object::resolve(invokes_[i].owner);
        if (!owner) {
            invokes_[i].cancelled = true;
            removed = true;
            continue;
        }
        std::function<void()> fn = invokes_[i].fn;  // the call may add invokes
        if (invokes_[i].repeat >= 0) {
            invokes_[i].at += std::max(invokes_[i].repeat, 1e-6);
        } else {
            invokes_[i].cancelled = true;
            removed = true;
        }
        guarded(owner, "Invoke", fn);
    }
    if (removed) {
        invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                       invokes_.end());
    }
}

void Scheduler::cancelInvokes(ObjectId owner, const std::string* key) {
    for (auto& e : invokes_)
        if (e.owner == owner && (!key || e.key == *key)) e.cancelled = true;
}

bool Scheduler::isInvoking(ObjectId owner, const std::string* key) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const InvokeEntry& e) { return !e.cancelled && e.owner == owner && (!key || e.key == *key); });
}

}  // namespace dd
