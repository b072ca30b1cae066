/*
 * Collects the player's input and passes it to the movement controller as a world-space request.
 * Update catches jump presses per frame, while FixedUpdate reads the axes and crouch key, builds
 * the direction and uses up the stored press. Start must find the camera first; without one the
 * world axes are used.
 */
#include "characters/third_person_input.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/render/camera.h"

namespace dd {

DD_REGISTER(ThirdPersonInput) {
    t.field("m_Character", &ThirdPersonInput::m_Character, false);
    t.field("m_Cam", &ThirdPersonInput::m_Cam, false);
    t.field("m_CamForward", &ThirdPersonInput::m_CamForward, false);
    t.field("m_Move", &ThirdPersonInput::m_Move, false);
    t.field("m_Jump", &ThirdPersonInput::m_Jump, false);
    t.field("h", &ThirdPersonInput::h, false);
    t.field("v", &ThirdPersonInput::v, false);
}

void ThirdPersonInput::Start() {
    if (Ref<Camera> cam = Camera::main()) {
        m_Cam = Ref<Transform>(cam->transform());
    } else {
        log::warning("Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
                     "for camera-relative controls.");
    }
    m_Character = getComponent<ThirdPersonMovementController>();
}

void ThirdPersonInput::Update() {
    // Once set, the press is held until a physics step takes it, so a frame without a step does
    // not lose it.
    if (!m_Jump) m_Jump = VirtualInput::getButtonDown("Jump");
}

void ThirdPersonInput::FixedUpdate() {
    h = VirtualInput::getAxis("Horizontal");
    v = VirtualInput::getAxis("Vertical");
    const bool crouch = Input::getKey("c");
    if (m_Cam) {
        // Dropping the height and normalizing keeps full stick at full strength when the camera
        // looks down: a forward of (0, -0.8, 0.6) becomes (0, 0, 1).
        m_CamForward = Vector3::scale(m_Cam->forward(), Vector3(1, 0, 1)).normalized();
        m_Move = m_CamForward * v + m_Cam->right() * h;
    } else {
        m_Move = Vector3::forward() * v + Vector3::right() * h;
    }
    if (m_Character) m_Character->Move(m_Move, crouch, m_Jump);
    // Cleared after the first step, so several steps in one frame do not repeat the jump.
    m_Jump = false;
}

}  // namespace dd
