// The body's frame: the bones (the posable points, in the order of Figures::pointNames, and
// the eyelids' blink bone), where each shape puts them and how thick each shape is. Private
// to the cast; depends on figures.h.
#pragma once
#include "cast/figures.h"

namespace dd::cast {

constexpr float kPi = 3.14159265358979f;

// Bone indices: the order of pointNames(), then the blink bone.
enum Bone { Hips, Spine, Head, LUpperArm, LLowerArm, LHand, RUpperArm, RLowerArm, RHand, LUpperLeg, LLowerLeg, LFoot,
            RUpperLeg, RLowerLeg, RFoot, BoneCount, Blink = BoneCount };

// Where the points sit (offsets from their parents at rest) and how thick the body is.
struct Proportions {
    float hipsY, spineY, headY, shoulderX, shoulderY, upperArm, lowerArm, hipX, hipJointY, upperLeg, lowerLeg;
    float headR;      // half the head's height
    float torso;      // torso thickness factor
    float chest, waist, hips, bust, belly;
    float limb;       // limb thickness factor
    float neck;
    float stoop;      // head pushed forward (metres)
};

/// The shape's proportions, with the def's girth applied.
Proportions proportionsFor(const FigureDef& d);

/// The rest pose of every bone, in the figure's space (no rotations).
struct Skeleton {
    Vector3 at[BoneCount];
    Vector3 local[BoneCount];
    int parent[BoneCount];
};

/// The skeleton of these proportions at height scale s.
Skeleton skeletonFor(const Proportions& p, float s);

}  // namespace dd::cast
