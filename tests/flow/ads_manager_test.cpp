// The ad gateway: start-up steps, the duplicate manager, interstitial requests and the log lines.
#include "ads/ads_manager.h"

#include "ads/native_adds_controller.h"
#include "flow_fixture.h"

namespace dd {

namespace {
// Stands in for a real banner view. Destroying it merely sets a flag, so a test that still holds
// the pointer can ask afterwards whether the manager disposed of it.
struct FakeBanner final : BannerView {
    unsigned pos = 0;
    bool destroyed = false;
    int loads = 0;
    void load() override { ++loads; }
    void destroy() override { destroyed = true; }
    bool isDestroyed() const override { return destroyed; }
    BannerSize size() const override { return BannerSize::Standard; }
    unsigned position() const override { return pos; }
};
}  // namespace

// The body lives here, not in the fixture header, because FakeBanner is local to this file. The
// requested size is ignored, the position is kept for checking, and a new object comes back per
// call, so a replaced banner can be told from its successor by pointer.
std::shared_ptr<BannerView> FakeAdService::createBanner(BannerSize, unsigned position) {
    calls.push_back("createBanner");
    auto b = std::make_shared<FakeBanner>();
    b->pos = position;
    return b;
}

class AdsManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The instance pointer is static and outlasts a single test. Clearing it before and after
        // lets the first manager a test makes claim the slot instead of being treated as a
        // duplicate.
        AdsManager::instance = nullptr;
        SceneManager::loadSceneNow("Start");
    }
    void TearDown() override {
        AdsManager::instance = nullptr;
        FlowTest::TearDown();
    }
    Ref<AdsManager> make(const char* name) {
        return Ref<AdsManager>(GameObject::create(name).addComponent<AdsManager>());
    }
};

TEST_F(AdsManagerTest, StartUpConfiguresWithThePrivacyDialogThenInitialisesAndSubscribes) {
    auto first = make("Ads");
    world.stepFrames(1);
    EXPECT_EQ(AdsManager::instance, first);
    EXPECT_TRUE(ads->config.userPrivacyDialog());
    // Comparing the whole vector pins the order as well as the content: the configuration and the
    // callback must be in place before initialize, and nothing else may be called during start-up.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"configure", "callback", "initialize"}));
    EXPECT_EQ(ads->interstitialOpened.count(), 1);
    EXPECT_EQ(ads->interstitialClosed.count(), 1);
    EXPECT_EQ(ads->interstitialError.count(), 1);
    EXPECT_EQ(ads->rewardedOpened.count(), 0) << "start-up does not subscribe the rewarded handlers";
    SceneManager::loadSceneNow("Next");
    world.stepFrames(1);
    EXPECT_TRUE(first) << "the manager survives scene loads";
}

TEST_F(AdsManagerTest, ADuplicateDestroysItselfButStillInitialisesAndDoublesTheLogLines) {
    auto first = make("Ads");
    world.stepFrames(1);
    SceneManager::loadSceneNow("Next");
    auto second = make("Ads (2)");
    world.stepFrames(2);
    EXPECT_EQ(AdsManager::instance, first);
    EXPECT_FALSE(second) << "the duplicate's object is gone";
    // The duplicate's own start-up still reaches the service. Its handlers also stay subscribed
    // after its object is gone, so one event below produces two identical lines.
    EXPECT_EQ(ads->count("initialize"), 2);
    ads->interstitialOpened();
    ads->interstitialError(AdError{509, "no advert to show"});
    EXPECT_EQ(capture.count("[Mediation] Interstitial ad opened"), 2);
    EXPECT_EQ(capture.count("[Mediation] Interstitial ad error - code 509: no advert to show"), 2);
}

TEST_F(AdsManagerTest, ShowInterstitialShowsOnlyWhatIsReadyAndSaysNothingOtherwise) {
    make("Ads");
    world.stepFrames(1);
    // Start-up may have logged already, and the emptiness check below covers the whole capture.
    capture.clear();
    AdsManager::requestInterstitial();
    EXPECT_EQ(ads->count("showInterstitial"), 0);
    EXPECT_TRUE(capture.lines().empty()) << "nothing ready: no show, no retry, no log line";
    ads->interstitialReady = true;
    AdsManager::requestInterstitial();
    EXPECT_EQ(ads->count("showInterstitial"), 1);
    // The line comes from the manager's own handler: the fake raises interstitialOpened inside
    // showInterstitial, and start-up subscribed to it.
    EXPECT_TRUE(capture.contains("[Mediation] Interstitial ad opened"));
}

TEST_F(AdsManagerTest, RequestsWithoutAManagerDoNothingAndTheControllerAsksWhenEnabled) {
    ads->interstitialReady = true;
    EXPECT_NO_THROW(AdsManager::requestInterstitial());
    // The fake records readiness queries too, so zero shows that the request stopped before
    // reaching the service, even though an interstitial was ready.
    EXPECT_EQ(ads->count("isInterstitialReady"), 0);
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 0);
    make("Ads");
    world.stepFrames(1);
    GameObject& panel = GameObject::create("Panel");
    // Adding the component to an inactive panel holds back its enable step until setActive(true),
    // by which time the manager exists. No frame is stepped afterwards, so the request must happen
    // during activation.
    panel.setActive(false);
    panel.addComponent<NativeAddsController>();
    panel.setActive(true);
    EXPECT_EQ(ads->count("showInterstitial"), 1);
}

TEST_F(AdsManagerTest, HandlersWriteTheirLinesAndBannersAreReplacedAtTheTopCentre) {
    auto m = make("Ads");
    world.stepFrames(1);
    // Start-up leaves the rewarded events without subscribers, so this call has to come before
    // they are raised or none of the four lines would appear.
    m->InitializeRewardedAds();
    ads->rewardedOpened();
    ads->rewardedReceived(AdReward{});
    ads->rewardedClosed();
    ads->rewardedError(AdError{7, "x"});
    for (const char* l : {"[Mediation] Rewarded ad opened", "[Mediation] Rewarded ad received reward", "[Mediation] Rewarded ad closed",
                          "[Mediation] Rewarded ad error - code 7: x"})
        EXPECT_EQ(capture.count(l), 1) << l;
    m->RequestBanner();
    // This shared pointer keeps the first banner alive after the manager lets go of it, which is
    // what allows its destroyed flag to be read after the second request.
    auto firstBanner = std::static_pointer_cast<FakeBanner>(m->bannerAdView);
    ASSERT_TRUE(firstBanner);
    EXPECT_EQ(firstBanner->loads, 1);
    EXPECT_EQ(firstBanner->pos, BannerPosition::Top | BannerPosition::CenterHorizontal);
    firstBanner->onAdFailedToLoad(*firstBanner, AdError{606, "no fill"});
    EXPECT_TRUE(capture.contains("[Mediation] OnBannerAdFailedToLoadEvent event received with error: code 606: no fill"));
    m->RequestBanner();
    EXPECT_TRUE(firstBanner->destroyed) << "the old banner goes before a new one replaces it";
    EXPECT_NE(m->bannerAdView, firstBanner);
}

}  // namespace dd
