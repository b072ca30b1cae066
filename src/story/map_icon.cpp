#include "story/map_icon.h"

#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "story/mission_sprites.h"

namespace dd {

DD_REGISTER(MapIcon) {
    t.field("sprite", &MapIcon::sprite);
    t.field("color", &MapIcon::color);
}

void MapIcon::Awake() {
    ensureMissionSprites();
    Ref<MeshFilter> filter = getComponent<MeshFilter>();
    if (!filter) filter = Ref<MeshFilter>(&gameObject().addComponent<MeshFilter>());
    filter->setMesh(Mesh::primitive(PrimitiveType::Quad));
    Ref<MeshRenderer> renderer = getComponent<MeshRenderer>();
    if (!renderer) renderer = Ref<MeshRenderer>(&gameObject().addComponent<MeshRenderer>());
    // Freed with the icon: every load of a scene with a map makes its icons anew.
    Ref<Material> m = makeColorMaterial(color, gameObject(), "Unlit/Transparent");
    m->setMainTexture(sprite);
    renderer->setSharedMaterial(m);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
}

}  // namespace dd
