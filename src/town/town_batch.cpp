#include "town/town_batch.h"

#include <array>
#include <vector>

#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "town/town_mesh.h"

namespace dd {

DD_REGISTER(TownBatch) { t.op("Merge", &TownBatch::Merge); }

void TownBatch::Start() { Merge(); }

int TownBatch::Merge() {
    struct Part {
        std::vector<int> indices;
    };
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::array<Part, static_cast<std::size_t>(Surface::Count)> parts;
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    int taken = 0;
    for (const Ref<TownMesh>& piece : getComponentsInChildren<TownMesh>()) {
        if (!piece->batch || piece->drawsAsInstances() || &piece->gameObject() == &gameObject() || !piece->isActiveAndEnabled())
            continue;
        Ref<Mesh> m = piece->builtMesh();
        Ref<MeshRenderer> r = piece->getComponent<MeshRenderer>();
        if (!m || !r) continue;
        const Matrix4x4 place = toLocal * piece->transform().localToWorldMatrix();
        const int base = static_cast<int>(pos.size());
        const bool hasN = m->normals().count() == m->vertexCount(), hasUV = m->uv().count() == m->vertexCount();
        const bool hasC = m->colors().count() == m->vertexCount();
        for (int i = 0; i < m->vertexCount(); ++i) {
            pos.push_back(place.multiplyPoint3x4(m->vertices()[i]));
            nrm.push_back(hasN ? place.multiplyVector(m->normals()[i]).normalized() : Vector3::up());
            uv.push_back(hasUV ? m->uv()[i] : Vector2::zero());
            col.push_back(hasC ? m->colors()[i] : Color::white());
        }
        const auto& surfaces = piece->surfaces();
        for (int s = 0; s < m->subMeshCount() && s < static_cast<int>(surfaces.size()); ++s) {
            auto& out = parts[static_cast<std::size_t>(surfaces[static_cast<std::size_t>(s)])].indices;
            const bool flip = place.determinant() < 0;
            const auto& tri = m->getTriangles(s);
            for (int i = 0; i + 2 < tri.count(); i += 3) {
                out.push_back(base + tri[i]);
                out.push_back(base + (flip ? tri[i + 2] : tri[i + 1]));
                out.push_back(base + (flip ? tri[i + 1] : tri[i + 2]));
            }
        }
        r->setEnabled(false);
        ++taken;
    }
    if (taken == 0) return 0;
    if (!mesh_) {
        mesh_ = Mesh::create(gameObject().name() + " (merged)");
        mesh_->freeWith(gameObject().instanceId());  // the block's own geometry goes with the block
    }
    mesh_->clear();
    mesh_->setVertices(std::move(pos));
    mesh_->setNormals(std::move(nrm));
    mesh_->setUV(std::move(uv));
    mesh_->setColors(std::move(col));
    List<Ref<Material>> mats;
    int sub = 0;
    for (std::size_t s = 0; s < parts.size(); ++s) {
        if (parts[s].indices.empty()) continue;
        mesh_->setTriangles(std::move(parts[s].indices), sub++);
        mats.push_back(townMaterial(static_cast<Surface>(s)));
    }
    mesh_->recalculateBounds();
    GameObject& go = gameObject();
    Ref<MeshFilter> filter = go.getComponent<MeshFilter>();
    if (!filter) filter = &go.addComponent<MeshFilter>();
    filter->setMesh(mesh_);
    Ref<MeshRenderer> renderer = go.getComponent<MeshRenderer>();
    if (!renderer) renderer = &go.addComponent<MeshRenderer>();
    renderer->setMaterials(mats);
    return taken;
}

}  // namespace dd
