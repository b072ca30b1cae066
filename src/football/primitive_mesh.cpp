/*
 * Builds an object's look in one pass on waking: mesh, then a material of its own, then the
 * bindings. Missing components are added and present ones reused, so the object needs no
 * preparation. The bindings come last, so their targets receive a material that is fully set up.
 */
#include "football/primitive_mesh.h"

#include "football/football_textures.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

void PrimitiveMesh::Awake() {
    // Runs before the material refers to a texture by name.
    ensureFootballTextures();
    GameObject& go = gameObject();
    Ref<MeshFilter> filter = go.getComponent<MeshFilter>();
    if (!filter) filter = &go.addComponent<MeshFilter>();
    filter->sharedMesh = Mesh::primitive(primitive);
    Ref<MeshRenderer> renderer = go.getComponent<MeshRenderer>();
    if (!renderer) renderer = &go.addComponent<MeshRenderer>();

    material_ = Material::create(go.name(), shader);
    material_->freeWith(go.instanceId());  // made for this object alone
    material_->setColor(color);
    if (!texture.empty()) material_->setMainTexture(texture);
    material_->mainTextureScale = textureScale;
    material_->mainTextureOffset = textureOffset;
    // Zero writes nothing, so the shader keeps its own default for "_Offset".
    if (offset != 0) material_->setFloat("_Offset", offset);
    material_->setFloat("_Glossiness", glossiness);
    if (tintColor.a > 0) material_->setColor("_TintColor", tintColor);
    // Replaces the renderer's whole material list, including entries set earlier.
    renderer->sharedMaterials = {material_};

    for (const FieldBinding& b : bindings) {
        // A part name other than the two below leaves this null, and applyBinding is still called
        // with it and the object's name for context.
        Object* part = nullptr;
        if (b.part == "material") part = material_.get();
        else if (b.part == "renderer") part = renderer.get();
        applyBinding(b, part, "PrimitiveMesh on '" + go.name() + "'");
    }
}

DD_REGISTER(PrimitiveMesh) {
    t.field("primitive", &PrimitiveMesh::primitive);
    t.field("color", &PrimitiveMesh::color);
    t.field("shader", &PrimitiveMesh::shader);
    t.field("texture", &PrimitiveMesh::texture);
    t.field("textureScale", &PrimitiveMesh::textureScale);
    t.field("textureOffset", &PrimitiveMesh::textureOffset);
    t.field("offset", &PrimitiveMesh::offset);
    t.field("glossiness", &PrimitiveMesh::glossiness);
    t.field("tintColor", &PrimitiveMesh::tintColor);
    t.field("bindings", &PrimitiveMesh::bindings);
}

}  // namespace dd
