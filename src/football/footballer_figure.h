// FootballerFigure: a person for the football scenes, built from primitives when it wakes —
// a footballer in a national kit with shirt numbers (keeper, wall players) or a plain
// character (the shooter, the ending). It rebinds the Animator on its object to the new
// points and hands materials, renderers and points to the components named in `bindings`.
// Parts: "kit", "back", "front", "skin", "legs", "torso" (renderer), "renderers" (every
// renderer, appended one by one) or any point name ("LeftHand", "LeftUpperArm"...).
// Depends on core, render (Figures), anim, field bindings.
#pragma once
#include <string>

#include "football/field_binding.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/render/figures.h"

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

}  // namespace dd
