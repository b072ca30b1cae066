/*
 * Runs one archery level from set-up to result, then loads the next scene. Start fills the target
 * and arrow counters from the stored level; TargetCheck, ArrowCheck and HealthDamage count them
 * down and start a win or loss coroutine. Each sequence pauses, swaps the player for a result
 * character through showResult, pauses again and ends in the overload without arguments that
 * raises the panel. The flags won_ and lost_ and the list pendingLosses_ settle which result
 * stands when both are under way. Awake must run before others look up the instance.
 */
#include "archery/archery_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ads/ads_manager.h"
#include "archery/archery_textures.h"
#include "archery/arrows.h"
#include "flow/flow_util.h"
#include "flow/prefs_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/content_error.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "story/activity_manager_link.h"

namespace dd {

namespace {
// Zero-based, so the twentieth level; unlocking and advancing both stop here.
constexpr int kLastLevel = 19;

/// Adds to the stored cash through the store's one adding write (it saturates at the int limits).
void addCash(int amount) { Prefs::addInt(keys::Cash, amount); }

// An empty reference is skipped, so callers can pass optional objects without a check.
void show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

std::string ArcheryManager::objectivesText(int targets, int arrows) {
    return "Smash all fruits using your archery skill.\n Targets: " + std::to_string(targets) +
           "\n Arrows: " + std::to_string(arrows);
}

// The stored indices come from the player's device: one edited by hand must not leave the
// level half set up, so an index outside the authored arrays plays the first entry instead.
int ArcheryManager::level() const {
    // The shorter array sets the bound, so one index fits both: with 20 target entries and 18
    // arrow entries, only levels 0 to 17 are accepted.
    const int n = std::min(LevelTargets.count(), ArrowsLength.count());
    return storedIndex(keys::ArcheryActivity, std::max(n, 1));
}

// Bounded by Players alone. Start checks the portrait list separately, but showResult indexes
// AnimatingCharacters with this number directly, so that list needs an entry for every player.
int ArcheryManager::character() const {
    return storedIndex(keys::CurrentCharacter, std::max(Players.count(), 1));
}

void ArcheryManager::Awake() {
    instance = Ref<ArcheryManager>(this);
    registerLive<ArcheryControlsLink>(*this);
    ensureArcheryTextures();
    // The bow's arrows fly on the open world's arrow layer, through the archer who shot them.
    Arrows::setUpLayers();
}

void ArcheryManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has already taken over the
    // instance in its own Awake is not wiped out by the old one's destruction.
    if (instance.get() == this) instance = {};
}

void ArcheryManager::Start() {
    const int lvl = level();
    const int who = character();
    // A time scale left at 0 by a pause would otherwise freeze the new level.
    Time::setTimeScale(1);
    ObjectivesText->text = objectivesText(LevelTargets[lvl], ArrowsLength[lvl]);
    if (ObjectiveFruitRow* row = ObjectiveFruits.get()) row->Show(LevelTargets[lvl]);
    ObjectivesPanel->setActive(true);
    if (Slider* bar = HealthSlider.get()) {
        // The portrait is found by position: the Image must sit on the bar's first child. A
        // missing bar, Image or sprite is reported and the level still starts.
        Ref<Image> portrait = bar->transform().childCount() > 0 ? bar->transform().getChild(0).gameObject().getComponent<Image>()
                                                                : Ref<Image>();
        if (!portrait) contentError(*this, "HealthSlider", "the health bar's first child has no Image for the portrait");
        else if (who >= HealthSliderSprites.count())
            contentError(*this, "HealthSliderSprites", "no portrait for character " + std::to_string(who));
        else portrait->sprite = HealthSliderSprites[who];
    } else {
        contentError(*this, "HealthSlider", "no health bar");
    }
    CurrentTargets = LevelTargets[lvl];
    CurrentTargetText->text = std::to_string(CurrentTargets);
    ArrowText->text = std::to_string(ArrowsLength[lvl]);
    count = ArrowsLength[lvl];
    // All characters are hidden first and the chosen one shown last; the other way round would
    // hide him again.
    for (auto& p : Players) show(p, false);
    Player = Players[who];
    Player->setActive(true);
}

void ArcheryManager::TargetCheck() {
    CurrentTargets -= 1;
    CurrentTargetText->text = std::to_string(CurrentTargets);
    // The exact test for 0 starts the win once: the hit from 1 to 0 matches, and a later hit to -1
    // does not.
    if (CurrentTargets == 0) {
        AISpawner->setActive(false);
        ActivityComplete(3);
    }
}

void ArcheryManager::ArrowCheck() {
    log::info("Arrow Released");
    // Counts releases, not misses, so 0 is reached while the last arrow may still score. As with
    // the targets, only the step to exactly 0 can start the loss.
    count -= 1;
    ArrowText->text = std::to_string(count);
    // The last arrow may still be on its way to the last fruit: the loss waits for it.
    if (count == 0 && CurrentTargets > 0 && !won_) pendingLosses_.push_back(StartCoroutine(lossAfterLastArrow(3)));
}

bool ArcheryManager::arrowInFlight() {
    // An arrow counts as flying until it is marked Used or is due to be destroyed. The search
    // covers the whole scene and is repeated each frame while lossAfterLastArrow waits.
    for (const Ref<dd::Arrows>& a : findObjectsOfType<dd::Arrows>())
        if (a && !a->Used && !a->gameObject().destroyPending()) return true;
    return false;
}

Co ArcheryManager::lossAfterLastArrow(float t) {
    while (arrowInFlight()) co_await NextFrame{};
    // Checked again after the wait because the last arrow may have hit: with one target left, that
    // hit brings CurrentTargets to 0 and the loss is dropped.
    if (won_ || CurrentTargets <= 0) co_return;
    co_await loseSequence(t);
}

void ArcheryManager::HealthDamage(float damage) {
    PlayerHealth -= damage;
    log::info(std::to_string(PlayerHealth));
    HealthSlider->setValue(PlayerHealth);
    // Health is not clamped, so the test includes values below 0: from 100, hits of 30 give 70,
    // 40, 10 and then -20, and the fourth starts the loss.
    if (PlayerHealth <= 0) ActivityFailed(3);
}

void ArcheryManager::Continue() {
    ObjectivesPanel->setActive(false);
    AISpawner->setActive(true);
}

void ArcheryManager::Init() {
    // The activity manager is optional; without a live one this does nothing.
    if (ActivityManagerLink* manager = ActivityManagerLink::live()) manager->Init();
}

void ArcheryManager::ActivityComplete(float t) {
    // A level already lost stays lost; a win cancels every loss still on its way.
    if (lost_) return;
    // Set before the sequence starts, so damage taken during the celebration can no longer begin a
    // loss. Since lost_ is set only when the lose panel goes up, a win can still overtake a loss
    // that is in its delays.
    won_ = true;
    for (const Coroutine& c : pendingLosses_) StopCoroutine(c);
    pendingLosses_.clear();
    StartCoroutine(winSequence(t));
}

void ArcheryManager::ActivityFailed(float t) {
    if (won_) return;
    // The handle is kept so that a win can stop it. It is a list because running out of arrows and
    // running out of health can each have a loss pending.
    pendingLosses_.push_back(StartCoroutine(loseSequence(t)));
}

Co ArcheryManager::winSequence(float t) {
    // The first half of the reward is paid before any wait, and the closing ActivityComplete()
    // adds another 200, 400 in all. With t = 3 the result shows after 1.5 s and the panel 3 s
    // later.
    addCash(200);
    co_await Seconds{1.5f};
    showResult("Happy", WinSound);
    co_await Seconds{t};
    ActivityComplete();
}

Co ArcheryManager::loseSequence(float t) {
    // Same timing as the win, but no cash is paid.
    co_await Seconds{1.5f};
    showResult("Angry", LoseSound);
    co_await Seconds{t};
    ActivityFailed();
}

// Swaps the scene over to the result character. The parameter is both the Animator flag to set
// and, by its first letter, the choice of field named in a sound error: 'H' means WinSound,
// anything else LoseSound. A missing sound or Animator is reported and the swap goes on.
void ArcheryManager::showResult(const char* parameter, const std::string& sound) {
    if (auto src = getComponent<AudioSource>()) {
        if (AudioClipPtr clip = AudioClips::load(sound)) src->playOneShot(clip);
        else contentError(*this, parameter[0] == 'H' ? "WinSound" : "LoseSound", "no sound '" + sound + "'");
    } else {
        contentError(*this, "AudioSource", "no AudioSource beside the manager for the result sounds");
    }
    Player->setActive(false);
    GameObject& who = *AnimatingCharacters[character()];
    who.setActive(true);
    if (auto anim = who.getComponentInChildren<Animator>()) anim->setBool(parameter, true);
    else contentError(*this, "AnimatingCharacters", "'" + who.name() + "' has no Animator to play '" + parameter + "'");
    // Puts the time scale back to 1 as well as showing the controls, in case the game was stopped
    // when the result came.
    ControlsOn();
    PlayerCamera->setActive(false);
    AnimatingCamera->setActive(true);
}

void ArcheryManager::ActivityComplete() {
    addCash(200);
    WinPanel->setActive(true);
    unlockNextIfCurrent();
}

void ArcheryManager::ActivityFailed() {
    // Last guard for a loss whose delays ran out after a win. Past it, lost_ makes
    // ActivityComplete(float) refuse any later win.
    if (won_) return;
    lost_ = true;
    AdsManager::levelFailed();
    LosePanel->setActive(true);
}

void ArcheryManager::unlockNextIfCurrent() {
    const int unlocked = PrefsManager::UnlockedArcheryActivityPref();
    // Only finishing the newest unlocked level opens another: playing 5 with 5 unlocked opens 6,
    // while replaying 2 changes nothing. It compares against the stored current level, so call it
    // before that level is advanced.
    if (PrefsManager::ArcheryActivityPref() == unlocked && unlocked < kLastLevel)
        PrefsManager::setUnlockedArcheryActivityPref(unlocked + 1);
}

void ArcheryManager::ControlsOff() {
    Time::setTimeScale(0);
    // Hidden through alpha, which leaves the minimap object active, unlike the controls, which are
    // switched off.
    if (CanvasGroup* g = MiniMap.get()) g->alpha = 0;
    show(Controls, false);
}

void ArcheryManager::ControlsOn() {
    Time::setTimeScale(1);
    if (CanvasGroup* g = MiniMap.get()) g->alpha = 1;
    show(Controls, true);
}

// Only raises the panel; stopping time and hiding the controls is the separate work of
// ControlsOff.
void ArcheryManager::Pause() { PausePanel->setActive(true); }

void ArcheryManager::Resume() {
    ControlsOn();
    PausePanel->setActive(false);
}

void ArcheryManager::DontSkip() {
    ControlsOn();
    SkipPanel->setActive(false);
}

// Reloads the same scene, whose Start reads the stored level again, so the same level is set up
// afresh.
void ArcheryManager::Restart() { loadScene("ArcheryGamePlay"); }

void ArcheryManager::Home() { loadScene("MainMenu"); }

void ArcheryManager::Next() {
    const int current = PrefsManager::ArcheryActivityPref();
    // Moves the selection only; the unlock was made when the win panel went up. On level 19 the
    // selection stays and that level is played again.
    if (current < kLastLevel) PrefsManager::setArcheryActivityPref(current + 1);
    loadScene("ArcheryGamePlay");
}

void ArcheryManager::Skip() {
    // Must come before the advance. With current and unlocked both 4, this opens 5 and the
    // selection then moves to 5; in the other order 5 would not equal 4 and the level would stay
    // locked.
    unlockNextIfCurrent();
    const int current = PrefsManager::ArcheryActivityPref();
    if (current < kLastLevel) PrefsManager::setArcheryActivityPref(current + 1);
    loadScene("ArcheryGamePlay");
    AdsManager::requestInterstitial();
}

void ArcheryManager::loadScene(const std::string& name) {
    // The panels that lead here stop the game with a time scale of 0; the next scene (the main
    // menu above all) must not start frozen.
    Time::setTimeScale(1);
    StartCoroutine(loadSequence(name));
}

// The name is taken by value because the coroutine goes on after loadScene has returned, when a
// reference to its argument could dangle.
Co ArcheryManager::loadSequence(std::string name) {
    show(Loading, true);
    if (CanvasGroup* g = MiniMap.get()) g->alpha = 0;
    auto op = SceneManager::loadSceneAsync(name);
    while (!op->isDone()) {
        // Dividing by 0.99 fills the bar just before the load ends: 0.495 shows as half. The clamp
        // stops a progress of 1 from going past the full bar.
        if (Slider* bar = sliderBar.get()) bar->setValue(std::clamp(op->progress() / 0.99f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
}

DD_REGISTER(ArcheryManager) {
    // The getter is given as a lambda and the setter as null, so registration offers no way to
    // write the instance.
    t.staticProperty<Ref<ArcheryManager>>("instance", [] { return ArcheryManager::instance; }, nullptr);
    t.field("WinPanel", &ArcheryManager::WinPanel);
    t.field("LosePanel", &ArcheryManager::LosePanel);
    t.field("PausePanel", &ArcheryManager::PausePanel);
    t.field("SkipPanel", &ArcheryManager::SkipPanel);
    t.field("Controls", &ArcheryManager::Controls);
    t.field("Loading", &ArcheryManager::Loading);
    t.field("Players", &ArcheryManager::Players);
    t.field("Player", &ArcheryManager::Player);
    t.field("ArrowsLength", &ArcheryManager::ArrowsLength);
    t.field("ArrowText", &ArcheryManager::ArrowText);
    t.field("LevelTargets", &ArcheryManager::LevelTargets);
    t.field("CurrentTargets", &ArcheryManager::CurrentTargets);
    t.field("CurrentTargetText", &ArcheryManager::CurrentTargetText);
    t.field("AnimatingCharacters", &ArcheryManager::AnimatingCharacters);
    t.field("AnimatingCamera", &ArcheryManager::AnimatingCamera);
    t.field("PlayerCamera", &ArcheryManager::PlayerCamera);
    t.field("HealthSlider", &ArcheryManager::HealthSlider);
    t.field("HealthSliderSprites", &ArcheryManager::HealthSliderSprites);
    t.field("WinSound", &ArcheryManager::WinSound);
    t.field("LoseSound", &ArcheryManager::LoseSound);
    t.field("AISpawner", &ArcheryManager::AISpawner);
    t.field("count", &ArcheryManager::count);
    t.field("ObjectivesText", &ArcheryManager::ObjectivesText);
    t.field("ObjectivesPanel", &ArcheryManager::ObjectivesPanel);
    t.field("ObjectiveFruits", &ArcheryManager::ObjectiveFruits);
    t.field("MiniMap", &ArcheryManager::MiniMap);
    t.field("PlayerHealth", &ArcheryManager::PlayerHealth);
    t.field("sliderBar", &ArcheryManager::sliderBar);
    t.field("Arrows", &ArcheryManager::Arrows);
    t.field("CurrentArrows", &ArcheryManager::CurrentArrows);
    t.field("ArrowImage", &ArcheryManager::ArrowImage);
    t.field("ObjectivesController", &ArcheryManager::ObjectivesController);
    t.op("TargetCheck", &ArcheryManager::TargetCheck);
    t.op("ArrowCheck", &ArcheryManager::ArrowCheck);
    t.op("HealthDamage", &ArcheryManager::HealthDamage);
    t.op("Continue", &ArcheryManager::Continue);
    t.op("Init", &ArcheryManager::Init);
    // The casts pick one overload each; both are registered under the same name and differ only in
    // whether they take the delay. The version with a delay starts a sequence, the one without
    // ends it.
    t.op("ActivityComplete", static_cast<void (ArcheryManager::*)(float)>(&ArcheryManager::ActivityComplete));
    t.op("ActivityComplete", static_cast<void (ArcheryManager::*)()>(&ArcheryManager::ActivityComplete));
    t.op("ActivityFailed", static_cast<void (ArcheryManager::*)(float)>(&ArcheryManager::ActivityFailed));
    t.op("ActivityFailed", static_cast<void (ArcheryManager::*)()>(&ArcheryManager::ActivityFailed));
    t.op("ControlsOff", &ArcheryManager::ControlsOff);
    t.op("ControlsOn", &ArcheryManager::ControlsOn);
    t.op("Pause", &ArcheryManager::Pause);
    t.op("Resume", &ArcheryManager::Resume);
    t.op("DontSkip", &ArcheryManager::DontSkip);
    t.op("Restart", &ArcheryManager::Restart);
    t.op("Home", &ArcheryManager::Home);
    t.op("Next", &ArcheryManager::Next);
    t.op("Skip", &ArcheryManager::Skip);
}

}  // namespace dd
