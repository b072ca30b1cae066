#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/time.h"

namespace dd {
namespace detail {
CoEntry* g_currentEntry = nullptr;
const TimeState* g_entryTime = nullptr;
void throwNotScheduled() { throw InvalidOperationError("a timed sequence must be started with StartCoroutine"); }
}  // namespace detail
namespace {
CoEntry*& g_current = detail::g_currentEntry;
const TimeState*& g_time = detail::g_entryTime;
}

CoEntry* Scheduler::current() { return g_current; }

namespace detail {
void setWait(WaitKind kind, double amount, std::function<bool()> pred, std::coroutine_handle<> leaf) {
    CoEntry* e = g_current;
    if (!e) throwNotScheduled();
    const TimeState& t = *g_time;
    e->leaf = leaf;
    e->wait = kind;
    e->frame = t.frameCount;
    if (pred) e->pred = std::make_unique<std::function<bool()>>(std::move(pred));
    else if (e->pred) e->pred.reset();
    switch (kind) {
        case WaitKind::Seconds: e->until = t.time + amount; break;
        case WaitKind::RealSeconds: e->until = t.unscaledTime + amount; break;
        case WaitKind::FixedStep: e->until = t.fixedTime; break;
        default: e->until = 0; break;
    }
}
}  // namespace detail

std::coroutine_handle<> Co::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

std::coroutine_handle<> Co::await_suspend(std::coroutine_handle<> caller) noexcept {
    h_.promise().continuation = caller;
    if (g_current) g_current->leaf = h_;
    return h_;
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e.root) e.root.destroy();
}

Coroutine Scheduler::start(Behaviour& owner, Co co) {
    Co::Handle h = co.release();
    if (!h) return {};
    const long running = currentIndex();
    if (entries_.size() == entries_.capacity()) entries_.reserve(std::max<std::size_t>(64, entries_.size() * 2));
    CoEntry& ref = entries_.emplace_back();
    if (running >= 0) g_current = &entries_[static_cast<std::size_t>(running)];  // the vector may have moved
    ref.id = nextId_++;
    ref.owner = owner.id();
    ref.root = h;
    ref.leaf = h;
    ++waiting_[static_cast<int>(WaitKind::None)];
    ++owner.coroutineCount_;
    const std::uint64_t id = ref.id;
    resumeEntry(entries_.size() - 1);
    return Coroutine{id};
}

long Scheduler::currentIndex() const {
    if (!g_current || entries_.empty()) return -1;
    const CoEntry* first = entries_.data();
    if (g_current < first || g_current >= first + entries_.size()) return -1;
    return static_cast<long>(g_current - first);
}

bool Scheduler::ready(const CoEntry& e, WaitKind pass) const {
    if (e.stopped || e.running || !e.root || e.root.done()) return false;
    switch (pass) {
        case WaitKind::EndOfFrame: return e.wait == WaitKind::EndOfFrame;
        case WaitKind::FixedStep: return e.wait == WaitKind::FixedStep && time_.fixedTime > e.until;
        case WaitKind::Frame:
            if (time_.frameCount <= e.frame) return false;
            switch (e.wait) {
                case WaitKind::Frame:
                case WaitKind::None: return true;
                case WaitKind::Seconds: return time_.time >= e.until;
                case WaitKind::RealSeconds: return time_.unscaledTime >= e.until;
                case WaitKind::Until: {
                    bool ok = false;
                    guarded(Object::resolve(e.owner), "WaitUntil", [&] { ok = !e.pred || (*e.pred)(); });
                    return ok;
                }
                default: return false;
            }
        default: return false;
    }
}

void Scheduler::resumeEntry(std::size_t index) {
    const long prev = currentIndex();
    CoEntry* prevForeign = prev < 0 ? g_current : nullptr;  // another world's sequence, if any
    const TimeState* prevTime = g_time;
    {
        CoEntry& e = entries_[index];
        g_current = &e;
        g_time = &time_;
        --waiting_[static_cast<int>(e.wait)];
        e.running = true;
        e.wait = WaitKind::None;
        e.frame = time_.frameCount;
        e.leaf.resume();
    }
    CoEntry& e = entries_[index];  // again: the sequence may have started others
    e.running = false;
    g_current = prev >= 0 ? &entries_[static_cast<std::size_t>(prev)] : prevForeign;
    g_time = prevTime;
    ++waiting_[static_cast<int>(e.wait)];
    if (e.root.done() || e.stopped) finish(e);
}

void Scheduler::finish(CoEntry& e) {
    if (!e.root) return;
    --waiting_[static_cast<int>(e.wait)];
    if (e.root.done() && e.root.promise().error) {
        reportError(Object::resolve(e.owner), "coroutine", e.root.promise().error);
    }
    e.root.destroy();
    e.root = {};
    e.leaf = {};
    e.stopped = true;
    if (auto* b = dynamic_cast<Behaviour*>(Object::resolve(e.owner))) --b->coroutineCount_;
    dirty_ = true;
}

void Scheduler::resume(WaitKind pass) {
    if (pass != WaitKind::Frame && waiting_[static_cast<int>(pass)] == 0) return;
    const std::int64_t frame = time_.frameCount;
    const double now = time_.time;
    const bool top = g_current == nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        CoEntry* e = &entries_[i];
        // Fast path for the common waits of the frame pass, with the resume inlined.
        if (top && pass == WaitKind::Frame && e->frame < frame && !e->stopped && !e->running &&
            (e->wait == WaitKind::Frame || e->wait == WaitKind::Seconds)) {
            if (e->wait == WaitKind::Seconds && now < e->until) continue;
            const WaitKind before = e->wait;
            g_current = e;
            g_time = &time_;
            e->running = true;
            e->wait = WaitKind::None;
            e->frame = frame;
            e->leaf.resume();
            e = &entries_[i];  // again: the sequence may have started others
            e->running = false;
            g_current = nullptr;
            if (e->wait != before) {
                --waiting_[static_cast<int>(before)];
                ++waiting_[static_cast<int>(e->wait)];
            }
            if (e->root.done() || e->stopped) finish(*e);
            continue;
        }
        if (ready(*e, pass)) resumeEntry(i);
    }
    collect();
}

void Scheduler::stop(std::uint64_t id) {
    for (auto& e : entries_) {
        if (e.id != id || e.stopped) continue;
        e.stopped = true;
        if (!e.running) finish(e);
        return;
    }
}

void Scheduler::stopAll(const Behaviour& owner) {
    if (owner.coroutineCount_ <= 0) return;
    const ObjectId id = owner.id();
    for (auto& e : entries_) {
        if (e.owner != id || e.stopped) continue;
        e.stopped = true;
        if (!e.running) finish(e);
    }
}

void Scheduler::collect() {
    if (!dirty_ || g_current) return;
    dirty_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const CoEntry& e) { return !e.root; }),
                   entries_.end());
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
