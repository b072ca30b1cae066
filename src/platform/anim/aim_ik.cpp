/*
 * Swings an arm bone on top of its current pose so that the line from it to the hand bone turns
 * towards an aim point, finding both bones by name.
 */
#include "platform/anim/aim_ik.h"

#include "platform/core/type_builder.h"

namespace dd {

namespace {
Transform* findNamed(const Transform& root, const std::string& n) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == n) return c;
        if (Transform* r = findNamed(*c, n)) return r;
    }
    return nullptr;
}
}  // namespace

void AimIK::setAimPoint(Vector3 p) {
    target = nullptr;
    aimPoint = p;
}

Vector3 AimIK::currentAimPoint() const { return target ? target->position() : aimPoint; }

void AimIK::LateUpdate() {
    if (weight <= 0) return;
    if (!arm_ || !hand_) {
        // With neither bone found the search is not repeated; with just one found it runs again
        // each frame until both are there.
        if (looked_ && !arm_ && !hand_) return;
        looked_ = true;
        // The component may sit on a child of the figure: search from the figure's root.
        Transform& root = transform().root();
        arm_ = Ref<Transform>(findNamed(root, armBone));
        hand_ = Ref<Transform>(arm_ ? findNamed(*arm_, handBone) : findNamed(root, handBone));
        if (!arm_ || !hand_) return;
    }
    const Vector3 pivot = arm_->position();
    const Vector3 from = hand_->position() - pivot, to = currentAimPoint() - pivot;
    // Within 1e-5 units of the pivot there is no usable direction, so the pose stays.
    if (from.sqrMagnitude() < 1e-10f || to.sqrMagnitude() < 1e-10f) return;
    // A 90 degree gap at weight 0.5 turns the arm by 45. The turn is in world space, so it goes on
    // the left of the product below.
    const Quaternion q = Quaternion::slerp(Quaternion::identity(), Quaternion::fromToRotation(from, to), mathf::clamp01(weight));
    arm_->setRotation(q * arm_->rotation());
}

DD_REGISTER(AimIK) {
    t.field("target", &AimIK::target);
    t.field("aimPoint", &AimIK::aimPoint);
    t.field("weight", &AimIK::weight);
    t.field("armBone", &AimIK::armBone);
    t.field("handBone", &AimIK::handBone);
    t.op("SetAimPoint", &AimIK::setAimPoint);
}

}  // namespace dd
