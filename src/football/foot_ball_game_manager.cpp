/*
 * Runs one football level from setup to result. Awake picks the goal target and the visible
 * character from stored progress, GoalChecker counts goals and tells its caller when the target is
 * met, and ActivityComplete or ActivityFailed then closes the level through the shared ended_
 * flag. The result panels appear from a delayed coroutine, and the buttons either change the time
 * scale or go through loadScene, which loads asynchronously behind a progress bar. The level
 * number lives in the preferences, so Next and SkipLevel advance it there before they reload the
 * same scene.
 */
#include "football/foot_ball_game_manager.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "flow/flow_util.h"
#include "ads/ads_manager.h"
#include "flow/prefs_manager.h"
#include "platform/store/prefs.h"
#include "football/goal_determine.h"
#include "football/slow_motion.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"

namespace dd {

namespace {
// Highest zero-based level. Next and SkipLevel stop advancing here, so on level 19 they load level
// 19 again.
constexpr int kLastLevel = 19;
}  // namespace

// A stored 25 becomes 19 and a stored -3 becomes 0. Awake calls this first, so the later direct
// reads of the preference in Next, SkipLevel and unlockNextIfCurrent start from the corrected
// value.
int FootBallGameManager::storedLevel() {
    const int stored = PrefsManager::FootBallActivityPref();
    if (stored >= 0 && stored <= kLastLevel) return stored;
    const int kept = std::clamp(stored, 0, kLastLevel);
    log::error("Stored \"" + std::string(keys::FootBallActivity) + "\" = " + std::to_string(stored) +
               " is outside 0.." + std::to_string(kLastLevel) + "; playing level " + std::to_string(kept));
    PrefsManager::setFootBallActivityPref(kept);
    return kept;
}

std::string FootBallGameManager::goalsLabel(int current, int target) {
    return std::to_string(current) + " : " + std::to_string(target);
}

// Every character is hidden first so that exactly the chosen one can be switched on afterwards,
// whatever the scene had active.
void FootBallGameManager::Awake() {
    for (auto& c : Characters)
        if (GameObject* g = c.get()) g->setActive(false);
    // GoalsToDo needs an entry for each level 0..19, because only the index is bounded here. The
    // target must be set before the label below is built from it.
    MaxGoal = GoalsToDo[storedLevel()];
    if (GoalsText) GoalsText->text = goalsLabel(CurrentGoal, MaxGoal);
    // A stored character outside the list shows the first one rather than stopping the level.
    if (!Characters.empty())
        if (GameObject* shown = Characters[storedIndex(keys::CurrentCharacter, Characters.count())].get()) shown->setActive(true);
    instance = this;
}

void FootBallGameManager::Start() {
    if (storedLevel() == 0) ShowTutorial();
}

void FootBallGameManager::ShowTutorial() { StartCoroutine(tutorialSequence()); }

Co FootBallGameManager::tutorialSequence() {
    if (TutorialsPanel) TutorialsPanel->setActive(true);
    co_await Seconds{5};
    if (TutorialsPanel) TutorialsPanel->setActive(false);
}

// The test is for equality, so true comes back only on the goal that reaches the target: with a
// target of 5 the fifth goal returns true and a sixth returns false.
bool FootBallGameManager::GoalChecker() {
    CurrentGoal += 1;
    if (GoalsText) GoalsText->text = goalsLabel(CurrentGoal, MaxGoal);
    return CurrentGoal == MaxGoal;
}

void FootBallGameManager::ActivityComplete() {
    // A level ends once: a countdown running out after the win (or a late goal after the
    // loss) must not put a second result over the first.
    if (ended_) return;
    ended_ = true;
    Prefs::addInt(keys::Cash, 200);
    playClip(WinSound);
    showEnding("Lose");
    disableGoalJudge();
    StartCoroutine(showAfter(WinPanel, 3));
    // Works on the level just played, since the stored level moves on only when Next is pressed.
    unlockNextIfCurrent();
}

// Shares ended_ with ActivityComplete, so whichever result arrives first stands. Nothing is
// unlocked and no cash is added here.
void FootBallGameManager::ActivityFailed() {
    if (ended_) return;
    ended_ = true;
    AdsManager::levelFailed();
    playClip(LoseSound);
    showEnding("Happy");
    disableGoalJudge();
    StartCoroutine(showAfter(LosePanel, 3));
}

void FootBallGameManager::showEnding(const char* parameter) {
    if (EndingCamera) EndingCamera->setActive(true);
    if (Controls) Controls->setActive(false);
    // The camera and controls have already switched by now, so a scene without ending characters
    // still gets the rest of the ending.
    if (AnimatingCharacters.empty()) return;
    // Uses the same stored choice as Awake, so AnimatingCharacters must keep the order of
    // Characters for the ending to show the matching figure.
    GameObject* who = AnimatingCharacters[storedIndex(keys::CurrentCharacter, AnimatingCharacters.count())].get();
    if (!who) return;
    who->setActive(true);
    if (auto anim = who->getComponentInChildren<Animator>()) anim->setBool(parameter, true);
}

void FootBallGameManager::disableGoalJudge() {
    if (GameObject* g = Goal.get())
        if (auto judge = g->getComponent<GoalDetermine>()) judge->setEnabled(false);
}

void FootBallGameManager::playClip(const std::string& path) {
    auto src = getComponent<AudioSource>();
    if (!src) return;
    src->setClip(AudioClips::load(path));
    src->play();
}

// Only a win on the newest unlocked level opens another: with 4 unlocked, finishing level 4
// unlocks 5, while replaying level 2 changes nothing.
void FootBallGameManager::unlockNextIfCurrent() {
    const int current = PrefsManager::FootBallActivityPref();
    if (PrefsManager::UnlockedFootBallActivityPref() == current && current < kLastLevel)
        PrefsManager::setUnlockedFootBallActivityPref(current + 1);
}

// The panel reference is taken by value because the coroutine outlives the call, and it is looked
// up again after the wait in case the object is gone by then.
Co FootBallGameManager::showAfter(Ref<GameObject> panel, float seconds) {
    co_await Seconds{seconds};
    if (GameObject* p = panel.get()) p->setActive(true);
}

// The slow-motion driver rewrites the time scale on every physics step, and a button press
// is handled before the physics steps of its frame: without holding the driver, a pause
// would be undone in the very frame it was pressed.
void FootBallGameManager::holdSlowMotion(bool hold) {
    if (SlowMotion* slow = SlowMotion::share.get()) slow->setEnabled(!hold);
}

void FootBallGameManager::Pause() {
    if (PausePanel) PausePanel->setActive(true);
    holdSlowMotion(true);
    Time::setTimeScale(0);
}

// Sets the scale to 1 instead of restoring the value from before the pause; the released
// slow-motion driver takes over from there.
void FootBallGameManager::Resume() {
    if (PausePanel) PausePanel->setActive(false);
    holdSlowMotion(false);
    Time::setTimeScale(1);
}

void FootBallGameManager::Restart() { loadScene("FootBallGame"); }

void FootBallGameManager::Next() {
    const int current = PrefsManager::FootBallActivityPref();
    if (current < kLastLevel) PrefsManager::setFootBallActivityPref(current + 1);
    loadScene("FootBallGame");
}

void FootBallGameManager::Home() { loadScene("MainMenu"); }

// Freezes play as Pause does, but behind the skip panel; DontSkip reverses each step.
void FootBallGameManager::Skip() {
    holdSlowMotion(true);
    Time::setTimeScale(0);
    if (SkipPanel) SkipPanel->setActive(true);
}

void FootBallGameManager::DontSkip() {
    holdSlowMotion(false);
    Time::setTimeScale(1);
    if (SkipPanel) SkipPanel->setActive(false);
}

void FootBallGameManager::SkipLevel() {
    Time::setTimeScale(1);
    // Must come before the level advances. With 4 both current and unlocked, this unlocks 5 and
    // then the level becomes 5; the other way round, 5 would not match 4 and nothing would be
    // unlocked.
    unlockNextIfCurrent();
    const int current = PrefsManager::FootBallActivityPref();
    if (current < kLastLevel) PrefsManager::setFootBallActivityPref(current + 1);
    loadScene("FootBallGame");
    AdsManager::requestInterstitial();
}

void FootBallGameManager::loadScene(const std::string& name) {
    // Result and pause buttons leave the game at normal speed: the next scene must not
    // start frozen by the pause panel's time scale of 0.
    Time::setTimeScale(1);
    StartCoroutine(loadSequence(name));
}

// Takes the name by value so the coroutine owns its copy after loadScene has returned.
Co FootBallGameManager::loadSequence(std::string name) {
    if (Loading) Loading->setActive(true);
    auto op = SceneManager::loadSceneAsync(name);
    while (!op->isDone()) {
        // Dividing by 0.99 fills the bar slightly early, and the clamp keeps a progress of 1 from
        // giving about 1.01.
        if (Slider* bar = sliderBar.get()) bar->setValue(std::clamp(op->progress() / 0.99f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
}

// These strings are the names other code uses to reach the manager through reflection, as the goal
// links do, so renaming one breaks such lookups without a compile error.
DD_REGISTER(FootBallGameManager) {
    t.staticField("instance", &FootBallGameManager::instance, true);
    t.field("Characters", &FootBallGameManager::Characters);
    t.field("AnimatingCharacters", &FootBallGameManager::AnimatingCharacters);
    t.field("GoalsToDo", &FootBallGameManager::GoalsToDo);
    t.field("CurrentGoal", &FootBallGameManager::CurrentGoal);
    t.field("MaxGoal", &FootBallGameManager::MaxGoal);
    t.field("WinPanel", &FootBallGameManager::WinPanel);
    t.field("LosePanel", &FootBallGameManager::LosePanel);
    t.field("PausePanel", &FootBallGameManager::PausePanel);
    t.field("Loading", &FootBallGameManager::Loading);
    t.field("SkipPanel", &FootBallGameManager::SkipPanel);
    t.field("TutorialsPanel", &FootBallGameManager::TutorialsPanel);
    t.field("Controls", &FootBallGameManager::Controls);
    t.field("EndingCamera", &FootBallGameManager::EndingCamera);
    t.field("sliderBar", &FootBallGameManager::sliderBar);
    t.field("GoalsText", &FootBallGameManager::GoalsText);
    t.field("Goal", &FootBallGameManager::Goal);
    t.field("WinSound", &FootBallGameManager::WinSound);
    t.field("LoseSound", &FootBallGameManager::LoseSound);
    t.op("GoalChecker", &FootBallGameManager::GoalChecker);
    t.op("ActivityComplete", &FootBallGameManager::ActivityComplete);
    t.op("ActivityFailed", &FootBallGameManager::ActivityFailed);
    t.op("Pause", &FootBallGameManager::Pause);
    t.op("Resume", &FootBallGameManager::Resume);
    t.op("Restart", &FootBallGameManager::Restart);
    t.op("Next", &FootBallGameManager::Next);
    t.op("Home", &FootBallGameManager::Home);
    t.op("Skip", &FootBallGameManager::Skip);
    t.op("DontSkip", &FootBallGameManager::DontSkip);
    t.op("SkipLevel", &FootBallGameManager::SkipLevel);
    t.op("ShowTutorial", &FootBallGameManager::ShowTutorial);
}

}  // namespace dd
