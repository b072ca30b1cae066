// AdsManager: the game's single gateway to the advertising service. It configures and
// initialises the service once per scene that carries it, logs the service's interstitial
// callbacks, and offers ShowInterstitial: show one if it is ready, else do nothing.
// Depends on core and platform/ads.
#pragma once
#include <memory>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/game_object.h"

namespace dd {

class AdsManager : public Behaviour {
    DD_OBJECT(AdsManager, Behaviour)
public:
    /// The live manager; empty until the first manager starts.
    static Ref<AdsManager> instance;
    /// The banner made by RequestBanner; owned here.
    std::shared_ptr<BannerView> bannerAdView;

    void Start() override;
    void InitializeInterstitialAds();
    void LoadInterstitial() {}
    void ShowInterstitial();
    void InitializeRewardedAds();
    void ShowRewarded();
    void RequestBanner();

    void OnInterstitialAdOpenedEvent();
    void OnInterstitialAdClosedEvent();
    void OnInterstitialAdErorEvent(const AdError& error);
    void OnRewardedAdOpenedEvent();
    void OnRewardedAdClosedEvent();
    void OnAdReceivedRewardEvent();
    void OnRewardedAdErorEvent(const AdError& error);
    void OnBannerAdLoadedEvent(BannerView& view);
    void OnBannerAdFailedToLoadEvent(BannerView& view, const AdError& error);
    void OnBannerAdOpenedEvent(BannerView& view);
    void OnBannerAdFailedToOpenEvent(BannerView& view, const AdError& error);
    void OnBannerAdClosedEvent(BannerView& view);

    /// What every caller does: ShowInterstitial on the live manager, any failure (no manager
    /// included) swallowed.
    static void requestInterstitial();
    /// A level was lost (the lose panel is on its way): the service's pacing holds interstitials
    /// back for a while. Any failure is swallowed, as for every advert call.
    static void levelFailed();
    /// The line a handler writes: "[Mediation] " + text.
    static std::string line(const std::string& text);
};

}  // namespace dd
