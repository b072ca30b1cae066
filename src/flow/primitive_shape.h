// PrimitiveShape: stage dressing for the menu scenes — a box, plane, sphere, cylinder,
// capsule or quad in one colour, optionally with a surface texture ("Materials/Brick", see
// docs/rendering.md) and a shader, made when it wakes (mesh and material are library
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
    /// Texture resource name; empty for a plain colour.
    std::string texture;
    Vector2 textureScale{1, 1};
    std::string shader = "Diffuse";
    /// How glossy a "Specular" shape is (0..1).
    float glossiness = 0.5f;

    void Awake() override;
};

}  // namespace dd
