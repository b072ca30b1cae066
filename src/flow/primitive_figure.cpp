#include "flow/primitive_figure.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"
#include "platform/render/figures.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

void PrimitiveFigure::Awake() {
    if (Transform* torso = transform().find("Hips/Spine/Torso")) {
        if (auto r = torso->gameObject().getComponent<MeshRenderer>()) body_ = r->sharedMaterial();
        return;
    }
    Figure f = Figures::buildCharacter(gameObject(), bodyColor, skinColor);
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
}

}  // namespace dd
