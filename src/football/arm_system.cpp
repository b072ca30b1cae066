/*
 * Copies the local placement of an arm's three bones into plain values and later writes the
 * rotations back. A snapshot keeps no reference to its bones, so the arm has to be passed in again
 * when it is applied, with its bones in the same order.
 */
#include "football/arm_system.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER_AS(PositionRotationData, "PositionRotationData") {
    t.field("pos", &PositionRotationData::pos);
    t.field("rot", &PositionRotationData::rot);
}

DD_REGISTER_AS(BoneData, "BoneData") {
    t.field("bone1", &BoneData::bone1);
    t.field("bone2", &BoneData::bone2);
    t.field("bone3", &BoneData::bone3);
}

DD_REGISTER_AS(ArmSystem, "ArmSystem") {
    t.field("bone1", &ArmSystem::bone1);
    t.field("bone2", &ArmSystem::bone2);
    t.field("bone3", &ArmSystem::bone3);
}

PositionRotationData::PositionRotationData(const Ref<Transform>& t) {
    if (Transform* p = t.get()) {
        pos = p->localPosition();
        rot = p->localRotation();
    }
}

BoneData::BoneData(const Ref<Transform>& t1, const Ref<Transform>& t2, const Ref<Transform>& t3)
    : bone1(t1), bone2(t2), bone3(t3) {}

// Each bone is tested on its own, so a partly filled arm still gets the rotations for the bones it
// has.
void BoneData::applyRotations(const ArmSystem& arm) const {
    if (Transform* t = arm.bone1.get()) t->setLocalRotation(bone1.rot);
    if (Transform* t = arm.bone2.get()) t->setLocalRotation(bone2.rot);
    if (Transform* t = arm.bone3.get()) t->setLocalRotation(bone3.rot);
}

}  // namespace dd
