// PrimitiveShape: stage dressing for the menu scenes — a box, plane, sphere, cylinder,
// capsule or quad in one flat colour, made when it wakes (mesh and material are library
// assets that scene data cannot name). Depends on core, render.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class PrimitiveShape : public Behaviour {
    DD_OBJECT(PrimitiveShape, Behaviour)
public:
    /// "Cube", "Plane", "Sphere", "Cylinder", "Capsule" or "Quad".
    std::string shape = "Cube";
    Color color{1, 1, 1, 1};

    void Awake() override;
};

}  // namespace dd
