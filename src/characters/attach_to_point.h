// AttachToPoint: hangs its object (a sword, a bow, a quiver) on a named point of the figure it
// belongs to ("RightHand", "Spine"...), which the figure only builds when it wakes, so scene
// data cannot parent to it directly. Depends on core.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class AttachToPoint : public Behaviour {
    DD_OBJECT(AttachToPoint, Behaviour)
public:
    /// The figure point to hang on.
    std::string point = "RightHand";
    /// Placement under the point.
    Vector3 localPosition;
    Vector3 localEulerAngles;

    void Awake() override;
    /// Moves the object under its point now; false when the figure has no such point.
    bool Attach();
};

}  // namespace dd
