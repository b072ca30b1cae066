// State hooks: game code attached to states of a controller asset. A hook type derives from
// StateHook, declares DD_OBJECT(Type, StateHook) and registers with DD_REGISTER_STATE_HOOK(Type)
// (same block form as DD_REGISTER: fields the asset may set, operations). Each Animator makes
// its own instance of every hook of its controller, so hooks may keep per-figure state.
// Depends on core (object, reflection).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/type_builder.h"

namespace dd {

class Animator;
struct AnimatorStateInfo;

class StateHook : public Object {
    DD_OBJECT(StateHook, Object)
public:
    ~StateHook() override;
    /// The state has just been entered (a transition into it started, or it was played).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) {}
    /// Every animation update while the state plays (the frame it is entered included).
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) {}
    /// The state has been left (the transition out of it finished, or another state was played).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) {}

    using Factory = std::function<std::unique_ptr<StateHook>()>;
    /// Makes hook types creatable by name; used by DD_REGISTER_STATE_HOOK.
    static bool registerFactory(const std::string& type, Factory f);
    /// A new hook of a registered type, or nullptr when the name is unknown.
    static std::unique_ptr<StateHook> create(const std::string& type);

protected:
    StateHook() = default;
};

}  // namespace dd

/// Registers a StateHook type for reflection and for creation by name from controller assets.
#define DD_REGISTER_STATE_HOOK(Class)                                                                \
    [[maybe_unused]] static const bool ddHookFactory_##Class = ::dd::StateHook::registerFactory(     \
        #Class, []() -> std::unique_ptr<::dd::StateHook> { return std::make_unique<Class>(); });     \
    DD_REGISTER(Class)
