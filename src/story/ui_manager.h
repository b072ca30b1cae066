// UIManager: the mission interface of "GamePlay" — references to its bars, buttons, panels
// and labels for the fighters and the hub, the mission info panel, the complete and failed
// panels and the floating pop-up texts. Reached through the mission hub. Depends on dd_core,
// dd_ui, dd_flow (SaveManagerNew, the diagnostic log), the mission hub seam.
#pragma once
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace dd {

class SaveManagerNew;

class UIManager : public Behaviour {
    DD_OBJECT(UIManager, Behaviour)
public:
    Ref<Slider> Healthbar;
    Ref<Button> unLockBtn;
    Ref<Button> archerModeBtn;
    Ref<Button> SkipAnimationbutton;
    Ref<Button> NextLevelButton;
    /// The mission info card's own button (a training level's cards bind it).
    Ref<Button> MissionInfoButton;
    Ref<GameObject> archerBtn;
    Ref<GameObject> CrossAir;
    Ref<GameObject> StealthKillButton;
    Ref<GameObject> MainCanvas;
    Ref<GameObject> GamePlayPanel;
    Ref<GameObject> MissionInfoPanel;
    Ref<GameObject> MissionCompletePanel;
    Ref<GameObject> MissionFailedPanel;
    Ref<GameObject> Loading;
    /// Template of a floating text (carries FloatingText); cloned under MainCanvas.
    Ref<GameObject> PopUpText;
    Ref<Text> Coinstxt;
    Ref<Text> MissionInfoTxt;
    Ref<Text> MissionNotetxt;
    Ref<Text> RewardCoinstxt;
    Ref<Text> LoadingText;
    Ref<Slider> LoadingSlider;

    /// Shows the mission info panel with info.
    void Missioninfo(const std::string& info);
    /// Pays the reward, shows the complete panel, unlocks the next level, pauses the game.
    void MissionComplete(int Reward);
    /// MissionComplete after 4 s of scaled time.
    void MissionCompleteWithDelay(int Reward);
    /// Shows the failed panel and slows the game to half speed.
    void MissionFailed();
    /// A floating text at location's screen point; it flies to Target when one is given.
    void POP_Text(const std::string& text, Ref<Transform> location, Color color, Ref<Transform> Target);

    /// The floating text made by the last POP_Text, or null (tests, scenario checks).
    Ref<GameObject> lastPopUp() const { return lastPopUp_; }

    /// Whether the complete or the failed panel shows: a mission's result is final.
    bool resultShown() const;

private:
    SaveManagerNew& saveManager();
    Co completeLater(int reward);
    Ref<GameObject> lastPopUp_;
};

}  // namespace dd
