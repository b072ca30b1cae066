// Animator: transitions, triggers, exit times, damped floats, events, state hooks, root
// motion, layer weights, IK, the recorder, and bad controller content.
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/anim/state_hook.h"
#include "platform/core/type_builder.h"

namespace dd {

// Counts animation events and takes root motion.
struct EventSink : Behaviour {
    DD_OBJECT(EventSink, Behaviour)
public:
    int steps = 0;
    // Keeps the argument of each call in order, so a test can check both how often the event fired
    // and what it carried.
    std::vector<int> args;
    void Step() { ++steps; }
    void StepWith(int a) { args.push_back(a); }
};
// These names are what the "function" entries of the controllers refer to, so renaming one means
// changing the JSON below as well.
DD_REGISTER(EventSink) {
    t.op("Step", &EventSink::Step);
    t.op("StepWith", &EventSink::StepWith);
}

// Overriding the move callback hands root motion to this behaviour. It adds up the per-call deltas
// without touching the transform, so a test can compare the sum with a figure that stayed put.
struct MoveTaker : Behaviour {
    DD_OBJECT(MoveTaker, Behaviour)
public:
    Vector3 total;
    int calls = 0;
    void OnAnimatorMove() override {
        ++calls;
        total += getComponent<Animator>()->deltaPosition();
    }
};
DD_REGISTER(MoveTaker) {}

// Sets goal and weight afresh in each IK callback, so a test steers the hand by changing the
// fields between steps. The layer indices are kept to show which layers asked for IK.
struct HandReacher : Behaviour {
    DD_OBJECT(HandReacher, Behaviour)
public:
    Vector3 goal;
    float weight = 1;
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto a = getComponent<Animator>();
        a->setIKPosition(AvatarIKGoal::LeftHand, goal);
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    }
};
DD_REGISTER(HandReacher) {}

struct TraceHook : StateHook {
    DD_OBJECT(TraceHook, StateHook)
public:
    // Hooks are created from the controller's JSON, so the test holds no instance to read from.
    // They write through this shared pointer instead, and a null pointer drops the entry.
    static inline std::vector<std::string>* out = nullptr;
    std::string label = "?";
    void OnStateEnter(Animator&, const AnimatorStateInfo& i, int) override { put("enter", i); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& i, int) override { put("update", i); }
    void OnStateExit(Animator&, const AnimatorStateInfo& i, int) override { put("exit", i); }
    // Builds entries such as "enter:idle:I": the callback, the state name, then the label of the
    // hook that saw it.
    void put(const char* what, const AnimatorStateInfo& i) {
        if (out) out->push_back(std::string(what) + ":" + i.name + ":" + label);
    }
};
// Registering the field lets the "fields" object in the JSON set it. A label left at "?" in the
// trace would mean the authored value had not arrived.
DD_REGISTER_STATE_HOOK(TraceHook) { t.field("label", &TraceHook::label); }

namespace test {
namespace {

// Main controller of these tests. Walking speed is twice Forward and turning is 90 degrees per
// second times Turn, so expected distances follow directly from the parameters. Walk falls back to
// idle as soon as Walking is false, attack plays once and leaves at its end, and special is
// entered from any state at Mode 3 and has no way out of its own.
const char* kLocomotion = R"({
  "parameters": [
    {"name": "Forward", "type": "float"},
    {"name": "Turn", "type": "float"},
    {"name": "Walking", "type": "bool"},
    {"name": "Attack", "type": "trigger"},
    {"name": "Mode", "type": "int"}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "idle",
    "states": [
      {"name": "idle", "length": 0.5, "pose": "idle", "tag": "Calm",
       "events": [{"time": 0.5, "function": "Step"}],
       "hooks": [{"type": "TraceHook", "fields": {"label": "I"}}],
       "transitions": [
         {"to": "attack", "conditions": [{"param": "Attack", "mode": "If"}], "duration": 0},
         {"to": "walk", "conditions": [{"param": "Walking", "mode": "If"}], "duration": 0.1}
       ]},
      {"name": "walk", "length": 1, "pose": {"blend": "Forward", "poses": [{"at": 0, "pose": "walk"}, {"at": 1, "pose": "run"}]},
       "rootMotion": {"velocity": [0, 0, {"param": "Forward", "scale": 2}], "turnRate": {"param": "Turn", "scale": 90}},
       "hooks": [{"type": "TraceHook", "fields": {"label": "W"}}],
       "transitions": [{"to": "idle", "conditions": [{"param": "Walking", "mode": "IfNot"}], "duration": 0.1}]},
      {"name": "attack", "length": 0.5, "loop": false, "pose": "attack",
       "events": [{"time": 0.4, "function": "StepWith", "arg": 7}],
       "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "special", "length": 1, "pose": "celebrate"}
    ],
    "anyStateTransitions": [{"to": "special", "conditions": [{"param": "Mode", "mode": "Equals", "threshold": 3}], "duration": 0}]
  }]
})";

// Registers the controller under its name before the animator asks for it. The figure and animator
// are held as plain pointers, which works because the world sits in the base class and so is built
// before them and destroyed after.
struct AnimatorTest : AnimWorld {
    GameObject* fig = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> trace;
    AnimatorTest() {
        AnimAssets::putController("test_locomotion", kLocomotion);
        fig = &figure();
        anim = &fig->addComponent<Animator>();
        anim->setController("test_locomotion");
        TraceHook::out = &trace;
    }
    // The static pointer outlives the fixture. This body runs before the trace vector and the base
    // class's world are destroyed, so a hook called during teardown finds null and not a dead
    // vector.
    ~AnimatorTest() override { TraceHook::out = nullptr; }
    std::string state() const { return anim->getCurrentAnimatorStateInfo(0).name; }
};

// A trigger is read back with getBool: true from the moment it is set until a transition takes it.
// The attack transition has duration 0, so one step is enough to change the state and clear the
// trigger.
TEST_F(AnimatorTest, TriggerFiresTransitionAndIsConsumed) {
    world.stepFrames(2);
    EXPECT_EQ(state(), "idle");
    EXPECT_TRUE(anim->getCurrentAnimatorStateInfo(0).isTag("Calm"));
    anim->setTrigger("Attack");
    EXPECT_TRUE(anim->getBool("Attack"));
    world.step(0.02f);
    EXPECT_EQ(state(), "attack");
    EXPECT_FALSE(anim->getBool("Attack")) << "the transition consumes its trigger";

    // A trigger set where no transition tests it waits until one can take it.
    anim->setTrigger("Attack");
    world.step(0.02f);
    EXPECT_EQ(state(), "attack");
    EXPECT_TRUE(anim->getBool("Attack"));
    // Attack leaves by exit time without testing the trigger, so the trigger would stay set and
    // restart the attack from idle if it were not reset.
    anim->resetTrigger("Attack");
    EXPECT_FALSE(anim->getBool("Attack"));
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheEndOfTheClip) {
    anim->play("attack");
    world.runFor(0.4f);  // 0.8 of a 0.5 s clip
    EXPECT_EQ(state(), "attack");
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 0.05f);
    // Brings the total to 0.52 s, just past the 0.5 s clip, so the exit time of 1 has been reached
    // and the transition of duration 0 has completed.
    world.runFor(0.12f);
    EXPECT_EQ(state(), "idle");
}

TEST_F(AnimatorTest, AnyStateTransitionOnIntegerCondition) {
    anim->setInteger("Mode", 2);
    world.step(0.02f);
    EXPECT_EQ(state(), "idle");
    anim->setInteger("Mode", 3);
    world.step(0.02f);
    EXPECT_EQ(state(), "special");
    world.stepFrames(5);
    EXPECT_EQ(state(), "special") << "no re-entry into the state it already plays";
    // Mode is still 3, so the any-state condition holds on each of these steps, and re-entering
    // would restart the clip. Five steps of 0.02 s on a 1 s clip give 0.1, which also shows that
    // the step that entered the state added no time.
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, DampedFloatConverges) {
    const float dt = 0.02f;
    anim->setFloat("Forward", 1, 0.1f, dt);
    const float first = anim->getFloat("Forward");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f) << "damping must not jump to the target";
    // Sixty more calls cover 1.2 s, twelve times the damping time of 0.1 s, which is ample to
    // settle within 0.01. The two-argument form after it skips damping and sets the value at once.
    for (int i = 0; i < 60; ++i) anim->setFloat("Forward", 1, 0.1f, dt);
    EXPECT_NEAR(anim->getFloat("Forward"), 1.0f, 0.01f);
    anim->setFloat("Forward", 0.25f);
    EXPECT_FLOAT_EQ(anim->getFloat("Forward"), 0.25f);
}

TEST_F(AnimatorTest, EventsFireOncePerLoop) {
    auto& sink = fig->addComponent<EventSink>();
    world.runFor(2.0f);  // four loops of the 0.5 s idle clip
    EXPECT_EQ(sink.steps, 4);
    anim->play("attack");
    // Attack takes the first half second, then idle runs again and may add to the step count. That
    // is why the checks from here on look at the arguments alone.
    world.runFor(1.0f);  // the one-shot clip and back to idle
    ASSERT_EQ(sink.args.size(), 1u);
    EXPECT_EQ(sink.args[0], 7);
}

TEST_F(AnimatorTest, StateHooksSeeEnterUpdateExitInOrder) {
    world.stepFrames(2);
    anim->setBool("Walking", true);
    world.runFor(0.3f);
    // A text that does not occur yields the trace's size, which lies behind each real entry.
    auto first = [&](const std::string& s) { return std::find(trace.begin(), trace.end(), s) - trace.begin(); };
    // Turns a reverse position into a forward index: in a trace of five with the last match at
    // index 3, the distance to rend is 4, minus 1 is 3. A text that does not occur yields -1.
    auto last = [&](const std::string& s) {
        auto it = std::find(trace.rbegin(), trace.rend(), s);
        return it == trace.rend() ? -1 : static_cast<long>(trace.rend() - it) - 1;
    };
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "enter:idle:I") << "the hook got its authored field value";
    EXPECT_LT(first("enter:idle:I"), first("update:idle:I"));
    EXPECT_LT(first("enter:walk:W"), first("update:walk:W"));
    // The change to walk fades over 0.1 s, so both states are live for a while: the new one is
    // entered before the old one exits.
    EXPECT_LT(first("enter:walk:W"), first("exit:idle:I"));
    EXPECT_LT(last("update:idle:I"), first("exit:idle:I")) << "no updates after the exit";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "exit:idle:I"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "enter:walk:W"), 1);
    EXPECT_EQ(state(), "walk");
}

TEST_F(AnimatorTest, RootMotionMovesTheTransformByVelocityTimesTime) {
    anim->applyRootMotion = true;
    // Without this, walk's own transition back to idle would fire and the motion would stop.
    anim->setBool("Walking", true);
    anim->play("walk");
    anim->setFloat("Forward", 1);
    world.runFor(1.0f);
    // Forward 1 times the scale of 2 is 2 m/s, so one second gives 2 m. The tolerance is below the
    // 0.04 m covered in one frame, so a lost or doubled frame shows.
    EXPECT_NEAR(fig->transform().position().z, 2.0f, 0.03f);
    EXPECT_NEAR(fig->transform().position().x, 0.0f, 1e-4f);

    // Turning: 90 deg/s at Turn = 1 for half a second.
    anim->setFloat("Forward", 0);
    anim->setFloat("Turn", 1);
    world.runFor(0.5f);
    EXPECT_NEAR(fig->transform().eulerAngles().y, 45.0f, 1.5f);

    anim->applyRootMotion = false;
    const Vector3 before = fig->transform().position();
    anim->setFloat("Forward", 1);
    world.runFor(0.5f);
    EXPECT_EQ(fig->transform().position(), before) << "root motion off: the transform stays";
}

// The same walk at Forward 0.5 moves 1 m/s, and one second at 0.02 s a frame makes about fifty
// callbacks. The deltas must add up to 1 m in the behaviour while the transform stays put, and the
// animator still reports its velocity.
TEST_F(AnimatorTest, RootMotionGoesToOnAnimatorMoveWhenOverridden) {
    auto& taker = fig->addComponent<MoveTaker>();
    anim->applyRootMotion = true;
    anim->setBool("Walking", true);
    anim->play("walk");
    anim->setFloat("Forward", 0.5f);
    world.runFor(1.0f);
    EXPECT_GT(taker.calls, 40);
    EXPECT_NEAR(taker.total.z, 1.0f, 0.03f);
    EXPECT_NEAR(fig->transform().position().z, 0.0f, 1e-5f) << "the behaviour owns the motion";
    EXPECT_NEAR(anim->velocity().z, 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, PlayCrossFadeAndTransitionQueries) {
    anim->setBool("Walking", true);
    // The fade length is in seconds. The transition can be queried before the next step, and until
    // it ends the old state remains current while the target is reported as next.
    anim->crossFadeInFixedTime("walk", 0.2f);
    EXPECT_TRUE(anim->isInTransition(0));
    EXPECT_EQ(anim->getNextAnimatorStateInfo(0).name, "walk");
    EXPECT_EQ(state(), "idle");
    world.runFor(0.3f);
    EXPECT_FALSE(anim->isInTransition(0));
    EXPECT_EQ(state(), "walk");
    EXPECT_TRUE(anim->getNextAnimatorStateInfo(0).name.empty());
    // Plays on layer 0 from halfway through the clip. The time is read before a step, so it is
    // exactly the requested start.
    anim->play("attack", 0, 0.5f);
    EXPECT_FLOAT_EQ(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(anim->getCurrentAnimatorStateInfo(0).isName("Base Layer.attack"));
    log::Capture cap;
    // An unknown state name is logged and leaves the current state playing.
    anim->play("nope");
    EXPECT_TRUE(cap.contains("nope"));
    EXPECT_EQ(state(), "attack");
}

TEST_F(AnimatorTest, PosesMoveTheNamedPoints) {
    Transform* arm = fig->transform().find("Hips/Spine/LeftUpperArm");
    ASSERT_NE(arm, nullptr);
    anim->setBool("Walking", true);
    anim->play("walk");
    anim->setFloat("Forward", 0.5f);
    // The arm swings forward and back: its hanging direction tilts along z both ways.
    float lo = 1, hi = -1;
    for (int i = 0; i < 50; ++i) {
        world.step(0.02f);
        lo = std::min(lo, arm->up().z);
        hi = std::max(hi, arm->up().z);
    }
    EXPECT_LT(lo, -0.3f) << "the arm swings while walking";
    EXPECT_GT(hi, 0.3f);
    anim->play("celebrate");  // not a state: ignored with a warning
    anim->play("special");
    world.runFor(0.3f);
    // The forearm hangs along the arm's local -y, so an up vector that points downwards means the
    // hand is above the shoulder.
    EXPECT_LT(arm->transform().up().y, -0.5f) << "celebrating raises the arm above the shoulder";
}

TEST_F(AnimatorTest, SwappingTheControllerMidPoseKeepsTheRestPose) {
    Transform* arm = fig->transform().find("Hips/Spine/LeftUpperArm");
    ASSERT_NE(arm, nullptr);
    // Taken before the first step, so no pose has turned the arm yet.
    const Quaternion rest = arm->localRotation();
    anim->play("special");
    world.runFor(0.3f);
    // Stops the test unless the arm really is raised; swapping from a lowered arm would prove
    // nothing.
    ASSERT_GT(Quaternion::angle(arm->localRotation(), rest), 30.0f) << "the arm is raised";
    // The new controller must not take the raised arm as its rest pose, or idle would be laid on
    // top of it and the arm would stay up. The 10 degrees allowed below leave room for idle's own
    // movement.
    anim->setController("test_locomotion");  // swapped in mid-pose, as the duel does each turn
    anim->play("idle");
    world.runFor(0.3f);
    EXPECT_LT(Quaternion::angle(arm->localRotation(), rest), 10.0f) << "idle poses from the true rest";
}

// The controller has a single layer, so indices 5 and 3 are out of range. Reads then give an empty
// name or zero, and writes have no effect. An unknown parameter is reported on first use and not
// again for the second write.
TEST_F(AnimatorTest, BadIndicesAndParametersAreLoggedNotFatal) {
    log::Capture cap;
    EXPECT_TRUE(anim->getCurrentAnimatorStateInfo(5).name.empty());
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
    anim->setFloat("Missing", 1);
    anim->setFloat("Missing", 2);
    EXPECT_EQ(cap.count("'Missing' does not exist"), 1) << "warned once";
    EXPECT_EQ(anim->getFloat("Missing"), 0.0f);
    anim->setLayerWeight(3, 1);
    EXPECT_EQ(anim->getLayerWeight(3), 0.0f);
}

TEST_F(AnimatorTest, RecorderPlaysBackWhatItRecorded) {
    anim->applyRootMotion = true;
    anim->setBool("Walking", true);
    anim->play("walk");
    anim->setFloat("Forward", 1);
    anim->startRecording(0);
    std::vector<std::pair<Vector3, float>> seen;
    for (int i = 0; i < 30; ++i) {
        world.step(0.02f);
        seen.push_back({fig->transform().position(), anim->getCurrentAnimatorStateInfo(0).normalizedTime});
    }
    anim->stopRecording();
    EXPECT_EQ(anim->recordedFrameCount(), 30);
    EXPECT_FLOAT_EQ(anim->recorderStartTime(), 0.0f);
    // The first frame is stamped 0, so thirty frames span 29 intervals, or 0.58 s.
    EXPECT_NEAR(anim->recorderStopTime(), 29 * 0.02f, 1e-4f);
    Transform* arm = fig->transform().find("Hips/Spine/LeftUpperArm");
    const Quaternion armAtEnd = arm->localRotation();

    // Moves the live animator to another state and pose, so a match during playback must come from
    // the recording and not from what was left on the figure.
    anim->setBool("Walking", false);
    anim->play("attack");
    world.stepFrames(5);
    anim->startPlayback();
    ASSERT_TRUE(anim->isPlayingBack());
    // Frame i was recorded at i times 0.02 s, so 0.2 s is entry 10 of the list. The step that
    // follows must show this frame without moving the playback time on.
    anim->setPlaybackTime(10 * 0.02f);
    world.step(0.02f);
    EXPECT_NEAR(Vector3::distance(fig->transform().position(), seen[10].first), 0.0f, 1e-4f);
    EXPECT_EQ(anim->getCurrentAnimatorStateInfo(0).name, "walk");
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, seen[10].second, 1e-4f);
    anim->setPlaybackTime(100);  // clamped to the end
    EXPECT_NEAR(anim->playbackTime(), anim->recorderStopTime(), 1e-6f);
    // Read with no step in between: setting the playback time poses the figure at once, here with
    // the last recorded frame.
    EXPECT_NEAR(Quaternion::angle(arm->localRotation(), armAtEnd), 0.0f, 0.1f);
    anim->stopPlayback();
    EXPECT_EQ(state(), "attack") << "the state machine resumes where it was";
}

TEST_F(AnimatorTest, IKPullsTheHandTowardsTheGoal) {
    auto& reach = fig->addComponent<HandReacher>();
    Transform* hand = fig->transform().find("Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand");
    ASSERT_NE(hand, nullptr);
    // With no weight the first step shows the arm as the state poses it, which gives the shoulder
    // position for the goal and the starting distance to compare with.
    reach.weight = 0;
    world.step(0.02f);
    // The goal lies 0.6 to the figure's left, the full length of the 0.3 upper arm and 0.3
    // forearm, so the hand gets there only with the arm stretched straight.
    const Vector3 goal = fig->transform().find("Hips/Spine/LeftUpperArm")->position() + Vector3(-0.6f, 0, 0);
    const float before = Vector3::distance(hand->position(), goal);
    reach.goal = goal;
    reach.weight = 1;
    world.step(0.02f);
    EXPECT_LT(Vector3::distance(hand->position(), goal), 0.05f);
    EXPECT_LT(Vector3::distance(hand->position(), goal), before);
    ASSERT_FALSE(reach.layers.empty());
    EXPECT_EQ(reach.layers.back(), 0);
    EXPECT_EQ(anim->getBoneTransform(HumanBodyBones::LeftHand).get(), hand);
    // The figure has no feet, and asking for such a bone gives an empty reference.
    EXPECT_FALSE(anim->getBoneTransform(HumanBodyBones::LeftFoot));
}

TEST_F(AnimatorTest, DisableAndEnableResetsTheStateMachine) {
    anim->play("walk");
    anim->setBool("Walking", true);
    world.stepFrames(3);
    anim->setEnabled(false);
    world.stepFrames(3);
    EXPECT_EQ(state(), "walk") << "a disabled animator stands still";
    // Enabling resets at once, before another step: the default state is current again and the
    // parameters set by the test are gone.
    anim->setEnabled(true);
    EXPECT_EQ(state(), "idle");
    EXPECT_FALSE(anim->getBool("Walking"));
}

// The upper layer starts at weight 0, so its aim pose has no effect until the test raises the
// weight.
const char* kLayered = R"({
  "parameters": [],
  "layers": [
    {"name": "Base", "states": [{"name": "stand", "pose": "idle"}]},
    {"name": "Arms", "weight": 0, "states": [{"name": "aim", "pose": "aim"}]}
  ]
})";

TEST_F(AnimWorld, LayerWeightBlendsTheUpperLayer) {
    AnimAssets::putController("test_layered", kLayered);
    GameObject& fig = figure();
    Animator& a = fig.addComponent<Animator>();
    a.setController("test_layered");
    Transform* arm = fig.transform().find("Hips/Spine/LeftUpperArm");
    // Angle between the arm's up axis and the world's: 0 when the arm hangs straight down, 90 when
    // it is held level.
    auto armPitch = [&] { return Vector3::angle(arm->transform().up(), Vector3::up()); };
    world.step(0.02f);
    const float base = armPitch();
    a.setLayerWeight(1, 1);
    world.step(0.02f);
    const float full = armPitch();
    a.setLayerWeight(1, 0.5f);
    world.step(0.02f);
    const float half = armPitch();
    EXPECT_NEAR(full, 90.0f, 3.0f) << "the aim pose holds the bow arm out in front";
    EXPECT_LT(base, 20.0f);
    // The blend need not land on the exact middle; it must lie at least 20 degrees away from both
    // ends, which rules out either layer winning outright.
    EXPECT_GT(half, base + 20.0f);
    EXPECT_LT(half, full - 20.0f);
    EXPECT_FLOAT_EQ(a.getLayerWeight(1), 0.5f);
    EXPECT_FLOAT_EQ(a.getLayerWeight(0), 1.0f);
}

TEST_F(AnimWorld, BadControllerContentIsOneErrorNamingFileAndKey) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // Each text holds one mistake, paired with the word its error must mention so that an author
    // can find the spot.
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"param": "Nope"}]}]}]}]})", "Nope"},
        {R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "zzz"}]}]}]})", "zzz"},
        {R"({"layers": [{"states": [{"name": "a", "pose": "moonwalk"}]}]})", "moonwalk"},
        {R"({"layers": []})", "layers"},
        {R"({"layers": [{"states": [{"name": "a", "length": 0}]}]})", "length"},
        {R"({not json)", "parse error"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A fresh capture per case, opened before the content is registered, so the count of one
        // covers both registering and looking up.
        log::Capture cap;
        const std::string name = "bad_" + std::to_string(i++);
        AnimAssets::putController(name, c.json);
        EXPECT_EQ(AnimAssets::controller(name), nullptr) << c.json;
        EXPECT_EQ(cap.countLevel(LogLevel::Error), 1) << c.json;
        EXPECT_TRUE(cap.contains("controllers/" + name + ".json")) << c.json;
        EXPECT_TRUE(cap.contains(c.expect)) << c.json;
    }
    GameObject& g = GameObject::create("NoController");
    Animator& a = g.addComponent<Animator>();
    // Assigning a controller that failed to load leaves the animator without one; stepping it does
    // nothing harmful and state queries give an empty name.
    a.setController("bad_0");
    world.stepFrames(2);
    EXPECT_FALSE(a.hasController());
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).name.empty());
}

TEST_F(AnimWorld, ControllerFilesLoadFromTheAssetRoot) {
    // The asset root is shared by the whole process, so it is saved here and put back at the end
    // for the tests that run later.
    const std::string old = AnimAssets::root();
    AnimAssets::setRoot(DD_ANIM_TEST_DATA);
    auto a = AnimAssets::controller("keeper_test");
    ASSERT_NE(a, nullptr);
    EXPECT_GE(a->findParameter("direction"), 0);
    EXPECT_GE(a->layers[0].findState("save center"), 0);
    {
        log::Capture cap;
        EXPECT_EQ(AnimAssets::controller("../controllers/keeper_test"), nullptr);
        EXPECT_TRUE(cap.contains("leaves the asset folder"));
    }
    // Absolute paths and paths that climb above the folder are refused, while a plain subfolder is
    // allowed. In "a/../../b" the first ".." cancels "a" and the second leaves the folder.
    EXPECT_FALSE(AnimAssets::isSafeName("/etc/passwd"));
    EXPECT_FALSE(AnimAssets::isSafeName("a/../../b"));
    EXPECT_TRUE(AnimAssets::isSafeName("football/keeper_level_3"));
    AnimAssets::setRoot(old);
}

// A body that drops to the ground: a pose may shift a point from its rest place, and the
// shift fades with cross-fades and goes back when the pose ends.
constexpr const char* kFalling = R"({
  "parameters": [{"name": "Down", "type": "bool"}, {"name": "Forward", "type": "float"}],
  "poses": {"fall": {"Hips": {"base": [-80, 0, 0], "moveRamp": [0, -0.8, 0], "rampTime": 0.5}}},
  "layers": [{"states": [
    {"name": "stand", "pose": {"blend": "Forward", "poses": [
        {"at": 0, "pose": "idle", "velocity": [0, 0, 0]},
        {"at": 0.5, "pose": "walk", "velocity": [0, 0, 1.5]},
        {"at": 1, "pose": "run", "velocity": [0, 0, 4.5]}]},
     "transitions": [{"to": "down", "conditions": [{"param": "Down", "mode": "If"}], "duration": 0}]},
    {"name": "down", "loop": false, "length": 1, "pose": "fall",
     "transitions": [{"to": "stand", "conditions": [{"param": "Down", "mode": "IfNot"}], "duration": 0}]}
  ]}]
})";

// The "when" gate compares the size of Forward and ignores its sign, so -0.5 passes a limit of
// 0.2.
constexpr const char* kSteps = R"({
  "parameters": [{"name": "Forward", "type": "float"}],
  "layers": [{"states": [{"name": "move", "length": 0.5, "pose": "walk",
    "events": [{"time": 0.5, "function": "Step", "when": {"param": "Forward", "atLeast": 0.2}}]}]}]
})";

TEST_F(AnimWorld, GatedEventsFireOnlyWhileTheirParameterIsLargeEnough) {
    AnimAssets::putController("test_steps", kSteps);
    GameObject& fig = figure();
    Animator& a = fig.addComponent<Animator>();
    a.setController("test_steps");
    auto& sink = fig.addComponent<EventSink>();
    world.runFor(1.0f);
    EXPECT_EQ(sink.steps, 0) << "standing: quiet";
    a.setFloat("Forward", -0.5f);
    // One second is two loops of the 0.5 s clip, with one event in each.
    world.runFor(1.0f);
    EXPECT_EQ(sink.steps, 2) << "walking backwards counts too";
}

TEST_F(AnimWorld, PosesShiftPointsAndBlendEntriesCarryTheirOwnSpeed) {
    AnimAssets::putController("test_falling", kFalling);
    GameObject& fig = figure();
    Animator& a = fig.addComponent<Animator>();
    a.applyRootMotion = true;
    a.setController("test_falling");
    Transform* hips = fig.transform().find("Hips");
    world.step(0.02f);
    EXPECT_NEAR(hips->localPosition().y, 1.0f, 1e-5f);

    // Root motion follows the blend between its entries: walk 1.5, run 4.5, halfway 3.
    struct Case {
        float forward, speed;
    };
    // Speeds are interpolated between neighbouring entries: 0.25 is halfway from 0 to 1.5 and
    // gives 0.75, and 0.75 is halfway from 1.5 to 4.5 and gives 3. A value of 2 lies beyond the
    // last entry and keeps its 4.5.
    for (Case c : {Case{0.5f, 1.5f}, Case{1.0f, 4.5f}, Case{0.75f, 3.0f}, Case{0.25f, 0.75f}, Case{2.0f, 4.5f}}) {
        a.setFloat("Forward", c.forward);
        world.step(0.02f);
        EXPECT_NEAR(a.velocity().z, c.speed, 1e-3f) << "Forward " << c.forward;
    }

    a.setFloat("Forward", 0);
    a.setBool("Down", true);
    // Long enough for the 0.5 s ramp and the 1 s clip to finish. The state does not loop, so it
    // holds its end pose, with the hips at 1 - 0.8 = 0.2.
    world.runFor(1.2f);
    EXPECT_NEAR(hips->localPosition().y, 0.2f, 1e-3f) << "the fall drops the hips 0.8";
    EXPECT_NEAR(Vector3::angle(hips->up(), Vector3::up()), 80.0f, 1.0f);
    a.setBool("Down", false);
    // The way back has duration 0, so no fade is in play and two steps must remove the whole
    // offset. A shift left over or added twice would show in the height.
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_NEAR(hips->localPosition().y, 1.0f, 1e-5f) << "back at its rest place";
}

}  // namespace
}  // namespace test
}  // namespace dd
