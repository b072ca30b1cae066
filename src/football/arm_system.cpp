#include "football/arm_system.h"

#include "platform/core/type_builder.h"

namespace dd {

PositionRotationData::PositionRotationData(const Ref<Transform>& t) {
    if (Transform* p = t.get()) {
        pos = p->localPosition();
        rot = p->localRotation();
    }
}

BoneData::BoneData(const Ref<Transform>& t1, const Ref<Transform>& t2, const Ref<Transform>& t3)
    : bone1(t1), bone2(t2), bone3(t3) {}

void BoneData::applyRotations(const ArmSystem& arm) const {
    // A missing bone is skipped: an arm authored with fewer bones still replays the rest.
    if (Transform* t = arm.bone1.get()) t->setLocalRotation(bone1.rot);
    if (Transform* t = arm.bone2.get()) t->setLocalRotation(bone2.rot);
    if (Transform* t = arm.bone3.get()) t->setLocalRotation(bone3.rot);
}

DD_REGISTER(ArmSystem) {
    t.field("bone1", &ArmSystem::bone1);
    t.field("bone2", &ArmSystem::bone2);
    t.field("bone3", &ArmSystem::bone3);
}

DD_REGISTER(PositionRotationData) {
    t.field("pos", &PositionRotationData::pos);
    t.field("rot", &PositionRotationData::rot);
}

DD_REGISTER(BoneData) {
    t.field("bone1", &BoneData::bone1);
    t.field("bone2", &BoneData::bone2);
    t.field("bone3", &BoneData::bone3);
}

}  // namespace dd
