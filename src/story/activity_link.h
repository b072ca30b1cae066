// ActivityLink: what the story's goal helpers (the hit counter, the security camera) need
// of a family activity: to be told that it is won or lost. The family activity derives
// from it; tests and the workshop sample use small stand-ins. Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class ActivityLink : public Behaviour {
    DD_OBJECT(ActivityLink, Behaviour)
public:
    /// The activity's goal is reached.
    virtual void ActivityComplete() = 0;
    /// The activity is lost.
    virtual void ActivityFailed() = 0;
};

}  // namespace dd
