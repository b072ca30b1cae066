// LiveService<S>: the one live provider of a service S that one game module declares and
// another implements (the mission hub, the family game manager, the controls links, the
// shown minimap, ...). The provider registers itself, usually when it wakes; the slot reads
// empty from the moment its owner's destroy hook begins, and of course once it is freed, so
// no owner clears it by hand. A later registration replaces an earlier one; an owner that
// serves only while enabled clears itself when it is switched off. Depends on game_object.
#pragma once
#include <type_traits>

#include "platform/core/game_object.h"

namespace dd {

template <class S>
class LiveService {
public:
    /// The live provider, or nullptr when none is registered or its owner is going.
    static S* get() {
        Component* c = liveOwner();
        return c ? slot().service : nullptr;
    }
    /// The live provider's component, or null.
    static Ref<Component> owner() { return Ref<Component>(liveOwner()); }

    /// Registers owner, which implements S, as the live provider.
    template <class Owner>
        requires std::is_base_of_v<Component, Owner> && std::is_base_of_v<S, Owner>
    static void set(Owner& owner) {
        slot() = {static_cast<Component&>(owner).id(), static_cast<S*>(&owner)};
    }
    /// Empties the slot when owner holds it; another owner's registration stays.
    static void clear(const Component& owner) {
        if (slot().owner == owner.id()) slot() = {};
    }
    /// Empties the slot whoever holds it (tests).
    static void reset() { slot() = {}; }

private:
    struct Slot {
        ObjectId owner;
        S* service = nullptr;
    };
    static Slot& slot() {
        static Slot s;
        return s;
    }
    static Component* liveOwner() {
        auto* c = static_cast<Component*>(Object::resolve(slot().owner));
        return c && !c->ending() ? c : nullptr;
    }
};

/// Registers owner as the live provider of each of Services at once.
template <class... Services, class Owner>
void registerLive(Owner& owner) {
    (LiveService<Services>::set(owner), ...);
}

/// The component seen as service S (an interface it implements), or nullptr.
template <class S>
S* serviceOf(const Ref<Component>& c) {
    return dynamic_cast<S*>(c.get());
}

}  // namespace dd
