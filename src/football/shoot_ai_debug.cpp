/*
 * Writes the panel's controls into the live ShootAI and shows each shot's chosen bend on a slider
 * and label. Handlers reach the shooter through ShootAI::shareAI, which must be set before a
 * control is used; the direction, curve level and difficulty they store are read again when the
 * shoot button fires.
 */
#include "football/shoot_ai_debug.h"

#include "football/number_text.h"
#include "football/shoot_ai.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void ShootAIDebug::Start() {
    // The signal is static and the callback holds this, so OnDestroy must disconnect it.
    curve_ = ShootAI::EventChangeCurveRange.connect([this](float v) { onChange_CurveRange(v); });
}

void ShootAIDebug::OnDestroy() { curve_.disconnect(); }

void ShootAIDebug::onChange_CurveRange(float v) {
    Slider* slider = _sliderCurveRange.get();
    if (!slider) return;
    ShootAI& ai = *ShootAI::shareAI;
    // Shows the bend as its share of the shot's range: 0 between -3.5 and 3.5 puts the slider at
    // 0.5. Without a slider the label is not updated either.
    slider->setValueWithoutNotify((v - ai._maxLeft) / (ai._maxRight - ai._maxLeft));
    if (Text* l = _labelCurve.get()) l->text = fixedText(v, 1, 4);
}

void ShootAIDebug::onValueChanged_PopupShootDirection(int index) {
    // An index other than 0 or 1 means Both.
    ShootAI::shareAI->_shootDirection = index == 0 ? Direction::Left : index == 1 ? Direction::Right : Direction::Both;
}

void ShootAIDebug::onChange_CurveLevel(float t) { ShootAI::shareAI->_curveLevel = t; }

void ShootAIDebug::onChange_Difficulty(float t) { ShootAI::shareAI->_difficulty = t; }

void ShootAIDebug::onChange_TestForceGKAI(bool b) { ShootAI::shareAI->willBeShootByUser = b; }

void ShootAIDebug::onChange_yMiddle(float t) {
    ShootAI& ai = *ShootAI::shareAI;
    // Stored and shown, but not used by createPath; half travel gives 2.2225.
    ai.yMiddle = lerpUnclamped(0.145f, 4.3f, t);
    if (Text* l = _labelYMiddle.get()) l->text = numberText(ai.yMiddle);
}

void ShootAIDebug::onChange_yEnd(float t) {
    ShootAI& ai = *ShootAI::shareAI;
    ai.yEnd = lerpUnclamped(0.145f, 3.5f, t);
    if (Text* l = _labelYEnd.get()) l->text = numberText(ai.yEnd);
}

void ShootAIDebug::OnClick_Shoot() {
    ShootAI& ai = *ShootAI::shareAI;
    ai.shoot(ai._shootDirection, ai._curveLevel, ai._difficulty);
}

DD_REGISTER(ShootAIDebug) {
    t.field("_labelCurve", &ShootAIDebug::_labelCurve);
    t.field("_labelYMiddle", &ShootAIDebug::_labelYMiddle);
    t.field("_labelYEnd", &ShootAIDebug::_labelYEnd);
    t.field("_sliderCurveRange", &ShootAIDebug::_sliderCurveRange);
    t.op("onChange_CurveRange", &ShootAIDebug::onChange_CurveRange);
    t.op("onValueChanged_PopupShootDirection", &ShootAIDebug::onValueChanged_PopupShootDirection);
    t.op("onChange_CurveLevel", &ShootAIDebug::onChange_CurveLevel);
    t.op("onChange_Difficulty", &ShootAIDebug::onChange_Difficulty);
    t.op("onChange_TestForceGKAI", &ShootAIDebug::onChange_TestForceGKAI);
    t.op("onChange_yMiddle", &ShootAIDebug::onChange_yMiddle);
    t.op("onChange_yEnd", &ShootAIDebug::onChange_yEnd);
    t.op("OnClick_Shoot", &ShootAIDebug::OnClick_Shoot);
}

}  // namespace dd
