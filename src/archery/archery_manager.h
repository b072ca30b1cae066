// ArcheryManager: the fruit-smash archery activity. It sets a level up from the authored
// arrays (targets, arrows), shows the chosen character, counts the targets hit, the arrows
// released and the health the fruit take, runs the win and loss sequences (celebrating or
// angry character, result sound, camera swap, panels), pays cash, unlocks the next level and
// loads scenes for the panel buttons. It is the archery side of the screen helpers' controls
// seam. Depends on core, ui, audio, anim, scene, the progress keys and the ad manager (flow,
// ads) and the activity manager seam (story).
#pragma once
#include <string>
#include <vector>

#include "archery/objective_fruit_row.h"
#include "flow/control_links.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class ArcheryManager : public Behaviour, public ArcheryControlsLink {
    DD_OBJECT(ArcheryManager, Behaviour)
public:
    /// The live activity, set when created.
    static inline Ref<ArcheryManager> instance;

    Ref<GameObject> WinPanel, LosePanel, PausePanel, SkipPanel;
    /// The on-screen controls.
    Ref<GameObject> Controls;
    /// The loading screen.
    Ref<GameObject> Loading;
    /// One playable character per character index.
    List<Ref<GameObject>> Players;
    /// The active character (Players[character]), chosen at set-up.
    Ref<GameObject> Player;
    /// Arrows allowed per level 0..19.
    List<int> ArrowsLength;
    Ref<Text> ArrowText;
    /// Targets to hit per level 0..19.
    List<int> LevelTargets;
    /// Targets still to hit.
    int CurrentTargets = 0;
    Ref<Text> CurrentTargetText;
    /// Celebrating / angry characters, one per character index.
    List<Ref<GameObject>> AnimatingCharacters;
    Ref<GameObject> AnimatingCamera, PlayerCamera;
    /// The player's health bar; its value is in health points.
    Ref<Slider> HealthSlider;
    /// Portrait texture per character index, shown on the bar's first child.
    List<std::string> HealthSliderSprites;
    /// Resource paths of the result sounds, played on this object's audio source.
    std::string WinSound = "Sound/win";
    std::string LoseSound = "Sound/fail";
    /// The object carrying the fruit spawner.
    Ref<GameObject> AISpawner;
    /// Arrows left.
    int count = 0;
    Ref<Text> ObjectivesText;
    Ref<GameObject> ObjectivesPanel;
    /// The level card's fruit icons, one per fruit to smash (optional).
    Ref<ObjectiveFruitRow> ObjectiveFruits;
    Ref<CanvasGroup> MiniMap;
    float PlayerHealth = 100;
    /// The loading screen's bar (follows the load's progress).
    Ref<Slider> sliderBar;
    // Authored for the interface, not read by the activity.
    Ref<GameObject> Arrows, CurrentArrows, ObjectivesController;
    Ref<Image> ArrowImage;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// One target hit (a fruit or a practice target).
    void TargetCheck();
    /// One arrow released.
    void ArrowCheck();
    /// The player took damage from a fruit.
    void HealthDamage(float damage);
    /// Hides the objectives and switches the fruit spawner on.
    void Continue();
    /// Init of the activity manager, when one is loaded.
    void Init();
    /// Starts the win sequence with a final delay of t s.
    void ActivityComplete(float t);
    /// The end of the win sequence: the second 200 cash, the win panel, the unlock.
    void ActivityComplete();
    /// Starts the loss sequence with a final delay of t s.
    void ActivityFailed(float t);
    /// Shows the lose panel.
    void ActivityFailed();
    /// Time scale 0, minimap alpha 0, controls hidden.
    void ControlsOff();
    /// Time scale 1, minimap alpha 1, controls shown.
    void ControlsOn();
    void Pause();
    void Resume();
    void DontSkip();
    void Restart();
    void Home();
    void Next();
    /// Unlocks and advances (no cash), loads the next level, then asks for an advert.
    void Skip();

    /// The objectives text of a level with these targets and arrows.
    static std::string objectivesText(int targets, int arrows);
    /// The stored archery level, kept inside the authored arrays.
    int level() const;
    /// The stored character, kept inside the authored characters.
    int character() const;

    // ---- ArcheryControlsLink ----------------------------------------------------------
    Ref<GameObject> controlsObject() const override { return Controls; }
    Ref<CanvasGroup> miniMapGroup() const override { return MiniMap; }

    /// Whether an arrow of this range is still flying (released, not yet stuck or landed).
    static bool arrowInFlight();

private:
    Co winSequence(float t);
    Co loseSequence(float t);
    Co lossAfterLastArrow(float t);
    /// Losses started and not yet shown; a win stops them.
    std::vector<Coroutine> pendingLosses_;
    bool won_ = false;
    bool lost_ = false;
    Co loadSequence(std::string name);
    void showResult(const char* parameter, const std::string& sound);
    void loadScene(const std::string& name);
    void unlockNextIfCurrent();
};

}  // namespace dd
