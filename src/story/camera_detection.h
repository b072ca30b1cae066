// CameraDetection: a security camera's view volume. Every entry of the player starts a
// failure sequence that fails the activity 3 s of scaled time later, whether or not the
// player has left by then. Depends on dd_core, dd_physics (Collider), the activity.
#pragma once
#include "platform/physics/collider.h"
#include "story/activity.h"

namespace dd {

class CameraDetection : public Behaviour {
    DD_OBJECT(CameraDetection, Behaviour)
public:
    /// The activity it fails.
    Ref<Activity> act;

    void OnTriggerEnter(Collider& other) override;

private:
    Co fail();
};

}  // namespace dd
