// Slider: a value between minValue and maxValue that the player drags, also used as a
// progress bar. It lays out its fill and handle from the value and runs onValueChanged
// with the new value whenever the value changes. Depends on ui Selectable.
#pragma once
#include "platform/ui/selectable.h"

namespace dd {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
DD_ENUM(SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3})

class Slider : public Selectable {
    DD_OBJECT(Slider, Selectable)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    /// Read it freely; change it with setValue so that listeners hear of it.
    float value = 0;
    EventList<float> onValueChanged;

    void Awake() override;
    /// Sets the value (clamped, rounded for whole numbers) and runs onValueChanged when it changed.
    void setValue(float v);
    /// Sets the value without running onValueChanged.
    void setValueWithoutNotify(float v);
    /// The value as a fraction of the range.
    float normalizedValue() const;
    void setNormalizedValue(float n);
    /// Places the fill and the handle for the current value.
    void updateVisuals();

    void pointerDown(const PointerEventData& e) override;
    void drag(const PointerEventData& e) override;

private:
    float clampValue(float v) const;
    void setFromPointer(Vector2 screen);
    bool set(float v, bool notify);
};

}  // namespace dd
