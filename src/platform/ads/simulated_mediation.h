// Simulated mediation: an advertising back end that behaves like a real mediated SDK without
// a network. It initialises after a short delay, shows its user-privacy dialog once (the
// answer is kept in the progress store under its own key), caches an interstitial and a
// rewarded video some seconds after start and after each show according to its fill
// setting, shows them as a full-screen overlay drawn with Draw2D whose buttons are pressed
// through the pointer (a transparent canvas blocks the game's interface underneath), and
// shows loaded banners at their slot. It runs on unscaled time: the game's time scale is
// left alone and nothing waits for an advert. Mode, fill and key come from the application
// settings ("ads.*"; --ads sets "ads.mode"). Log tag: "[Mediation]".
// Depends on core, input, render (Draw2D, Screen), ui (the blocking canvas), store, launch (Settings).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/game_object.h"

namespace dd {

struct MediationSettings {
    enum class Mode { Off, Always, Never, Normal };
    Mode mode = Mode::Normal;
    /// Application key of the mediation account; empty runs with test adverts. Never logged.
    std::string appKey;
    /// Chance (0..1) that a cache attempt in normal mode finds an advert.
    float fillRate = 0.8f;
    /// Seconds from initialisation, or from the end of a show, to the next cache attempt.
    float cacheDelay = 2.0f;
    /// Seconds initialisation takes.
    float initDelay = 0.5f;
    /// Seconds an interstitial shows before its close button appears.
    float closeDelay = 1.0f;
    /// Seconds a rewarded video plays before it pays and can be closed.
    float rewardedLength = 5.0f;
    /// Whether banner slots fill (normal and always modes).
    bool banners = true;
    std::uint32_t seed = 1;
    // Pacing of interstitials, as a mediation dashboard sets it; normal mode only (always mode
    // shows every request, for tests). All in seconds of play (paused time does not count):
    /// at least this long between two interstitials,
    float interstitialInterval = 120;
    /// none before a fresh install has played this long (kept in the store across runs),
    float firstInterstitialAfter = 180;
    /// and none for this long after the game reports a lost level.
    float afterFailedLevel = 90;

    /// Reads "ads.mode", "ads.appKey", "ads.fillRate", "ads.cacheDelay", "ads.banner", "ads.seed",
    /// "ads.interstitialInterval", "ads.firstInterstitialAfter", "ads.afterFailedLevel".
    static MediationSettings fromAppSettings();
    /// "off", "always", "never", "normal"; false for anything else.
    static bool parseMode(const std::string& text, Mode& out);
};

class MediationOverlay;

class SimulatedMediation final : public AdService {
public:
    /// The store key holding the privacy answer: 1 accepted, 2 declined.
    static constexpr const char* kConsentKey = "Mediation.PrivacyConsent";
    /// The store key holding how long this install has played (seconds, until the first
    /// interstitial is allowed).
    static constexpr const char* kPlayTimeKey = "Mediation.PlaySeconds";
    enum class Showing { None, Privacy, Interstitial, Rewarded };

    explicit SimulatedMediation(MediationSettings settings);
    ~SimulatedMediation() override;

    void setConfiguration(const AdBuildConfiguration& config) override;
    void setInitializationCallback(AdInitCallback callback) override;
    void initialize() override;
    bool isInterstitialReady() override;
    bool isRewardedVideoReady() override;
    void showInterstitial() override;
    void showRewardedVideo() override;
    std::shared_ptr<BannerView> createBanner(BannerSize size, unsigned position) override;
    void reportLevelResult(bool won) override;

    /// True when the pacing rules let an interstitial show now (always outside normal mode).
    bool interstitialAllowed() const;
    /// True when an interstitial is cached, allowed or not.
    bool interstitialCached() const { return init_ == Init::Done && interstitial_.ready; }

    /// Advances the service by dt seconds of unscaled time (the overlay object calls it every frame).
    void tick(float dt);
    /// Emits the overlay's Draw2D commands (the overlay object's OnGUI).
    void draw() const;
    /// A press at a screen point (pixels, y up); true when the overlay took it.
    bool press(Vector2 screen);

    /// Closes the advert on show once its close button is up; false otherwise.
    bool close();
    /// Answers the privacy dialog; false when it is not showing.
    bool answerPrivacy(bool accept);

    Showing showing() const { return showing_; }
    bool initialized() const { return init_ == Init::Done; }
    bool initializing() const { return init_ == Init::Running || init_ == Init::AwaitingConsent; }
    bool closeButtonShown() const;
    const MediationSettings& settings() const { return settings_; }
    /// The banners on screen now, oldest first.
    int bannersShown() const;

    // Screen layout of the overlay's parts, for the pointer and for tests.
    Rect closeButtonRect() const;
    Rect acceptButtonRect() const;
    Rect declineButtonRect() const;
    Rect bannerRect(BannerSize size, unsigned position) const;

    struct Banner;

private:
    enum class Init { NotStarted, Running, AwaitingConsent, Done, Failed };
    struct Cache {
        bool ready = false;
        float timer = -1;  // seconds to the next attempt; negative: none scheduled
        bool reportedNoFill = false;
    };
    void ensureOverlay();
    void syncOverlay();
    void finishInit();
    void attemptCache(Cache& c, const char* what);
    bool fills();
    float drawRandom();
    void endShow();

    MediationSettings settings_;
    AdBuildConfiguration config_;
    AdInitCallback initCallback_;
    Init init_ = Init::NotStarted;
    float initTimer_ = 0;
    Cache interstitial_, rewarded_;
    Showing showing_ = Showing::None;
    float shownFor_ = 0;
    int creative_ = 0;
    std::uint32_t rng_;
    std::vector<std::weak_ptr<Banner>> banners_;
    Ref<MediationOverlay> overlay_;
    // Pacing: seconds of play since the service started, when the last interstitial showed
    // and the last level was lost; how long the install had played, and what is not yet stored.
    double clock_ = 0;
    double lastShown_ = -1e9;
    double lostAt_ = -1e9;
    float installPlay_ = 0;
    float unsavedPlay_ = 0;
};

/// The object that runs the simulated service inside the game's frame: ticks it on unscaled
/// time, forwards pointer presses, draws it in the overlay pass, and holds the transparent
/// canvas that keeps taps off the game while an advert or the privacy dialog shows.
/// Scenario scripts reach it as @MediationOverlay.
class MediationOverlay : public Behaviour {
    DD_OBJECT(MediationOverlay, Behaviour)
public:
    void Update() override;
    void OnGUI() override;
    /// Shows or hides the input blocker.
    void setBlocking(bool on);
    Ref<GameObject> blocker;

    /// Keys and pad: Escape or pad B closes an advert once it may be closed and says "Not now"
    /// to the privacy dialog; Enter, Space or pad A accept it.
    void keys();

    // Script-facing operations.
    bool Close();
    bool AcceptPrivacy();
    bool DeclinePrivacy();
    std::string showingName() const;
};

/// The simulated service in use, or nullptr when another service is installed.
SimulatedMediation* simulatedMediation();

}  // namespace dd
