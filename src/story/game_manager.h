// GameManager: the hub of the family activities in "GamePlayFamily". It starts the scene
// (the activity chain, the cutscene manager, the save manager), owns the result panels (win,
// lose, skip, pause), pays the cash, unlocks the next activity and loads the next activity's
// environment from its table `Env` of build indices. Buttons and authored lists call most of
// its operations. The last one created is `instance`.
// Depends on dd_core, dd_ui, dd_anim, dd_scene, dd_flow (progress, loading), dd_ads.
#pragma once
#include <string>

#include "flow/control_links.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace dd {

class GameManager : public Behaviour, public FamilyControlsLink {
    DD_OBJECT(GameManager, Behaviour)
public:
    GameManager();
    /// The GameManager created last, or null.
    static Ref<GameManager> instance();

    Ref<GameObject> player;
    Ref<GameObject> WinPanel;
    Ref<GameObject> LosePanel;
    Ref<GameObject> SkipPanel;
    Ref<GameObject> PausePanel;
    /// The on-screen controls (carries a canvas group).
    Ref<GameObject> Controls;
    Ref<GameObject> loading;
    Ref<GameObject> ObjectivesPanel;
    Ref<GameObject> skipBtn;
    Ref<GameObject> nextBtn;
    /// The camera that follows the player on foot.
    Ref<GameObject> PlayerCamera;
    Ref<GameObject> Car;
    /// The car's steering, throttle and brake (carries a canvas group).
    Ref<GameObject> CarControls;
    Ref<GameObject> TrafficSpawner;
    Ref<GameObject> CarCamera;
    Ref<Button> infoBtn;
    Ref<Button> DoubleRewardButton;
    Ref<Text> objectivesText;
    Ref<Text> LevelWinText;
    Ref<Slider> sliderBar;
    Ref<CanvasGroup> minimap;
    /// Build index of the environment scene of each activity (entry i: activity i).
    List<int> Env;

    void Awake() override;
    void Start() override;

    /// The activity chain, the cutscene manager and the save manager, in that order.
    void Init();
    /// Starts the win sequence: 2 s, +200 cash, the win panel, the next activity unlocked.
    void ActivityComplete();
    /// Shows the lose panel.
    void ActivityFailed();
    /// Stores the next activity and loads its environment.
    void Next();
    /// Loads the current activity's environment again.
    void restart();
    /// Unlocks and moves to the next activity without pay; then an interstitial.
    void SkipLevel();
    /// Closes the skip panel and brings the controls back.
    void DontSkipLevel();
    /// +200 cash, "400" on the win label, the button hidden; then an interstitial.
    void DoubleLevelCash();
    /// Loads the main menu behind the loading bar.
    void MainMenu();
    /// Shows the pause panel; time keeps running.
    void Pause();
    /// Time scale 1, the controls back, the pause panel hidden.
    void Resume();
    /// Hides (alpha 0) the controls, the car controls and the minimap.
    void ControlsOff();
    /// Shows (alpha 1) the controls, the car controls and the minimap.
    void ControlsOn();
    /// Shows (alpha 1) the canvas group obj.
    void setMapOf(Ref<CanvasGroup> obj);
    /// Types text into the objective line.
    void SetObjectivesText(std::string text);
    /// The player's "Run" animation flag.
    void PlayerRun(bool IsRun);
    /// Puts the player at dummyPosition (as its child), keeping the player's world orientation.
    void SetPositionAndRotation(Ref<Transform> dummyPosition);
    /// Puts the car at CarDummyPosition (as its child), facing the way it faces.
    void SetCarPositionAndRotation(Ref<Transform> CarDummyPosition);
    /// The player's uniform local scale.
    void SetPlayerScale(float val);
    /// Does nothing.
    void SetDeathbyGameOver() {}

    /// The stored activity, held to the environment table (an index from the device may be off).
    int currentActivity() const;

    // What the panel controls (below the story) reach through their seam.
    Ref<CanvasGroup> controlsGroup() const override;
    Ref<CanvasGroup> carControlsGroup() const override;
    Ref<CanvasGroup> minimapGroup() const override { return minimap; }

    static constexpr int kLastActivity = 9;
    static constexpr int kActivityCash = 200;

private:
    Co winSequence();
    void setControlsAlpha(float alpha);
    void unlockNextIfCurrent();
    void loadEnvironmentOf(int activity);
    Coroutine typing_;
    static Ref<GameManager> instance_;
};

}  // namespace dd
