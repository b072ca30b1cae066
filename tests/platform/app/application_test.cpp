// Application services: links, reachability, pause broadcast, quit and keep-awake.
#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// These tests check application-wide services through static calls and read back what was
// recorded: launched commands, override results, pause callbacks and sleep notifications. The
// state belongs to Application rather than to an object, so the fixture resets it around each
// test. Network cases pass hand-made interface lists to a pure function, which keeps them
// independent of the host. Pause is the one service here that needs a world, where this probe logs
// the values it receives.
struct PauseProbe : Behaviour {
    DD_OBJECT(PauseProbe, Behaviour)
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};
DD_REGISTER(PauseProbe) {}

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Application::reset();
    }
    // Resetting here as well as in SetUp keeps overrides, the pause flag and the quit flag from
    // leaking into tests outside this fixture.
    void TearDown() override { Application::reset(); }
};

TEST_F(ApplicationTest, OpenUrlAcceptsOnlyWebAndMailLinksAsOneArgument) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.dadsday&hl=en;ref=menu", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Privacy", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"; rm -rf ~", false},
        {"https://example.com/ ; rm -rf ~", false},
        {"https://example.com/\n--help", false},
        {"javascript:alert(1)", false},
        {"--version", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A fresh capture per row makes the error count belong to that link alone: one for a
        // refusal, none for a launch.
        log::Capture cap;
        // The launch record keeps growing through the loop because reset runs only between tests,
        // so rows compare against the size taken just before the call.
        const std::size_t before = Application::launchedLinks().size();
        EXPECT_EQ(Application::openURL(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(Application::launchedLinks().size(), before + 1);
            // The link must arrive as the second element, unchanged, with its original letter
            // case. The size assertion above guards the call to back() on an empty record.
            const std::vector<std::string> expected{"xdg-open", c.url};
            EXPECT_EQ(Application::launchedLinks().back(), expected);
            EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
        } else {
            EXPECT_EQ(Application::launchedLinks().size(), before);
            EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
        }
    }
}

TEST_F(ApplicationTest, ReachabilityFollowsTheInterfaces) {
    // The loopback entry has all its flags set, yet alone it must count as not reachable. The
    // wired and mobile entries carry identical flags, so only the name can tell a local network
    // from a carrier one.
    const NetworkInterface lo{"lo", true, true, true, true};
    const NetworkInterface eth{"eth0", true, true, false, true};
    const NetworkInterface ethDown{"eth0", true, false, false, true};  // cable out
    const NetworkInterface ethBare{"eth0", true, true, false, false};  // no address yet
    const NetworkInterface wwan{"wwan0", true, true, false, true};
    struct Case {
        std::vector<NetworkInterface> list;
        NetworkReachability expected;
    };
    // The last row lists the mobile interface first and still expects the local network, so
    // preference decides the result and list order does not.
    const Case cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{lo}, NetworkReachability::NotReachable},
        {{lo, ethDown}, NetworkReachability::NotReachable},
        {{lo, ethBare}, NetworkReachability::NotReachable},
        {{lo, eth}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{lo, wwan}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{wwan, eth}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Application::reachabilityOf(cases[i].list), cases[i].expected) << "case " << i;
}

TEST_F(ApplicationTest, OfflineOverrideWinsOverTheHost) {
    Application::setReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::setOfflineOverride(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    // The later call replaces the offline setting without setOfflineOverride(false) being called
    // first, so the most recent override is the one in force.
    Application::setReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ApplicationTest, PauseReachesBehavioursOncePerChange) {
    World world;
    auto& probe = GameObject::create("probe").addComponent<PauseProbe>();
    auto& off = GameObject::create("off").addComponent<PauseProbe>();
    // The inactive object shows that the broadcast skips behaviours that are not active; its log
    // must stay empty.
    off.gameObject().setActive(false);
    Application::setPaused(true);
    // The repeated true is not a change and adds no call, so after the later false the probe holds
    // two entries rather than three.
    Application::setPaused(true);
    EXPECT_TRUE(Application::isPaused());
    Application::setPaused(false);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off.calls.empty());
}

TEST_F(ApplicationTest, QuitAndKeepAwakeAreHeldForTheBackEnd) {
    EXPECT_FALSE(Application::isQuitting());
    // Quitting only raises a flag here, which is why the test can go on running and later clear it
    // with reset().
    Application::quit();
    EXPECT_TRUE(Application::isQuitting());

    std::vector<int> seen;
    auto conn = Application::onSleepTimeoutChanged().connect([&](int v) { seen.push_back(v); });
    Application::setSleepTimeout(SleepTimeout::NeverSleep);
    Application::setSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Application::sleepTimeout(), SleepTimeout::NeverSleep);
    // The braces build a vector with one element, not one of that size. A single entry after two
    // identical calls shows that listeners hear about changes only.
    EXPECT_EQ(seen, std::vector<int>{SleepTimeout::NeverSleep});

    Application::reset();
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_EQ(Application::sleepTimeout(), SleepTimeout::SystemSetting);
}

}  // namespace
}  // namespace dd
