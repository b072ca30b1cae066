/*
 * Gives its object an unlit transparent material of its own on waking, adding a MeshRenderer if
 * none is present; color is applied once, at that moment, and shadow casting is turned off.
 */
#include "characters/vision_cone_material.h"

#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

DD_REGISTER(VisionConeMaterial) { t.field("color", &VisionConeMaterial::color); }

void VisionConeMaterial::Awake() {
    Ref<MeshRenderer> r = getComponent<MeshRenderer>();
    if (!r) r = Ref<MeshRenderer>(gameObject().addComponent<MeshRenderer>());
    Ref<Material> m = Material::create("View Cone", "Unlit/Transparent");
    m->freeWith(gameObject().instanceId());  // each cone's own, gone with the cone
    m->setColor(color);
    r->setSharedMaterial(m);
    r->castShadows = false;
}

}  // namespace dd
