// The archery scene's models and its light.
// ArcheryProp: a parametric model built on its own object when it wakes — the bow, an arrow,
//   a quiver, a practice target on its stand, an apple tree, a fence run, a hay bale, a bush,
//   a barrel of apples, the archer's mat, a distant hill, flowers or the meadow itself.
// OrchardLook: the scene's sky, ambient light and haze while the scene lives.
// Depends on core, render.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

enum class ArcheryPropKind { Bow, Arrow, Quiver, Target, Tree, Fence, HayBale, Bush, Barrel, Mat, Hill, Flowers, Meadow };
DD_ENUM(ArcheryPropKind, {"Bow", 0}, {"Arrow", 1}, {"Quiver", 2}, {"Target", 3}, {"Tree", 4}, {"Fence", 5}, {"HayBale", 6},
        {"Bush", 7}, {"Barrel", 8}, {"Mat", 9}, {"Hill", 10}, {"Flowers", 11}, {"Meadow", 12})

class ArcheryProp : public Behaviour {
    DD_OBJECT(ArcheryProp, Behaviour)
public:
    ArcheryPropKind kind = ArcheryPropKind::Tree;
    /// Main and second colour (wood and string, leaves and fruit, ...).
    Color color{0.45f, 0.3f, 0.18f, 1};
    Color accent{0.95f, 0.95f, 0.9f, 1};
    /// Overall size factor; for a fence or the meadow, its length / width in units.
    float size = 1;
    /// Varies trees, bushes and flowers from one another.
    int seed = 1;

    void Awake() override;
};

/// The bow's string: two thin segments from the stave's tips that meet at the drawing hand
/// while the bow is drawn and run straight from tip to tip at rest.
class BowString : public Behaviour {
    DD_OBJECT(BowString, Behaviour)
public:
    /// The tips of the stave, in the bow's frame.
    Vector3 top{0, 0.05f, 0.62f};
    Vector3 bottom{0, 0.05f, -0.62f};
    Color color{0.95f, 0.95f, 0.9f, 1};
    Ref<Transform> upper, lower;

    void Awake() override;
    /// Draws the string back to a world point.
    void pullTo(Vector3 nock);
    /// Lets it run straight again.
    void rest();

private:
    void span(Transform& segment, Vector3 from, Vector3 to);
};

class OrchardLook : public Behaviour {
    DD_OBJECT(OrchardLook, Behaviour)
public:
    Color skyColor{0.42f, 0.68f, 0.95f, 1};
    Color horizonColor{0.86f, 0.93f, 0.98f, 1};
    Color ambientLight{0.38f, 0.42f, 0.45f, 1};
    Color fogColor{0.8f, 0.89f, 0.95f, 1};
    float fogStart = 45;
    float fogEnd = 140;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace dd
