// ActivityManagerLink: what other activities need of the family activity manager — its Init
// (switch every activity off and the stored one on). The activity manager registers itself
// while it lives; the archery activity reaches it through here. Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/live_service.h"

namespace dd {

class ActivityManagerLink {
public:
    virtual ~ActivityManagerLink() = default;
    virtual void Init() = 0;

    /// The live activity manager (LiveService<ActivityManagerLink>), or nullptr when none is loaded.
    static ActivityManagerLink* live() { return LiveService<ActivityManagerLink>::get(); }
};

}  // namespace dd
