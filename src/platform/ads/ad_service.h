// Advertising SDK interface: what the game's ad gateway asks of a mediated advertising
// service — a build configuration with the user-privacy dialog, initialisation with a result
// callback, interstitial and rewarded adverts (is-loaded, show), the global opened / closed /
// error / reward callbacks, and banner views. The service in use is reached through Ads;
// the simulated mediation back end (simulated_mediation.h) answers unless a test installs
// another. Depends on core (Signal).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/events.h"

namespace dd {

/// An error as the service reports it; toString() is the text the game logs.
struct AdError {
    int code = 0;
    std::string description;
    /// "code N: description".
    std::string toString() const;
};

/// What a rewarded advert pays, as the service names it.
struct AdReward {
    std::string name = "Reward";
    int amount = 1;
};

/// Settings handed to the service before it initialises.
class AdBuildConfiguration {
public:
    /// Asks the service to show its user-privacy dialog (once per install) while it initialises.
    AdBuildConfiguration& setUserPrivacyDialog(bool on) {
        privacyDialog_ = on;
        return *this;
    }
    bool userPrivacyDialog() const { return privacyDialog_; }

private:
    bool privacyDialog_ = false;
};

enum class BannerSize { Standard, Large, MediumRectangle };

/// Where a banner sits: alignment flags, combined with |.
struct BannerPosition {
    static constexpr unsigned Top = 1;
    static constexpr unsigned Bottom = 2;
    static constexpr unsigned CenterHorizontal = 4;
    static constexpr unsigned Left = 8;
    static constexpr unsigned Right = 16;
};

/// One banner slot. Its owner keeps it; destroy() removes it from the screen for good.
class BannerView {
public:
    virtual ~BannerView() = default;
    /// Asks the service for an advert to show in the slot.
    virtual void load() = 0;
    /// Takes the banner off the screen and stops it; later calls do nothing.
    virtual void destroy() = 0;
    virtual bool isDestroyed() const = 0;
    virtual BannerSize size() const = 0;
    virtual unsigned position() const = 0;

    Signal<BannerView&> onAdLoaded;
    Signal<BannerView&, const AdError&> onAdFailedToLoad;
    Signal<BannerView&> onAdOpened;
    Signal<BannerView&, const AdError&> onAdFailedToOpen;
    Signal<BannerView&> onAdClosed;
};

using AdInitCallback = std::function<void(bool success, const AdError& error)>;

class AdService {
public:
    virtual ~AdService() = default;

    /// Hands the build configuration to the service; call before initialize().
    virtual void setConfiguration(const AdBuildConfiguration& config) = 0;
    /// Sets the callback told once initialisation has finished or failed.
    virtual void setInitializationCallback(AdInitCallback callback) = 0;
    /// Starts initialising; returns at once. The application key comes from the service's own settings.
    virtual void initialize() = 0;

    /// True only when an interstitial is cached and can be shown at once (the service's pacing
    /// rules allowing).
    virtual bool isInterstitialReady() = 0;
    /// True only when a rewarded video is cached and can be shown at once.
    virtual bool isRewardedVideoReady() = 0;
    /// Shows the cached interstitial; without one the interstitial error callback fires.
    virtual void showInterstitial() = 0;
    /// Shows the cached rewarded video; without one the rewarded error callback fires.
    virtual void showRewardedVideo() = 0;

    /// Makes a banner slot of this size at this position (BannerPosition flags).
    virtual std::shared_ptr<BannerView> createBanner(BannerSize size, unsigned position) = 0;
    /// The game tells the service how a level ended, as a mediation SDK's game events do, so
    /// that its pacing can spare a player who has just lost.
    virtual void reportLevelResult(bool won) {}

    // Global callbacks; handlers stay until removed.
    Signal<> interstitialOpened;
    Signal<> interstitialClosed;
    Signal<AdError> interstitialError;
    Signal<> rewardedOpened;
    Signal<> rewardedClosed;
    Signal<AdReward> rewardedReceived;
    Signal<AdError> rewardedError;
};

/// The game-wide access point to the advertising service.
class Ads {
public:
    /// The service in use; the simulated mediation back end, configured from the settings, on first use.
    static AdService& service();
    /// Installs a service (tests); nullptr goes back to a fresh default on next use.
    static void setService(std::unique_ptr<AdService> service);
};

}  // namespace dd
