// ProtectCameraFromWallClip: keeps walls from coming between a camera rig's pivot and its
// camera. Sits on the rig (pivot child + camera child); each LateUpdate a sphere is swept
// from the pivot along the pivot→camera line and the camera is pulled in quickly to just in
// front of the first obstacle, then eased back out when the way is clear. Where the rig
// places its camera elsewhere (a new offset over the shoulder), that place is the one kept
// free from then on. Part of
// dd_camerarig. Depends on core, physics (sphere casts), render (Camera).
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class ProtectCameraFromWallClip : public Behaviour {
    DD_OBJECT(ProtectCameraFromWallClip, Behaviour)
public:
    float clipMoveTime = 0.05f;     // seconds to pull in in front of an obstacle
    float returnTime = 0.4f;        // seconds to ease back out
    float sphereCastRadius = 0.1f;  // metres
    float closestDistance = 0.5f;   // the camera never comes nearer the pivot than this
    std::string dontClipTag = "Player";
    int layerMask = ~(1 << 2);      // everything but Ignore Raycast

    /// True while an obstacle holds the camera in.
    bool protecting() const { return protecting_; }
    /// Distance from the pivot to the camera now, metres.
    float currentDistance() const { return currentDist_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Ref<Transform> cam_, pivot_;
    Vector3 restLocal_;
    Vector3 written_;  // where this component last put the camera
    float originalDist_ = 0, currentDist_ = 0, velocity_ = 0;
    bool protecting_ = false;
    bool found_ = false;
};

}  // namespace dd
