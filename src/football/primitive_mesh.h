// PrimitiveMesh: lets the football scenes draw pitch, goal frame, net, markers and effect
// quads from the primitive meshes. When it wakes it gives the MeshFilter on its object the
// primitive and the MeshRenderer its own material (colour, shader, optional texture and
// "_TintColor"), then hands that material or the renderer to the components named in
// `bindings` (part "material" or "renderer"). Depends on core, render, field bindings.
#pragma once
#include <string>

#include "football/field_binding.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace dd {

DD_ENUM(PrimitiveType, {"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5})

class PrimitiveMesh : public Behaviour {
    DD_OBJECT(PrimitiveMesh, Behaviour)
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    Color color = Color::white();
    std::string shader = "Diffuse";
    /// Texture resource name; empty for a plain colour.
    std::string texture;
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    /// Depth bias towards the camera in steps (lines painted on the pitch); 0 none.
    float offset = 0;
    /// How glossy a "Specular" material is (0..1).
    float glossiness = 0.5f;
    /// Written as "_TintColor" when its alpha is above 0 (effect and icon materials).
    Color tintColor{1, 1, 1, 0};
    List<FieldBinding> bindings;

    void Awake() override;

private:
    Ref<Material> material_;
};

}  // namespace dd
