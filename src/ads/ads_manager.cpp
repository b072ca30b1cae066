/*
 * Connects the game to the advertising service and writes a prefixed log line for each advert
 * event it hears about. Start claims the shared instance, configures and initialises the service,
 * then subscribes to the interstitial events; the rewarded events are subscribed only through
 * InitializeRewardedAds. Game code goes through two static calls, requestInterstitial and
 * levelFailed, which swallow every exception so that an advert cannot break the caller. A banner
 * belongs to the manager object and carries its own handlers, so each RequestBanner hooks them up
 * again. The registration at the end exposes the same operations and event methods to scripts.
 */
#include "ads/ads_manager.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

Ref<AdsManager> AdsManager::instance;

namespace {
// The handlers only write their line; the subscriptions made for the service's global
// callbacks call these, never the manager object, because a duplicate manager destroys
// itself while its subscriptions stay.
void write(const std::string& text) { log::info(AdsManager::line(text)); }
}  // namespace

std::string AdsManager::line(const std::string& text) { return "[Mediation] " + text; }

// The first manager to start takes the static instance and is kept across scene loads; a later one
// finds the instance set and marks its own object for destruction. Both branches then fall through
// to the service setup, so a duplicate runs it as well.
void AdsManager::Start() {
    if (!instance) {
        instance = Ref<AdsManager>(this);
        dontDestroyOnLoad(gameObject());
    } else {
        destroy(&gameObject());
    }
    AdService& sdk = Ads::service();
    // The configuration is handed over before initialize, so that the privacy dialog setting is
    // already in place when the service starts up.
    AdBuildConfiguration config;
    config.setUserPrivacyDialog(true);
    sdk.setConfiguration(config);
    // The outcome of initialisation is ignored here; the Show methods ask the service for
    // readiness at the moment of use instead.
    sdk.setInitializationCallback([](bool, const AdError&) {});
    sdk.initialize();
    InitializeInterstitialAds();
}

void AdsManager::InitializeInterstitialAds() {
    AdService& sdk = Ads::service();
    sdk.interstitialOpened.add([] { write("Interstitial ad opened"); });
    sdk.interstitialClosed.add([] { write("Interstitial ad closed"); });
    sdk.interstitialError.add([](AdError e) { write("Interstitial ad error - " + e.toString()); });
}

// A request made while no interstitial is ready is dropped, not queued: nothing appears later on
// its account, and the caller gets no result to tell the two cases apart.
void AdsManager::ShowInterstitial() {
    AdService& sdk = Ads::service();
    if (sdk.isInterstitialReady()) sdk.showInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    AdService& sdk = Ads::service();
    sdk.rewardedOpened.add([] { write("Rewarded ad opened"); });
    sdk.rewardedClosed.add([] { write("Rewarded ad closed"); });
    sdk.rewardedReceived.add([](AdReward) { write("Rewarded ad received reward"); });
    sdk.rewardedError.add([](AdError e) { write("Rewarded ad error - " + e.toString()); });
}

void AdsManager::ShowRewarded() {
    AdService& sdk = Ads::service();
    if (sdk.isRewardedVideoReady()) sdk.showRewardedVideo();
}

// Replaces the current banner with a new one. The old view is destroyed explicitly before the
// pointer is overwritten, because other holders of the shared pointer could otherwise keep it
// alive.
void AdsManager::RequestBanner() {
    if (bannerAdView) bannerAdView->destroy();
    bannerAdView = Ads::service().createBanner(BannerSize::Standard, BannerPosition::Top | BannerPosition::CenterHorizontal);
    BannerView& b = *bannerAdView;
    // The handlers are attached before load at the end, so an event raised during the load already
    // finds its listener. They capture nothing and therefore do not depend on the manager's
    // lifetime.
    b.onAdLoaded.add([](BannerView&) { write("OnBannerAdLoadedEvent event received"); });
    b.onAdFailedToLoad.add([](BannerView&, const AdError& e) { write("OnBannerAdFailedToLoadEvent event received with error: " + e.toString()); });
    b.onAdOpened.add([](BannerView&) { write("OnBannerAdOpenedEvent event received"); });
    b.onAdFailedToOpen.add([](BannerView&, const AdError& e) { write("OnBannerAdFailedToOpenEvent event received with error: " + e.toString()); });
    b.onAdClosed.add([](BannerView&) { write("OnBannerAdClosedEvent event received"); });
    b.load();
}

// These methods write the same texts as the lambdas above but are not what gets subscribed; the
// registration below makes them callable by name. A changed text has to be changed in both places
// to keep the logs alike.
void AdsManager::OnInterstitialAdOpenedEvent() { write("Interstitial ad opened"); }
void AdsManager::OnInterstitialAdClosedEvent() { write("Interstitial ad closed"); }
void AdsManager::OnInterstitialAdErorEvent(const AdError& e) { write("Interstitial ad error - " + e.toString()); }
void AdsManager::OnRewardedAdOpenedEvent() { write("Rewarded ad opened"); }
void AdsManager::OnRewardedAdClosedEvent() { write("Rewarded ad closed"); }
void AdsManager::OnAdReceivedRewardEvent() { write("Rewarded ad received reward"); }
void AdsManager::OnRewardedAdErorEvent(const AdError& e) { write("Rewarded ad error - " + e.toString()); }
void AdsManager::OnBannerAdLoadedEvent(BannerView&) { write("OnBannerAdLoadedEvent event received"); }
void AdsManager::OnBannerAdFailedToLoadEvent(BannerView&, const AdError& e) {
    write("OnBannerAdFailedToLoadEvent event received with error: " + e.toString());
}
void AdsManager::OnBannerAdOpenedEvent(BannerView&) { write("OnBannerAdOpenedEvent event received"); }
void AdsManager::OnBannerAdFailedToOpenEvent(BannerView&, const AdError& e) {
    write("OnBannerAdFailedToOpenEvent event received with error: " + e.toString());
}
void AdsManager::OnBannerAdClosedEvent(BannerView&) { write("OnBannerAdClosedEvent event received"); }

// Static, so callers need no reference to a manager. The call returns normally whether an advert
// was shown, none was ready or something threw.
void AdsManager::requestInterstitial() {
    try {
        instance->ShowInterstitial();
    } catch (...) {
        // An advert is never worth a failure: the caller's own effect already happened.
    }
}

// Talks to the service directly and not through the instance, so the report does not depend on a
// manager having started. The false argument marks the level as lost.
void AdsManager::levelFailed() {
    try {
        Ads::service().reportLevelResult(false);
    } catch (...) {
    }
}

namespace {
// Supplies the view argument for the banner events raised from scripts. Throwing when there is no
// banner avoids dereferencing a null pointer; after RequestBanner the current view is returned.
BannerView& banner(AdsManager& m) {
    if (!m.bannerAdView) throw InvalidOperationError("no banner has been requested");
    return *m.bannerAdView;
}
}  // namespace

DD_REGISTER(AdsManager) {
    // Scripts see only whether a banner exists, as a boolean, and with no setter they cannot
    // replace the view.
    t.property("bannerAdView", [](AdsManager& m) { return m.bannerAdView != nullptr; }, nullptr);
    // The advertising layer's error and banner callbacks, with what a script can give them:
    // an error as its code and description, the banner as the manager's own.
    t.opFn("OnInterstitialAdErorEvent", +[](AdsManager& m, int code, std::string text) {
        m.OnInterstitialAdErorEvent(AdError{code, text});
    });
    t.opFn("OnRewardedAdErorEvent", +[](AdsManager& m, int code, std::string text) {
        m.OnRewardedAdErorEvent(AdError{code, text});
    });
    t.opFn("OnBannerAdLoadedEvent", +[](AdsManager& m) { m.OnBannerAdLoadedEvent(banner(m)); });
    t.opFn("OnBannerAdFailedToLoadEvent", +[](AdsManager& m, int code, std::string text) {
        m.OnBannerAdFailedToLoadEvent(banner(m), AdError{code, text});
    });
    t.opFn("OnBannerAdOpenedEvent", +[](AdsManager& m) { m.OnBannerAdOpenedEvent(banner(m)); });
    t.opFn("OnBannerAdFailedToOpenEvent", +[](AdsManager& m, int code, std::string text) {
        m.OnBannerAdFailedToOpenEvent(banner(m), AdError{code, text});
    });
    t.opFn("OnBannerAdClosedEvent", +[](AdsManager& m) { m.OnBannerAdClosedEvent(banner(m)); });
    t.staticProperty<Ref<AdsManager>>("instance", [] { return AdsManager::instance; }, nullptr);
    t.op("InitializeInterstitialAds", &AdsManager::InitializeInterstitialAds);
    t.op("LoadInterstitial", &AdsManager::LoadInterstitial);
    t.op("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.op("InitializeRewardedAds", &AdsManager::InitializeRewardedAds);
    t.op("ShowRewarded", &AdsManager::ShowRewarded);
    t.op("RequestBanner", &AdsManager::RequestBanner);
    t.op("OnInterstitialAdOpenedEvent", &AdsManager::OnInterstitialAdOpenedEvent);
    t.op("OnInterstitialAdClosedEvent", &AdsManager::OnInterstitialAdClosedEvent);
    t.op("OnRewardedAdOpenedEvent", &AdsManager::OnRewardedAdOpenedEvent);
    t.op("OnRewardedAdClosedEvent", &AdsManager::OnRewardedAdClosedEvent);
    t.op("OnAdReceivedRewardEvent", &AdsManager::OnAdReceivedRewardEvent);
}

}  // namespace dd
