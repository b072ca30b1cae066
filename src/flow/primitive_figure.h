// PrimitiveFigure: lets scene data place a person (the cast's figure body, Figures) —
// the selectable characters, the menu's family and the skin screen's preview model. It
// builds the figure under its object when it wakes (once: a clone keeps the parts it copied)
// and rebinds an Animator on the same object so that its poses reach the new points.
// `look` describes the person (shape, hair, clothes); bodyColor and skinColor, when scene
// data sets them, colour the shirt and the skin. Depends on core, cast, render, anim.
#pragma once
#include "platform/core/game_object.h"
#include "cast/figures.h"
#include "platform/render/material.h"

namespace dd {

class PrimitiveFigure : public Behaviour {
    DD_OBJECT(PrimitiveFigure, Behaviour)
public:
    Color bodyColor{0.2f, 0.4f, 0.8f, 1};
    Color skinColor{0.96f, 0.78f, 0.64f, 1};
    FigureDef look;

    void Awake() override;
    /// The material of the torso and upper arms (the one a skin texture goes on).
    Ref<Material> bodyMaterial() const { return body_; }

private:
    Ref<Material> body_;
};

/// The material a model's skin goes on: its PrimitiveFigure's body material, else the first
/// renderer's material under it; null when it has neither.
Ref<Material> modelMaterial(const GameObject& model);

}  // namespace dd
