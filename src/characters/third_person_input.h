// ThirdPersonInput: the player's movement request. Reads the on-screen joystick's axes (and
// the keyboard and pad behind them) every physics step, turns them relative to the main
// camera's view, and hands them with the latched jump press to the movement controller.
// Depends on core, input, render (the main camera), the movement controller.
#pragma once
#include "characters/third_person_movement_controller.h"
#include "platform/core/game_object.h"

namespace dd {

class ThirdPersonInput : public Behaviour {
    DD_OBJECT(ThirdPersonInput, Behaviour)
public:
    Ref<ThirdPersonMovementController> m_Character;
    Ref<Transform> m_Cam;
    Vector3 m_CamForward;
    Vector3 m_Move;
    bool m_Jump = false;
    float h = 0;
    float v = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace dd
