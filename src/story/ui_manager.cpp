/*
 * Drives the mission interface: the info card, the one final result of a mission, and the floating
 * texts. A win or a loss first checks whether a result panel is already showing, then shows its
 * own panel, reports the level and changes the time scale. A win also pays the reward and raises
 * the unlock level in the save data. The hub supplies payment, sounds and the camera; the results
 * still go through when no hub is live.
 */
#include "story/ui_manager.h"

#include "ads/ads_manager.h"
#include "flow/flow_util.h"
#include "flow/save_manager_new.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "story/floating_text.h"
#include "story/mission_hub.h"
#include "story/ui_place.h"
#include "platform/store/prefs.h"

namespace dd {

DD_REGISTER(UIManager) {
    t.field("Healthbar", &UIManager::Healthbar);
    t.field("unLockBtn", &UIManager::unLockBtn);
    t.field("archerModeBtn", &UIManager::archerModeBtn);
    t.field("SkipAnimationbutton", &UIManager::SkipAnimationbutton);
    t.field("NextLevelButton", &UIManager::NextLevelButton);
    t.field("MissionInfoButton", &UIManager::MissionInfoButton);
    t.field("archerBtn", &UIManager::archerBtn);
    t.field("CrossAir", &UIManager::CrossAir);
    t.field("StealthKillButton", &UIManager::StealthKillButton);
    t.field("MainCanvas", &UIManager::MainCanvas);
    t.field("GamePlayPanel", &UIManager::GamePlayPanel);
    t.field("MissionInfoPanel", &UIManager::MissionInfoPanel);
    t.field("MissionCompletePanel", &UIManager::MissionCompletePanel);
    t.field("MissionFailedPanel", &UIManager::MissionFailedPanel);
    t.field("Loading", &UIManager::Loading);
    t.field("PopUpText", &UIManager::PopUpText);
    t.field("Coinstxt", &UIManager::Coinstxt);
    t.field("MissionInfoTxt", &UIManager::MissionInfoTxt);
    t.field("MissionNotetxt", &UIManager::MissionNotetxt);
    t.field("RewardCoinstxt", &UIManager::RewardCoinstxt);
    t.field("LoadingText", &UIManager::LoadingText);
    t.field("LoadingSlider", &UIManager::LoadingSlider);
    t.op("Missioninfo", &UIManager::Missioninfo);
    t.op("MissionComplete", &UIManager::MissionComplete);
    t.op("MissionCompleteWithDelay", &UIManager::MissionCompleteWithDelay);
    t.op("MissionFailed", &UIManager::MissionFailed);
    t.op("POP_Text", &UIManager::POP_Text);
}

void UIManager::Missioninfo(const std::string& info) {
    MissionInfoPanel->setActive(true);
    MissionInfoTxt->setText(info);
}

SaveManagerNew& UIManager::saveManager() {
    // The mission save data sits on the hub's object beside this manager; its values live in
    // the progress store, so a manager placed without one gets its own.
    if (auto s = getComponent<SaveManagerNew>()) return *s;
    return gameObject().addComponent<SaveManagerNew>();
}

// Reads the panels' own switches rather than a stored flag, so hiding the panel again would let a
// new result through. A panel that isn't assigned counts as not shown.
bool UIManager::resultShown() const {
    return (MissionCompletePanel && MissionCompletePanel->activeSelf()) || (MissionFailedPanel && MissionFailedPanel->activeSelf());
}

void UIManager::MissionComplete(int Reward) {
    // A mission ends once: a death during the last seconds of a win, or a target falling
    // after the player has, changes nothing on the card already shown.
    if (resultShown()) return;
    AdsManager::levelFailed();
    MissionHub* hub = MissionHub::live();
    if (hub) hub->Adds();
    RewardCoinstxt->setText(std::to_string(Reward));
    if (hub) hub->Coins(Reward);
    else saveManager().setCoins(Reward);  // no hub to pay with a pop-up: the reward still counts
    // From here on resultShown() is true and later results return early. The reward text is set
    // before this, so the card appears already filled in.
    MissionCompletePanel->setActive(true);
    if (hub) hub->playSound(HubSound::Win);
    SaveManagerNew& save = saveManager();
    save.setUnlockLevel(saturatingAdd(save.UnlockLevel(), 1));  // a stored INT_MAX stays there
    googleAnalytic("Level " + std::to_string(save.Level()) + " Complete");
    Time::setTimeScale(0);
}

Co UIManager::completeLater(int reward) {
    // The wait is in scaled time: at half speed the 4 s last 8 real seconds, and at time scale 0
    // they don't pass. Nothing is claimed meanwhile, so a failure during the wait stands and
    // MissionComplete then returns without paying.
    co_await Seconds{4};
    MissionComplete(reward);
}

void UIManager::MissionCompleteWithDelay(int Reward) { StartCoroutine(completeLater(Reward)); }

void UIManager::MissionFailed() {
    if (resultShown()) return;
    AdsManager::levelFailed();
    MissionHub* hub = MissionHub::live();
    if (hub) hub->Adds();
    MissionFailedPanel->setActive(true);
    googleAnalytic("Level " + std::to_string(saveManager().Level()) + " Failed");
    // Half speed rather than a stop, so scaled waits and movement carry on behind the failed
    // panel.
    Time::setTimeScale(0.5f);
    if (hub) hub->playSound(HubSound::Fail);
}

void UIManager::POP_Text(const std::string& text, Ref<Transform> location, Color color, Ref<Transform> Target) {
    MissionHub* hub = MissionHub::live();
    Ref<Camera> cam = hub ? hub->mainCamera() : Ref<Camera>();
    Vector2 screen{0, 0};
    // A null camera falls back to the main one, so this fails only when there is no camera at all.
    // The text is still made then, with screen left at its starting value of 0, 0, the bottom-left
    // corner.
    if (!worldToScreen2D(cam.get(), location->position(), screen)) log::error("UIManager.POP_Text: no camera to place the text");

    GameObject& clone = instantiate(*PopUpText);
    clone.transform().setParent(&MainCanvas->transform(), false);
    // Placed after joining the canvas, because the position that matches a screen point depends on
    // the parent and its scale, and before being switched on, so it doesn't show elsewhere first.
    placePivotAt(ensureRectTransform(clone), screen);
    clone.setActive(true);
    lastPopUp_ = Ref<GameObject>(&clone);
    if (auto ft = clone.getComponent<FloatingText>()) ft->SetTextInfo(text, color, Target);
    else log::error("UIManager.POP_Text: the pop-up template '" + PopUpText->name() + "' has no FloatingText");
}

}  // namespace dd
