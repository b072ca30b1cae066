/*
 * Turns a shape name, a colour and surface settings into a mesh and a material on the same object.
 * All the work happens once in Awake, so later changes to the fields have no effect by themselves.
 */
#include "flow/primitive_shape.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

void PrimitiveShape::Awake() {
    static const std::pair<const char*, PrimitiveType> kinds[] = {
        {"Cube", PrimitiveType::Cube},         {"Plane", PrimitiveType::Plane},     {"Sphere", PrimitiveType::Sphere},
        {"Cylinder", PrimitiveType::Cylinder}, {"Capsule", PrimitiveType::Capsule}, {"Quad", PrimitiveType::Quad}};
    const PrimitiveType* kind = nullptr;
    // The comparison is exact and case-sensitive: "Cube" matches, "cube" does not.
    for (auto& k : kinds)
        if (shape == k.first) kind = &k.second;
    // Leaves before any component is added, so an unknown name gives a log entry and an otherwise
    // untouched object.
    if (!kind) {
        log::error("PrimitiveShape on '" + gameObject().name() + "': unknown shape \"" + shape + "\"");
        return;
    }
    Ref<MeshFilter> filter = getComponent<MeshFilter>();
    // Added only when absent, so components already on the object are reused.
    if (!filter) filter = Ref<MeshFilter>(gameObject().addComponent<MeshFilter>());
    filter->setMesh(Mesh::primitive(*kind));
    Ref<MeshRenderer> renderer = getComponent<MeshRenderer>();
    if (!renderer) renderer = Ref<MeshRenderer>(gameObject().addComponent<MeshRenderer>());
    Ref<Material> m = makeColorMaterial(color, gameObject(), shader);
    if (!texture.empty()) m->setMainTexture(texture);
    m->mainTextureScale = textureScale;
    m->setFloat("_Glossiness", glossiness);
    // Assigned last, once the texture, its scale and the glossiness are set.
    renderer->setSharedMaterial(m);
}

DD_REGISTER(PrimitiveShape) {
    t.field("shape", &PrimitiveShape::shape);
    t.field("color", &PrimitiveShape::color);
    t.field("texture", &PrimitiveShape::texture);
    t.field("textureScale", &PrimitiveShape::textureScale);
    t.field("shader", &PrimitiveShape::shader);
    t.field("glossiness", &PrimitiveShape::glossiness);
}

}  // namespace dd
