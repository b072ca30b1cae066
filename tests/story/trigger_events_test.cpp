// Scripted trigger events: the tag test, entries and exits through real trigger volumes,
// attached follow-ups, delayed events with and without a countdown label, enable and start
// hooks, the one-shot button binder and the automatic door.
#include <string>

#include "story/button_events_assign.h"
#include "story/conditional_trigger_events.h"
#include "story/delay_trigger_event.h"
#include "story/door_trigger.h"
#include "story/event_triggers.h"
#include "story/trigger_events.h"
#include "story_fixture.h"

namespace dd::test {
namespace {

// ---- TriggerEvents ----------------------------------------------------------------------

TEST_F(StoryTest, TagTestUsesOnlyTheFirstTagAndAnEmptyListNeverFires) {
    // One row pairs a volume's tag list with the tag of the body that visits it; fires is the
    // expected answer both from CheckTags and from the real enter and exit.
    struct Case {
        std::vector<std::string> tags;
        std::string bodyTag;
        bool fires;
    };
    const Case cases[] = {
        {{"Player"}, "Player", true},
        {{"Player"}, "Enemy", false},
        {{}, "Player", false},
        {{"Enemy", "Player"}, "Player", false},  // the second tag is never consulted
        {{"Enemy", "Player"}, "Enemy", true},
        {{"Player"}, "Untagged", false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Volumes from earlier rows stay in the world. Spacing them 10 apart along z, against a
        // half-size of 1, keeps a body from touching any volume but its own.
        GameObject& vol = volume("Volume" + std::to_string(i), {0, 0, i * 10.0f});
        auto& trig = vol.addComponent<TriggerEvents>();
        trig.TriggerTags = c.tags;
        // Fresh probes for each row let the checks below expect plain 0 or 1 instead of running
        // totals.
        StoryProbe& enter = probe("enter");
        StoryProbe& exit = probe("exit");
        trig.EnterEvents.addPersistent(&enter, "Hit");
        trig.ExitEvents.addPersistent(&exit, "Hit");
        GameObject& b = body("Body" + std::to_string(i), c.bodyTag);
        frame();
        // Asked directly while the body is still far away, so a wrong tag decision shows up apart
        // from any trouble with physics reporting.
        EXPECT_EQ(trig.CheckTags(*b.getComponent<BoxCollider>()), c.fires) << "case " << i;
        // Each move runs three frames, which gives physics time to report the entry before the
        // body leaves again.
        moveTo(b, {0, 0, i * 10.0f});
        moveTo(b, away);
        EXPECT_EQ(enter.hits, c.fires ? 1 : 0) << "case " << i;
        EXPECT_EQ(exit.hits, c.fires ? 1 : 0) << "case " << i;
        ++i;
    }
}

// TriggerTags is left at its default here, so the test also relies on that default letting a body
// tagged "Player" through.
TEST_F(StoryTest, EnteringTwiceFiresTwiceAndTheVolumeStaysArmed) {
    auto& trig = volume("Volume", {0, 0, 0}).addComponent<TriggerEvents>();
    StoryProbe& p = probe();
    trig.EnterEvents.addPersistent(&p, "Hit");
    GameObject& player = body("Player");
    frame();
    // The count is checked after each round trip, so a volume that disarmed itself after the first
    // entry would fail at k = 2.
    for (int k = 1; k <= 2; ++k) {
        moveTo(player, {0, 0, 0});
        moveTo(player, away);
        EXPECT_EQ(p.hits, k);
    }
}

TEST_F(StoryTest, AttachedConditionalsStayUntilReplacedOrRemoved) {
    auto& trig = volume("Volume", {0, 0, 0}).addComponent<TriggerEvents>();
    StoryProbe& own = probe("own");
    trig.EnterEvents.addPersistent(&own, "Hit");
    auto& first = GameObject::create("First").addComponent<ConditionalTriggerEvents>();
    auto& second = GameObject::create("Second").addComponent<ConditionalTriggerEvents>();
    auto& exitFollow = GameObject::create("ExitFollow").addComponent<ConditionalTriggerEvents>();
    first.FollowUpEvents.addPersistent(&probe("first"), "Hit");
    second.FollowUpEvents.addPersistent(&probe("second"), "Hit");
    exitFollow.FollowUpEvents.addPersistent(&probe("exitFollow"), "Hit");
    GameObject& player = body("Player");
    frame();

    // A later authored entry attaches the follow-up, as scene data does it.
    EventList<> arm;
    // Attaching goes through the method's name with the follow-up as an object argument, so the
    // registered operations are tested along with the C++ methods behind them.
    arm.addPersistent(&trig, "AddOnEnterConditionalEvent", Value::object(&first));
    arm.addPersistent(&trig, "AddOnExitConditionalEvent", Value::object(&exitFollow));
    auto visit = [&] {
        moveTo(player, {0, 0, 0});
        moveTo(player, away);
    };
    // First visit, with nothing attached yet: only "own" is traced.
    visit();
    arm.invoke();
    visit();
    visit();  // firing doesn't clear it
    // Adding a second enter follow-up replaces the first instead of queueing behind it, so the
    // next visit traces "second" and no "first". The exit follow-up is a separate slot and stays.
    trig.AddOnEnterConditionalEvent(&second);
    visit();
    trig.RemoveOnEnterConditionalEvent();
    trig.RemoveOnExitConditionalEvent();
    visit();
    // Five visits in order: own alone; own, first, exitFollow twice; own, second, exitFollow; then
    // own alone after both removals. That makes 1 + 3 + 3 + 3 + 1 = 11 entries.
    const std::vector<std::string> expected = {"own",   "own",   "first", "exitFollow", "own", "first", "exitFollow",
                                               "own", "second", "exitFollow", "own"};
    EXPECT_EQ(trace, expected);
}

TEST_F(StoryTest, AFollowUpDestroyedWhileAttachedIsSkipped) {
    auto& trig = volume("Volume", {0, 0, 0}).addComponent<TriggerEvents>();
    auto& cond = GameObject::create("Cond").addComponent<ConditionalTriggerEvents>();
    trig.AddOnEnterConditionalEvent(&cond);
    StoryProbe& own = probe("own");
    trig.EnterEvents.addPersistent(&own, "Hit");
    // Destroyed after attaching, so the trigger is left with a reference to an object that is
    // gone. The entry must still run its own list and log no error.
    destroy(&cond.gameObject());
    GameObject& player = body("Player");
    log::Capture cap;
    frame();
    moveTo(player, {0, 0, 0});
    EXPECT_EQ(own.hits, 1);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
}

// ---- DelayTriggerEvent ------------------------------------------------------------------

struct CountdownRecord {
    int fired = 0;
    // Stays -1 until the list runs, a value no real firing time can have.
    double firedAt = -1;
    // Copied inside the listener, because the label may change or hide once the list has run.
    std::string textAtFire;
    bool labelActiveAtFire = false;
};

TEST_F(StoryTest, CountdownShowsWholeSecondsFiresInTheFrameItReachesZeroAndHides) {
    Text& timer = label("Timer", false);
    auto& delay = GameObject::create("Delay").addComponent<DelayTriggerEvent>();
    delay.TimerText = &timer;
    CountdownRecord rec;
    delay.Events.addListener([&] {
        ++rec.fired;
        rec.firedAt = now();
        rec.textAtFire = timer.text;
        rec.labelActiveAtFire = timer.gameObject().activeSelf();
    });
    frame();
    const double start = now();
    delay.TriggerEvent(3.4f);
    // The call itself shows the label and writes the first number, before another frame runs; that
    // is why the history below starts with the current text.
    EXPECT_TRUE(timer.gameObject().activeSelf());
    std::vector<std::string> shown{timer.text};
    // The 5 s limit ends the loop if the event fails to fire, so the test fails at the assertion
    // on rec.fired instead of hanging.
    while (rec.fired == 0 && now() - start < 5) {
        frame();
        if (shown.back() != timer.text) shown.push_back(timer.text);
    }
    EXPECT_EQ(shown.front(), "3") << "the first number shown";
    // Fractions are dropped, not rounded up: 3.4 starts at "3", not "4", and "0" stands for the
    // last part second before firing.
    const std::vector<std::string> expected = {"3", "2", "1", "0"};
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(rec.fired, 1);
    // The count started with the calling frame's time; it reaches 0 after 3.4 s of frames,
    // and the list runs in that same frame, not one later.
    const double dt = world.headlessFrameTime();
    // With the fixture's 0.02 s frames the event must come between 3.38 s and 3.4 s after the
    // call; the extra 0.0001 absorbs rounding in the summed frame times.
    EXPECT_GE(rec.firedAt - start, 3.4 - dt - 1e-4);
    EXPECT_LT(rec.firedAt - start, 3.4 + 1e-4);
    EXPECT_EQ(rec.textAtFire, "0");
    EXPECT_FALSE(timer.gameObject().activeSelf()) << "the label hides after the list ran";
    // A further second shows that the finished countdown doesn't fire its list again.
    world.runFor(1);
    EXPECT_EQ(rec.fired, 1);
}

TEST_F(StoryTest, DelayedEventTimingTable) {
    struct Case {
        const char* name;
        bool withLabel;
        float time;
        float firesBy;       // seconds after the call it has fired
        // A negative value skips the early check, since a zero delay has no moment before which it
        // must still be waiting.
        float notBefore;     // seconds after the call it has not fired yet
    };
    const Case cases[] = {
        {"no label, 1 s", false, 1.0f, 1.05f, 0.95f},
        {"label, 1 s", true, 1.0f, 1.05f, 0.9f},
        {"no label, 0 s", false, 0.0f, 0.03f, -1},
    };
    for (const Case& c : cases) {
        Text& timer = label(std::string("Timer ") + c.name, false);
        auto& delay = GameObject::create(c.name).addComponent<DelayTriggerEvent>();
        // Every row creates a label, but only rows with withLabel hand it over; an unset TimerText
        // selects the plain delay without a countdown.
        if (c.withLabel) delay.TimerText = &timer;
        StoryProbe& p = probe();
        delay.Events.addPersistent(&p, "Hit");
        frame();
        const double start = now();
        delay.TriggerEvent(c.time);
        // The loops advance by whole frames, so a limit is checked at the first frame at or past
        // it: with 0.02 s frames, 0.95 is checked at 0.96 and 1.05 at 1.06.
        if (c.notBefore >= 0) {
            while (now() - start < c.notBefore - 1e-4) frame();
            EXPECT_EQ(p.hits, 0) << c.name;
        }
        while (now() - start < c.firesBy - 1e-4) frame();
        EXPECT_EQ(p.hits, 1) << c.name;
    }
}

// With a label, a zero time fires inside the TriggerEvent call itself, so the hit is checked
// without running a frame. The table above allows the version without a label a couple of frames.
TEST_F(StoryTest, ZeroCountdownWithLabelFiresAtOnceWithoutShowingIt) {
    Text& timer = label("Timer", false);
    auto& delay = GameObject::create("Delay").addComponent<DelayTriggerEvent>();
    delay.TimerText = &timer;
    StoryProbe& p = probe();
    delay.Events.addPersistent(&p, "Hit");
    frame();
    // Starts true so that the later check passes only if the listener really ran and found the
    // label off.
    bool shownAtFire = true;
    delay.Events.addListener([&] { shownAtFire = timer.gameObject().activeSelf(); });
    delay.TriggerEvent(0);
    EXPECT_EQ(p.hits, 1) << "in the same frame as the call";
    EXPECT_FALSE(shownAtFire);
    EXPECT_FALSE(timer.gameObject().activeSelf());
}

TEST_F(StoryTest, TwoDelayedCallsRunIndependently) {
    auto& delay = GameObject::create("Delay").addComponent<DelayTriggerEvent>();
    std::vector<double> firedAt;
    delay.Events.addListener([&] { firedAt.push_back(now()); });
    frame();
    const double start = now();
    delay.TriggerEvent(1);
    // The second call comes while the first still has half a second to go, so the firings are due
    // at 1.0 s and 1.5 s. A shared timer would give one firing, or two at other times.
    world.runFor(0.5f);
    delay.TriggerEvent(1);
    world.runFor(2);
    ASSERT_EQ(firedAt.size(), 2u) << "the second call does not cancel the first";
    EXPECT_NEAR(firedAt[0] - start, 1.0, 0.03);
    EXPECT_NEAR(firedAt[1] - start, 1.5, 0.03);
}

TEST_F(StoryTest, SwitchingTheObjectOffStopsDelayedSequences) {
    // Both ways of waiting are covered, the plain delay and the countdown with a label, since
    // either could survive the switch-off on its own.
    for (bool withLabel : {false, true}) {
        Text& timer = label("Timer", false);
        auto& delay = GameObject::create("Delay").addComponent<DelayTriggerEvent>();
        if (withLabel) delay.TimerText = &timer;
        StoryProbe& p = probe();
        delay.Events.addPersistent(&p, "Hit");
        frame();
        delay.TriggerEvent(1);
        world.runFor(0.5f);
        // Half of the delay is left at this point. A sequence that only paused would use up that
        // half in the last second below, and one that kept running would fire while the object is
        // off; both would count a hit.
        delay.gameObject().setActive(false);
        world.runFor(1);
        delay.gameObject().setActive(true);
        world.runFor(1);
        EXPECT_EQ(p.hits, 0) << (withLabel ? "with label" : "without label");
    }
}

TEST_F(StoryTest, CountdownHoldsAtTimeScaleZero) {
    Text& timer = label("Timer", false);
    auto& delay = GameObject::create("Delay").addComponent<DelayTriggerEvent>();
    delay.TimerText = &timer;
    StoryProbe& p = probe();
    delay.Events.addPersistent(&p, "Hit");
    frame();
    delay.TriggerEvent(2);
    Time::setTimeScale(0);
    // Frames still run during these 5 s but scaled time stands still, so the countdown of 2 must
    // not move.
    world.runFor(5);
    EXPECT_EQ(p.hits, 0);
    EXPECT_EQ(timer.text, "2");
    // Set back by the test itself, because the base fixture doesn't restore the time scale. The
    // 2.1 s that follow cover the whole count with a little to spare.
    Time::setTimeScale(1);
    world.runFor(2.1f);
    EXPECT_EQ(p.hits, 1);
}

// ---- EventTriggers ----------------------------------------------------------------------

TEST_F(StoryTest, EnableListRunsOnEveryEnableAndStartListOnce) {
    GameObject& go = GameObject::create("Hooks");
    // Switched off before the component is added; otherwise the enable hook could run before the
    // probes are attached.
    go.setActive(false);
    auto& hooks = go.addComponent<EventTriggers>();
    StoryProbe& onEnable = probe("enable");
    StoryProbe& onStart = probe("start");
    hooks.OnEnableEvent.addPersistent(&onEnable, "Hit");
    hooks.OnStartEvent.addPersistent(&onStart, "Hit");
    frame();
    EXPECT_EQ(onEnable.hits, 0);
    // Each round switches on, runs a frame so the start hook can come, and switches off. The
    // enable count follows k through 1, 2 and 3 while the start count stays at 1 from the first
    // round.
    for (int k = 1; k <= 3; ++k) {
        go.setActive(true);
        frame();
        go.setActive(false);
        EXPECT_EQ(onEnable.hits, k);
        EXPECT_EQ(onStart.hits, 1);
    }
}

// ---- ButtonEventsAssign -----------------------------------------------------------------

TEST_F(StoryTest, AssignEventsTwiceLeavesOneRuntimeHandlerAndAuthoredOnesStay) {
    Button& btn = button("Go");
    StoryProbe& authored = probe("authored");
    btn.onClick.addPersistent(&authored, "Hit");
    // Hidden beforehand, so that finding it active after AssignEvents proves that binding shows
    // it.
    btn.gameObject().setActive(false);
    auto& binder = GameObject::create("Binder").addComponent<ButtonEventsAssign>();
    binder.Button = &btn;
    binder.OnButtonClick.addPersistent(&probe("story"), "Hit");
    frame();

    // Calling it twice must replace the binder's own handler, not stack another. Two handlers
    // would run the story list twice for one click, while the authored entry must survive both
    // calls.
    binder.AssignEvents();
    binder.AssignEvents();
    EXPECT_TRUE(btn.gameObject().activeSelf()) << "binding shows the button";
    EXPECT_EQ(btn.onClick.runtimeCount(), 1);
    EXPECT_EQ(btn.onClick.persistentCount(), 1);
    frame();
    ASSERT_TRUE(UiAutomation::click(btn.gameObject()));
    EXPECT_EQ(trace, (std::vector<std::string>{"authored", "story"})) << "one click, one run";
    EXPECT_FALSE(btn.gameObject().activeSelf()) << "the click hides it";
    EXPECT_FALSE(UiAutomation::click(btn.gameObject())) << "a hidden button takes no click";

    // The first click hid the button, so it has to be bound again before it can take another. The
    // trace grows by exactly one authored and story pair, so no handler from the earlier binding
    // is left over.
    binder.AssignEvents();
    frame();
    ASSERT_TRUE(UiAutomation::click(btn.gameObject()));
    EXPECT_EQ(trace, (std::vector<std::string>{"authored", "story", "authored", "story"}));
}

TEST_F(StoryTest, ButtonClickRunsItsListThenTheAttachedFollowUp) {
    Button& btn = button("Go");
    auto& binder = GameObject::create("Binder").addComponent<ButtonEventsAssign>();
    binder.Button = &btn;
    binder.OnButtonClick.addPersistent(&probe("story"), "Hit");
    auto& cond = GameObject::create("Cond").addComponent<ConditionalTriggerEvents>();
    cond.FollowUpEvents.addPersistent(&probe("follow"), "Hit");
    frame();
    // Attached before the first binding, the follow-up runs after the button's own list, giving
    // "story" and then "follow".
    binder.AddConditionalEvent(&cond);
    binder.AssignEvents();
    ASSERT_TRUE(UiAutomation::click(btn.gameObject()));
    binder.RemoveConditionalEvent();
    // Removing the follow-up doesn't bring the button back after its click; only binding again
    // shows it for the second click, which adds just "story".
    binder.AssignEvents();
    ASSERT_TRUE(UiAutomation::click(btn.gameObject()));
    EXPECT_EQ(trace, (std::vector<std::string>{"story", "follow", "story"}));
}

TEST_F(StoryTest, AssignEventsWithoutButtonLogsAndDoesNothingElse) {
    auto& binder = GameObject::create("Binder").addComponent<ButtonEventsAssign>();
    StoryProbe& p = probe();
    binder.OnButtonClick.addPersistent(&p, "Hit");
    frame();
    // Capturing starts after the setup frame, so the counts below cover only what AssignEvents
    // logs. One error in total means that the message about the button is the only one.
    log::Capture cap;
    binder.AssignEvents();
    EXPECT_EQ(cap.count("Button Not Assigned"), 1);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
    EXPECT_EQ(p.hits, 0);
}

// ---- DoorTrigger ------------------------------------------------------------------------

TEST_F(StoryTest, DoorOpensForThePlayerOnlyAndClosesWhenHeLeaves) {
    GameObject& door = volume("Door", {0, 0, 0});
    door.addComponent<DoorTrigger>();
    GameObject& leaf = GameObject::create("Leaf");
    // The Animator sits on a child and the door object has none of its own, so DoorTrigger has to
    // find it below itself. The child is in place before the first frame runs.
    leaf.transform().setParent(&door.transform(), false);
    Animator& anim = leaf.addComponent<Animator>();
    anim.setController("StoryPanel");
    GameObject& other = body("Crate", "Untagged");
    GameObject& player = body("Player");
    frame();
    // An untagged body goes in first and alone, to show that physical contact by itself doesn't
    // open the door.
    moveTo(other, {0, 0, 0});
    EXPECT_FALSE(anim.getBool("Open"));
    // Raised by 0.2, which is still well inside the volume's half-size of 1, while the crate stays
    // in there too.
    moveTo(player, {0, 0.2f, 0});
    EXPECT_TRUE(anim.getBool("Open"));
    // The crate leaves while the player is still inside; a door that closed on any exit would fail
    // here.
    moveTo(other, away);
    EXPECT_TRUE(anim.getBool("Open")) << "others leaving don't close it";
    moveTo(player, away);
    EXPECT_FALSE(anim.getBool("Open"));
}

}  // namespace
}  // namespace dd::test
