/*
 * Runs a training mission's instruction cards: a card's text goes to the mission interface, and
 * the info button is bound to that card's event list. On start the player is placed and card 0 is
 * shown. The player and the interface are reached through the live mission hub; without it,
 * placement and text are skipped with a logged error, while a button already assigned can still be
 * bound.
 */
#include "story/tutorial_manager.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "story/click_binding.h"
#include "story/mission_hub.h"
#include "story/ui_manager.h"

namespace dd {

DD_REGISTER(TutorialManager) {
    t.field("MissionReward", &TutorialManager::MissionReward);
    t.field("PlayerPosition", &TutorialManager::PlayerPosition);
    t.field("MissionInfoButton", &TutorialManager::MissionInfoButton);
    t.field("Missioninfo", &TutorialManager::Missioninfo);
    t.field("MissioninfoNote", &TutorialManager::MissioninfoNote);
    t.field("Events", &TutorialManager::Events);
    t.field("current", &TutorialManager::current, false);
    t.op("init", &TutorialManager::init);
    t.op("SetInstructions", &TutorialManager::SetInstructions);
    t.op("SetEvents", &TutorialManager::SetEvents);
}

void TutorialManager::Start() {
    init();
    SetInstructions(0);
    // SetInstructions has already bound card 0 unless it found no interface; in that case this
    // call still binds a button assigned beforehand.
    SetEvents(0);
}

void TutorialManager::init() {
    MissionHub* hub = MissionHub::live();
    if (!hub) {
        log::error("TutorialManager '" + gameObject().name() + "': started before the mission hub is live");
        return;
    }
    if (PlayerPosition) hub->placePlayer(PlayerPosition->position(), PlayerPosition->rotation());
}

void TutorialManager::SetInstructions(int MissioninfoIndex) {
    MissionHub* hub = MissionHub::live();
    Ref<UIManager> ui = hub ? hub->uiManager() : Ref<UIManager>();
    if (!ui) {
        log::error("TutorialManager '" + gameObject().name() + "': no mission interface to show card " + std::to_string(MissioninfoIndex));
        return;
    }
    ui->Missioninfo(Missioninfo[MissioninfoIndex]);
    if (ui->MissionNotetxt) ui->MissionNotetxt->setText(MissioninfoNote);
    current = MissioninfoIndex;
    SetEvents(MissioninfoIndex);
}

void TutorialManager::SetEvents(int MissioninfoIndex) {
    // An assigned button wins. One found through the hub is kept in the field, so later cards skip
    // the search.
    if (!MissionInfoButton)
        if (MissionHub* hub = MissionHub::live())
            if (Ref<UIManager> ui = hub->uiManager()) MissionInfoButton = ui->MissionInfoButton;
    if (!MissionInfoButton) {
        log::error("TutorialManager '" + gameObject().name() + "': no mission info button to bind");
        return;
    }
    if (MissioninfoIndex < 0 || MissioninfoIndex >= Events.count()) {
        // A card without events leaves the button doing nothing of the card before.
        log::error("TutorialManager '" + gameObject().name() + "': no events for card " + std::to_string(MissioninfoIndex));
        MissionInfoButton->onClick.removeAllListeners();
        return;
    }
    // The list is looked up at click time, so the upper bound is tested again: bound to card 2 of
    // 3, a click does nothing once Events holds only two lists.
    replaceClickHandler(*MissionInfoButton, [self = Ref<TutorialManager>(this), MissioninfoIndex] {
        if (self && MissioninfoIndex < self->Events.count()) self->Events[MissioninfoIndex].invoke();
    });
}

}  // namespace dd
