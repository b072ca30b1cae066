// ShootDebug: the shot tuning panel — forward speed, ball distance and side, after-touch
// limit — echoing the shot's announcements on its sliders, and the wall and net hit sounds.
// Depends on core, ui, the shot and the sound manager.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class ShootDebug : public Behaviour {
    DD_OBJECT(ShootDebug, Behaviour)
public:
    Ref<Slider> _sliderVelocityZ;
    Ref<Text> _labelSpeedZ;
    Ref<Slider> _sliderBallZ;
    Ref<Text> _labelBallZ;
    Ref<Slider> _sliderBallX;
    Ref<Text> _labelBallX;
    Ref<Slider> _sliderBallControlLimit;
    Ref<Text> _labelBallControlLimit;

    void Start() override;
    void OnDestroy() override;

    void OnChange_SlideSpeedZ(float t);
    void OnChangeSpeedZ(float v);
    void OnChange_SliderBallZ(float t);
    void OnChange_SliderBallX(float t);
    void OnChangeBallZ(float) {}
    void OnChangeBallX(float) {}
    void OnChange_SliderBallControlLimit(float t);
    void OnChangeBallControlLimit(float v);
    void OnBallContact(const Collision& collision);

private:
    void showSpeed();
    Connection speed_, ballZ_, ballX_, limit_, contact_;
};

}  // namespace dd
