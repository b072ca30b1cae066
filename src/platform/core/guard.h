// The per-callback guard: every hook, event-list entry and sequence step runs inside one.
// An error stops that one callback, is logged as one line naming the component, object and
// hook, and the frame goes on.
#pragma once
#include <exception>
#include <string>

namespace dd {

class Object;

/// Logs the exception in flight as "<Kind>Exception: <message> (<Type> on '<object>', <hook>)".
void reportError(const Object* who, const char* hook, std::exception_ptr e);

/// Runs f; an exception from it is reported and swallowed. Returns false when f failed.
template <class F>
bool guarded(const Object* who, const char* hook, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        reportError(who, hook, std::current_exception());
        return false;
    }
}

}  // namespace dd
