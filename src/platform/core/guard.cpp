/*
 * Turns an exception caught by a guard into one error line in the log: the error is rethrown to
 * learn its kind and message, the owner is probed for a name, and both are joined with the hook.
 */
#include "platform/core/guard.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace dd {

void reportError(const Object* who, const char* hook, std::exception_ptr e) {
    std::string kind = "Exception";
    std::string message = "unknown error";
    try {
        // An exception_ptr can't be inspected directly, so it is rethrown and sorted by the
        // handlers. std::out_of_range must stay ahead of its base std::exception, or it would be
        // logged as a plain Exception.
        std::rethrow_exception(e);
    } catch (const NullReferenceError& x) {
        kind = "NullReferenceException";
        message = x.what();
    } catch (const IndexOutOfRangeError& x) {
        kind = "IndexOutOfRangeException";
        message = x.what();
    } catch (const InvalidOperationError& x) {
        kind = "InvalidOperationException";
        message = x.what();
    } catch (const std::out_of_range& x) {
        kind = "IndexOutOfRangeException";
        message = x.what();
    } catch (const std::exception& x) {
        message = x.what();
    } catch (...) {
    }
    std::string where;
    if (who) {
        if (auto* c = dynamic_cast<const Component*>(who)) {
            where = c->type().name + " on '" + c->gameObject().name() + "'";
        } else if (auto* g = dynamic_cast<const GameObject*>(who)) {
            where = "'" + g->name() + "'";
        }
    }
    std::string line = kind + ": " + message + " (";
    if (!where.empty()) line += where + ", ";
    line += hook ? hook : "callback";
    line += ")";
    log::error(line);
}

}  // namespace dd
