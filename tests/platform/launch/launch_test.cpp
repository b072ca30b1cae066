// The launcher: command-line options and the window's frame pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/launch/frame_pacer.h"
#include "platform/launch/options.h"

namespace dd {

// Checks three things: how command-line arguments become options or error text, how the pacer
// spaces frames, and that physics steps keep to game time. The parsing tests read the option
// struct, the message and the help text after one call. The pacing tests use a simulated clock:
// work moves it forward, the pacer's waiting moves it further, and the recorded frame ends are
// measured, so the results don't depend on the machine's speed. A target has to be set before the
// first simulated frame. The application's frame-rate goal is shared state, so its test resets it
// before and after.
struct StepCounter : Behaviour {
    DD_OBJECT(StepCounter, Behaviour)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
DD_REGISTER(StepCounter) {}

namespace {

using Clock = FramePacer::Clock;
using std::chrono::duration;
using std::chrono::microseconds;

// Puts a program name in front, since option parsing starts after argv[0]; {"--fps", "60"} reaches
// parseOptions as three arguments. The vector is taken by value, so the insert doesn't touch the
// caller's list.
bool parse(std::vector<const char*> args, LaunchOptions& o, std::string& error) {
    args.insert(args.begin(), "dadsday");
    return parseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(LaunchOptionsTest, FpsOptionTakesOneToAThousandAndHelpListsIt) {
    struct Case {
        const char* value;
        bool ok;
        int fps;
    };
    // Covers both ends of the range, 1 and 1000, and their neighbours 0 and 1001. "30.5" shows
    // that a number with something left over after its digits is refused, not cut to 30.
    for (const Case& c : {Case{"60", true, 60}, Case{"1", true, 1}, Case{"1000", true, 1000}, Case{"144", true, 144},
                          Case{"0", false, 0}, Case{"1001", false, 0}, Case{"-5", false, 0}, Case{"fast", false, 0},
                          Case{"30.5", false, 0}}) {
        LaunchOptions o;
        std::string error;
        EXPECT_EQ(parse({"--fps", c.value}, o, error), c.ok) << c.value;
        if (c.ok) EXPECT_EQ(o.fps, c.fps);
        else EXPECT_NE(error.find("--fps"), std::string::npos) << error;
    }
    LaunchOptions o;
    std::string error;
    // The name is the last argument, so there is no value to take.
    EXPECT_FALSE(parse({"--fps"}, o, error));
    EXPECT_TRUE(parse({}, o, error));
    // 0 is outside the accepted range, so it can stand for "no rate asked for".
    EXPECT_EQ(o.fps, 0);
    EXPECT_NE(helpText().find("--fps N"), std::string::npos);
    EXPECT_NE(usageLine().find("--fps N"), std::string::npos);
}

TEST(LaunchOptionsTest, ProfileOptionsSwitchTheProfilerOnAndNameItsTrace) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.profile);
    EXPECT_EQ(o.profileTrace, "dadsday-trace.json");
    LaunchOptions p;
    ASSERT_TRUE(parse({"--profile"}, p, error));
    EXPECT_TRUE(p.profile);
    // Naming a trace file is enough to switch the profiler on, without --profile.
    LaunchOptions q;
    ASSERT_TRUE(parse({"--profile-trace", "/tmp/t.json"}, q, error));
    EXPECT_TRUE(q.profile);
    EXPECT_EQ(q.profileTrace, "/tmp/t.json");
    EXPECT_FALSE(parse({"--profile-trace"}, q, error));
    EXPECT_NE(helpText().find("--profile"), std::string::npos);
}

TEST(LaunchOptionsTest, EveryOptionTakesItsValueJoinedOrApart) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* error;  // part of the message when refused
    };
    const Case cases[] = {
        {{"--fps=30", "--seed=7", "--set=ads.mode=off", "--data-dir=/tmp/a=b"}, true, ""},
        {{"--fps", "30", "--config-dir", "/tmp/c"}, true, ""},
        {{"--version"}, true, ""},
        {{"--headless=1"}, false, "--headless takes no value"},
        {{"--version=2"}, false, "--version takes no value"},
        {{"--fps="}, false, "--fps needs"},
        {{"--nonsense=1"}, false, "unknown option '--nonsense'"},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        std::string error;
        EXPECT_EQ(parse(c.args, o, error), c.ok) << c.args[0] << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    LaunchOptions o;
    std::string error;
    // The first '=' ends the option's name and later ones belong to the value: --set=ads.mode=off
    // stores ads.mode=off, and --data-dir=/tmp/a=b stores /tmp/a=b.
    ASSERT_TRUE(parse({"--fps=30", "--seed=7", "--set=ads.mode=off", "--data-dir=/tmp/a=b", "--config-dir=/tmp/c", "--version"}, o, error));
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.overrides, std::vector<std::string>{"ads.mode=off"});
    EXPECT_EQ(o.dataDir, "/tmp/a=b");
    EXPECT_EQ(o.configDir, "/tmp/c");
    EXPECT_TRUE(o.version);
    EXPECT_EQ(versionLine(), "Dad's Day " + gameVersion());
}

// --help, the manual page and the README name the same options and controls.
TEST(LaunchOptionsTest, TheManualAndTheReadmeNameEveryOptionAndControl) {
    // A file that can't be opened reads as an empty string, hence the two checks for empty text
    // before anything is searched.
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string man = read(DD_CHECKOUT "/packaging/dadsday.6");
    const std::string readme = read(DD_CHECKOUT "/README.md");
    ASSERT_FALSE(man.empty());
    ASSERT_FALSE(readme.empty());
    std::istringstream help(helpText());
    std::string line;
    int options = 0;
    while (std::getline(help, line)) {
        if (line.rfind("  --", 0) != 0) continue;
        // Takes the name up to the next space: in "  --fps N" that space is at 7, so five
        // characters from 2 give "--fps". With no space after the name, the count is huge and
        // substr stops at the end of the line.
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        ++options;
        std::string escaped;
        // The manual page's source writes a hyphen as \-, so --data-dir is looked up as
        // \-\-data\-dir.
        for (char ch : name) escaped += ch == '-' ? std::string("\\-") : std::string(1, ch);
        EXPECT_NE(man.find(escaped), std::string::npos) << name << " is not in dadsday.6";
        EXPECT_NE(readme.find(name), std::string::npos) << name << " is not in README.md";
    }
    // Without a lower bound, a change in the help's indentation would leave the loop with nothing
    // to check and the test would still pass.
    EXPECT_GE(options, 20);
    EXPECT_NE(man.find(".SH CONTROLS"), std::string::npos);
    EXPECT_NE(man.find(".SH OPTIONS"), std::string::npos);
    for (const char* key : {"F11", "Alt+Enter", "Ctrl+Q", "Escape"}) {
        EXPECT_NE(helpText().find(key), std::string::npos) << key;
        EXPECT_NE(man.find(key), std::string::npos) << key;
        EXPECT_NE(readme.find(key), std::string::npos) << key;
    }
}

// A clock that only moves when the pacer sleeps, yields (each look at it costs a little) or
// the test spends frame time.
struct FakeTime {
    Clock::time_point t{std::chrono::seconds(1000)};
    std::vector<Clock::time_point> frameEnds;
    int sleeps = 0;
    // Both callbacks hold this object's address, so it must stay where it was built. The clock
    // moves 5 microseconds per look, so a loop that waits by polling it comes to an end. t is
    // declared before the pacer and is therefore set before the pacer can read it.
    FramePacer pacer{[this] {
                         t += microseconds(5);
                         return t;
                     },
                     [this](Clock::time_point until) {
                         ++sleeps;
                         // Waiting for a moment already past must not turn the clock back.
                         if (until > t) t = until;
                     }};
    // One frame that costs `work` before it is shown.
    void frame(microseconds work) {
        t += work;
        pacer.endFrame();
        // Recorded after endFrame, so a frame's length includes the pacer's wait.
        frameEnds.push_back(t);
    }
    // Mean frame length over the frames after the first.
    double meanFrameMs() const {
        // Needs at least two recorded frames; 121 ends make 120 lengths.
        return duration<double, std::milli>(frameEnds.back() - frameEnds.front()).count() /
               static_cast<double>(frameEnds.size() - 1);
    }
    double longestFrameMs() const {
        double m = 0;
        for (std::size_t i = 1; i < frameEnds.size(); ++i)
            m = std::max(m, duration<double, std::milli>(frameEnds[i] - frameEnds[i - 1]).count());
        return m;
    }
};

TEST(FramePacerTest, WindowRunsAtSixtyWithNoGoalSetAndHonoursTheApplicationsGoal) {
    Application::reset();
    // -1 means no goal is set; frameRate() then answers 60.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::frameRate(), 60);
    FakeTime a;
    a.pacer.setTarget(Application::frameRate());
    // 3 ms of work leaves the pacer about 13.7 ms to fill in each frame of 16.67 ms.
    for (int i = 0; i < 121; ++i) a.frame(microseconds(3000));
    EXPECT_NEAR(a.meanFrameMs(), 1000.0 / 60, 0.05);
    EXPECT_LT(a.longestFrameMs(), 1000.0 / 60 + 0.1);

    Application::setTargetFrameRate(30);
    EXPECT_EQ(Application::frameRate(), 30);
    FakeTime b;
    b.pacer.setTarget(Application::frameRate());
    for (int i = 0; i < 61; ++i) b.frame(microseconds(2000));
    EXPECT_NEAR(b.meanFrameMs(), 1000.0 / 30, 0.05);

    Application::setTargetFrameRate(144);
    FakeTime c;
    c.pacer.setTarget(Application::frameRate());
    for (int i = 0; i < 145; ++i) c.frame(microseconds(1000));
    EXPECT_NEAR(c.meanFrameMs(), 1000.0 / 144, 0.05);
    Application::reset();
}

TEST(FramePacerTest, SlowFramesAreNotFollowedByARushToCatchUp) {
    FakeTime p;
    p.pacer.setTarget(60);
    for (int i = 0; i < 10; ++i) p.frame(microseconds(1000));
    // 100 ms spans about six frame slots. A pacer that kept to its old schedule would let the next
    // frames through after 1 ms each until it had caught up.
    p.frame(microseconds(100000));  // a long frame: a load, say
    // Index of the first frame after the long one; its length is measured from the long frame's
    // end.
    const std::size_t after = p.frameEnds.size();
    for (int i = 0; i < 10; ++i) p.frame(microseconds(1000));
    for (std::size_t i = after; i < p.frameEnds.size(); ++i)
        EXPECT_NEAR((duration<double, std::milli>(p.frameEnds[i] - p.frameEnds[i - 1]).count()), 1000.0 / 60, 0.05) << i;
}

TEST(FramePacerTest, TrustsVsyncOnlyWhileTheSwapReallyWaitsForTheDisplay) {
    // A 60 Hz display whose swap waits: the pacer sleeps no more.
    FakeTime real;
    real.pacer.setTarget(60);
    real.pacer.setVsync(60);
    EXPECT_TRUE(real.pacer.vsyncPacing());
    // The work stands for a swap that blocks for one refresh, 1/60 s being about 16667
    // microseconds.
    for (int i = 0; i < 200; ++i) real.frame(microseconds(16667));
    EXPECT_TRUE(real.pacer.vsyncPacing());
    EXPECT_EQ(real.sleeps, 0);

    // A virtual display that takes the swap interval and never blocks: the limiter takes over.
    FakeTime fake;
    fake.pacer.setTarget(60);
    fake.pacer.setVsync(60);
    for (int i = 0; i < 200; ++i) fake.frame(microseconds(2000));
    EXPECT_FALSE(fake.pacer.vsyncPacing());
    // Leaves out the first 100 frames, in which the pacer may still be finding out that the swap
    // doesn't wait. The 100 ends kept make 99 lengths.
    std::vector<Clock::time_point> tail(fake.frameEnds.end() - 100, fake.frameEnds.end());
    EXPECT_NEAR((duration<double, std::milli>(tail.back() - tail.front()).count() / 99), 1000.0 / 60, 0.05);

    // A display of another rate than asked for: the limiter, at the asked rate.
    FakeTime other;
    other.pacer.setTarget(30);
    other.pacer.setVsync(60);
    EXPECT_FALSE(other.pacer.vsyncPacing());
    // Work of one 60 Hz refresh fits twice into the 33.33 ms asked for, so the limiter has to wait
    // out the rest.
    for (int i = 0; i < 31; ++i) other.frame(microseconds(16667));
    EXPECT_NEAR(other.meanFrameMs(), 1000.0 / 30, 0.05);
}

TEST(FramePacerTest, PhysicsStepsDoNotDependOnTheFrameRate) {
    log::setEcho(false);
    for (int fps : {30, 60, 144}) {
        World world;
        auto& c = GameObject::create("c").addComponent<StepCounter>();
        world.step(0);  // Start
        for (int i = 0; i < fps * 2; ++i) world.step(1.0f / static_cast<float>(fps));
        // 2 / 0.02 = 100. One step either way is allowed because adding up rounded frame times can
        // land just before or after a step boundary.
        EXPECT_NEAR(c.steps, 100, 1) << fps;  // two seconds of 0.02 s steps
    }
}

}  // namespace
}  // namespace dd
