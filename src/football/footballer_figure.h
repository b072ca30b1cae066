// FootballerFigure: a person for the football scenes, built when it wakes on the cast's
// figure body (Figures) — a footballer in a national kit with shirt numbers, shorts and
// socks (keeper, wall players) or a plain character (the shooter, the ending). It rebinds the Animator on its object to the new
// points and hands materials, renderers and points to the components named in `bindings`.
// Parts: "kit", "back", "front", "skin", "legs", "torso" (renderer), "renderers" (every
// renderer, appended one by one) or any point name ("LeftHand", "LeftUpperArm"...).
// Depends on core, cast (Figures), anim, field bindings.
#pragma once
#include <string>

#include "football/field_binding.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "cast/figures.h"

namespace dd {

class FootballerFigure : public Behaviour {
    DD_OBJECT(FootballerFigure, Behaviour)
public:
    /// A kit texture ("Uniform/UniformFootball_Brazil") builds a footballer; empty a plain character.
    std::string kit;
    std::string backNumber = "Numbers/number10";
    std::string frontNumber = "Numbers/number10";
    Color bodyColor{0.2f, 0.4f, 0.8f, 1};
    Color skinColor{0.96f, 0.78f, 0.64f, 1};
    /// Keeper gloves and the like: the hands' colour when its alpha is above 0.
    Color handColor{1, 1, 1, 0};
    /// Builds the figure without showing it (the keeper's measuring copy).
    bool hidden = false;
    /// Shape, hair and the like of the person (its colours and kit come from the fields above).
    BodyShape shape = BodyShape::Man;
    HairStyle hairStyle = HairStyle::Short;
    Color hairColor{0.22f, 0.14f, 0.08f, 1};
    /// Sphere colliders on the hands and a capsule on the arms' upper halves, so a diving
    /// keeper saves with its hands; they move with the body's rigid body on this object.
    bool limbColliders = false;
    List<FieldBinding> bindings;

    void Awake() override;
    const Figure& figure() const { return figure_; }

private:
    Object* part(const std::string& name);
    Figure figure_;
    bool built_ = false;
};

/// A footballer under root: kit texture on the shirt and sleeves, numbers on back and
/// chest, white shorts and socks, football boots. The body renderer's materials [0] back
/// number, [1] front number, [2] kit are what the free-kick wall recolours.
Figure buildFootballer(GameObject& root, const std::string& kitTexture, const std::string& backNumber,
                       const std::string& frontNumber, Color skin);

}  // namespace dd
