// The football activity side: slow motion every fourth shot, the sound manager's reused and
// switch-muted sound objects, the ball and keeper replays, the level's win / fail / skip
// rules, the duel's result and AI level, the countdown text, panel number texts and the
// scene bindings.
#include <gtest/gtest.h>

#include <climits>

#include "flow/prefs_manager.h"
#include "football/field_binding.h"
#include "football/foot_ball_game_manager.h"
#include "football/foot_ball_level_setup.h"
#include "football/goal_keeper_record.h"
#include "football/goal_keeper_side_motion.h"
#include "football/my_timer.h"
#include "football/number_text.h"
#include "football/shoot_record.h"
#include "football/simple_match_logic.h"
#include "football/slow_motion.h"
#include "football/sound_manager.h"
#include "mechanics_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "cast/figures.h"
#include "platform/store/memory_store.h"
#include "platform/store/prefs.h"

namespace dd::test {

// ---- slow motion ------------------------------------------------------------------------

struct SlowCase {
    int afterCount;
    const char* mode;
    std::vector<bool> slow;  // per shot, in order
};

class SlowMotionChoice : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowMotionChoice, MarksTheRightShots) {
    log::setEcho(false);
    World world;
    GameObject& go = GameObject::create("SlowMotion");
    // Inside the batch the component does not wake until endBatch(), so the count is in place
    // before its start-up code can read it.
    world.beginBatch();
    SlowMotion& slow = go.addComponent<SlowMotion>();
    slow._slowMotionAfterCount = GetParam().afterCount;
    world.endBatch();
    slow._mode = GetParam().mode;  // the component sets "Sometimes" when created
    world.stepFrames(1);
    for (std::size_t i = 0; i < GetParam().slow.size(); ++i) {
        // The shot event is static and raised by hand, so the choice can be tested without a ball
        // or a pitch.
        Shoot::EventShoot();
        EXPECT_EQ(slow._slowMotion, GetParam().slow[i]) << "shot " << i + 1;
    }
}

// With "Sometimes" and 4, shots 4 and 8 are slow and the count starts again after each. Counts of
// 1 and 0 both make every shot slow, and 0 must not lead to a division by zero. A negative count
// picks none. "Always" and "Never" ignore the count of 4.
INSTANTIATE_TEST_SUITE_P(
    Modes, SlowMotionChoice,
    ::testing::Values(SlowCase{4, "Sometimes", {false, false, false, true, false, false, false, true, false}},
                      SlowCase{1, "Sometimes", {true, true, true}},
                      SlowCase{0, "Sometimes", {true, true}},
                      SlowCase{-4, "Sometimes", {false, false, false, false, false}},
                      SlowCase{4, "Always", {true, true, true, true}},
                      SlowCase{4, "Never", {false, false, false, false}}));

class SlowMotionDriver : public MechanicsTest {};

TEST_F(SlowMotionDriver, SlowsOnlyNearTheGoalForSixRealSeconds) {
    pitch();
    GameObject& go = GameObject::create("SlowMotion");
    // The odd start position makes the move visible: the component puts its own object at the
    // origin during the first frames.
    go.transform().setPosition({5, 5, 5});
    SlowMotion& slow = go.addComponent<SlowMotion>();
    world.stepFrames(2);
    EXPECT_EQ(go.transform().position(), Vector3::zero());
    // The flag is set directly, which saves playing shots until one is chosen.
    slow._slowMotion = true;
    // The goal lies towards z = 0. At z = -10 a marked shot still runs at full speed; at z = -2 it
    // is close enough to slow down.
    shoot->transform().setPosition({0, 0.2f, -10});
    world.stepFrames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // still far from the goal
    EXPECT_FALSE(slow._slowMotionActive);
    shoot->transform().setPosition({0, 0.2f, -2});
    // Without this the ball could roll on during the next frames and leave the zone being tested.
    body->setVelocity(Vector3::zero());
    world.stepFrames(3);
    EXPECT_TRUE(slow._slowMotionActive);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    // Six seconds of real time later the game is back at normal speed, for the rest of the shot.
    world.runFor(6.2f);
    // At scale 0.1 a scaled counter would have reached only about 0.62 s in these 6.2 s, so normal
    // speed is back only if real time is counted.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The counter stays at or above its limit until reset(), although the ball is still near the
    // goal. That is what stops the same shot from being slowed twice.
    EXPECT_GE(slow._slowMotionTimeCount, slow._slowMotionTime);
    slow.reset();
    EXPECT_FALSE(slow._slowMotionActive);
}

// ---- sound ------------------------------------------------------------------------------

class SoundManagerTest : public ::testing::Test {
protected:
    // The order matters: the manager reads its switches from Prefs when it is created and needs an
    // audio system to play through, so both are set up before the component is added.
    SoundManagerTest() {
        log::setEcho(false);
        Prefs::setStore(&store);
        AudioSystem::install(world, true);
        root = &GameObject::create("SoundManager");
        sound = Ref<SoundManager>(root->addComponent<SoundManager>());
        world.stepFrames(1);
    }
    ~SoundManagerTest() override { Prefs::setStore(nullptr); }
    // Each sound object is a child of the manager named after its sound, so counting by name shows
    // whether one was reused or made twice. The comparison adds 1 or 0.
    int childrenNamed(const std::string& n) const {
        int k = 0;
        for (Transform* c : root->transform().children()) k += c->gameObject().name() == n;
        return k;
    }
    static Ref<AudioSource> src(const Ref<GameObject>& go) { return go->getComponent<AudioSource>(); }

    MemoryStore store;
    World world;
    log::Capture logs;
    GameObject* root = nullptr;
    Ref<SoundManager> sound;
};

TEST_F(SoundManagerTest, AnEffectIsMadeOnceAndReused) {
    Ref<GameObject> first = sound->playSoundSFX(SOUND_NAME::Shoot);
    // These frames let the clip move on, so a time close to zero after the second call points to a
    // restart.
    world.stepFrames(3);
    Ref<GameObject> second = sound->playSoundSFX(SOUND_NAME::Shoot);
    EXPECT_EQ(first, second);
    EXPECT_EQ(childrenNamed("Shoot"), 1);
    // When the source holds no path, the path table is checked in its place.
    EXPECT_EQ(src(first)->clipPath.empty() ? SoundManager::soundPath(SOUND_NAME::Shoot) : src(first)->clipPath,
              "Sound/shoot");
    EXPECT_EQ(src(first)->spatialBlend, 0);
    EXPECT_FALSE(src(first)->loop);
    // The clip can be null when no audio data was loaded; the playback checks make sense only with
    // one.
    if (src(first)->clip()) {
        EXPECT_TRUE(src(first)->isPlaying());
        EXPECT_LT(src(first)->time(), 0.02f);  // restarted from the beginning
    }
    // A destroyed object is dropped and made again.
    destroyImmediate(first.get());
    // The manager's reference to the destroyed object is now empty. It must notice that and build
    // a new one, and the count of 1 shows that the old child is gone.
    Ref<GameObject> third = sound->playSoundSFX(SOUND_NAME::Shoot);
    EXPECT_TRUE(third);
    EXPECT_EQ(childrenNamed("Shoot"), 1);
}

TEST_F(SoundManagerTest, SwitchesMuteWhatWasMadeAndWhatComesAndArePersisted) {
    Ref<GameObject> music = sound->playSoundBackGround(SOUND_NAME::BG_Crowd);
    Ref<GameObject> kick = sound->playSoundSFX(SOUND_NAME::Shoot);
    // The two switches are separate: this one mutes effects that already exist and leaves the
    // music alone.
    sound->setIsSFXOn(false);
    EXPECT_TRUE(src(kick)->mute);
    EXPECT_FALSE(src(music)->mute);
    // With effects off the call still creates and returns the object, only muted. That is why
    // switching effects on again makes the whistle audible too.
    Ref<GameObject> whistle = sound->playSoundSFX(SOUND_NAME::Whistle);
    EXPECT_TRUE(src(whistle)->mute);  // muted in the frame it starts
    sound->setIsBGMusicOn(false);
    EXPECT_TRUE(src(music)->mute);
    // The default passed here is 1, so reading 0 proves that the switch was really stored.
    EXPECT_EQ(Prefs::getInt(SoundManager::kSFXKey, 1), 0);
    EXPECT_EQ(Prefs::getInt(SoundManager::kBGKey, 1), 0);
    sound->setIsSFXOn(true);
    EXPECT_FALSE(src(kick)->mute);
    EXPECT_FALSE(src(whistle)->mute);

    // A new scene's manager starts from the stored switches.
    GameObject& other = GameObject::create("Other");
    // The switches are read while the component is being added; no frame runs before the checks.
    SoundManager& again = other.addComponent<SoundManager>();
    EXPECT_TRUE(again.isSFXOn);
    EXPECT_FALSE(again.isBGMusicOn);
}

TEST_F(SoundManagerTest, OneBackgroundTrackAtATime) {
    Ref<GameObject> menu = sound->playSoundBackGround(SOUND_NAME::BG_Menu);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(src(menu)->loop);
    // Asking for the current track returns an empty reference, so callers have to test the result
    // before using it.
    EXPECT_FALSE(sound->playSoundBackGround(SOUND_NAME::BG_Menu));  // already current
    Ref<GameObject> crowd = sound->playSoundBackGround(SOUND_NAME::BG_Crowd);
    EXPECT_NE(menu, crowd);
    // Starting another track stops the previous one but keeps its object for later use.
    EXPECT_FALSE(src(menu)->isPlaying());
    // The volume is lowered so that the next start has something to restore; otherwise 1 would
    // prove nothing.
    src(menu)->volume = 0.2f;
    EXPECT_EQ(sound->playSoundBackGround(SOUND_NAME::BG_Menu), menu);  // the stopped object again
    EXPECT_FLOAT_EQ(src(menu)->volume, 1.0f);
    EXPECT_EQ(childrenNamed("BG_Menu"), 1);
    EXPECT_EQ(sound->currentThemeSound, SOUND_NAME::BG_Menu);
}

TEST_F(SoundManagerTest, PauseSilencesAndResumeRestoresWithoutTouchingTheStore) {
    Ref<GameObject> music = sound->playSoundBackGround(SOUND_NAME::BG_Crowd);
    Ref<GameObject> kick = sound->playSoundSFX(SOUND_NAME::Shoot);
    // Music is switched off before the pause so that the resume has two different states to bring
    // back.
    sound->setIsBGMusicOn(false);
    world.sendApplicationPause(true);
    EXPECT_TRUE(logs.contains("Pause : True"));
    EXPECT_TRUE(src(kick)->mute);
    EXPECT_TRUE(src(music)->mute);
    // The effects switch was not touched in this test, so anything but 1 would mean that the pause
    // had written its temporary mute to the store.
    EXPECT_EQ(Prefs::getInt(SoundManager::kSFXKey, 1), 1);  // a pause is not the player's choice
    world.sendApplicationPause(false);
    EXPECT_TRUE(logs.contains("Pause : False"));
    EXPECT_FALSE(src(kick)->mute);
    // Resuming goes back to the player's switches rather than unmuting everything.
    EXPECT_TRUE(src(music)->mute);  // music was off before the pause
}

TEST(SoundPaths, EveryNameHasItsPathAndNoneHasNone) {
    const std::pair<SOUND_NAME, const char*> table[] = {
        {SOUND_NAME::Shoot, "Sound/shoot"}, {SOUND_NAME::Ball_Hit_Goal, "Sound/ball_hit_goal_signal"},
        {SOUND_NAME::Ball_Hit_Goal_Extra, "Sound/ball_hit_goal_extra_signal"},
        {SOUND_NAME::BG_Menu1, "Sound/BG_Football_Fast"}, {SOUND_NAME::None, ""},
        {static_cast<SOUND_NAME>(20), ""}};
    for (auto& [name, path] : table) EXPECT_EQ(SoundManager::soundPath(name), path);
    // None has no clip, so getSound gives null and a caller must check for it.
    EXPECT_EQ(SoundManager::getSound(SOUND_NAME::None), nullptr);
}

// ---- replays ----------------------------------------------------------------------------

class BallReplay : public MechanicsTest {};

TEST_F(BallReplay, RetracesTheRecordedFlightThenHandsOverToPhysics) {
    pitch();
    GameObject& rec = GameObject::create("Recorder");
    ShootRecord& record = rec.addComponent<ShootRecord>();
    world.stepFrames(2);
    shoot->reset(0, -22);
    // The limit is a z position in front of the goal: half of 5, on the negative side where the
    // ball comes from. Recording ends when the ball reaches it.
    EXPECT_FLOAT_EQ(record.ballNearLimit, -2.5f);  // half the control limit of 5
    // A kick: the ball flies towards the goal.
    Shoot::EventShoot();
    // From z = -22 to the limit at -2.5 is 19.5 units. At 20 per second that takes about one
    // second, so 1.5 s of running covers the whole recording.
    body->setVelocity({1, 4, 20});
    world.runFor(1.5f);
    ASSERT_FALSE(record.shouldCapture);  // stopped near the goal
    const int n = record.ballRecordPosRot.count();
    ASSERT_GT(n, 20);
    // In ballRecordPosRot the member called speed holds a position. Only in ballRecordSpeed is it
    // a velocity.
    EXPECT_GE(record.ballRecordPosRot[n - 1].speed.z, -2.5f);
    // The last sample is at or past the limit and the one before it is still short of it, so
    // recording stops on the very frame that crosses.
    EXPECT_LT(record.ballRecordPosRot[n - 2].speed.z, -2.5f);

    // The ball goes back to the start, away from the end of the recording, and a reset alone must
    // not begin a replay.
    shoot->reset(0, -22);
    EXPECT_FALSE(record.shouldReplay);
    record.shouldReplay = true;
    for (int i = 0; i < n; ++i) {
        world.stepFrames(1);
        // Playback takes one sample per frame, so after i + 1 steps the ball sits on sample i. The
        // loop depends on that pairing.
        EXPECT_LT(Vector3::distance(shoot->transform().position(), record.ballRecordPosRot[i].speed), 1e-4f) << i;
    }
    EXPECT_FALSE(record.shouldReplay);
    // On the last sample the body gets the recorded velocity back, so physics carries the flight
    // on from there without a jump.
    EXPECT_LT(Vector3::distance(body->velocity(), record.ballRecordSpeed[n - 1].speed), 1e-3f);
}

TEST_F(BallReplay, WithoutARecordingTheBallStaysPut) {
    pitch();
    GameObject& rec = GameObject::create("Recorder");
    ShootRecord& record = rec.addComponent<ShootRecord>();
    world.stepFrames(2);
    const Vector3 at = shoot->transform().position();
    // No shot was fired, so the recording is empty. The replay must cope with that, and the small
    // tolerance only allows for the ball settling under physics.
    record.shouldReplay = true;
    world.stepFrames(5);
    EXPECT_LT(Vector3::distance(shoot->transform().position(), at), 0.05f);
}

TEST_F(BallReplay, KeeperReplayAppliesRecordedPositionsAndArmsAtRecordedTimes) {
    pitch();
    GameObject& gk = GameObject::create("Keeper");
    // This builds the skeleton whose bone paths are looked up below, so it has to come before
    // them.
    Figures::buildCharacter(gk, Color::blue(), Color::white());
    Animator& anim = gk.addComponent<Animator>();
    anim.controller = "football/WallPlayer";
    anim.rebind();
    GoalKeeperSideMotion& side = gk.addComponent<GoalKeeperSideMotion>();
    GameObject& rec = GameObject::create("Recorder");
    GoalKeeperRecord& record = rec.addComponent<GoalKeeperRecord>();
    auto bone = [&](const char* path) { return Ref<Transform>(gk.transform().find(path)); };
    // The arm is listed from the shoulder outwards; each bone is the parent of the next.
    ArmSystem arm{bone("Hips/Spine/LeftUpperArm"), bone("Hips/Spine/LeftUpperArm/LeftLowerArm"),
                  bone("Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand")};
    record._animatorGK = Ref<Animator>(anim);
    record._transGK = Ref<Transform>(gk.transform());
    record.armLeft = arm;
    // One arm serves for both sides. Both recordings then hold the same bones, so playing them
    // back cannot pull the arm two ways.
    record.armRight = arm;
    world.stepFrames(2);

    Shoot::EventShoot();
    for (int i = 0; i < 30; ++i) {
        // The keeper moves 0.05 along x each frame, so every sample differs and a replay that is
        // one sample off would be noticed.
        gk.transform().setPosition({0.05f * i, 0, -0.5f});
        world.stepFrames(1);
    }
    shoot->reset(0, -22);  // the next turn ends the recording
    EXPECT_FALSE(record.shouldCapture);
    // One sample per frame from the shot to the reset: 30 frames, 30 samples.
    ASSERT_EQ(record.positionGK.count(), 30);
    EXPECT_TRUE(logs.contains("Start Record time : "));
    EXPECT_TRUE(logs.contains("End Record time : "));

    // x = -3 lies outside the recorded path, so the keeper can only match a sample if the replay
    // moved it.
    gk.transform().setPosition({-3, 0, -0.5f});
    record.Replay();
    // The keeper's own side motion is held during the replay, or it would write positions against
    // the recorded ones. It is released again at the end.
    EXPECT_FALSE(side._shouldMove);
    EXPECT_TRUE(anim.isPlayingBack());
    world.stepFrames(1);
    EXPECT_LT(Vector3::distance(gk.transform().position(), record.positionGK[0]), 1e-5f);
    world.stepFrames(9);
    // The first step showed sample 0, so nine more bring the replay to sample 9.
    EXPECT_LT(Vector3::distance(gk.transform().position(), record.positionGK[9]), 1e-5f);
    EXPECT_TRUE(arm.bone1->localRotation() == record.boneLeftRecord[9].bone1.rot);
    // Ten frames are done, and 40 more go well past the 30 samples. The rest leaves time for the
    // animator to be switched off and on.
    world.stepFrames(40);
    EXPECT_FALSE(record.shouldReplay);
    EXPECT_TRUE(side._shouldMove);
    EXPECT_FALSE(anim.isPlayingBack());
    EXPECT_TRUE(anim.enabled());  // switched off and on again over two frame ends
}

// ---- the football level -----------------------------------------------------------------

class FootBallLevel : public ::testing::Test {
protected:
    FootBallLevel() {
        log::setEcho(false);
        Prefs::setStore(&store);
    }
    ~FootBallLevel() override { Prefs::setStore(nullptr); }
    // The level and the unlock are written first because the manager reads them as it wakes.
    // Callers can check the goal target right after this returns, without running a frame.
    FootBallGameManager& make(int level, int unlocked) {
        PrefsManager::setFootBallActivityPref(level);
        PrefsManager::setUnlockedFootBallActivityPref(unlocked);
        auto panel = [](const char* n) {
            GameObject& g = GameObject::create(n);
            // Panels start inactive, so one found active later was switched on by the manager.
            g.setActive(false);
            return Ref<GameObject>(g);
        };
        GameObject& label = GameObject::create("GoalsText");
        GameObject& go = GameObject::create("GameManager");
        // The batch holds back the wake-up until the lists and references are filled; the manager
        // picks its goal target from GoalsToDo at that point.
        world.beginBatch();
        FootBallGameManager& gm = go.addComponent<FootBallGameManager>();
        // Level n needs n + 1 goals, so the target shows which level was really loaded. Twenty
        // entries make the levels 0 to 19.
        for (int i = 0; i < 20; ++i) gm.GoalsToDo.push_back(i + 1);
        gm.Characters = {panel("C0"), panel("C1")};
        gm.AnimatingCharacters = {panel("E0"), panel("E1")};
        gm.WinPanel = panel("Win");
        gm.LosePanel = panel("Lose");
        gm.EndingCamera = panel("Ending");
        gm.Controls = Ref<GameObject>(GameObject::create("Controls"));
        gm.GoalsText = Ref<Text>(label.addComponent<Text>());
        world.endBatch();
        return gm;
    }
    MemoryStore store;
    World world;
};

TEST_F(FootBallLevel, CountsGoalsUntilTheTargetThenWinsOnce) {
    FootBallGameManager& gm = make(2, 2);
    EXPECT_EQ(gm.MaxGoal, 3);
    EXPECT_EQ(gm.GoalsText->text, "0 : 3");
    EXPECT_TRUE(gm.Characters[0]->activeSelf());
    EXPECT_FALSE(gm.Characters[1]->activeSelf());
    // Each call counts one goal and says whether the target is reached: 1 and 2 of 3 are false, 3
    // is true. The reward comes only with ActivityComplete().
    EXPECT_FALSE(gm.GoalChecker());
    EXPECT_FALSE(gm.GoalChecker());
    EXPECT_TRUE(gm.GoalChecker());
    EXPECT_EQ(gm.GoalsText->text, "3 : 3");
    gm.ActivityComplete();
    EXPECT_EQ(PrefsManager::CashPref(), 200);
    // Level 2 was the highest one open, so winning it opens 3.
    EXPECT_EQ(PrefsManager::UnlockedFootBallActivityPref(), 3);
    EXPECT_TRUE(gm.EndingCamera->activeSelf());
    EXPECT_FALSE(gm.Controls->activeSelf());
    EXPECT_TRUE(gm.AnimatingCharacters[0]->activeSelf());
    // The win panel waits about three seconds for the ending scene: it is still hidden at 2.9 s
    // and shown at 3.1 s.
    world.runFor(2.9f);
    EXPECT_FALSE(gm.WinPanel->activeSelf());
    world.runFor(0.2f);
    EXPECT_TRUE(gm.WinPanel->activeSelf());
    // The countdown running out afterwards puts no lose panel over the win.
    gm.ActivityFailed();
    // A second completion must not pay again: the cash checked below is still 200, not 400.
    gm.ActivityComplete();
    // This is longer than the three seconds a result panel waits, so a late lose panel would have
    // shown by now.
    world.runFor(3.5f);
    EXPECT_FALSE(gm.LosePanel->activeSelf());
    EXPECT_EQ(PrefsManager::CashPref(), 200);
}

// The first line is the state before, level being the one played and unlocked the highest one
// open. The others are what a win and a skip leave behind.
struct UnlockCase {
    int level, unlocked;
    int unlockedAfterWin;
    int currentAfterSkip, unlockedAfterSkip;
};

class FootBallUnlock : public FootBallLevel, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(FootBallUnlock, WinAndSkipFollowTheLadder) {
    const UnlockCase& c = GetParam();
    make(c.level, c.unlocked).ActivityComplete();
    EXPECT_EQ(PrefsManager::UnlockedFootBallActivityPref(), c.unlockedAfterWin);
    EXPECT_EQ(PrefsManager::CashPref(), 200);
    PrefsManager::setUnlockedFootBallActivityPref(c.unlocked);
    // A second manager starts from the same state, since make() writes both values again. The cash
    // is left alone, so it still shows the 200 from the win.
    FootBallGameManager& other = make(c.level, c.unlocked);
    other.SkipLevel();
    EXPECT_EQ(PrefsManager::FootBallActivityPref(), c.currentAfterSkip);
    EXPECT_EQ(PrefsManager::UnlockedFootBallActivityPref(), c.unlockedAfterSkip);
    EXPECT_EQ(PrefsManager::CashPref(), 200);  // skipping pays nothing
    // Skipping must leave the game running at normal speed.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// At 0 of 0 both ways open level 1. Level 5 with 9 open is a replay, so 9 stays and a skip only
// moves on to 6. Level 18 opens the last one, 19, and from there neither a win nor a skip goes
// further.
INSTANTIATE_TEST_SUITE_P(Ladder, FootBallUnlock,
                         ::testing::Values(UnlockCase{0, 0, 1, 1, 1}, UnlockCase{5, 9, 9, 6, 9},
                                           UnlockCase{18, 18, 19, 19, 19}, UnlockCase{19, 19, 19, 19, 19}));

TEST_F(FootBallLevel, WinningAtTheTopOfTheCashRangeKeepsTheTop) {
    FootBallGameManager& gm = make(3, 3);
    // Only 50 is left below the top, so the reward of 200 would overflow without the saturating
    // add.
    PrefsManager::setCashPref(INT_MAX - 50);
    gm.ActivityComplete();
    EXPECT_EQ(PrefsManager::CashPref(), INT_MAX);
}

// A stored level outside the ladder (a hand-edited or damaged store) is reported once and
// clamped for every reader of the scene: the goal target, the keeper and wall set-up and the
// countdown all play the same level.
TEST_F(FootBallLevel, StoredLevelOutsideTheLadderIsClampedWithOneErrorAndPlays) {
    const std::pair<int, int> table[] = {{20, 19}, {-1, 0}, {INT_MAX, 19}, {INT_MIN, 0}};
    for (auto [stored, played] : table) {
        SCOPED_TRACE(stored);
        // The capture is made anew for each row, so the error count belongs to that row alone.
        log::Capture capture;
        GameObject& t = GameObject::create("Timer");
        // The timer and the level set-up stay inactive until make() has written the stored level;
        // otherwise they could wake with the level of the previous row.
        t.setActive(false);
        MyTimer& timer = t.addComponent<MyTimer>();
        // Each level has its own time, 30 + i, so the countdown's maximum reveals the entry used:
        // 49 for level 19, 30 for level 0.
        for (int i = 0; i < 20; ++i) timer.LevelTimes.push_back(30.0f + static_cast<float>(i));
        GameObject& s = GameObject::create("LevelSetup");
        s.setActive(false);
        FootBallLevelSetup& setup = s.addComponent<FootBallLevelSetup>();
        for (int i = 0; i < 20; ++i) {
            setup.GKLevels.push_back(i % 13);
            setup.WallLevels.push_back(i % 2);
        }
        FootBallGameManager& gm = make(stored, 0);
        t.setActive(true);
        s.setActive(true);
        world.stepFrames(2);
        // Three components read the level, yet there is one error. The corrected value is written
        // back to the store, as the check on the pref shows, so whoever reads later finds a valid
        // level.
        EXPECT_EQ(capture.countLevel(LogLevel::Error), 1);
        EXPECT_TRUE(capture.contains("\"FootBallActivityPref\" = " + std::to_string(stored)));
        EXPECT_EQ(PrefsManager::FootBallActivityPref(), played);
        EXPECT_EQ(gm.MaxGoal, played + 1);
        EXPECT_EQ(timer.level, played);
        EXPECT_FLOAT_EQ(timer.maxValue, 30.0f + static_cast<float>(played));
        EXPECT_EQ(gm.GoalsText->text, "0 : " + std::to_string(played + 1));
        // All three objects go before the next row; a manager left alive would meet the next one.
        for (GameObject* g : {&t, &s, &gm.gameObject()}) destroy(g);
        world.stepFrames(1);
    }
}

TEST_F(FootBallLevel, PauseHoldsTheSlowMotionDriverSoTheGameStaysStopped) {
    FootBallGameManager& gm = make(1, 1);
    GameObject& s = GameObject::create("SlowMotion");
    SlowMotion& slow = s.addComponent<SlowMotion>();
    // make() leaves this reference empty, so the test supplies it before calling Pause().
    gm.PausePanel = Ref<GameObject>(GameObject::create("Pause"));
    world.stepFrames(2);
    gm.Pause();
    // The slow motion driver sets the time scale itself while it runs. These frames would undo the
    // pause if it had not been disabled.
    world.stepFrames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(slow.enabled());
    gm.Resume();
    // Resume has to enable the driver again, or no later shot could be slowed.
    EXPECT_TRUE(slow.enabled());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(FootBallCountdown, ShowsMinutesAndWholeSeconds) {
    // Seconds are cut off, not rounded, and not padded: 59.98 gives 0:59, and 605.5 is 10 minutes
    // and 5.5 seconds, so 10:5. Anything below zero shows as 0:0, since the last frame can
    // overshoot the end.
    const std::pair<float, const char*> table[] = {{75.4f, "1:15"}, {59.98f, "0:59"}, {120, "2:0"},
                                                   {0.4f, "0:0"}, {-0.3f, "0:0"}, {605.5f, "10:5"}};
    for (auto& [t, s] : table) EXPECT_EQ(MyTimer::format(t), s) << t;
}

TEST_F(FootBallLevel, CountdownFailsTheLevelOnce) {
    FootBallGameManager& gm = make(1, 1);
    GameObject& t = GameObject::create("Timer");
    world.beginBatch();
    MyTimer& timer = t.addComponent<MyTimer>();
    // Every level gets one second, so the timer runs out quickly whichever level it picks.
    timer.LevelTimes = List<float>(20, 1.0f);
    world.endBatch();
    EXPECT_FLOAT_EQ(timer.maxValue, 1.0f);
    world.runFor(1.2f);
    EXPECT_TRUE(timer.setval);
    // The countdown disables itself once it has run out, so it stops checking every frame.
    EXPECT_FALSE(timer.enabled());
    // The lose panel is delayed like the win panel, so the wait has to be longer than three
    // seconds.
    world.runFor(3.2f);
    EXPECT_TRUE(gm.LosePanel->activeSelf());
    gm.LosePanel->setActive(false);
    // The panel is hidden by hand and the check called directly, past the disabled update. The
    // failure must not be reported a second time.
    timer.checkTime();
    world.runFor(3.5f);
    EXPECT_FALSE(gm.LosePanel->activeSelf());
}

// ---- the duel ---------------------------------------------------------------------------

TEST(Duel, ResultAndAILevelTables) {
    log::setEcho(false);
    World world;
    GameObject& go = GameObject::create("Match");
    GameObject& panel = GameObject::create("Panel");
    panel.setActive(false);
    GameObject& label = GameObject::create("Result");
    Text& text = label.addComponent<Text>();
    // The text starts disabled and the panel inactive, so the checks after the loop show that
    // Finalize() turns both on.
    text.setEnabled(false);
    SimpleMatchLogic& m = go.addComponent<SimpleMatchLogic>();  // no frame runs: Start stays out
    m.textResult = Ref<Text>(text);
    m.panelResult = Ref<GameObject>(panel);
    const std::tuple<int, int, const char*> results[] = {{3, 3, "Duel"}, {4, 2, "You Won"}, {1, 2, "You Lose"}, {0, 0, "Duel"}};
    for (auto& [me, ai, shown] : results) {
        // The goals go in through the setters, and Finalize() compares them; equal counts are a
        // "Duel", even at 0 to 0.
        m.setCountGoalMe(me);
        m.setCountGoalAi(ai);
        m.Finalize();
        EXPECT_EQ(text.text, shown);
    }
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(text.enabled());
    // The results fit steps of 0.2 with halves going to the even step: 0.34 is 1.7 steps and
    // becomes 2, 0.5 is 2.5 and becomes 2, 0.7 is 3.5 and becomes 4. Values outside 0 to 1 are
    // held at the ends, so 7 gives 1 and -1 gives 0.
    const std::tuple<float, float> levels[] = {{0, 0}, {0.34f, 0.4f}, {0.5f, 0.4f}, {0.7f, 0.8f}, {1, 1}, {7, 1}, {-1, 0}};
    for (auto& [slider, value] : levels) {
        m.OnChange_ShootAILevel(slider);
        EXPECT_FLOAT_EQ(m._curveLevel, value) << slider;
        // One slider drives both the curve and the difficulty, so the two must stay equal.
        EXPECT_FLOAT_EQ(m._difficultyShootLevel, value) << slider;
    }
}

// ---- texts and bindings -----------------------------------------------------------------

TEST(PanelTexts, FixedAndPlainNumbers) {
    // The numbers after the value are the least count of whole digits and the exact count of
    // decimals. 5 is padded to 05.00, and a minus sign does not count as a digit. Decimals are
    // rounded: 0.123456 becomes 0.1235.
    const std::tuple<float, int, int, const char*> fixed[] = {
        {23, 2, 2, "23.00"}, {5, 2, 2, "05.00"}, {0, 2, 2, "00.00"}, {16.5f, 2, 2, "16.50"},
        {-15, 2, 2, "-15.00"}, {-1.25f, 1, 4, "-1.2500"}, {0.123456f, 1, 4, "0.1235"}};
    for (auto& [v, i, d, s] : fixed) EXPECT_EQ(fixedText(v, i, d), s);
    EXPECT_EQ(numberText(5), "5");
    EXPECT_EQ(numberText(2.35f), "2.35");
    // A float can hold a negative zero, which must not show up as "-0" on a panel.
    EXPECT_EQ(numberText(-0.0f), "0");
}

TEST(SceneBindings, ReachStructFieldsAndAppendToLists) {
    log::setEcho(false);
    World world;
    log::Capture logs;
    GameObject& rec = GameObject::create("Recorder");
    GoalKeeperRecord& r = rec.addComponent<GoalKeeperRecord>();
    GameObject& hand = GameObject::create("Hand");
    // The dotted path goes through the struct armLeft to its member bone3, so a binding can reach
    // fields that are not directly on the component.
    FieldBinding b{Ref<GameObject>(rec), "GoalKeeperRecord", "armLeft.bone3", "LeftHand"};
    EXPECT_TRUE(applyBinding(b, &hand.transform(), "test"));
    EXPECT_EQ(r.armLeft.bone3.get(), &hand.transform());
    FieldBinding bad{Ref<GameObject>(rec), "GoalKeeperRecord", "armLeft.nothing", "LeftHand"};
    EXPECT_FALSE(applyBinding(bad, &hand.transform(), "test"));
    // This path exists, but a bool field cannot take a transform, so the kind is checked as well
    // as the name.
    FieldBinding wrongKind{Ref<GameObject>(rec), "GoalKeeperRecord", "shouldReplay", "LeftHand"};
    EXPECT_FALSE(applyBinding(wrongKind, &hand.transform(), "test"));
    // Each refused binding logs one error and the good one logs none, which makes two.
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 2);
}

}  // namespace dd::test
