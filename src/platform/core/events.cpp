/*
 * Turns authored event entries into calls. An entry stores its target as an id, and each
 * invocation resolves that id again, picks an operation by name and arguments, and runs it inside
 * the guard. invokePersistent passes a list's entries in order to invokeCall, which also serves
 * callers that hold a single entry.
 */
#include "platform/core/events.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace dd {

void EventListBase::addPersistent(Object* target, const std::string& method, Value arg, bool dynamic) {
    PersistentCall c;
    c.target = target ? target->id() : ObjectId{};
    c.method = method;
    c.arg = std::move(arg);
    c.dynamic = dynamic;
    persistent.push_back(std::move(c));
}

bool invokeCall(const PersistentCall& call, const Value* dyn) {
    Object* target = Object::resolve(call.target);
    bool ok = false;
    guarded(target, call.method.c_str(), [&] {
        if (!target) throw NullReferenceError("the event target of '" + call.method + "' is missing");
        const TypeInfo& t = target->type();
        std::vector<Value> args;
        // A dynamic entry prefers the event's argument; if the event has none, it falls back to
        // the stored arg like any other entry.
        if (call.dynamic && dyn) args.push_back(*dyn);
        else if (!call.arg.isNone()) args.push_back(call.arg);
        const OpInfo* op = t.findOp(call.method, args);
        if (!op) {
            // An entry may also name a writable field or property, which it sets to its argument.
            const FieldInfo* f = args.size() == 1 ? t.field(call.method) : nullptr;
            if (!f || !f->set) throw InvalidOperationError("'" + t.name + "' has no operation '" + call.method + "' for these arguments");
            if (!f->set(f->isStatic ? nullptr : f->self(target), args[0]))
                throw InvalidOperationError("'" + args[0].toString() + "' does not fit '" + t.name + "." + call.method + "'");
            ok = true;
            return;
        }
        op->call(op->self(target), args);
        ok = true;
    });
    // Still false if the guarded body threw before the operation or setter returned.
    return ok;
}

void EventListBase::invokePersistent(const Value* dyn) const {
    auto calls = persistent;  // an entry may rewrite this list
    for (const PersistentCall& c : calls) invokeCall(c, dyn);
}

}  // namespace dd
