/*
 * Lays out a body in two steps: proportionsFor picks a row of measures by shape and applies girth,
 * then skeletonFor chains the offsets into bone positions. The height scale enters only in the
 * second step, so the proportions stay unscaled and whoever uses a thickness multiplies by the
 * scale.
 */
#include "cast/body_shape.h"

#include <algorithm>
#include <cmath>

namespace dd::cast {

Proportions proportionsFor(const FigureDef& d) {
    Proportions p{};
    // Values fill Proportions in its declared order, so moving a field there shifts every row; an
    // unlisted shape gets Man's.
    switch (d.shape) {
        case BodyShape::Man:
        default:
            p = {0.95f, 0.08f, 0.50f, 0.27f, 0.40f, 0.30f, 0.30f, 0.11f, -0.02f, 0.45f, 0.41f,
                 0.135f, 1, 1, 1, 1, 0, 0, 1, 1, 0};
            break;
        case BodyShape::Woman:
            p = {0.90f, 0.075f, 0.47f, 0.235f, 0.375f, 0.28f, 0.27f, 0.105f, -0.02f, 0.43f, 0.39f,
                 0.128f, 0.92f, 0.9f, 0.78f, 1.08f, 1, 0, 0.84f, 0.85f, 0};
            break;
        case BodyShape::Granny:
            p = {0.84f, 0.07f, 0.43f, 0.225f, 0.35f, 0.27f, 0.26f, 0.105f, -0.02f, 0.40f, 0.37f,
                 0.125f, 0.98f, 0.95f, 1.0f, 1.1f, 0.6f, 0.5f, 0.88f, 0.9f, 0.035f};
            break;
        case BodyShape::Child:
            p = {0.57f, 0.06f, 0.33f, 0.17f, 0.25f, 0.19f, 0.18f, 0.075f, -0.015f, 0.26f, 0.235f,
                 0.132f, 0.66f, 0.95f, 1.0f, 1.0f, 0, 0.2f, 0.66f, 0.7f, 0};
            break;
        case BodyShape::Guard:
            p = {0.97f, 0.08f, 0.51f, 0.30f, 0.41f, 0.31f, 0.30f, 0.12f, -0.02f, 0.46f, 0.42f,
                 0.14f, 1.14f, 1.05f, 1.05f, 1, 0, 0, 1.18f, 1.25f, 0};
            break;
    }
    p.torso *= d.girth;
    // Limbs thicken more slowly than the torso: girth 1.44 gives factor 1.44 there but 1.2 here.
    p.limb *= std::sqrt(std::max(0.3f, d.girth));
    return p;
}


Skeleton skeletonFor(const Proportions& p, float s) {
    Skeleton k{};
    // A parent must be set before its children, whose positions add to its own: at scale 1 Man's
    // head lands at 0.95 + 0.08 + 0.50 = 1.53.
    auto set = [&](int b, int parent, Vector3 local) {
        k.parent[b] = parent;
        k.local[b] = local * s;
        k.at[b] = (parent < 0 ? Vector3::zero() : k.at[parent]) + k.local[b];
    };
    set(Hips, -1, {0, p.hipsY, 0});
    set(Spine, Hips, {0, p.spineY, 0});
    set(Head, Spine, {0, p.headY, p.stoop});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        // Right bones come three after the left in the enum: LUpperArm + 3 is RUpperArm.
        const int o = side * 3;
        set(LUpperArm + o, Spine, {p.shoulderX * x, p.shoulderY, 0});
        set(LLowerArm + o, LUpperArm + o, {0, -p.upperArm, 0});
        set(LHand + o, LLowerArm + o, {0, -p.lowerArm, 0});
        set(LUpperLeg + o, Hips, {p.hipX * x, p.hipJointY, 0});
        set(LLowerLeg + o, LUpperLeg + o, {0, -p.upperLeg, 0});
        set(LFoot + o, LLowerLeg + o, {0, -p.lowerLeg, 0});
    }
    return k;
}

}  // namespace dd::cast
