// ActivityManager: the family day's chain of ten activities. The direct children of its
// `Activities` parent are the activity objects in chain order; Init switches them all off and
// the stored one ("Activity") on. The first manager created answers Instance.
// Depends on dd_core, dd_flow (SaveManager), the activity manager seam.
#pragma once
#include "flow/save_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "story/activity_manager_link.h"

namespace dd {

class ActivityManager : public Behaviour, public ActivityManagerLink {
    DD_OBJECT(ActivityManager, Behaviour)
public:
    ActivityManager();
    /// The first ActivityManager created while none was live, or null.
    static Ref<ActivityManager> Instance();

    /// The parent of the activity objects.
    Ref<GameObject> Activities;
    /// The activity objects, child 0 first (filled by GetActivites).
    List<Ref<GameObject>> Activity;
    Ref<SaveManager> saveManager;

    void Awake() override;

    /// Takes the save manager, lists the activities and switches the stored one on.
    void Init() override;
    /// Activity = the children of Activities, in order.
    void GetActivites();
    /// Switches every activity off, then the stored one on.
    void NextActivity();
    /// Stored "Activity" + 1 (never past the last activity).
    void NexActivityUnlock();
    /// Stored "Activity" = i (held within the chain).
    void NexActivityUnlock(int i);
    /// saveManager = SaveManager.Instance.
    void GetRefferences();

    /// Index of the last activity of the day.
    static constexpr int kLastActivity = 9;

private:
    static Ref<ActivityManager> instance_;
};

}  // namespace dd
