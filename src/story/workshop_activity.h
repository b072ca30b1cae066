// WorkshopActivity: the stand-in activity of the story workshop scene; it only reports
// its result to the log ("Activity Complete" / "Activity Failed"). Depends on the activity seam.
#pragma once
#include "story/activity_link.h"

namespace dd {

class WorkshopActivity : public ActivityLink {
    DD_OBJECT(WorkshopActivity, ActivityLink)
public:
    void ActivityComplete() override;
    void ActivityFailed() override;
};

}  // namespace dd
