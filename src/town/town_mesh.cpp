#include "town/town_mesh.h"

#include <unordered_map>
#include <vector>

#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "town/town_surfaces.h"

namespace dd {

namespace {
struct Shared {
    Ref<Mesh> mesh;
    std::vector<Surface> surfaces;
};
std::unordered_map<std::string, Shared>& shared() {
    static auto* m = new std::unordered_map<std::string, Shared>();  // lives for the whole run, like the meshes
    return *m;
}
}  // namespace

DD_REGISTER(TownMesh) {
    t.field("batch", &TownMesh::batch);
    t.op("Rebuild", &TownMesh::Rebuild);
}

void TownMesh::Awake() { Rebuild(); }

void TownMesh::Rebuild() {
    const std::string key = type().name + ":" + meshKey();
    Shared& s = shared()[key];
    if (!s.mesh) {
        MeshBuilder b;
        b.tint = [](int surface, const Color& c) { return surfaceTint(static_cast<Surface>(surface), c); };
        buildMesh(b);
        s.mesh = b.build(key.size() > 64 ? type().name : key);
        for (int sf : b.surfaces()) s.surfaces.push_back(static_cast<Surface>(sf));
    }
    mesh_ = s.mesh;
    surfaces_ = s.surfaces;
    GameObject& go = gameObject();
    Ref<MeshFilter> filter = go.getComponent<MeshFilter>();
    if (!filter) filter = &go.addComponent<MeshFilter>();
    filter->setMesh(mesh_);
    Ref<MeshRenderer> renderer = go.getComponent<MeshRenderer>();
    if (!renderer) renderer = &go.addComponent<MeshRenderer>();
    List<Ref<Material>> mats;
    for (Surface sf : s.surfaces) mats.push_back(townMaterial(sf));
    renderer->setMaterials(mats);
    renderer->castShadows = castsShadows();
}

int TownMesh::triangleCount() const { return mesh_ ? mesh_->triangles().count() / 3 : 0; }

int TownMesh::sharedMeshCount() { return static_cast<int>(shared().size()); }

}  // namespace dd
