/*
 * Carries the player from one activity to the next: Start sets up the activity chain, a win or a
 * failure shows its panel, and Next, restart, SkipLevel or MainMenu then loads another scene, each
 * after setting the time scale back to 1. The activity number lives in the stored preferences, not
 * in a field, so it outlasts the scene change. The environment loads read it back through
 * currentActivity() and look up the scene in Env. The highest unlocked activity is a second stored
 * number, which moves up only when the activity being played is the newest one unlocked.
 */
#include "story/game_manager.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "flow/save_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "story/activity_manager.h"
#include "story/timeline_manager.h"
#include "story/typing.h"

namespace dd {

Ref<GameManager> GameManager::instance_;

DD_REGISTER(GameManager) {
    t.staticProperty<Ref<GameManager>>("instance", &GameManager::instance, nullptr);
    t.field("player", &GameManager::player);
    t.field("WinPanel", &GameManager::WinPanel);
    t.field("LosePanel", &GameManager::LosePanel);
    t.field("SkipPanel", &GameManager::SkipPanel);
    t.field("PausePanel", &GameManager::PausePanel);
    t.field("Controls", &GameManager::Controls);
    t.field("loading", &GameManager::loading);
    t.field("ObjectivesPanel", &GameManager::ObjectivesPanel);
    t.field("skipBtn", &GameManager::skipBtn);
    t.field("nextBtn", &GameManager::nextBtn);
    t.field("PlayerCamera", &GameManager::PlayerCamera);
    t.field("Car", &GameManager::Car);
    t.field("CarControls", &GameManager::CarControls);
    t.field("TrafficSpawner", &GameManager::TrafficSpawner);
    t.field("CarCamera", &GameManager::CarCamera);
    t.field("infoBtn", &GameManager::infoBtn);
    t.field("DoubleRewardButton", &GameManager::DoubleRewardButton);
    t.field("objectivesText", &GameManager::objectivesText);
    t.field("LevelWinText", &GameManager::LevelWinText);
    t.field("sliderBar", &GameManager::sliderBar);
    t.field("minimap", &GameManager::minimap);
    t.field("Env", &GameManager::Env);
    t.op("Init", &GameManager::Init);
    t.op("ActivityComplete", &GameManager::ActivityComplete);
    t.op("ActivityFailed", &GameManager::ActivityFailed);
    t.op("Next", &GameManager::Next);
    t.op("restart", &GameManager::restart);
    t.op("SkipLevel", &GameManager::SkipLevel);
    t.op("DontSkipLevel", &GameManager::DontSkipLevel);
    t.op("DoubleLevelCash", &GameManager::DoubleLevelCash);
    t.op("MainMenu", &GameManager::MainMenu);
    t.op("Pause", &GameManager::Pause);
    t.op("Resume", &GameManager::Resume);
    t.op("ControlsOff", &GameManager::ControlsOff);
    t.op("ControlsOn", &GameManager::ControlsOn);
    t.op("setMapOf", &GameManager::setMapOf);
    t.op("SetObjectivesText", &GameManager::SetObjectivesText);
    t.op("PlayerRun", &GameManager::PlayerRun);
    t.op("SetPositionAndRotation", &GameManager::SetPositionAndRotation);
    t.op("SetCarPositionAndRotation", &GameManager::SetCarPositionAndRotation);
    t.op("SetPlayerScale", &GameManager::SetPlayerScale);
    t.op("SetDeathbyGameOver", &GameManager::SetDeathbyGameOver);
}

// Taken when the component is created, unconditionally: the last manager created answers.
GameManager::GameManager() { instance_ = Ref<GameManager>(this); }

Ref<GameManager> GameManager::instance() { return instance_; }

void GameManager::Awake() { registerLive<FamilyControlsLink>(*this); }

void GameManager::Start() {
    Init();
    // This compares the stored number itself, without the limits of currentActivity(). Nothing
    // follows activity 9, so both ways forward are taken away.
    if (PrefsManager::ActivityPref() == kLastActivity) {
        skipBtn->setActive(false);
        nextBtn->setActive(false);
    }
}

void GameManager::Init() {
    ActivityManager::Instance()->Init();
    TimelineManager::Instance()->Init();
    SaveManager::Instance()->Init();
}

// The upper limit is the smaller of 9 and the last entry of Env. With six entries it is 5, so a
// stored 8 gives 5 and a stored -2 gives 0. With an empty Env the limit would be -1; the inner max
// lifts it to 0, because clamp needs its upper bound not to be below its lower one.
int GameManager::currentActivity() const {
    const int stored = PrefsManager::ActivityPref();
    const int last = std::min(kLastActivity, Env.count() - 1);
    if (stored >= 0 && stored <= last) return stored;
    log::error("Stored \"Activity\" = " + std::to_string(stored) + " is outside the environment table; using " +
               std::to_string(std::clamp(stored, 0, std::max(last, 0))));
    return std::clamp(stored, 0, std::max(last, 0));
}

void GameManager::ActivityComplete() { StartCoroutine(winSequence()); }

// Runs as a coroutine, so ActivityComplete returns at once and the cash, panel and unlock follow
// after the wait. Every call starts a sequence of its own that pays 200, so call ActivityComplete
// once per win.
Co GameManager::winSequence() {
    co_await Seconds{2};
    Prefs::addInt(keys::Cash, kActivityCash);
    WinPanel->setActive(true);
    log::info("ActivityPref ");
    unlockNextIfCurrent();
}

// Replaying an older activity unlocks nothing: with 3 unlocked, finishing 3 stores 4, while
// finishing 1 leaves it at 3. At 9 the number stays put, as there is no activity 10.
void GameManager::unlockNextIfCurrent() {
    const int unlocked = PrefsManager::UnlockedActivityPref();
    if (PrefsManager::ActivityPref() == unlocked && unlocked <= kLastActivity - 1)
        PrefsManager::setUnlockedActivityPref(unlocked + 1);
}

void GameManager::ActivityFailed() {
    AdsManager::levelFailed();
    LosePanel->setActive(true);
}

// The activity must be a valid index into Env, which is why callers pass currentActivity() and not
// the stored number. The build index is stored as well as loaded.
void GameManager::loadEnvironmentOf(int activity) {
    loading->setActive(true);
    const int env = Env[activity];
    PrefsManager::setEnvPref(env);
    SceneManager::loadScene(env);
}

void GameManager::Next() {
    Time::setTimeScale(1);
    // The chain ends at the last activity: Next is hidden there, and an authored call past it
    // replays the last one instead of reading beyond the environment table.
    const int next = std::min(currentActivity() + 1, kLastActivity);
    // The new number must be stored before the load, because the second currentActivity() reads it
    // back and limits it to the table. If Env has six entries, moving on from 5 stores 6 but loads
    // entry 5 again.
    PrefsManager::setActivityPref(next);
    loadEnvironmentOf(currentActivity());
}

void GameManager::restart() {
    Time::setTimeScale(1);
    loadEnvironmentOf(currentActivity());
}

void GameManager::SkipLevel() {
    Time::setTimeScale(1);
    SkipPanel->setActive(false);
    // Must come before the new activity is stored: the unlock compares the stored activity with
    // the newest unlocked one, and after the store it would be looking at the next activity
    // instead of the one being skipped.
    unlockNextIfCurrent();
    const int next = std::min(currentActivity() + 1, kLastActivity);
    PrefsManager::setActivityPref(next);
    loadEnvironmentOf(currentActivity());
    AdsManager::requestInterstitial();
}

void GameManager::DontSkipLevel() {
    Time::setTimeScale(1);
    SkipPanel->setActive(false);
    ControlsOn();
}

void GameManager::DoubleLevelCash() {
    // The cash comes first and stays whatever fails after it; each later step goes on its own,
    // so a label that is missing still leaves the button hidden (it must not pay twice).
    Prefs::addInt(keys::Cash, kActivityCash);
    try {
        // The activity's own 200 plus the 200 just added. The text is fixed, so it has to change
        // together with kActivityCash.
        LevelWinText->setText("400");
    } catch (...) {
    }
    try {
        DoubleRewardButton->gameObject().setActive(false);
    } catch (...) {
    }
    AdsManager::requestInterstitial();
}

void GameManager::MainMenu() {
    Time::setTimeScale(1);
    loading->setActive(true);
    StartCoroutine(loadWithBar(SceneTarget{1}, loading, sliderBar));
}

void GameManager::Pause() { PausePanel->setActive(true); }

// Pause itself changes neither the time scale nor the controls, so these resets undo what other
// calls, such as ControlsOff, have done.
void GameManager::Resume() {
    Time::setTimeScale(1);
    setControlsAlpha(1);
    PausePanel->setActive(false);
}

// With no Controls assigned this gives an empty reference, which setControlsAlpha reports and
// steps over.
Ref<CanvasGroup> GameManager::controlsGroup() const {
    return Controls ? Controls->getComponent<CanvasGroup>() : Ref<CanvasGroup>();
}

Ref<CanvasGroup> GameManager::carControlsGroup() const {
    return CarControls ? CarControls->getComponent<CanvasGroup>() : Ref<CanvasGroup>();
}

void GameManager::setControlsAlpha(float alpha) {
    // Only the alpha changes; one unassigned group is reported and the others still follow.
    const char* names[] = {"Controls", "CarControls", "minimap"};
    // Keep the same order as the names above, since one index serves both arrays; a further group
    // also needs the loop's limit raised.
    Ref<CanvasGroup> groups[] = {controlsGroup(), carControlsGroup(), minimap};
    for (int i = 0; i < 3; ++i) {
        if (CanvasGroup* g = groups[i].get()) g->alpha = alpha;
        else log::error("GameManager on '" + gameObject().name() + "': " + names[i] + " has no canvas group");
    }
}

void GameManager::ControlsOff() { setControlsAlpha(0); }
void GameManager::ControlsOn() { setControlsAlpha(1); }

void GameManager::setMapOf(Ref<CanvasGroup> obj) { obj->alpha = 1; }

void GameManager::SetObjectivesText(std::string text) {
    // A new objective replaces the one still being typed; two sequences on one label would
    // leave whichever finished last, possibly the older line.
    StopCoroutine(typing_);
    // The handle is kept so that the next call can stop this sequence.
    typing_ = StartCoroutine(typeText(objectivesText, std::move(text)));
}

void GameManager::PlayerRun(bool IsRun) { player->getComponent<Animator>()->setBool("Run", IsRun); }

void GameManager::SetPositionAndRotation(Ref<Transform> dummyPosition) {
    Transform& p = player->transform();
    // Passing true keeps the world pose while attaching, so a player 3 m away would still be 3 m
    // away. Zeroing the local position afterwards is what moves him onto the spot; his rotation is
    // left as it was.
    p.setParent(&*dummyPosition, true);
    p.setLocalPosition(Vector3::zero());
}

void GameManager::SetCarPositionAndRotation(Ref<Transform> CarDummyPosition) {
    Transform& c = Car->transform();
    c.setParent(&*CarDummyPosition, true);
    c.setLocalPosition(Vector3::zero());
    // Attaching kept the car's world rotation, so this step is needed to turn it to the spot's own
    // heading.
    c.setLocalRotation(Quaternion::identity());
}

// The scale is local, so the scale of a parent given by SetPositionAndRotation multiplies it.
void GameManager::SetPlayerScale(float val) { player->transform().setLocalScale({val, val, val}); }

}  // namespace dd
