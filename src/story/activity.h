// Activity: one story activity of the family day, a thin shell under the activity manager's
// parent. It hides itself when the scene loads; switched on, it waits its delay of scaled time
// and fires its start list, which starts its cutscene, objectives and trigger volumes. Trigger
// and goal logic report the result through ActivityComplete / ActivityFailed, which go to the
// family game manager and then fire the activity's own lists. Depends on dd_core.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class GameManager;

class Activity : public Behaviour {
    DD_OBJECT(Activity, Behaviour)
public:
    /// Seconds of scaled time between the activity being switched on and OnInit firing.
    float OnInitDelayTimer = 0;
    EventList<> OnInit;
    EventList<> OnComplete;
    EventList<> OnFailed;
    /// The family game manager the results go to; taken when the activity is switched on.
    Ref<GameManager> UI;

    /// Switches its own object off: activities are authored on and wait to be chosen.
    void Awake() override;
    /// Takes the game manager and starts the start sequence.
    void OnEnable() override;

    /// Runs the start sequence again (the delay, then OnInit).
    void OnActivityInit();
    /// Takes the live game manager as UI.
    void Init();
    /// Reports completion after delay seconds of scaled time.
    void ActivityComplete(float delay);
    /// Reports completion: the game manager's win sequence, then OnComplete.
    virtual void ActivityComplete();
    /// Reports failure: the game manager's lose panel, then OnFailed.
    virtual void ActivityFailed();

private:
    Co startSequence();
    Co completeAfter(float delay);
};

}  // namespace dd
