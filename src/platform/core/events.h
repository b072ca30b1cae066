// Events.
// EventList: an authored event list — persistent entries from scene data (target, operation,
// optional argument) followed by listeners added at run time. removeAllListeners() drops the
// run-time ones only; the authored entries stay. Every entry runs inside the guard.
// Signal: a static multicast callback with add / remove and scoped connections.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/guard.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace dd {

struct PersistentCall {
    ObjectId target;     // a GameObject or a Component
    std::string method;  // a registered operation of the target's type
    Value arg;           // none: called without an argument
    bool dynamic = false;  // pass the event's own argument instead of arg
};

class EventListBase {
public:
    EventListBase() = default;
    EventListBase(const EventListBase& o) : persistent(o.persistent) {}
    EventListBase& operator=(const EventListBase& o) {
        persistent = o.persistent;
        return *this;
    }
    virtual ~EventListBase() = default;

    /// The authored entries, in order.
    std::vector<PersistentCall> persistent;
    /// Appends an authored entry (as scene data does).
    void addPersistent(Object* target, const std::string& method, Value arg = {}, bool dynamic = false);
    int persistentCount() const { return static_cast<int>(persistent.size()); }
    virtual int runtimeCount() const = 0;

protected:
    /// Runs the authored entries; dyn is the event's argument for dynamic entries.
    void invokePersistent(const Value* dyn) const;
};

/// Runs one authored entry now (used by event lists and by the scenario runner).
bool invokeCall(const PersistentCall& call, const Value* dyn);

using ListenerId = std::uint64_t;

template <class... Args>
class EventList : public EventListBase {
public:
    EventList() = default;
    EventList(const EventList& o) : EventListBase(o) {}
    EventList& operator=(const EventList& o) {
        EventListBase::operator=(o);
        return *this;
    }

    /// Adds a run-time listener; returns its id for removeListener.
    ListenerId addListener(std::function<void(Args...)> fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
    }
    /// Removes every run-time listener; authored entries stay.
    void removeAllListeners() { listeners_.clear(); }
    int runtimeCount() const override { return static_cast<int>(listeners_.size()); }

    /// Runs the authored entries, then the run-time listeners, each inside the guard.
    void invoke(Args... args) const {
        if constexpr (sizeof...(Args) == 1) {
            Value v(args...);
            invokePersistent(&v);
        } else {
            invokePersistent(nullptr);
        }
        auto copy = listeners_;  // a listener may add or remove listeners
        for (auto& l : copy) guarded(nullptr, "event listener", [&] { l.second(args...); });
    }

private:
    std::vector<std::pair<ListenerId, std::function<void(Args...)>>> listeners_;
    ListenerId nextId_ = 0;
};

/// Keeps a Signal handler connected while it lives.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> off) : off_(std::move(off)) {}
    Connection(Connection&& o) noexcept : off_(std::exchange(o.off_, {})) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            off_ = std::exchange(o.off_, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }
    void disconnect() {
        if (off_) std::exchange(off_, {})();
    }
    bool connected() const { return static_cast<bool>(off_); }

private:
    std::function<void()> off_;
};

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns its id for remove().
    ListenerId add(Handler h) {
        state_->slots.push_back({++state_->nextId, std::move(h), false});
        return state_->nextId;
    }
    void remove(ListenerId id) {
        for (auto& s : state_->slots)
            if (s.id == id) s.removed = true;
        state_->dirty = true;
        if (state_->emitting == 0) sweep();
    }
    /// Adds a handler that is removed when the returned connection dies.
    [[nodiscard]] Connection connect(Handler h) {
        ListenerId id = add(std::move(h));
        std::weak_ptr<State> w = state_;
        return Connection([w, id] {
            auto s = w.lock();
            if (!s) return;
            for (auto& slot : s->slots)
                if (slot.id == id) slot.removed = true;
            s->dirty = true;
            if (s->emitting == 0) std::erase_if(s->slots, [](const Slot& x) { return x.removed; });
        });
    }
    void clear() {
        for (auto& s : state_->slots) s.removed = true;
        state_->dirty = true;
        if (state_->emitting == 0) sweep();
    }
    int count() const {
        int n = 0;
        for (auto& s : state_->slots) n += s.removed ? 0 : 1;
        return n;
    }
    bool empty() const { return count() == 0; }
    /// Calls every handler added before the call, in order; each inside the guard.
    void operator()(Args... args) const {
        auto st = state_;
        ++st->emitting;
        const std::size_t n = st->slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (st->slots[i].removed) continue;
            Handler h = st->slots[i].fn;
            guarded(nullptr, "event handler", [&] { h(args...); });
        }
        --st->emitting;
        if (st->dirty && st->emitting == 0) const_cast<Signal*>(this)->sweep();
    }
    void invoke(Args... args) const { (*this)(args...); }

private:
    struct Slot {
        ListenerId id;
        Handler fn;
        bool removed;
    };
    struct State {
        std::vector<Slot> slots;
        ListenerId nextId = 0;
        int emitting = 0;
        bool dirty = false;
    };
    void sweep() {
        std::erase_if(state_->slots, [](const Slot& s) { return s.removed; });
        state_->dirty = false;
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace dd
