/*
 * Plays the part of an advertising network: it pretends to initialise, cache and show
 * interstitials, rewarded videos and banners, and draws them itself as plain cards.
 * MediationOverlay drives it: Update feeds frame time to tick(), then passes presses and keys on
 * to press(), answerPrivacy() and close(), while OnGUI calls draw(). The single showing_ state
 * keeps the privacy dialog and the full-screen adverts from overlapping, and syncOverlay()
 * switches the input blocker to match. initialize() has to come first, since nothing is cached
 * before finishInit() has run. Results reach the game through signals and the initialisation
 * callback.
 */
#include "platform/ads/simulated_mediation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/app/settings.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace dd {

namespace {
constexpr const char* kTag = "[Mediation] ";
// Above every canvas (sorting orders stay below 32767) and the game's own overlays.
constexpr int kOverlayLayer = 40000;
// Below kOverlayLayer, so a full-screen advert or the privacy dialog covers the banners.
constexpr int kBannerLayer = 39000;
constexpr int kBlockerOrder = 32767;

void say(const std::string& text) { log::info(kTag + text); }

// Read with a default of its own; the rest of "ads.*" is in the shipped settings file.
const SettingKey kSeed{"ads.seed"};

struct Creative {
    const char* title;
    const char* line;
    Color colour;
};
// showInterstitial(), showRewardedVideo() and draw() wrap creative_ with a literal 3, so a change
// in the number of cards here has to be made there too.
const Creative kCreatives[] = {
    {"Bubble Garden", "Pop, match and grow your garden!", {0.36f, 0.74f, 0.32f, 1}},
    {"Truck Parking Pro", "Can you park the biggest truck in town?", {0.95f, 0.55f, 0.12f, 1}},
    {"Cricket Stars 3D", "Hit sixes in the world league.", {0.22f, 0.52f, 0.92f, 1}},
};

// Pixels per layout unit: 720 units across the short side in either orientation, as the
// game's canvases have it, so the dialog reads as well on a tall screen as on a wide one.
float unit() { return std::min(Screen::width(), Screen::height()) / 720.0f; }
}  // namespace

// ---- settings ---------------------------------------------------------------------------

bool MediationSettings::parseMode(const std::string& text, Mode& out) {
    // The match is exact and case-sensitive. On an unknown word `out` keeps its old value, so the
    // caller has to choose the fallback.
    if (text == "off") out = Mode::Off;
    else if (text == "always") out = Mode::Always;
    else if (text == "never") out = Mode::Never;
    else if (text == "normal") out = Mode::Normal;
    else return false;
    return true;
}

// Reads the "ads.*" settings over the defaults of MediationSettings and forces each number into a
// usable range, so the rest of the code need not check them again. A misspelt mode switches
// adverts off rather than leaving the default mode on.
MediationSettings MediationSettings::fromAppSettings() {
    MediationSettings s;
    const std::string mode = Settings::get("ads.mode", "normal");
    if (!parseMode(mode, s.mode)) {
        log::error(std::string(kTag) + "unknown ads.mode '" + mode + "' (off, always, never or normal); adverts are off");
        s.mode = Mode::Off;
    }
    s.appKey = Settings::get("ads.appKey", "");
    s.fillRate = std::clamp(Settings::getFloat("ads.fillRate", s.fillRate), 0.0f, 1.0f);
    // Never negative: a Cache timer below 0 means that no attempt is pending, so a negative delay
    // would stop caching for good.
    s.cacheDelay = std::max(0.0f, Settings::getFloat("ads.cacheDelay", s.cacheDelay));
    s.banners = Settings::getBool("ads.banner", s.banners);
    s.seed = static_cast<std::uint32_t>(std::max(1.0f, Settings::getFloat("ads.seed", 1)));
    s.interstitialInterval = std::max(0.0f, Settings::getFloat("ads.interstitialInterval", s.interstitialInterval));
    s.firstInterstitialAfter = std::max(0.0f, Settings::getFloat("ads.firstInterstitialAfter", s.firstInterstitialAfter));
    s.afterFailedLevel = std::max(0.0f, Settings::getFloat("ads.afterFailedLevel", s.afterFailedLevel));
    return s;
}

// ---- banners ----------------------------------------------------------------------------

struct SimulatedMediation::Banner final : BannerView {
    BannerSize size_ = BannerSize::Standard;
    unsigned position_ = BannerPosition::Top | BannerPosition::CenterHorizontal;
    bool destroyed = false;
    bool loading = false;
    bool loaded = false;
    float timer = 0;

    void load() override {
        if (destroyed) return;
        loading = true;
        // Half a second of pretended loading; calling load() again before it is over starts the
        // wait afresh.
        timer = 0.5f;
    }
    void destroy() override {
        destroyed = true;
        loading = loaded = false;
    }
    bool isDestroyed() const override { return destroyed; }
    BannerSize size() const override { return size_; }
    unsigned position() const override { return position_; }
};

// ---- the service ------------------------------------------------------------------------

SimulatedMediation::SimulatedMediation(MediationSettings settings) : settings_(std::move(settings)) {
    // Small seeds make poor xorshift states: spread the seed's bits first (never 0).
    std::uint32_t z = settings_.seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    // A state of 0 would stay 0 through the shifts and xors of drawRandom() and make each draw 0;
    // setting the low bit rules that out.
    rng_ = (z ^ (z >> 16)) | 1u;
}

SimulatedMediation::~SimulatedMediation() {
    // The overlay object belongs to the world; it only has to stop pointing at us.
    if (GameObject* go = overlay_ ? &overlay_->gameObject() : nullptr) destroy(go);
}

void SimulatedMediation::setConfiguration(const AdBuildConfiguration& config) { config_ = config; }
void SimulatedMediation::setInitializationCallback(AdInitCallback callback) { initCallback_ = std::move(callback); }

// With adverts off, the callback reports failure on each call but the log line is written once.
// When already initialised, the callback is told of success again at once, inside this call.
// Otherwise only the countdown starts here, and tick() carries it on.
void SimulatedMediation::initialize() {
    if (settings_.mode == MediationSettings::Mode::Off) {
        if (init_ != Init::Failed) say("adverts are switched off");
        init_ = Init::Failed;
        if (initCallback_) initCallback_(false, AdError{1, "adverts are switched off"});
        return;
    }
    if (init_ == Init::Done) {
        if (initCallback_) initCallback_(true, AdError{});
        return;
    }
    if (init_ != Init::NotStarted) return;  // already on its way
    init_ = Init::Running;
    initTimer_ = settings_.initDelay;
    say(settings_.appKey.empty() ? "initialising with test adverts (no app key set)" : "initialising (app key set)");
    // The overlay's Update is what calls tick(), so the countdown just set needs the overlay in
    // order to run.
    ensureOverlay();
}

// Reached from tick() when no privacy question is due, or from answerPrivacy() once it is
// answered. The state, the stored play time and both cache timers are set before the callback, so
// a handler finds the service fully initialised, though no advert is cached yet.
void SimulatedMediation::finishInit() {
    init_ = Init::Done;
    installPlay_ = Prefs::hasKey(kPlayTimeKey) ? Prefs::getFloat(kPlayTimeKey) : 0.0f;
    say("initialised");
    interstitial_.timer = settings_.cacheDelay;
    rewarded_.timer = settings_.cacheDelay;
    if (initCallback_) initCallback_(true, AdError{});
}

float SimulatedMediation::drawRandom() {
    // xorshift32: the service's own draws, so adverts never shift the game's random sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, and a float
    // holds each of them exactly. Hence a fill rate of 1 always fills and a rate of 0 never does.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// Only Normal mode takes a random draw. Banners do not come through here, so loading them does not
// shift the sequence of fills for a given seed.
bool SimulatedMediation::fills() {
    switch (settings_.mode) {
        case MediationSettings::Mode::Always: return true;
        case MediationSettings::Mode::Normal: return drawRandom() < settings_.fillRate;
        default: return false;
    }
}

// Settles one cache attempt. Success leaves the timer at -1, so no further attempt is made until
// close() arms it again after the advert has been shown.
void SimulatedMediation::attemptCache(Cache& c, const char* what) {
    c.timer = -1;
    if (fills()) {
        c.ready = true;
        c.reportedNoFill = false;
        say(std::string(what) + " cached");
        return;
    }
    // Logged once per run of failures; the flag is cleared by the next fill.
    if (!c.reportedNoFill) say(std::string(what) + " no fill; trying again later");
    c.reportedNoFill = true;
    // The floor of one second keeps a cacheDelay of 0 from retrying on each tick: a delay of 0
    // retries after 1 s, a delay of 5 after 5 s.
    c.timer = std::max(settings_.cacheDelay, 1.0f);
}

// Pacing applies in Normal mode only. All three waits have to be over: play time since install,
// time since the last interstitial opened, and time since the last lost level. With an interval of
// 60, an interstitial opened at clock 100 holds the next one back until 160.
bool SimulatedMediation::interstitialAllowed() const {
    if (settings_.mode != MediationSettings::Mode::Normal) return true;
    if (installPlay_ < settings_.firstInterstitialAfter) return false;
    if (clock_ - lastShown_ < settings_.interstitialInterval) return false;
    return clock_ - lostAt_ >= settings_.afterFailedLevel;
}

bool SimulatedMediation::isInterstitialReady() { return interstitialCached() && interstitialAllowed(); }

// A win does not cancel the wait that an earlier loss began, and each new loss starts it again
// from the present clock.
void SimulatedMediation::reportLevelResult(bool won) {
    if (won) return;
    lostAt_ = clock_;
    if (settings_.mode == MediationSettings::Mode::Normal && settings_.afterFailedLevel > 0)
        say("a level was lost: no interstitial for " + std::to_string(static_cast<int>(settings_.afterFailedLevel)) + " s");
}
bool SimulatedMediation::isRewardedVideoReady() { return init_ == Init::Done && rewarded_.ready; }

// Refusals are checked in order: something already showing, nothing cached, then pacing. Each one
// fires the error signal and changes nothing else, so an advert held back by pacing stays cached
// for a later call.
void SimulatedMediation::showInterstitial() {
    if (showing_ != Showing::None) {
        interstitialError(AdError{510, "another advert or dialog is showing"});
        return;
    }
    if (!interstitialCached()) {
        interstitialError(AdError{509, "no advert to show"});
        return;
    }
    if (!interstitialAllowed()) {
        interstitialError(AdError{524, "held back by the pacing rules"});
        return;
    }
    interstitial_.ready = false;
    // Taken at opening, so the time the advert spends on screen counts towards the interval.
    lastShown_ = clock_;
    showing_ = Showing::Interstitial;
    shownFor_ = 0;
    creative_ = (creative_ + 1) % 3;
    say("showing interstitial");
    syncOverlay();
    // Fired last, so that a handler sees the advert as showing and the game's input already
    // blocked.
    interstitialOpened();
}

// Works as showInterstitial() does but without pacing, and it leaves lastShown_ alone, so a
// rewarded video does not delay the next interstitial. Both kinds step through the same run of
// creatives.
void SimulatedMediation::showRewardedVideo() {
    if (showing_ != Showing::None) {
        rewardedError(AdError{510, "another advert or dialog is showing"});
        return;
    }
    if (!isRewardedVideoReady()) {
        rewardedError(AdError{509, "no advert to show"});
        return;
    }
    rewarded_.ready = false;
    showing_ = Showing::Rewarded;
    shownFor_ = 0;
    creative_ = (creative_ + 1) % 3;
    say("showing rewarded video");
    syncOverlay();
    rewardedOpened();
}

// The service keeps only a weak pointer, so the caller has to hold the returned one; once it lets
// go, the banner is no longer ticked or drawn. Entries whose owner has gone are cleared out here,
// before the new one is added.
std::shared_ptr<BannerView> SimulatedMediation::createBanner(BannerSize size, unsigned position) {
    auto b = std::make_shared<Banner>();
    b->size_ = size;
    b->position_ = position;
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& w) { return w.expired(); });
    banners_.push_back(b);
    ensureOverlay();
    return b;
}

// False for the privacy dialog as well, so close() cannot dismiss it; only answerPrivacy() can.
bool SimulatedMediation::closeButtonShown() const {
    if (showing_ == Showing::Interstitial) return shownFor_ >= settings_.closeDelay;
    if (showing_ == Showing::Rewarded) return shownFor_ >= settings_.rewardedLength;
    return false;
}

void SimulatedMediation::endShow() {
    showing_ = Showing::None;
    shownFor_ = 0;
    syncOverlay();
}

// Returns false, with nothing changed, until the close button is up. That is why the reward can be
// paid without a further check: a rewarded video cannot be closed before its full length has run.
bool SimulatedMediation::close() {
    if (!closeButtonShown()) return false;
    // Kept because endShow() resets showing_. Ending the show before the signals go out lets a
    // handler open another advert straight away.
    const Showing was = showing_;
    endShow();
    if (was == Showing::Interstitial) {
        // Starts the wait for a replacement advert; nothing else arms this timer after a show.
        interstitial_.timer = settings_.cacheDelay;
        say("interstitial closed");
        interstitialClosed();
    } else {
        rewarded_.timer = settings_.cacheDelay;
        say("rewarded video closed");
        // The reward is announced before the closing, so a handler of rewardedClosed can already
        // rely on it.
        rewardedReceived(AdReward{});
        rewardedClosed();
    }
    return true;
}

// Either answer is stored, as 1 or 2, and tick() tests only that the key exists, so declining also
// keeps the dialog from returning. The dialog is taken down before finishInit(), so the
// initialisation callback finds the screen free.
bool SimulatedMediation::answerPrivacy(bool accept) {
    if (showing_ != Showing::Privacy) return false;
    Prefs::setInt(kConsentKey, accept ? 1 : 2);
    say(accept ? "privacy: personalised adverts accepted" : "privacy: personalised adverts declined");
    endShow();
    finishInit();
    return true;
}

int SimulatedMediation::bannersShown() const {
    int n = 0;
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->loaded && !b->destroyed) ++n;
    return n;
}

// Advances everything that depends on time by dt seconds. Initialisation comes before caching, so
// the tick that finishes it already counts towards the first cache delay.
void SimulatedMediation::tick(float dt) {
    clock_ += dt;
    // A fresh install's play time, stored now and then until it is old enough for adverts.
    if (init_ == Init::Done && installPlay_ < settings_.firstInterstitialAfter && dt > 0) {
        installPlay_ += dt;
        unsavedPlay_ += dt;
        // Saves after each 10 s of play and once more on reaching the limit, rather than on each
        // tick. With a limit of 25 s that means near 10, 20 and 25; quitting in between loses less
        // than about 10 s of the count.
        if (unsavedPlay_ >= 10 || installPlay_ >= settings_.firstInterstitialAfter) {
            Prefs::setFloat(kPlayTimeKey, installPlay_);
            unsavedPlay_ = 0;
        }
    }
    if (init_ == Init::Running) {
        initTimer_ -= dt;
        if (initTimer_ <= 0) {
            if (config_.userPrivacyDialog() && !Prefs::hasKey(kConsentKey) && showing_ == Showing::None) {
                // Leaving Running stops the countdown, so the dialog opens once and only
                // answerPrivacy() moves initialisation on.
                init_ = Init::AwaitingConsent;
                showing_ = Showing::Privacy;
                say("showing the privacy dialog");
                syncOverlay();
            } else {
                finishInit();
            }
        }
    }
    if (init_ == Init::Done) {
        for (auto* c : {&interstitial_, &rewarded_}) {
            // Skips a cache that is full or has no attempt pending. A timer falls below 0 only
            // within the countdown step, where attemptCache() resets it at once.
            if (c->ready || c->timer < 0) continue;
            if (showing_ != Showing::None) continue;  // nothing loads while something shows
            c->timer -= dt;
            if (c->timer <= 0) attemptCache(*c, c == &interstitial_ ? "interstitial" : "rewarded video");
        }
    }
    // Drives closeButtonShown() and the countdown in draw(); the privacy dialog has no time limit
    // and is left out.
    if (showing_ == Showing::Interstitial || showing_ == Showing::Rewarded) shownFor_ += dt;

    for (auto& w : banners_) {
        auto b = w.lock();
        if (!b || b->destroyed || !b->loading) continue;
        b->timer -= dt;
        if (b->timer > 0) continue;
        b->loading = false;
        // Banners ignore the fill rate: they fill whenever the service is initialised, banners are
        // on and the mode is not Never.
        const bool fill = init_ == Init::Done && settings_.banners && settings_.mode != MediationSettings::Mode::Never;
        if (fill) {
            b->loaded = true;
            b->onAdLoaded(*b);
        } else {
            // Nothing arms the timer again after a failure, so the owner has to call load() for
            // another try.
            b->onAdFailedToLoad(*b, init_ == Init::Done ? AdError{606, "no fill"} : AdError{508, "not initialised"});
        }
    }
}

// ---- layout and drawing -----------------------------------------------------------------

Rect SimulatedMediation::closeButtonRect() const {
    // Rectangles here have y growing upwards, so this is the top right corner. On a 1080 by 1920
    // screen the unit is 1.5, which gives a 96 pixel square at x 948, y 1788.
    const float u = unit(), s = 64 * u;
    return {Screen::width() - s - 24 * u, Screen::height() - s - 24 * u, s, s};
}

namespace {
// Centred card, limited by the screen as well as by the layout. At 1920 by 1080 it is 1350 by 750;
// at 1080 by 1920 the width is held to 90 percent, 972, and the height stays 750.
Rect cardRect() {
    const float u = unit();
    const float w = std::min(Screen::width() * 0.9f, 900 * u), h = std::min(Screen::height() * 0.8f, 500 * u);
    return {(Screen::width() - w) / 2, (Screen::height() - h) / 2, w, h};
}
}  // namespace

// The right half of the card, with declineButtonRect() as its mirror image and 40 units between
// them. The limit on the width keeps 40 units free at the card's edge: on the 972 wide card the
// button shrinks from 420 to 396.
Rect SimulatedMediation::acceptButtonRect() const {
    const Rect c = cardRect();
    const float u = unit();
    return {c.x + c.width / 2 + 20 * u, c.y + 40 * u, std::min(280 * u, c.width / 2 - 60 * u), 84 * u};
}

Rect SimulatedMediation::declineButtonRect() const {
    const Rect c = cardRect();
    const float u = unit();
    const float w = std::min(280 * u, c.width / 2 - 60 * u);
    return {c.x + c.width / 2 - 20 * u - w, c.y + 40 * u, w, 84 * u};
}

Rect SimulatedMediation::bannerRect(BannerSize size, unsigned position) const {
    // Half as large again as the dialog's unit, but at least one pixel per unit. A short side of
    // 1080 gives 2.25, so a standard banner is 720 by 112.5.
    const float u = std::max(1.0f, unit() * 1.5f);
    float w = 320 * u, h = 50 * u;
    if (size == BannerSize::Large) h = 90 * u;
    if (size == BannerSize::MediumRectangle) w = 300 * u, h = 250 * u;
    w = std::min(w, static_cast<float>(Screen::width()));
    // Centred unless a side is asked for, so CenterHorizontal needs no test. Right wins if both
    // sides are set, Bottom wins over Top, and no vertical flag means the top.
    float x = (Screen::width() - w) / 2;
    if (position & BannerPosition::Left) x = 0;
    if (position & BannerPosition::Right) x = Screen::width() - w;
    const float y = (position & BannerPosition::Bottom) ? 0 : Screen::height() - h;
    return {x, y, w, h};
}

// Takes its rectangles from the same functions as press(), so what is drawn and what answers a
// press stay aligned. Only reads state; time moves on in tick().
void SimulatedMediation::draw() const {
    const float u = unit();
    for (auto& w : banners_) {
        auto b = w.lock();
        if (!b || !b->loaded || b->destroyed) continue;
        const Rect r = bannerRect(b->size_, b->position_);
        Draw2D::rect(r, Color{0.98f, 0.98f, 0.96f, 1}, kBannerLayer);
        Draw2D::rect({r.x, r.y, r.width, 2 * u}, Color{0.8f, 0.8f, 0.8f, 1}, kBannerLayer);
        Draw2D::rect({r.x + 6 * u, r.y + r.height - 22 * u, 30 * u, 16 * u}, Color{1, 0.8f, 0.1f, 1}, kBannerLayer);
        Draw2D::text({r.x + 6 * u, r.y + r.height - 22 * u, 30 * u, 16 * u}, "Ad", 12 * u, Color{0.1f, 0.1f, 0.1f, 1},
                     TextAnchor::MiddleCenter, false, kBannerLayer);
        Draw2D::text({r.x + 44 * u, r.y, r.width - 50 * u, r.height}, "Dad's Day Studio - more family games", 16 * u,
                     Color{0.15f, 0.15f, 0.2f, 1}, TextAnchor::MiddleLeft, false, kBannerLayer);
    }
    if (showing_ == Showing::None) return;

    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Rect card = cardRect();
    const Color ink{0.12f, 0.12f, 0.16f, 1};
    if (showing_ == Showing::Privacy) {
        Draw2D::rect(screen, Color{0, 0, 0, 0.6f}, kOverlayLayer);
        Draw2D::rect(card, Color{1, 1, 1, 1}, kOverlayLayer);
        Draw2D::text({card.x, card.yMax() - 110 * u, card.width, 80 * u}, "Your privacy", 44 * u, ink, TextAnchor::MiddleCenter,
                     false, kOverlayLayer);
        Draw2D::text({card.x + 50 * u, card.y + 150 * u, card.width - 100 * u, card.height - 270 * u},
                     "We and our advertising partners use data from your device to show adverts that suit you. "
                     "You can play either way.",
                     26 * u, ink, TextAnchor::MiddleCenter, false, kOverlayLayer);
        const Rect a = acceptButtonRect(), d = declineButtonRect();
        Draw2D::rect(a, Color{0.2f, 0.65f, 0.3f, 1}, kOverlayLayer);
        Draw2D::text(a, "Accept", 30 * u, Color::white(), TextAnchor::MiddleCenter, false, kOverlayLayer);
        Draw2D::rect(d, Color{0.85f, 0.85f, 0.88f, 1}, kOverlayLayer);
        Draw2D::text(d, "Not now", 30 * u, ink, TextAnchor::MiddleCenter, false, kOverlayLayer);
        return;
    }

    const Creative& c = kCreatives[creative_ % 3];
    Draw2D::rect(screen, Color{0.06f, 0.06f, 0.1f, 0.96f}, kOverlayLayer);
    Draw2D::rect(card, c.colour, kOverlayLayer);
    Draw2D::text({card.x + 24 * u, card.yMax() - 44 * u, 300 * u, 32 * u}, "Advertisement", 18 * u, Color{1, 1, 1, 0.8f},
                 TextAnchor::MiddleLeft, false, kOverlayLayer);
    Draw2D::text({card.x, card.y + card.height * 0.5f, card.width, 100 * u}, c.title, 60 * u, Color::white(),
                 TextAnchor::MiddleCenter, false, kOverlayLayer);
    Draw2D::text({card.x, card.y + card.height * 0.5f - 70 * u, card.width, 60 * u}, c.line, 28 * u, Color::white(),
                 TextAnchor::MiddleCenter, false, kOverlayLayer);
    const Rect install{card.x + card.width / 2 - 150 * u, card.y + 40 * u, 300 * u, 80 * u};
    Draw2D::rect(install, Color::white(), kOverlayLayer);
    Draw2D::text(install, "INSTALL", 32 * u, c.colour, TextAnchor::MiddleCenter, false, kOverlayLayer);

    const Rect x = closeButtonRect();
    if (closeButtonShown()) {
        Draw2D::rect(x, Color{1, 1, 1, 0.9f}, kOverlayLayer);
        Draw2D::text(x, "X", 36 * u, ink, TextAnchor::MiddleCenter, false, kOverlayLayer);
    } else {
        // Rounded up, so 4.2 s left reads 5 and the count stays at 1 until the close button takes
        // its place.
        const float left = (showing_ == Showing::Rewarded ? settings_.rewardedLength : settings_.closeDelay) - shownFor_;
        Draw2D::text(x, std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))), 30 * u, Color{1, 1, 1, 0.8f},
                     TextAnchor::MiddleCenter, false, kOverlayLayer);
        if (showing_ == Showing::Rewarded)
            Draw2D::text({24 * u, x.y, 600 * u, x.height}, "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))) + " s",
                         24 * u, Color::white(), TextAnchor::MiddleLeft, false, kOverlayLayer);
    }
}

// Returns true when the press belonged to an advert or the dialog. While an advert fills the
// screen a press anywhere is taken, but only one on the close button acts, and close() still
// refuses it before its time.
bool SimulatedMediation::press(Vector2 p) {
    switch (showing_) {
        case Showing::Privacy:
            if (acceptButtonRect().contains(p)) return answerPrivacy(true), true;
            if (declineButtonRect().contains(p)) return answerPrivacy(false), true;
            return true;  // modal: the game underneath gets nothing
        case Showing::Interstitial:
        case Showing::Rewarded:
            if (closeButtonRect().contains(p)) close();
            return true;
        case Showing::None: break;
    }
    for (auto& w : banners_) {
        auto b = w.lock();
        if (!b || !b->loaded || b->destroyed) continue;
        if (bannerRect(b->size_, b->position_).contains(p)) {
            say("banner clicked");
            // There is no page to open, so opened and closed fire back to back. `b` holds the
            // banner alive through both, even if a handler drops the owner's pointer, and
            // returning at once means the list is not walked any further afterwards.
            b->onAdOpened(*b);
            b->onAdClosed(*b);
            return true;
        }
    }
    return false;
}

// ---- the overlay object -----------------------------------------------------------------

void SimulatedMediation::ensureOverlay() {
    // Without a world nothing is built; initialize(), createBanner() and syncOverlay() call this
    // again, so the overlay can appear later.
    if (overlay_ || !World::exists()) return;
    GameObject& go = GameObject::create("[Mediation]");
    dontDestroyOnLoad(go);
    auto& o = go.addComponent<MediationOverlay>();
    // The blocker: a transparent full-screen target above every canvas.
    GameObject& b = GameObject::create("Blocker");
    b.transform().setParent(&go.transform(), false);
    auto& canvas = b.addComponent<Canvas>();
    canvas.sortingOrder = kBlockerOrder;
    GameObject& img = GameObject::create("Catcher");
    img.transform().setParent(&b.transform(), false);
    ensureRectTransform(img).stretchToParent();
    img.addComponent<Image>().color = Color{0, 0, 0, 0};
    o.blocker = Ref<GameObject>(b);
    // Has to be set before syncOverlay(), which calls ensureOverlay() in turn: the test at the top
    // then returns at once instead of building a second overlay.
    overlay_ = Ref<MediationOverlay>(o);
    syncOverlay();
}

void SimulatedMediation::syncOverlay() {
    ensureOverlay();
    if (overlay_) overlay_->setBlocking(showing_ != Showing::None);
}

// Null when another kind of service is installed, so callers have to test the result.
SimulatedMediation* simulatedMediation() { return dynamic_cast<SimulatedMediation*>(&Ads::service()); }

void MediationOverlay::setBlocking(bool on) {
    if (blocker && blocker->activeSelf() != on) blocker->setActive(on);
}

void MediationOverlay::Update() {
    SimulatedMediation* s = simulatedMediation();
    if (!s) return;
    // Unscaled time keeps adverts and their countdowns running while the game's time scale is 0.
    // Ticking before the input is read lets a press count in the same frame in which the close
    // button appears.
    s->tick(Time::unscaledDeltaTime());
    const PointerInfo p = Input::primaryPointer();
    if (p.down) s->press(p.position);
    keys();
}

// The confirm keys only accept the privacy dialog, and win if a back key goes down in the same
// frame. Back declines the dialog or closes an advert, the latter only once closeButtonShown()
// allows it.
void MediationOverlay::keys() {
    SimulatedMediation* s = simulatedMediation();
    if (!s || s->showing() == SimulatedMediation::Showing::None) return;
    const bool back = Input::getKeyDown("escape") || Input::getKeyDown("backspace") || Input::getGamepadButtonDown("b");
    const bool yes = Input::getKeyDown("return") || Input::getKeyDown("keypad enter") || Input::getKeyDown("space") ||
                     Input::getGamepadButtonDown("a");
    if (s->showing() == SimulatedMediation::Showing::Privacy) {
        if (yes) s->answerPrivacy(true);
        else if (back) s->answerPrivacy(false);
    } else if (back) {
        s->close();
    }
}

void MediationOverlay::OnGUI() {
    if (SimulatedMediation* s = simulatedMediation()) s->draw();
}

bool MediationOverlay::Close() {
    SimulatedMediation* s = simulatedMediation();
    return s && s->close();
}
bool MediationOverlay::AcceptPrivacy() {
    SimulatedMediation* s = simulatedMediation();
    return s && s->answerPrivacy(true);
}
bool MediationOverlay::DeclinePrivacy() {
    SimulatedMediation* s = simulatedMediation();
    return s && s->answerPrivacy(false);
}
std::string MediationOverlay::showingName() const {
    SimulatedMediation* s = simulatedMediation();
    if (!s) return "";
    switch (s->showing()) {
        case SimulatedMediation::Showing::Privacy: return "privacy";
        case SimulatedMediation::Showing::Interstitial: return "interstitial";
        case SimulatedMediation::Showing::Rewarded: return "rewarded";
        default: return "";
    }
}

DD_REGISTER(MediationOverlay) {
    t.field("blocker", &MediationOverlay::blocker, false);
    t.property("showing", &MediationOverlay::showingName, nullptr);
    t.property("initialized", [](MediationOverlay&) { auto* s = simulatedMediation(); return s && s->initialized(); }, nullptr);
    // Asks whichever service is installed and includes pacing, while interstitialCached leaves
    // pacing out. During a pacing wait the two therefore differ: cached is true and ready is
    // false. The entries that go through simulatedMediation() give false or 0 when another service
    // is in use.
    t.property("interstitialReady", [](MediationOverlay&) { return Ads::service().isInterstitialReady(); }, nullptr);
    t.property("interstitialCached", [](MediationOverlay&) { auto* s = simulatedMediation(); return s && s->interstitialCached(); }, nullptr);
    t.property("bannersShown", [](MediationOverlay&) { auto* s = simulatedMediation(); return s ? s->bannersShown() : 0; }, nullptr);
    t.op("Close", &MediationOverlay::Close);
    t.op("AcceptPrivacy", &MediationOverlay::AcceptPrivacy);
    t.op("DeclinePrivacy", &MediationOverlay::DeclinePrivacy);
}

}  // namespace dd
