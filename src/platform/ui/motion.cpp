/*
 * Animates alpha and anchored position over time, and swaps an element between its authored
 * landscape values and its portrait ones. UiTransition and Toast share one scheme: elapsed_ is -1
 * when idle, Update advances it and derives a progress k, and apply maps k to a group alpha and an
 * offset that shift puts on the position. OrientationLayout keeps no clock; it compares the screen
 * shape with the applied one on each Update and writes the other set of values when they differ.
 */
#include "platform/ui/motion.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace dd {

DD_REGISTER(UiTransition) {
    t.field("kind", &UiTransition::kind);
    t.field("duration", &UiTransition::duration);
    t.field("distance", &UiTransition::distance);
    t.field("delay", &UiTransition::delay);
    t.property("playing", [](UiTransition& u) { return u.playing(); }, nullptr);
    t.op("Finish", &UiTransition::finish);
}

DD_REGISTER(Toast) {
    t.field("label", &Toast::label);
    t.field("duration", &Toast::duration);
    t.field("rise", &Toast::rise);
    t.field("showOnEnable", &Toast::showOnEnable);
    t.property("showing", [](Toast& u) { return u.showing(); }, nullptr);
    t.op("Show", &Toast::Show);
}

DD_REGISTER(OrientationLayout) {
    t.field("rect", &OrientationLayout::rect);
    t.field("portraitAnchorMin", &OrientationLayout::portraitAnchorMin);
    t.field("portraitAnchorMax", &OrientationLayout::portraitAnchorMax);
    t.field("portraitPivot", &OrientationLayout::portraitPivot);
    t.field("portraitAnchoredPosition", &OrientationLayout::portraitAnchoredPosition);
    t.field("portraitSizeDelta", &OrientationLayout::portraitSizeDelta);
    t.field("place", &OrientationLayout::place);
    t.field("portraitPosition", &OrientationLayout::portraitPosition);
    t.field("portraitRotation", &OrientationLayout::portraitRotation);
    t.field("portraitFieldOfView", &OrientationLayout::portraitFieldOfView);
    t.field("portraitReferenceResolution", &OrientationLayout::portraitReferenceResolution);
    t.field("portraitMatch", &OrientationLayout::portraitMatch);
    t.field("portraitFontSize", &OrientationLayout::portraitFontSize);
    t.field("alignLabel", &OrientationLayout::alignLabel);
    t.field("portraitAlignment", &OrientationLayout::portraitAlignment);
    t.op("Refresh", &OrientationLayout::refresh);
}

namespace {
// Starts fast and settles gently: 0.5 gives 1 - 0.125 = 0.875. Clamping keeps the result within
// 0..1 for any progress outside that range.
float easeOutCubic(float k) {
    const float u = 1 - mathf::clamp01(k);
    return 1 - u * u * u;
}

/// Moves an element's anchored position from the offset it had to a new one, leaving what
/// others wrote to it in place.
void shift(GameObject& go, Vector2& applied, Vector2 offset) {
    // Taking off the old offset before adding the new one stops offsets from piling up frame after
    // frame. With 100 authored and -70 applied the position holds 30; a new offset of -20 gives 30
    // + 70 - 20 = 80.
    if (auto rt = go.getComponent<RectTransform>()) rt->anchoredPosition = rt->anchoredPosition - applied + offset;
    applied = offset;
}
}  // namespace

// ---- UiTransition ----------------------------------------------------------------------

void UiTransition::Awake() { group_ = Ref<CanvasGroup>(&gameObject().addComponent<CanvasGroup>()); }

// The starting look is applied at once, so the element does not stay at full alpha in its final
// place until the first Update.
void UiTransition::OnEnable() {
    elapsed_ = 0;
    apply(0);
}

// Ending the motion here takes the offset off, so an element hidden halfway through keeps its own
// position and not a shifted one.
void UiTransition::OnDisable() { finish(); }

void UiTransition::finish() {
    elapsed_ = -1;
    apply(1);
}

void UiTransition::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += Time::unscaledDeltaTime();
    // During the delay k is negative and is held at 0 below, so the element waits transparent at
    // its starting offset. A duration of 0 goes to the end instead of dividing by zero.
    const float k = duration > 0 ? (elapsed_ - delay) / duration : 1.0f;
    if (k >= 1) {
        finish();
        return;
    }
    apply(std::max(k, 0.0f));
}

void UiTransition::apply(float k) {
    const float e = easeOutCubic(k);
    if (group_) group_->alpha = e;
    Vector2 dir{0, 0};
    switch (kind) {
        case TransitionKind::Fade: break;
        case TransitionKind::SlideUp: dir = {0, -1}; break;  // starts below, rises into place
        case TransitionKind::SlideDown: dir = {0, 1}; break;
        case TransitionKind::SlideLeft: dir = {1, 0}; break;
        case TransitionKind::SlideRight: dir = {-1, 0}; break;
    }
    // The offset shrinks to zero as the alpha reaches 1. For SlideUp over 70 units, k = 0.5 leaves
    // 70 * 0.125 = 8.75 units still to rise.
    shift(gameObject(), applied_, dir * (distance * (1 - e)));
}

// ---- Toast -----------------------------------------------------------------------------

void Toast::Awake() {
    group_ = Ref<CanvasGroup>(&gameObject().addComponent<CanvasGroup>());
    group_->alpha = 0;
    // Keeps the message from catching the pointer over whatever lies beneath it, which matters
    // because its object stays active while transparent.
    group_->blocksRaycasts = false;
    if (!label) label = getComponentInChildren<Text>(true);
}

void Toast::OnEnable() {
    if (!showOnEnable.empty()) Show(showOnEnable);
}

// May be called while an earlier message is still up: the clock restarts, and apply(0) takes off
// the rise reached so far.
void Toast::Show(const std::string& text) {
    if (Text* t = label.get()) t->text = text;
    elapsed_ = 0;
    apply(0);
}

void Toast::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += Time::unscaledDeltaTime();
    const float k = duration > 0 ? elapsed_ / duration : 1.0f;
    if (k >= 1) {
        elapsed_ = -1;
        apply(1);
        if (group_) group_->alpha = 0;
        // The last apply leaves the full rise on the position. Removing it returns the element to
        // its own place.
        shift(gameObject(), applied_, {0, 0});
        return;
    }
    apply(k);
}

void Toast::apply(float k) {
    // Pops in over the first fifth, holds, and fades over the last third while it rises.
    const float in = mathf::clamp01(k / 0.2f), out = mathf::clamp01((1 - k) / 0.35f);
    // The smaller ramp wins. With a duration of 1.4 s the alpha climbs until 0.28 s, holds at 1
    // until k is 0.65 (0.91 s), then falls to 0 at the end.
    if (group_) group_->alpha = std::min(in, out);
    shift(gameObject(), applied_, {0, rise * easeOutCubic(k)});
}

// ---- OrientationLayout -----------------------------------------------------------------

bool OrientationLayout::screenIsPortrait() { return Screen::width() < Screen::height(); }

void OrientationLayout::Awake() { refresh(); }

void OrientationLayout::Update() {
    // The initial -1 matches neither orientation. After the first refresh, values are written
    // again only when the screen turns or refresh is called directly; a square screen counts as
    // landscape.
    if (applied_ != (screenIsPortrait() ? 1 : 0)) refresh();
}

void OrientationLayout::refresh() {
    // Has to come before apply, which overwrites the very fields that capture reads as the
    // landscape values.
    capture();
    apply(screenIsPortrait());
}

void OrientationLayout::capture() {
    // Reading once is essential: a second capture made in portrait would store the portrait values
    // as the landscape ones. Landscape values changed by other code after this point are therefore
    // not picked up.
    if (captured_) return;
    captured_ = true;
    if (auto rt = getComponent<RectTransform>()) {
        aMin_ = rt->anchorMin;
        aMax_ = rt->anchorMax;
        pivot_ = rt->pivot;
        pos_ = rt->anchoredPosition;
        size_ = rt->sizeDelta;
    }
    localPos_ = transform().localPosition();
    localEuler_ = transform().localEulerAngles();
    if (auto cam = getComponent<Camera>()) fov_ = cam->fieldOfView;
    if (auto sc = getComponent<CanvasScaler>()) {
        refRes_ = sc->referenceResolution;
        match_ = sc->matchWidthOrHeight;
    }
    if (auto text = getComponent<Text>()) fontSize_ = text->fontSize;
    // The child named "Text" is a fallback for the alignment alone; the font size comes from a
    // Text on this object.
    label_ = getComponent<Text>();
    if (!label_)
        if (Transform* t = transform().find("Text")) label_ = t->gameObject().getComponent<Text>();
    if (label_) alignment_ = label_->alignment;
}

void OrientationLayout::apply(bool portrait) {
    applied_ = portrait ? 1 : 0;
    if (rect) {
        if (auto rt = getComponent<RectTransform>()) {
            rt->anchorMin = portrait ? portraitAnchorMin : aMin_;
            rt->anchorMax = portrait ? portraitAnchorMax : aMax_;
            rt->pivot = portrait ? portraitPivot : pivot_;
            rt->anchoredPosition = portrait ? portraitAnchoredPosition : pos_;
            rt->sizeDelta = portrait ? portraitSizeDelta : size_;
        }
    }
    if (place) {
        transform().setLocalPosition(portrait ? portraitPosition : localPos_);
        transform().setLocalEulerAngles(portrait ? portraitRotation : localEuler_);
    }
    // Without a positive portrait value the camera is left alone in both orientations, so its
    // field of view stays free for other code to set.
    if (portraitFieldOfView > 0)
        if (auto cam = getComponent<Camera>()) cam->fieldOfView = portrait ? portraitFieldOfView : fov_;
    if (auto sc = getComponent<CanvasScaler>()) {
        if (portraitReferenceResolution.x > 0 && portraitReferenceResolution.y > 0)
            sc->referenceResolution = portrait ? portraitReferenceResolution : refRes_;
        // Zero is accepted as a match value, so a negative number marks it as unset.
        if (portraitMatch >= 0) sc->matchWidthOrHeight = portrait ? portraitMatch : match_;
    }
    if (portraitFontSize > 0)
        if (auto text = getComponent<Text>()) text->fontSize = portrait ? portraitFontSize : fontSize_;
    if (alignLabel)
        if (Text* l = label_.get()) l->alignment = portrait ? portraitAlignment : alignment_;
}

}  // namespace dd
