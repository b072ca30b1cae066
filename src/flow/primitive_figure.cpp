/*
 * Builds a person under an object on waking, or adopts the one already there, and keeps its body
 * material. modelMaterial then finds the material to recolour, whether or not the model is such a
 * figure.
 */
#include "flow/primitive_figure.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"
#include "cast/figures.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

void PrimitiveFigure::Awake() {
    if (Transform* body = transform().find("Body")) {
        // The size test guards the Top index. If it fails, body_ stays null and modelMaterial
        // falls back to a renderer.
        if (auto r = body->gameObject().getComponent<MeshRenderer>(); r && r->sharedMaterials.size() > Figures::Top)
            body_ = r->sharedMaterials[Figures::Top];
        return;
    }
    FigureDef d = look;
    d.top = bodyColor;
    d.skin = skinColor;
    Figure f = Figures::build(gameObject(), d);
    body_ = f.bodyMaterial;
    if (auto a = getComponent<Animator>()) a->rebind();
}

Ref<Material> modelMaterial(const GameObject& model) {
    if (auto f = model.getComponent<PrimitiveFigure>(); f && f->bodyMaterial()) return f->bodyMaterial();
    if (auto r = model.getComponentInChildren<RendererComponent>(true)) return r->sharedMaterial();
    return {};
}

DD_REGISTER(PrimitiveFigure) {
    t.field("bodyColor", &PrimitiveFigure::bodyColor);
    t.field("skinColor", &PrimitiveFigure::skinColor);
    t.field("look", &PrimitiveFigure::look);
}

}  // namespace dd
