/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A press
 * or drag is turned into a fraction of the track by setFromPointer, then into a value by
 * setNormalizedValue, and ends in set, as do the public setters. There the value is clamped and
 * stored, the visuals are placed and the listeners run last, so they see the finished state.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Slider) {
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("direction", &Slider::direction);
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("value", &Slider::value);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.property("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue);
    t.op("SetValue", &Slider::setValue);
}

void Slider::Awake() {
    Selectable::Awake();
    // The authored value may lie outside the range. It is corrected here without running
    // onValueChanged.
    value = clampValue(value);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // The bounds are sorted first, so a range with minValue above maxValue still clamps properly.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = mathf::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

bool Slider::set(float v, bool notify) {
    // NaN differs even from itself, so once stored it would make every later comparison report a
    // change.
    if (!std::isfinite(v)) {
        log::error("Slider '" + name() + "': ignored a value that is not a number");
        return false;
    }
    v = clampValue(v);
    const bool changed = v != value;
    value = v;
    // Done even when the value is unchanged, since the range or direction may have been altered
    // since the last layout.
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value);
    return changed;
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    // A range of no width has no fraction, so the slider shows as empty.
    if (minValue == maxValue) return 0;
    return mathf::inverseLerp(minValue, maxValue, value);
}

void Slider::setNormalizedValue(float n) { setValue(mathf::lerp(minValue, maxValue, n)); }

// Anchors are fractions of the parent. At n = 0.25 a left-to-right fill spans x from 0 to 0.25,
// and a right-to-left one from 0.75 to 1.
void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (auto fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        Ref<Image> img = fill->getComponent<Image>();
        if (img && img->imageType == ImageType::Filled) {
            img->fillAmount = n;  // a filled image shows the value itself; its rectangle stays whole
        } else if (vertical) {
            (reversed ? lo.y : hi.y) = reversed ? 1 - n : n;
        } else {
            (reversed ? lo.x : hi.x) = reversed ? 1 - n : n;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (auto handle = handleRect.get()) {
        // Both anchors share this point along the sliding axis and stretch from 0 to 1 across it.
        const float at = reversed ? 1 - n : n;
        if (vertical) {
            handle->anchorMin = {0, at};
            handle->anchorMax = {1, at};
        } else {
            handle->anchorMin = {at, 0};
            handle->anchorMax = {at, 1};
        }
    }
}

void Slider::setFromPointer(Vector2 p) {
    // The track is the area the handle (else the fill) moves in.
    Rect track = gameObject().getComponent<RectTransform>() ? gameObject().getComponent<RectTransform>()->screenRect() : Rect{};
    RectTransform* moving = handleRect ? handleRect.get() : fillRect.get();
    // The moving part's anchors are fractions of its parent, so the pointer must be measured
    // against that same rectangle.
    if (moving && moving->transform().parent()) track = layoutOf(moving->transform().parent()->gameObject()).rect;
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float len = vertical ? track.height : track.width;
    // A collapsed track would divide by zero below; the value is left as it is.
    if (len <= 0) return;
    float n = vertical ? (p.y - track.y) / len : (p.x - track.x) / len;
    // Dragging past either end holds the value at that end. On a track 200 long, a pointer 50 in
    // gives 0.25, or 0.75 when reversed.
    n = mathf::clamp01(n);
    if (reversed) n = 1 - n;
    setNormalizedValue(n);
}

void Slider::pointerDown(const PointerEventData& e) {
    Selectable::pointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::drag(const PointerEventData& e) {
    // Asked again on each drag event, so a slider disabled in mid-drag stops following the
    // pointer.
    if (isInteractable()) setFromPointer(e.position);
}

}  // namespace dd
