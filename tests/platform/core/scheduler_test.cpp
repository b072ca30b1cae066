// Timed sequences: when each kind of wait resumes, the order sequences resume in, and stops
// that come from inside a running sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

struct Waits : Behaviour {
    DD_OBJECT(Waits, Behaviour)
public:
    std::vector<std::string> log;
    // Handles are filled in by the tests or by a sequence, so that running code can stop itself or
    // another sequence.
    Coroutine self;
    Coroutine other;
    bool flag = false;
    int untilTests = 0;
    // A sequence the next Update starts: "seconds0", "nextFrame" or "endOfFrame".
    std::string startFromUpdate;

    // Appends the current frame number, as in "a@12"; tests that care only about order cut it off
    // at the '@'.
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Co seconds(std::string name, float s) {
        co_await Seconds{s};
        note(name);
    }
    Co realSeconds(std::string name, float s) {
        co_await RealSeconds{s};
        note(name);
    }
    Co nextFrame(std::string name) {
        co_await NextFrame{};
        note(name);
    }
    Co endOfFrame(std::string name) {
        co_await EndOfFrame{};
        note(name);
    }
    Co fixedStep(std::string name) {
        co_await NextFixedStep{};
        note(name);
    }
    Co until(std::string name) {
        co_await Until{[this] { return flag; }};
        note(name);
    }
    // Waits on time (the frame pass's fast path), then starts n more that wait a frame.
    Co spawner(float after, int n) {
        co_await Seconds{after};
        for (int i = 0; i < n; ++i) StartCoroutine(nextFrame("spawned"));
        note("spawner");
    }
    Co stopsItself() {
        co_await NextFrame{};  // its handle is known from here on
        note("before");
        StopCoroutine(self);
        note("still running to its wait");
        co_await NextFrame{};
        note("never");
    }
    Co stopsAll() {
        co_await NextFrame{};
        StopAllCoroutines();
        co_await NextFrame{};
        note("never");
    }
    Co stopsStarter() {
        StopCoroutine(other);
        co_await NextFrame{};
        note("child goes on");
    }
    Co starter() {
        co_await NextFrame{};
        other = self;
        StartCoroutine(stopsStarter());
        note("starter runs to its wait");
        co_await NextFrame{};
        note("never");
    }
    Co inner(std::string name) {
        co_await Seconds{0};
        note(name + " inner");
    }
    Co nested(std::string name) {
        co_await inner(name);
        note(name + " outer");
        co_await NextFrame{};
        note(name + " after");
    }
    Co destroysOwner() {
        co_await NextFrame{};
        destroy(&gameObject());
        co_await NextFrame{};
        note("never");
    }
    Co foreignWait() {
        co_await std::suspend_always{};  // records no wait: back the next frame
        note("after a wait of its own");
    }
    Co stopsWhenTold() {
        while (true) {
            co_await NextFrame{};
            note("tick");
        }
    }
    Co untilStops() {
        co_await Until{[this] {
            if (untilTests++ == 0) return false;
            StopCoroutine(other);  // the game's code, run between two resumes of the frame pass
            return true;
        }};
        note("until");
    }
    Co noWait() {
        note("done at once");
        co_return;
    }

    void Update() override {
        if (startFromUpdate == "seconds0") StartCoroutine(seconds("seconds0", 0));
        else if (startFromUpdate == "endOfFrame") StartCoroutine(endOfFrame("endOfFrame"));
        else if (startFromUpdate == "nextFrame") StartCoroutine(nextFrame("nextFrame"));
        // Cleared so that a request starts one sequence, not one in each following frame.
        startFromUpdate.clear();
    }
};
DD_REGISTER(Waits) {}

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        w = &GameObject::create("w").addComponent<Waits>();
        world.stepFrames(1);  // started
    }
    // Declared before the world, so it is destroyed after it and still captures what the world
    // logs while going down.
    log::Capture logs;
    World world;
    Waits* w = nullptr;
};

TEST_F(SchedulerTest, AWaitBegunInAFrameNeverResumesInThatFrame) {
    // Started in Update, before the frame's sequence pass: a zero wait and a next-frame wait
    // both resume one frame later; an end-of-frame wait resumes at the end of the same frame.
    const auto f = Time::frameCount();
    // Each kind starts in a frame of its own. The zero wait starts in f+1 and resumes in f+2, the
    // next-frame wait starts in f+2 and resumes in f+3, and the end-of-frame wait starts and
    // resumes in f+3, after the sequence pass.
    for (const char* kind : {"seconds0", "nextFrame", "endOfFrame"}) {
        w->startFromUpdate = kind;
        world.stepFrames(1);
    }
    world.stepFrames(2);
    const auto at = [&](int d) { return "@" + std::to_string(f + d); };
    EXPECT_EQ(w->log, (std::vector<std::string>{"seconds0" + at(2), "nextFrame" + at(3), "endOfFrame" + at(3)}));
}

TEST_F(SchedulerTest, EachKindOfWaitKeepsItsClock) {
    const auto f = Time::frameCount();
    world.setHeadlessFrameTime(0.1f);
    Time::setFixedDeltaTime(0.25f);
    Time::setTimeScale(0.5f);  // scaled time 0.05 a frame, fixed steps every fifth frame
    // The scaled wait of 0.12 sees 0.05, 0.10, 0.15 and is due in the third frame; the real one
    // sees 0.1, 0.2 and is due in the second. The fixed step comes at 5 × 0.05 = 0.25, and the
    // condition turns true only before the seventh frame.
    w->StartCoroutine(w->seconds("scaled", 0.12f));
    w->StartCoroutine(w->realSeconds("real", 0.12f));
    w->StartCoroutine(w->fixedStep("fixed"));
    w->StartCoroutine(w->until("until"));
    world.stepFrames(6);
    w->flag = true;
    world.stepFrames(1);
    const auto at = [&](int d) { return "@" + std::to_string(f + d); };
    EXPECT_EQ(w->log, (std::vector<std::string>{"real" + at(2), "scaled" + at(3), "fixed" + at(5), "until" + at(7)}));
}

TEST_F(SchedulerTest, SequencesOfEveryKindResumeInTheOrderTheyStarted) {
    const auto f = Time::frameCount();
    w->StartCoroutine(w->nextFrame("a"));
    w->StartCoroutine(w->until("b"));
    w->StartCoroutine(w->seconds("c", 0));
    w->StartCoroutine(w->realSeconds("d", 0));
    w->StartCoroutine(w->nested("e"));
    w->StartCoroutine(w->nextFrame("f"));
    // Raised after "b" has begun to wait, so it falls due in the same pass as the others and only
    // the start order can decide who goes first.
    w->flag = true;
    world.stepFrames(2);
    const std::string at1 = "@" + std::to_string(f + 1), at2 = "@" + std::to_string(f + 2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"a" + at1, "b" + at1, "c" + at1, "d" + at1, "e inner" + at1,
                                                "e outer" + at1, "f" + at1, "e after" + at2}));
}

TEST_F(SchedulerTest, StopsFromInsideARunningSequence) {
    // The handle is stored once StartCoroutine returns, when the sequence has already run to its
    // first wait; that is why the sequence waits before it uses the handle.
    w->self = w->StartCoroutine(w->stopsItself());
    world.stepFrames(3);
    w->self = w->StartCoroutine(w->starter());
    world.stepFrames(3);
    // Started before its neighbour, so it resumes first and stops the neighbour before that can
    // write its note.
    w->StartCoroutine(w->stopsAll());
    w->StartCoroutine(w->nextFrame("stopped with the rest"));
    world.stepFrames(3);
    std::vector<std::string> words;
    for (auto& s : w->log) words.push_back(s.substr(0, s.find('@')));
    EXPECT_EQ(words, (std::vector<std::string>{"before", "still running to its wait", "starter runs to its wait",
                                               "child goes on"}));
    EXPECT_EQ(world.scheduler().liveCount(), 0u);
}

TEST_F(SchedulerTest, FinishedStoppedAndOrphanedSequencesLeaveNothingBehind) {
    // Without a wait the whole body runs inside StartCoroutine, and the handle returned belongs to
    // a finished sequence.
    Coroutine done = w->StartCoroutine(w->noWait());
    EXPECT_EQ(w->log, (std::vector<std::string>{"done at once@" + std::to_string(Time::frameCount())}));
    w->StopCoroutine(done);  // inert
    // A second object, so that destroying it leaves the first one's log to be checked.
    auto& other = GameObject::create("o").addComponent<Waits>();
    other.StartCoroutine(other.destroysOwner());
    other.StartCoroutine(other.seconds("orphan", 1));
    world.stepFrames(3);
    EXPECT_EQ(w->log.size(), 1u);
    EXPECT_EQ(world.scheduler().liveCount(), 0u);
    // The first letter is left out to match both "Error" and "error".
    EXPECT_FALSE(logs.contains("rror"));
}

TEST_F(SchedulerTest, ASequenceOnAWaitOfItsOwnOrStoppedFromAnUntilTestIsHandled) {
    const auto f = Time::frameCount();
    w->StartCoroutine(w->foreignWait());
    w->other = w->StartCoroutine(w->stopsWhenTold());
    world.stepFrames(1);
    w->StartCoroutine(w->untilStops());  // tested after the ticker's resume, stopping it
    // In f+2 the ticker resumes first and notes "tick"; then the condition is tested, stops the
    // ticker and lets "until" through. No tick follows in the two frames after.
    world.stepFrames(3);
    const std::string at1 = "@" + std::to_string(f + 1), at2 = "@" + std::to_string(f + 2);
    EXPECT_EQ(w->log,
              (std::vector<std::string>{"after a wait of its own" + at1, "tick" + at1, "tick" + at2, "until" + at2}));
    EXPECT_EQ(world.scheduler().liveCount(), 0u);
}

// A sequence resumed by the frame pass that starts enough others to move the sequence array
// (past its room of 64) carries on and is settled where it now lives; every sequence runs.
TEST_F(SchedulerTest, ASequenceStartingManyOthersFromTheFramePassMovesTheArraySafely) {
    for (int i = 0; i < 40; ++i) w->StartCoroutine(w->seconds("filler", 100));
    w->StartCoroutine(w->spawner(0.01f, 200));
    world.stepFrames(3);
    int spawned = 0, spawners = 0;
    for (const std::string& e : w->log) {
        spawned += e.rfind("spawned@", 0) == 0;
        spawners += e.rfind("spawner@", 0) == 0;
    }
    EXPECT_EQ(spawned, 200);
    EXPECT_EQ(spawners, 1);
}

}  // namespace dd
