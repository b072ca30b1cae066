// The parts of a person's body mesh and how they fit: the torso's shape, which the clothes and
// the shirt numbers follow; the head's frame, which the face, the hair and the helmet follow;
// and the part builders, called in a fixed order so that every kind of person always gets the
// very same mesh. Private to the cast; depends on figure_mesh.h.
#pragma once
#include <functional>
#include <tuple>
#include <vector>

#include "cast/figure_mesh.h"

namespace dd::cast {

/// What of a def changes the mesh's cut (not its colours).
struct Look {
    Sleeves sleeves;
    Legwear legwear;
    HairStyle hair;
    bool beard, helmet, breastplate, shoulderPads, cape, numbers, kitSocks, blink;
};
Look lookOf(const FigureDef& d);

/// The torso's cross-sections from the crotch to the neck.
struct TorsoShape {
    std::vector<float> y, rx, rz, front;
    float crotch, neckBase;
};
TorsoShape torsoShape(const Proportions& p, const Skeleton& k, float s);
/// The bones a point of the torso at height y follows (the hips, the spine, or between).
Mix torsoMix(const Skeleton& k, float y, float s);
/// A point on the torso's surface at height y and angle phi (0 at +x, pi/2 at the front).
Vector3 torsoSurface(const TorsoShape& ts, float y, float phi, float offset);

/// Where the head is and how it is rounded: th from the top, ph 0 at the front (+z).
struct HeadFrame {
    Vector3 hc;
    float R, rx, ry, rz;
    float s;   // the figure's height scale
    float es;  // the face's scale: the head's size against a man's, times s
    /// The head's radii towards (th, ph): narrower at the jaw, fuller at the back.
    Vector3 radius(float th, float ph) const;
    /// A point of the head's surface, pushed out by out.
    Vector3 surface(float th, float ph, float out) const;
};
HeadFrame headFrame(const Proportions& p, const Skeleton& k, float s);

// The part builders, in the order buildBody calls them.
void buildTorso(Builder& b, const Proportions& p, const Skeleton& k, const TorsoShape& ts, const Look& look, float s);
void buildArm(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, int side, float s);
void buildLeg(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, int side, float s);
void buildHead(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, float s);
void buildHair(Builder& b, const Skeleton& k, const HeadFrame& head, const Look& look);
/// The shirt numbers' patches on the back and the chest, in their own slots.
void buildNumbers(Builder& b, const Skeleton& k, const TorsoShape& ts, float s);

/// A cap over the skull whose edge follows a hairline (frontTh, sideTh, backTh: how far down
/// from the top it reaches there), thick above the skin plus bump(th, ph): hair and helmets.
void headCap(Builder& b, const HeadFrame& head, float thick, float frontTh, float sideTh, float backTh, int slot,
             const std::function<float(float, float)>& bump);

// Clothes and armour over the body.
void buildSkirt(Builder& b, const Skeleton& k, const TorsoShape& ts, float waistY, float s);
void buildBreastplate(Builder& b, const Skeleton& k, const TorsoShape& ts, float waistY, float s);
void buildCape(Builder& b, const Skeleton& k, const TorsoShape& ts, float s);
void buildShoulderPad(Builder& b, const Proportions& p, Vector3 shoulder, float x, int upperArm, float s);
void buildHelmet(Builder& b, const HeadFrame& head);

/// What figures of the same kind share a mesh by: shape, size, cut and the pose (0 posable,
/// 1 a crowd sitting, 2 cheering, 3 crowd cards); the last two slots are free for callers.
using MeshKey = std::tuple<int, int, int, int, int, int, int, int, int, int, int, int, int>;
MeshKey keyOf(const FigureDef& d, int pose);
/// A crowd's key: keyOf and the def's colours (a crowd bakes them into its vertices).
MeshKey crowdKey(const FigureDef& d, int pose);

/// A built body: the mesh's parts, the skeleton it was built on and its height scale.
struct Built {
    Builder b;
    Skeleton k;
    float s;
};
/// The whole body of def; detail below 1 for the far mesh.
Built buildBody(const FigureDef& def, float detail = 1, bool crowd = false);
/// The shared skinned mesh of def's kind: lod 0 near, 1 far, 2 farthest.
Ref<Mesh> skinnedMesh(const FigureDef& def, int lod);
/// A fan in the stands: the few-ring body of crowdMesh.
Built buildCrowdBody(const FigureDef& def);

/// c darker by the factor f, opaque.
Color darker(Color c, float f);

}  // namespace dd::cast
