/*
 * Keeps one table from hook type name to factory, filled by registerFactory() and used by create()
 * to build a new hook per call.
 */
#include "platform/anim/state_hook.h"

#include <unordered_map>

namespace dd {

namespace {
// The function-local static is constructed on first use, so registrations during static
// initialisation find it ready.
std::unordered_map<std::string, StateHook::Factory>& factories() {
    static std::unordered_map<std::string, StateHook::Factory> f;
    return f;
}
}  // namespace

StateHook::~StateHook() = default;

bool StateHook::registerFactory(const std::string& type, Factory f) {
    factories()[type] = std::move(f);
    return true;
}

std::unique_ptr<StateHook> StateHook::create(const std::string& type) {
    auto it = factories().find(type);
    if (it == factories().end()) return nullptr;
    return it->second();
}

DD_REGISTER(StateHook) {}

}  // namespace dd
