// ShootAIDebug: the AI shooter's tuning panel — curve level, difficulty, direction, apex and
// end heights, whether the player shoots at the computer keeper, and a shoot button; it
// echoes each shot's curve offset. Depends on core, ui and the AI shooter.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class ShootAIDebug : public Behaviour {
    DD_OBJECT(ShootAIDebug, Behaviour)
public:
    Ref<Text> _labelCurve;
    Ref<Text> _labelYMiddle;
    Ref<Text> _labelYEnd;
    Ref<Slider> _sliderCurveRange;

    void Start() override;
    void OnDestroy() override;

    void onChange_CurveRange(float v);
    void onValueChanged_PopupShootDirection(int index);
    void onChange_CurveLevel(float t);
    void onChange_Difficulty(float t);
    void onChange_TestForceGKAI(bool b);
    void onChange_yMiddle(float t);
    void onChange_yEnd(float t);
    void OnClick_Shoot();

private:
    Connection curve_;
};

}  // namespace dd
