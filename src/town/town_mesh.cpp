/*
 * Keeps one table of meshes keyed by kind and fields, so pieces with equal keys draw the same
 * geometry. Rebuild fills or finds the entry, copies its mesh and surfaces into the piece and sets
 * up the renderer. lightMesh and farMesh reach the same entry through the key that Rebuild stored,
 * and build their shapes on first request. The far shape falls back to the light one, and the
 * light one to the full mesh.
 */
#include "town/town_mesh.h"

#include <unordered_map>
#include <vector>

#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "town/town_surfaces.h"

namespace dd {

namespace {
// lightBuilt and farBuilt record that a build was tried, so a null light or far beside a true flag
// means the kind has no such shape.
struct Shared {
    Ref<Mesh> mesh;
    std::vector<Surface> surfaces;
    bool lightBuilt = false, farBuilt = false;
    Ref<Mesh> light, far;
    std::vector<Surface> lightSurfaces, farSurfaces;
};
std::unordered_map<std::string, Shared>& shared() {
    static auto* m = new std::unordered_map<std::string, Shared>();  // lives for the whole run, like the meshes
    return *m;
}
}  // namespace

DD_REGISTER(TownMesh) {
    t.field("batch", &TownMesh::batch);
    t.field("drawn", &TownMesh::drawn);
    t.op("Rebuild", &TownMesh::Rebuild);
}

void TownMesh::Awake() { Rebuild(); }

void TownMesh::Rebuild() {
    // The type name in front keeps two kinds apart whose meshKey texts happen to match.
    const std::string key = type().name + ":" + meshKey();
    key_ = key;
    Shared& s = shared()[key];
    // Only the mesh's name is shortened for long keys; the table is still searched by the full
    // key.
    if (!s.mesh) s.mesh = makeMesh(key.size() > 64 ? type().name : key, s.surfaces);
    mesh_ = s.mesh;
    surfaces_ = s.surfaces;
    GameObject& go = gameObject();
    Ref<MeshFilter> filter = go.getComponent<MeshFilter>();
    if (!filter) filter = &go.addComponent<MeshFilter>();
    filter->setMesh(mesh_);
    Ref<MeshRenderer> renderer = go.getComponent<MeshRenderer>();
    if (!renderer) renderer = &go.addComponent<MeshRenderer>();
    List<Ref<Material>> mats;
    // One material per submesh, in submesh order.
    for (Surface sf : s.surfaces) mats.push_back(townMaterial(sf));
    renderer->setMaterials(mats);
    renderer->castShadows = castsShadows();
    renderer->setEnabled(drawn);
}

MeshBuilder townBuilder() {
    MeshBuilder b;
    b.tint = [](int surface, const Color& c) { return surfaceTint(static_cast<Surface>(surface), c); };
    return b;
}

std::vector<Surface> townSurfaces(const MeshBuilder& b) {
    std::vector<Surface> out;
    for (int sf : b.surfaces()) out.push_back(static_cast<Surface>(sf));
    return out;
}

Ref<Mesh> TownMesh::makeMesh(const std::string& name, std::vector<Surface>& surfaces) const {
    MeshBuilder b = townBuilder();
    buildMesh(b);
    surfaces = townSurfaces(b);
    return b.build(name);
}

Ref<Mesh> TownMesh::makeLightMesh(const std::string& name, std::vector<Surface>& surfaces) const {
    MeshBuilder b = townBuilder();
    if (!buildLightMesh(b) || b.triangleCount() == 0) return {};
    surfaces = townSurfaces(b);
    return b.build(name);
}

Ref<Mesh> TownMesh::lightMesh(const std::vector<Surface>** surfaces) const {
    // Set first so that the returns of mesh_ below come with its own surfaces.
    if (surfaces) *surfaces = &surfaces_;
    if (!mesh_) return {};
    auto it = shared().find(key_);
    if (it == shared().end()) return mesh_;
    Shared& s = it->second;
    if (!s.lightBuilt) {
        // Set before building, so a kind without a lighter shape is asked once per key, not on
        // each call.
        s.lightBuilt = true;
        s.light = makeLightMesh(key_.size() > 64 ? type().name + " (light)" : key_ + " (light)", s.lightSurfaces);
    }
    if (!s.light) return mesh_;
    if (surfaces) *surfaces = &s.lightSurfaces;
    return s.light;
}

Ref<Mesh> TownMesh::farMesh(const std::vector<Surface>** surfaces) const {
    auto it = shared().find(key_);
    if (mesh_ && it != shared().end()) {
        Shared& s = it->second;
        if (!s.farBuilt) {
            s.farBuilt = true;
            MeshBuilder b = townBuilder();
            if (buildFarMesh(b) && b.triangleCount() > 0) {
                s.far = b.build(key_.size() > 64 ? type().name + " (far)" : key_ + " (far)");
                s.farSurfaces = townSurfaces(b);
            }
        }
        if (s.far) {
            if (surfaces) *surfaces = &s.farSurfaces;
            return s.far;
        }
    }
    return lightMesh(surfaces);
}

int TownMesh::triangleCount() const { return mesh_ ? mesh_->triangles().count() / 3 : 0; }

int TownMesh::sharedMeshCount() { return static_cast<int>(shared().size()); }

}  // namespace dd
