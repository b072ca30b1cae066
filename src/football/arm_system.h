// Keeper pose snapshots for the shot replay: a transform's local placement, the three
// bones of one arm, and the arm's bone chain itself. The goalkeeper authors one ArmSystem
// per arm; the keeper recorder snapshots and re-applies them. Depends on core.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace dd {

/// One arm's bone chain, shoulder to hand.
struct ArmSystem {
    DD_STRUCT(ArmSystem)
    Ref<Transform> bone1;
    Ref<Transform> bone2;
    Ref<Transform> bone3;
};

/// A transform's local position and rotation at the moment it was taken.
struct PositionRotationData {
    DD_STRUCT(PositionRotationData)
    Vector3 pos;
    Quaternion rot = Quaternion::identity();
    PositionRotationData() = default;
    /// Snapshot of t's local placement; a missing transform gives the identity.
    explicit PositionRotationData(const Ref<Transform>& t);
};

/// The three bones of one arm, in chain order.
struct BoneData {
    DD_STRUCT(BoneData)
    PositionRotationData bone1;
    PositionRotationData bone2;
    PositionRotationData bone3;
    BoneData() = default;
    /// Snapshot of three transforms in that order.
    BoneData(const Ref<Transform>& t1, const Ref<Transform>& t2, const Ref<Transform>& t3);
    /// Snapshot of an arm.
    explicit BoneData(const ArmSystem& arm) : BoneData(arm.bone1, arm.bone2, arm.bone3) {}
    /// Puts the recorded local rotations back on the arm (positions stay as animated).
    void applyRotations(const ArmSystem& arm) const;
};

}  // namespace dd
