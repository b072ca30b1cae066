// WorkshopActivity: the stand-in activity of the story workshop scene; it stays switched on
// and only reports its result to the log ("Activity Complete" / "Activity Failed").
// Depends on the activity.
#pragma once
#include "story/activity.h"

namespace dd {

class WorkshopActivity : public Activity {
    DD_OBJECT(WorkshopActivity, Activity)
public:
    void Awake() override {}
    void OnEnable() override {}
    using Activity::ActivityComplete;
    void ActivityComplete() override;
    void ActivityFailed() override;
};

}  // namespace dd
