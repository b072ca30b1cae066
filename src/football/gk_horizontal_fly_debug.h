// GKHorizontalFlyDebug: the keeper flight panel — extra dive reach, the two step buttons for
// the player's keeper and the shoot button for the computer's — and the switch of who keeps
// goal. Depends on core, ui and the keeper flight.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class GKHorizontalFlyDebug : public Behaviour {
    DD_OBJECT(GKHorizontalFlyDebug, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<GKHorizontalFlyDebug> share;

    Ref<Slider> _sliderGKDeltaDistance;
    Ref<Text> _labelGKDeltaDistance;
    Ref<GameObject> _buttonGKLeft;
    Ref<GameObject> _buttonGKRight;
    Ref<GameObject> _buttonShoot;

    void Awake() override;
    void OnDestroy() override;

    void OnChangeFlyDistance(float v);
    void onValueChange_GKDeltaDistance(float t);
    void OnChangeIsAIControl(bool computer);
    void OnToggle_BeGoalKeeper(bool beGoalKeeper);
    void OnClick_GKMoveLeft();
    void OnClick_GKMoveRight();

private:
    Connection fly_, control_;
};

}  // namespace dd
