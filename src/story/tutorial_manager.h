// TutorialManager: the training mission's instruction cards. Shows card i in the mission info
// panel and makes Events[i] the only run-time click handler of the mission info button, so
// the button always does what the card on show asks. It needs the mission hub live before its
// first tick (the training level switches it on at set-up). Depends on dd_core, dd_ui, the
// mission hub seam and the interface manager.
#pragma once
#include <string>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/selectable.h"

namespace dd {

class TutorialManager : public Behaviour {
    DD_OBJECT(TutorialManager, Behaviour)
public:
    /// Not read: the training's pay is its mission's.
    int MissionReward = 100;
    Ref<Transform> PlayerPosition;
    /// The button the cards bind; when the level cannot name it (it lives in "GamePlay"),
    /// the mission interface's info card button.
    Ref<Button> MissionInfoButton;
    /// The instruction texts, one a card.
    List<std::string> Missioninfo;
    std::string MissioninfoNote = "Assassinante Guards to get extra reward";
    /// One event list a card: what the mission info button does while that card is on show.
    List<EventList<>> Events;
    /// The card on show.
    int current = 0;

    void Start() override;
    /// Moves the hub's player to PlayerPosition.
    void init();
    /// Shows card MissioninfoIndex and binds the button to its events.
    void SetInstructions(int MissioninfoIndex);
    /// Binds the mission info button to Events[MissioninfoIndex] alone.
    void SetEvents(int MissioninfoIndex);
};

}  // namespace dd
