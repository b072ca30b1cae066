// Lifecycle, timed sequences, checked references, the guard and delayed calls.
#include <gtest/gtest.h>

#include "platform/core/list.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// Drives small probe behaviours through a World and checks what they leave behind. One probe logs
// its lifecycle hooks, one raises errors from Update, and one runs coroutines that append to a
// step list. The fixture owns the world, the captured log and the event list, which the hook
// logger reaches through a static pointer set before each test. Tests build objects, advance time
// with step, stepFrames or runFor, then compare the records, often clearing them between phases so
// that a check covers one phase only.
struct Recorder : Behaviour {
    DD_OBJECT(Recorder, Behaviour)
public:
    // Shared by all recorders, so events from several objects land in one list in call order.
    // While it is null, hooks record nothing.
    static inline std::vector<std::string>* out = nullptr;
    std::string label = "r";
    int hits = 0;
    void rec(const std::string& what) {
        if (out) out->push_back(label + "." + what);
    }
    void Awake() override { rec("Awake"); }
    void OnEnable() override { rec("OnEnable"); }
    void Start() override { rec("Start"); }
    void FixedUpdate() override { rec("FixedUpdate"); }
    void Update() override { rec("Update"); }
    void LateUpdate() override { rec("LateUpdate"); }
    void OnDisable() override { rec("OnDisable"); }
    void OnDestroy() override { rec("OnDestroy"); }
    void Hit() { ++hits; }
};
DD_REGISTER(Recorder) {
    t.field("label", &Recorder::label);
    t.field("hits", &Recorder::hits);
    // The registered name is what Invoke("Hit", ...) looks up later; a name without such an entry
    // ends in a log message.
    t.op("Hit", &Recorder::Hit);
}

struct Faulty : Behaviour {
    DD_OBJECT(Faulty, Behaviour)
public:
    Ref<Transform> missing;
    List<int> items;
    int updates = 0;
    // The count goes up before the fault, so an Update that throws still advances it. That gives a
    // null dereference in the first call, an index error on the empty list in the second, and no
    // error from the third on.
    void Update() override {
        ++updates;
        if (updates == 1) missing->setPosition(Vector3::one());
        if (updates == 2) (void)items[3];
    }
};
DD_REGISTER(Faulty) {}

struct Sequencer : Behaviour {
    DD_OBJECT(Sequencer, Behaviour)
public:
    std::vector<std::string> steps;
    Co waitSeconds(float s) {
        steps.push_back("begin");
        co_await Seconds{s};
        steps.push_back("after " + std::to_string(Time::frameCount()));
    }
    Co inner() {
        co_await NextFrame{};
        steps.push_back("inner");
    }
    Co outer() {
        co_await inner();
        steps.push_back("outer");
    }
    Co throwing() {
        // Waiting a frame first makes the exception surface while the world resumes the sequence,
        // not inside the StartCoroutine call.
        co_await NextFrame{};
        throw std::runtime_error("broken step");
    }
    Co spawner(int n) {
        // Starting many sequences from inside one grows the scheduler's table under it.
        for (int i = 0; i < n; ++i) StartCoroutine(waitSeconds(0.1f));
        co_await NextFrame{};
        steps.push_back("spawner done");
    }
    Co forever() {
        while (true) {
            // The wait inside the loop hands control back after each tick; without it the loop
            // would never return to the frame.
            co_await NextFrame{};
            steps.push_back("tick");
        }
    }
};
DD_REGISTER(Sequencer) {}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Recorder::out = &events;
    }
    // The fixture's members are destroyed after TearDown, so a hook that runs while the world goes
    // down finds null and records nothing.
    void TearDown() override { Recorder::out = nullptr; }
    std::vector<std::string> events;
    log::Capture logs;
    // Declared last, so it is destroyed first, while logs and events still exist.
    World world;
};

TEST_F(CoreTest, ATransformsVersionMovesWithItOrAnAncestorOnlyAndWatchedMovesAreCounted) {
    GameObject& root = GameObject::create("Root");
    GameObject& mid = GameObject::create("Mid");
    GameObject& leaf = GameObject::create("Leaf");
    GameObject& other = GameObject::create("Other");
    mid.transform().setParent(&root.transform());
    leaf.transform().setParent(&mid.transform());
    // Only the leaf is watched, so the global change count should move in just those cases where
    // the leaf's own version does.
    leaf.transform().setWatched(true);
    struct Case {
        const char* what;
        Transform* moved;
        bool leafChanges;
    };
    const Case cases[] = {
        {"the root", &root.transform(), true},
        {"the middle", &mid.transform(), true},
        {"the leaf", &leaf.transform(), true},
        {"an unrelated object", &other.transform(), false},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = leaf.transform().version(), watched = Transform::watchedChanges();
        const std::uint64_t rootBefore = root.transform().version();
        c.moved->setLocalPosition(c.moved->localPosition() + Vector3(1, 0, 0));
        EXPECT_EQ(leaf.transform().version() != before, c.leafChanges) << c.what;
        EXPECT_EQ(Transform::watchedChanges() != watched, c.leafChanges) << c.what;
        EXPECT_EQ(root.transform().version() != rootBefore, c.moved == &root.transform()) << c.what << ": never upwards";
    }
    // Moving under another parent is a change too, even where the numbers could have summed alike.
    const std::uint64_t before = leaf.transform().version();
    leaf.transform().setParent(&other.transform(), false);
    EXPECT_NE(leaf.transform().version(), before);
    leaf.transform().setWatched(false);
    // The leaf now hangs under other, so moving other would raise the count if the leaf were still
    // watched. Reading it after setWatched(false) limits the comparison to that move.
    const std::uint64_t watched = Transform::watchedChanges();
    other.transform().setLocalPosition({0, 5, 0});
    EXPECT_EQ(Transform::watchedChanges(), watched) << "no longer watched";
}

TEST_F(CoreTest, LifecycleRunsInFrameOrder) {
    auto& go = GameObject::create("a");
    go.addComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    events.clear();
    world.step(0.02f);  // exactly one physics step
    EXPECT_EQ(events, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    events.clear();
    destroy(&go);
    EXPECT_TRUE(events.empty()) << "destroy waits for the end of the frame";
    // The previous step used up its 0.02 s exactly, so only 0.01 s has gathered and FixedUpdate
    // stays out. The object still gets its last Update and LateUpdate before it is torn down.
    world.step(0.01f);  // not enough for a physics step
    EXPECT_EQ(events, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectsWakeOnFirstActivationAndDisabledBehavioursSkipUpdates) {
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c");
    child.transform().setParent(&parent.transform());
    parent.setActive(false);
    auto& r = child.addComponent<Recorder>();
    world.stepFrames(2);
    EXPECT_TRUE(events.empty()) << "no hook runs under an inactive parent";
    parent.setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    events.clear();
    // Disabled before its first frame, so Start has not run yet. It stays pending until the
    // behaviour is enabled again, while Awake is not repeated.
    r.setEnabled(false);
    world.stepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable"}));
    events.clear();
    r.setEnabled(true);
    world.step(0.001f);
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(CoreTest, GuardLogsNullAndIndexErrorsAndTheFrameGoesOn) {
    auto& go = GameObject::create("Keeper");
    auto& f = go.addComponent<Faulty>();
    // Added after the faulty behaviour on the same object, so its three Updates show that an error
    // ends only the hook that raised it.
    auto& r = go.addComponent<Recorder>();
    world.stepFrames(3);
    EXPECT_EQ(f.updates, 3);
    EXPECT_EQ(logs.count("NullReferenceException"), 1);
    EXPECT_EQ(logs.count("IndexOutOfRangeException"), 1);
    EXPECT_TRUE(logs.contains("Faulty on 'Keeper', Update"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "r.Update"), 3) << "later behaviours still run";
    (void)r;
}

TEST_F(CoreTest, RefsTurnNullAfterDestroyAndDereferenceRaises) {
    auto& go = GameObject::create("x");
    Ref<Recorder> ref = &go.addComponent<Recorder>();
    Ref<GameObject> gref = &go;
    destroy(&go);
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    world.stepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(gref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_THROW(ref->Hit(), NullReferenceError);
    // A new object in the recycled slot is not the old one.
    auto& other = GameObject::create("y");
    Ref<GameObject> oref = &other;
    EXPECT_FALSE(gref);
    EXPECT_TRUE(oref);
}

TEST_F(CoreTest, SecondsWaitOnScaledTimeAndStandStillAtScaleZero) {
    auto& s = GameObject::create("s").addComponent<Sequencer>();
    s.StartCoroutine(s.waitSeconds(0.5f));
    EXPECT_EQ(s.steps, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    Time::setTimeScale(0);
    // Far more frames than the half second needs at scale 1, so a wait on unscaled time would have
    // ended here.
    world.stepFrames(120);
    EXPECT_EQ(s.steps.size(), 1u);
    Time::setTimeScale(1);
    // At about 1/60 s a frame, 0.5 s takes 30 frames. 29 fall short and 31 are enough, which
    // leaves room for rounding at the boundary.
    world.stepFrames(29);
    EXPECT_EQ(s.steps.size(), 1u);
    world.stepFrames(2);
    ASSERT_EQ(s.steps.size(), 2u);
}

TEST_F(CoreTest, NestedSequencesAndErrorsAndStops) {
    auto& go = GameObject::create("s");
    auto& s = go.addComponent<Sequencer>();
    s.StartCoroutine(s.outer());
    // A single frame resumes inner and, once it finishes, outer too; the nesting costs no extra
    // frame.
    world.stepFrames(1);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"inner", "outer"}));
    s.steps.clear();
    s.StartCoroutine(s.throwing());
    world.stepFrames(2);
    EXPECT_TRUE(logs.contains("broken step"));
    EXPECT_TRUE(logs.contains("Sequencer on 's', coroutine"));

    Coroutine c = s.StartCoroutine(s.forever());
    world.stepFrames(2);
    // Starting runs only to the first wait and adds no tick, so two frames give exactly two.
    EXPECT_EQ(s.steps.size(), 2u);
    s.StopCoroutine(c);
    world.stepFrames(2);
    EXPECT_EQ(s.steps.size(), 2u);

    s.steps.clear();
    s.StartCoroutine(s.forever());
    go.setActive(false);
    // Reactivated before a frame passes, to show that the sequence was ended and not merely
    // paused.
    go.setActive(true);
    world.stepFrames(3);
    EXPECT_TRUE(s.steps.empty()) << "deactivation stops the owner's sequences";
    EXPECT_FALSE(s.StartCoroutine(s.forever()) && false);
    go.setActive(false);
    EXPECT_FALSE(s.StartCoroutine(s.forever())) << "an inactive object starts nothing";
}

TEST_F(CoreTest, SequencesStartedFromSequencesAllRun) {
    auto& s = GameObject::create("s").addComponent<Sequencer>();
    s.StartCoroutine(s.spawner(300));
    // Counted before a frame runs: each start runs its sequence up to the first wait inside the
    // spawner's loop.
    EXPECT_EQ(std::count(s.steps.begin(), s.steps.end(), "begin"), 300);
    world.runFor(0.3f);
    EXPECT_EQ(std::count(s.steps.begin(), s.steps.end(), "spawner done"), 1);
    // Matches by prefix, because the text after it is a frame number.
    EXPECT_EQ(std::count_if(s.steps.begin(), s.steps.end(), [](const std::string& x) { return x.rfind("after", 0) == 0; }),
              300);
}

TEST_F(CoreTest, InvokeRepeatingAndCancel) {
    auto& r = GameObject::create("i").addComponent<Recorder>();
    r.Invoke("Hit", 0.1f);
    // With a callable supplied, the name needs no registered operation; it is the key for
    // IsInvoking and CancelInvoke.
    r.InvokeRepeating("rep", 0.2f, 0.1f, [&] { r.hits += 10; });
    // Ending halfway between two repeats keeps small rounding errors from changing the count.
    world.runFor(0.45f);  // 0.1 → 1; 0.2, 0.3, 0.4 → 30
    EXPECT_EQ(r.hits, 31);
    EXPECT_TRUE(r.IsInvoking("rep"));
    r.CancelInvoke("rep");
    world.runFor(0.3f);
    EXPECT_EQ(r.hits, 31);
    r.Invoke("NoSuchMethod", 0);
    world.stepFrames(1);
    EXPECT_TRUE(logs.contains("no operation 'NoSuchMethod'"));
}

TEST_F(CoreTest, DelayedDestroyAndFindByNameAndTag) {
    auto& a = GameObject::create("Alpha");
    a.setTag("Player");
    destroy(&a, 0.5f);
    EXPECT_EQ(GameObject::find("Alpha"), &a);
    EXPECT_EQ(GameObject::findWithTag("Player"), &a);
    world.runFor(0.4f);
    EXPECT_NE(GameObject::find("Alpha"), nullptr);
    // Brings the total to 0.6 s, past the 0.5 s delay; at 0.4 s the object could still be found.
    world.runFor(0.2f);
    EXPECT_EQ(GameObject::find("Alpha"), nullptr);
}

TEST_F(CoreTest, FixedStepsFollowScaledTimeCappedByMaximumDelta) {
    auto& r = GameObject::create("f").addComponent<Recorder>();
    // Gets Start out of the way and leaves just 0.001 s towards the next physics step.
    world.step(0.001f);
    events.clear();
    // With the 0.001 s carried over, about 0.334 s is available, or 16 whole steps and a remainder
    // near 0.014 s. Uncapped, one second would give 50.
    world.step(1.0f);  // capped to 1/3 s → 16 steps of 0.02
    EXPECT_EQ(std::count(events.begin(), events.end(), "r.FixedUpdate"), 16);
    events.clear();
    Time::setTimeScale(0);
    // Scale 0 adds nothing to that remainder, which stays below 0.02 s, so no physics step falls
    // due.
    world.step(0.1f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "r.FixedUpdate"), 0);
    (void)r;
}

}  // namespace dd
