// ActivityManagerLink: what other activities need of the family activity manager — its Init
// (switch every activity off and the stored one on). The activity manager registers itself
// while it lives; the archery activity reaches it through here. Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class ActivityManagerLink {
public:
    virtual ~ActivityManagerLink() = default;
    virtual void Init() = 0;

    /// The live activity manager, or nullptr when none is loaded.
    static ActivityManagerLink* live();
    /// Registers (nullptr clears) the live manager; it must be a Component.
    static void setLive(Component* manager);
};

}  // namespace dd
