// AimIK: turns a figure's bow arm towards an aim point after the frame's animation, so the
// arm follows the camera's aim while the rest of the body plays its animation. Sits on the
// figure or one of its children; finds the arm's named points in its figure. Depends on core.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class AimIK : public Behaviour {
    DD_OBJECT(AimIK, Behaviour)
public:
    Ref<Transform> target;               // aimed at when set
    Vector3 aimPoint;                    // aimed at otherwise (world)
    float weight = 1;                    // 0 leaves the animated arm alone
    std::string armBone = "LeftUpperArm";
    std::string handBone = "LeftHand";   // the point that should line up with the aim

    /// Aims at a world point (clears target).
    void setAimPoint(Vector3 p);
    /// Where the arm aims now.
    Vector3 currentAimPoint() const;
    void LateUpdate() override;

private:
    Ref<Transform> arm_, hand_;
    bool looked_ = false;
};

}  // namespace dd
