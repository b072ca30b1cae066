// The simulated mediation service: asynchronous start, the privacy dialog once, caching by
// mode, the overlay with its close button on unscaled time, banners.
#include "platform/ads/simulated_mediation.h"

#include "flow_fixture.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"

namespace dd {

// Installs a simulated service in Ads and records what it reports: advert events as text in order,
// and start-up results as booleans. Once installed, the service moves forward with the world's
// frames, so tests wait with runFor.
class MediationTest : public FlowTest {
protected:
    SimulatedMediation& install(MediationSettings::Mode mode, float fill = 1) {
        MediationSettings s;
        s.mode = mode;
        s.fillRate = fill;
        s.cacheDelay = 2;
        auto sdk = std::make_unique<SimulatedMediation>(s);
        // The reference is taken before the pointer is moved. Ads then owns the service, which
        // stays at the same address, so callers may use the reference as long as Ads keeps that
        // service.
        SimulatedMediation& r = *sdk;
        Ads::setService(std::move(sdk));
        r.interstitialOpened.add([this] { events.push_back("opened"); });
        r.interstitialClosed.add([this] { events.push_back("closed"); });
        r.interstitialError.add([this](AdError e) { events.push_back("error " + std::to_string(e.code)); });
        return r;
    }
    // The configuration and the callback are in place before initialize(), so the start-up sees
    // the privacy choice and has somewhere to report.
    void start(SimulatedMediation& sdk, bool privacy) {
        AdBuildConfiguration c;
        c.setUserPrivacyDialog(privacy);
        sdk.setConfiguration(c);
        sdk.setInitializationCallback([this](bool ok, const AdError&) { inits.push_back(ok); });
        sdk.initialize();
    }
    std::vector<std::string> events;
    std::vector<bool> inits;
};

TEST_F(MediationTest, InitialisesLaterAsksForPrivacyOnceAndRemembersTheAnswer) {
    SimulatedMediation& sdk = install(MediationSettings::Mode::Always);
    start(sdk, true);
    EXPECT_TRUE(inits.empty()) << "initialisation is asynchronous";
    world.runFor(1);
    EXPECT_EQ(sdk.showing(), SimulatedMediation::Showing::Privacy);
    EXPECT_TRUE(inits.empty()) << "it waits for the answer";
    // press() takes a screen point and returns whether it hit something, so the centre of the
    // button's own rectangle stands for a tap.
    EXPECT_TRUE(sdk.press(sdk.acceptButtonRect().center()));
    EXPECT_EQ(store.getInt(SimulatedMediation::kConsentKey), 1);
    // The result arrives inside the press, with no further frame needed.
    EXPECT_EQ(inits, std::vector<bool>{true});

    // A new run with the answer stored: no dialog.
    SimulatedMediation& again = install(MediationSettings::Mode::Always);
    start(again, true);
    world.runFor(1);
    EXPECT_EQ(again.showing(), SimulatedMediation::Showing::None);
    EXPECT_TRUE(again.initialized());
}

TEST_F(MediationTest, CachesAfterTheDelayAccordingToTheMode) {
    struct Case {
        MediationSettings::Mode mode;
        bool initOk, readyAfter;
    };
    // Always fills once the delay is over. Never starts up successfully but has no advert to give.
    // Off reports a failed start, so initOk is false as well.
    const Case cases[] = {{MediationSettings::Mode::Always, true, true},
                          {MediationSettings::Mode::Never, true, false},
                          {MediationSettings::Mode::Off, false, false}};
    for (const Case& c : cases) {
        // The list is shared by all rows; without clearing it the size check below would also
        // count earlier starts.
        inits.clear();
        SimulatedMediation& sdk = install(c.mode);
        start(sdk, false);
        // The cache delay is 2 s, so 1.5 s is too early however quick the start-up was, and 3.5 s
        // in all leaves room for both.
        world.runFor(1.5f);
        EXPECT_FALSE(sdk.isInterstitialReady()) << "nothing before the cache delay";
        world.runFor(2);
        EXPECT_EQ(sdk.isInterstitialReady(), c.readyAfter) << static_cast<int>(c.mode);
        ASSERT_EQ(inits.size(), 1u);
        EXPECT_EQ(inits[0], c.initOk);
    }
}

TEST_F(MediationTest, NormalModeFillsAboutAsOftenAsTheSettingSays) {
    int filled = 0;
    // Fixed seeds make the count the same on every run. A rate of 0.8 over 200 services gives
    // about 160, and the limits leave 30 on either side for chance.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        MediationSettings s;
        s.seed = seed;
        s.fillRate = 0.8f;
        // These services are local and not handed to Ads, so no frame moves them and the test
        // ticks each one by hand.
        SimulatedMediation sdk(s);
        sdk.initialize();
        sdk.tick(1);     // initialised
        sdk.tick(2.5f);  // first attempt
        filled += sdk.interstitialCached() ? 1 : 0;  // cached, whatever the pacing allows
    }
    EXPECT_GT(filled, 130);
    EXPECT_LT(filled, 190);
}

TEST_F(MediationTest, TheInterstitialShowsOverTheGameOnUnscaledTimeAndClosesByItsButton) {
    SimulatedMediation& sdk = install(MediationSettings::Mode::Always);
    start(sdk, false);
    world.runFor(3);
    ASSERT_TRUE(sdk.isInterstitialReady());
    // Zero is what a paused game would have, and it is set before the show so that the whole
    // advert runs under it.
    Time::setTimeScale(0);
    sdk.showInterstitial();
    // The event fires inside showInterstitial(), before any frame has run.
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    // Showing uses up the cached advert, so a second show needs a new one.
    EXPECT_FALSE(sdk.isInterstitialReady());
    EXPECT_FALSE(sdk.closeButtonShown());
    EXPECT_FALSE(sdk.close()) << "the close button is not up yet";
    world.runFor(1.2f);  // time scale 0: the advert still runs on unscaled time
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the game's time scale is left alone";
    // Old commands are cleared first, so whatever is found afterwards came from the overlay pass.
    Draw2D::clear();
    world.runGuiHooks();
    EXPECT_FALSE(Draw2D::commands().empty()) << "the overlay draws in the overlay pass";
    EXPECT_TRUE(sdk.press(sdk.closeButtonRect().center()));
    EXPECT_EQ(sdk.showing(), SimulatedMediation::Showing::None);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    // With nothing cached the call opens no overlay and reports through interstitialError, which
    // the fixture records as text with the code.
    sdk.showInterstitial();
    EXPECT_EQ(events.back(), "error 509") << "nothing cached right after a show";
    Time::setTimeScale(1);
    // 2.5 s is more than the 2 s cache delay, and closing the advert was enough to start the next
    // attempt.
    world.runFor(2.5f);
    EXPECT_TRUE(sdk.isInterstitialReady()) << "a new one is cached after the delay";
}

TEST_F(MediationTest, BannersShowAtTheTopOnceLoadedAndGoWhenDestroyed) {
    SimulatedMediation& sdk = install(MediationSettings::Mode::Always);
    start(sdk, false);
    world.runFor(1);
    // Positions are flags, so a vertical and a horizontal one are combined with |.
    auto banner = sdk.createBanner(BannerSize::Standard, BannerPosition::Top | BannerPosition::CenterHorizontal);
    int loaded = 0;
    // The lambda refers to a local counter; this works because the banner is destroyed before the
    // test returns.
    banner->onAdLoaded.add([&](BannerView&) { ++loaded; });
    banner->load();
    world.runFor(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(sdk.bannersShown(), 1);
    const Rect r = sdk.bannerRect(BannerSize::Standard, BannerPosition::Top | BannerPosition::CenterHorizontal);
    // Screen y grows upwards, so a banner at the top has its upper edge exactly at the screen
    // height.
    EXPECT_FLOAT_EQ(r.yMax(), static_cast<float>(Screen::height()));
    EXPECT_NEAR(r.center().x, Screen::width() / 2.0f, 0.5f);
    banner->destroy();
    // destroy() takes the banner off the list at once, without a frame.
    EXPECT_EQ(sdk.bannersShown(), 0);
}

TEST_F(MediationTest, ThePrivacyDialogIsAsLargeInPortraitAsInLandscape) {
    SimulatedMediation& sdk = install(MediationSettings::Mode::Always);
    start(sdk, true);
    world.runFor(1);
    ASSERT_EQ(sdk.showing(), SimulatedMediation::Showing::Privacy);
    Screen::setSize(1280, 720);
    // The rectangles are worked out from the current screen size on each call, so changing the
    // size is enough and no frame has to run in between.
    const Rect landscape = sdk.acceptButtonRect(), landscapeClose = sdk.closeButtonRect();
    Screen::setSize(720, 1280);
    const Rect portrait = sdk.acceptButtonRect(), portraitClose = sdk.closeButtonRect();
    EXPECT_GE(portrait.height, landscape.height);
    // The width may shrink by up to a tenth to fit the narrow screen, while the height may not
    // shrink at all.
    EXPECT_GE(portrait.width, landscape.width * 0.9f);
    EXPECT_FLOAT_EQ(portraitClose.width, landscapeClose.width);
    EXPECT_GE(portrait.x, 0.0f);
    EXPECT_LE(portrait.xMax(), 720.0f);
    // Hit testing has to follow the same portrait layout that the rectangle came from.
    EXPECT_TRUE(sdk.press(portrait.center()));
    // The screen size is static, so it goes back to landscape for later tests.
    Screen::setSize(1280, 720);
}

TEST(MediationSettingsTest, ModesParseExactly) {
    MediationSettings::Mode m{};
    for (const char* ok : {"off", "always", "never", "normal"}) EXPECT_TRUE(MediationSettings::parseMode(ok, m)) << ok;
    // Parsing ignores neither case nor spaces: "Always" and "normal " are refused although they
    // are close to valid names.
    for (const char* bad : {"", "Always", "on", "normal "}) EXPECT_FALSE(MediationSettings::parseMode(bad, m)) << bad;
}

}  // namespace dd
