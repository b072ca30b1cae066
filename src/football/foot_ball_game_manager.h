// FootBallGameManager: the football activity of the twenty-level ladder. It counts the
// goals the judge reports against the level's target, shows "scored : target", ends the
// level as won (cash, unlock, ending camera, win panel) or failed (countdown out), and runs
// the pause, restart, next, home and skip buttons. Depends on core, ui, audio, scene,
// the progress keys (flow) and the goal judge.
#pragma once
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class FootBallGameManager : public Behaviour {
    DD_OBJECT(FootBallGameManager, Behaviour)
public:
    /// The live manager, set when created.
    static inline Ref<FootBallGameManager> instance;

    List<Ref<GameObject>> Characters;
    List<Ref<GameObject>> AnimatingCharacters;
    /// Goals to score per football level 0..19.
    List<int> GoalsToDo;
    int CurrentGoal = 0;
    int MaxGoal = 0;
    Ref<GameObject> WinPanel, LosePanel, PausePanel, Loading, SkipPanel, TutorialsPanel, Controls, EndingCamera;
    Ref<Slider> sliderBar;
    Ref<Text> GoalsText;
    /// The object carrying the goal judge.
    Ref<GameObject> Goal;
    /// Resource paths of the clips played on the manager's own audio source.
    std::string WinSound = "Sound/win";
    std::string LoseSound = "Sound/fail";

    void Awake() override;
    void Start() override;

    /// One more goal; true when it reaches the level's target.
    bool GoalChecker();
    /// The level is won: cash, sound, ending, win panel 3 s later, unlock.
    void ActivityComplete();
    /// The level is lost: sound, ending, lose panel 3 s later.
    void ActivityFailed();
    void Pause();
    void Resume();
    void Restart();
    void Next();
    void Home();
    void Skip();
    void DontSkip();
    /// Unlocks and advances as a win would, loads the next level, then asks for an advert.
    void SkipLevel();
    void ShowTutorial();

    /// The label text for a count and a target ("2 : 5").
    static std::string goalsLabel(int current, int target);
    /// The stored football level ("FootBallActivityPref") for indexing the level tables. A value
    /// outside 0..19 (a hand-edited or damaged store) is logged once, clamped, and written back
    /// clamped, so every reader of the scene plays the same in-range level.
    static int storedLevel();

private:
    void showEnding(const char* parameter);
    void holdSlowMotion(bool hold);
    void disableGoalJudge();
    void playClip(const std::string& path);
    void unlockNextIfCurrent();
    void loadScene(const std::string& name);
    Co tutorialSequence();
    Co showAfter(Ref<GameObject> panel, float seconds);
    Co loadSequence(std::string name);
    bool ended_ = false;
};

}  // namespace dd
