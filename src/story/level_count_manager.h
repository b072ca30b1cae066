// LevelCountManager: a hit counter that completes its activity at the moment the count
// reaches the target; the label counts down the hits still needed. Depends on dd_core,
// dd_ui (Text), the activity.
#pragma once
#include "platform/ui/graphic.h"
#include "story/activity.h"

namespace dd {

class LevelCountManager : public Behaviour {
    DD_OBJECT(LevelCountManager, Behaviour)
public:
    LevelCountManager();
    /// The LevelCountManager created last, or null.
    static Ref<LevelCountManager> instance();

    /// Hits so far.
    int count = 0;
    /// Hits needed.
    int maxCount = 0;
    Ref<Activity> CurrentActivity;
    Ref<Text> CountText;
    /// The number the label shows.
    int maxCountText = 0;

    /// Sets the target and shows it.
    void SetMaxCount(int count);
    /// Counts a hit and lowers the label; completes the activity on the last one.
    void CountCheck();
    /// Counts a hit without touching the label; completes the activity on the last one.
    void IncrementHitEvent();
    /// Lowers the shown number by one.
    void setCountText();
    /// The activity completed on the last hit (a story list sets it before counting starts).
    void setCurrentActivity(Ref<Activity> actvity) { CurrentActivity = actvity; }

private:
    void completeIfReached();
    static Ref<LevelCountManager> instance_;
};

}  // namespace dd
