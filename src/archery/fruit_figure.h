// FruitFigure: the look of a fruit creature, built when it wakes — a fruit body with an angry
// face, stick arms with gloves and two legs in trainers under named points ("Hips", "Spine",
// "LeftUpperArm", "LeftUpperLeg", ...) that the fruit's animation controller poses, and the
// squashed model (the burst fruit in its juice) under the squash object. Depends on core,
// render, anim.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

enum class FruitKind { Apple, Orange, Watermelon, Strawberry };
DD_ENUM(FruitKind, {"Apple", 0}, {"Orange", 1}, {"Watermelon", 2}, {"Strawberry", 3})

class FruitFigure : public Behaviour {
    DD_OBJECT(FruitFigure, Behaviour)
public:
    FruitKind kind = FruitKind::Apple;
    /// Overall size (1: an apple about 1.3 units tall).
    float size = 1;
    /// Where the intact creature is built (its own object when empty).
    Ref<GameObject> body;
    /// Where the squashed model is built (nothing when empty).
    Ref<GameObject> squash;

    void Awake() override;

    /// Colour of a kind's skin and of its juice.
    static Color skinColor(FruitKind kind);
    static Color juiceColor(FruitKind kind);
};

/// Keeps its object upright after whatever turned its parent: only the turn about the
/// vertical stays. The squashed models lie flat on the ground with it.
class UprightYaw : public Behaviour {
    DD_OBJECT(UprightYaw, Behaviour)
public:
    void LateUpdate() override;
};

}  // namespace dd
