/*
 * Ties the shot tuning controls to the live Shoot and plays the sounds for wall and net hits.
 * Control handlers write into Shoot::share, while signals from Shoot travel back and move the
 * sliders silently, so an announcement is not written back as a new setting. Shoot::share must be
 * set before the handlers run. The position handlers store the new place without moving the ball.
 */
#include "football/shoot_debug.h"

#include <cmath>

#include "football/number_text.h"
#include "football/shoot.h"
#include "football/sound_manager.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// The callbacks capture this on static signals, so each connection made here needs its disconnect
// in OnDestroy.
void ShootDebug::Start() {
    speed_ = Shoot::EventChangeSpeedZ.connect([this](float v) { OnChangeSpeedZ(v); });
    ballZ_ = Shoot::EventChangeBallZ.connect([this](float v) { OnChangeBallZ(v); });
    ballX_ = Shoot::EventChangeBallX.connect([this](float v) { OnChangeBallX(v); });
    limit_ = Shoot::EventChangeBallLimit.connect([this](float v) { OnChangeBallControlLimit(v); });
    contact_ = Shoot::EventBallContact.connect([this](const Collision& c) { OnBallContact(c); });
    if (Slider* s = _sliderBallZ.get()) s->setValue(0.5f);
    if (Slider* s = _sliderBallX.get()) s->setValue(0.5f);
}

void ShootDebug::OnDestroy() {
    speed_.disconnect();
    ballZ_.disconnect();
    ballX_.disconnect();
    limit_.disconnect();
    contact_.disconnect();
}

void ShootDebug::showSpeed() {
    if (Text* l = _labelSpeedZ.get()) l->text = fixedText(Shoot::share->_zVelocity, 2, 2) + "m";
}

void ShootDebug::OnChange_SlideSpeedZ(float t) {
    Shoot& s = *Shoot::share;
    // Half travel between 18 and 30 gives 24 m/s.
    s._zVelocity = lerpUnclamped(s._speedMin, s._speedMax, t);
    showSpeed();
}

void ShootDebug::OnChangeSpeedZ(float v) {
    Shoot& s = *Shoot::share;
    // Echoes only: the slider follows the shot without writing the speed back.
    if (Slider* sl = _sliderVelocityZ.get()) sl->setValueWithoutNotify((v - s._speedMin) / (s._speedMax - s._speedMin));
    showSpeed();
}

void ShootDebug::OnChange_SliderBallZ(float t) {
    Shoot& s = *Shoot::share;
    // The nearest position is set directly because truncation would turn -16.5 into -16. Elsewhere
    // the distance is cut to whole metres and negated, as the ball lies on the negative z side of
    // the goal: t = 0.5 gives 23.25, stored as -23.
    if (t == 0) s._ballPostitionZ = -16.5f;
    else s._ballPostitionZ = std::trunc(-lerpUnclamped(s._distanceMinZ, s._distanceMaxZ, t));
    if (Text* l = _labelBallZ.get()) l->text = fixedText(-s._ballPostitionZ, 2, 2) + "m";
}

void ShootDebug::OnChange_SliderBallX(float t) {
    Shoot& s = *Shoot::share;
    // Truncation goes toward the centre on both sides: t = 0.25 gives -7.5, stored as -7.
    s._ballPostitionX = std::trunc(lerpUnclamped(s._distanceMinX, s._distanceMaxX, t));
    if (Text* l = _labelBallX.get()) l->text = fixedText(s._ballPostitionX, 2, 2) + "m";
}

void ShootDebug::OnChange_SliderBallControlLimit(float t) {
    Shoot& s = *Shoot::share;
    // Whole metres from 0 to 10, so t = 0.37 stores 3.
    s._ballControlLimit = std::trunc(lerpUnclamped(0, 10, t));
    if (Text* l = _labelBallControlLimit.get()) l->text = numberText(s._ballControlLimit);
}

void ShootDebug::OnChangeBallControlLimit(float v) {
    // Undoes the 0 to 10 scale of the slider handler; the label reads the stored field, not v.
    if (Slider* sl = _sliderBallControlLimit.get()) sl->setValueWithoutNotify(v / 10);
    if (Text* l = _labelBallControlLimit.get()) l->text = numberText(Shoot::share->_ballControlLimit);
}

void ShootDebug::OnBallContact(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    SoundManager* sound = SoundManager::share.get();
    if (!other || !sound) return;
    // Other tags stay silent, as does a contact when no SoundManager is live.
    if (other->compareTag("Wall")) sound->playSoundSFX(SOUND_NAME::Ball_Hit_Player_Wall);
    else if (other->compareTag("Net")) sound->playSoundSFX(SOUND_NAME::Ball_Hit_Net);
}

DD_REGISTER(ShootDebug) {
    t.field("_sliderVelocityZ", &ShootDebug::_sliderVelocityZ);
    t.field("_labelSpeedZ", &ShootDebug::_labelSpeedZ);
    t.field("_sliderBallZ", &ShootDebug::_sliderBallZ);
    t.field("_labelBallZ", &ShootDebug::_labelBallZ);
    t.field("_sliderBallX", &ShootDebug::_sliderBallX);
    t.field("_labelBallX", &ShootDebug::_labelBallX);
    t.field("_sliderBallControlLimit", &ShootDebug::_sliderBallControlLimit);
    t.field("_labelBallControlLimit", &ShootDebug::_labelBallControlLimit);
    t.op("OnChange_SlideSpeedZ", &ShootDebug::OnChange_SlideSpeedZ);
    t.op("OnChangeSpeedZ", &ShootDebug::OnChangeSpeedZ);
    t.op("OnChange_SliderBallZ", &ShootDebug::OnChange_SliderBallZ);
    t.op("OnChange_SliderBallX", &ShootDebug::OnChange_SliderBallX);
    t.op("OnChangeBallZ", &ShootDebug::OnChangeBallZ);
    t.op("OnChangeBallX", &ShootDebug::OnChangeBallX);
    t.op("OnChange_SliderBallControlLimit", &ShootDebug::OnChange_SliderBallControlLimit);
    t.op("OnChangeBallControlLimit", &ShootDebug::OnChangeBallControlLimit);
}

}  // namespace dd
