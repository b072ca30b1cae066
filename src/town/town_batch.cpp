#include "town/town_batch.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/type_builder.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "town/town_mesh.h"

namespace dd {

DD_REGISTER(TownBatch) {
    t.field("farDistance", &TownBatch::farDistance);
    t.field("cardDistance", &TownBatch::cardDistance);
    t.op("Merge", &TownBatch::Merge);
}

namespace {

// Where a submesh goes in a merged look.
struct PartLook {
    int key = 0;
    Color tint = Color::white();
    float lift = 0;
};

// Pieces' meshes baked into the block's space, their triangles gathered by a key per submesh.
// What goes in is noted first and merged when the mesh is built, into channels sized once
// (a town's worth of blocks merged on every load would otherwise grow thousands of lists).
struct Merger {
    // look(surface) says which part a submesh joins, how its vertex colours are scaled and how
    // far up (metres) it is lifted.
    using LookOf = PartLook (*)(Surface);
    struct Piece {
        const Mesh* mesh;
        const std::vector<Surface>* surfaces;
        Matrix4x4 place;
        LookOf look;
    };
    // A flat card seen from both sides: corners in order round it, lit as if facing up.
    struct Card {
        int key;
        Vector3 p[4];
        Vector2 t[4];
        Vector3 normal;
    };
    std::vector<Piece> pieces;
    std::vector<Card> cards;

    void add(const Mesh& m, const std::vector<Surface>& surfaces, const Matrix4x4& place, LookOf look) {
        pieces.push_back({&m, &surfaces, place, look});
    }
    void card(int key, const Vector3 (&p)[4], const Vector2 (&t)[4], Vector3 normal) {
        Card c{key, {p[0], p[1], p[2], p[3]}, {t[0], t[1], t[2], t[3]}, normal};
        cards.push_back(c);
    }
    bool empty() const { return pieces.empty() && cards.empty(); }

    // Fills mesh (made for owner on first use) and returns one material per part.
    template <class MaterialOf>
    List<Ref<Material>> build(Ref<Mesh>& mesh, const std::string& name, const GameObject& owner, MaterialOf materialOf) {
        std::size_t vertices = cards.size() * 4;
        std::map<int, std::size_t> sizes;
        for (const Piece& p : pieces) {
            vertices += static_cast<std::size_t>(p.mesh->vertexCount());
            for (int s = 0; s < p.mesh->subMeshCount() && s < static_cast<int>(p.surfaces->size()); ++s)
                sizes[p.look((*p.surfaces)[static_cast<std::size_t>(s)]).key] += static_cast<std::size_t>(p.mesh->getTriangles(s).count());
        }
        for (const Card& c : cards) sizes[c.key] += 12;
        std::vector<Vector3> pos, nrm;
        std::vector<Vector2> uv;
        std::vector<Color> col;
        pos.reserve(vertices);
        nrm.reserve(vertices);
        uv.reserve(vertices);
        col.reserve(vertices);
        std::map<int, std::vector<int>> parts;
        for (const auto& [key, n] : sizes) parts[key].reserve(n);
        std::vector<bool> done;
        for (const Piece& p : pieces) {
            const Mesh& m = *p.mesh;
            const int base = static_cast<int>(pos.size());
            const int n = m.vertexCount();
            const bool hasN = m.normals().count() == n, hasUV = m.uv().count() == n, hasC = m.colors().count() == n;
            for (int i = 0; i < n; ++i) {
                pos.push_back(p.place.multiplyPoint3x4(m.vertices()[i]));
                nrm.push_back(hasN ? p.place.multiplyVector(m.normals()[i]).normalized() : Vector3::up());
                uv.push_back(hasUV ? m.uv()[i] : Vector2::zero());
                col.push_back(hasC ? m.colors()[i] : Color::white());
            }
            done.assign(static_cast<std::size_t>(n), false);
            const bool flip = p.place.determinant() < 0;
            for (int s = 0; s < m.subMeshCount() && s < static_cast<int>(p.surfaces->size()); ++s) {
                const PartLook l = p.look((*p.surfaces)[static_cast<std::size_t>(s)]);
                auto& out = parts[l.key];
                const auto& tri = m.getTriangles(s);
                for (int i = 0; i + 2 < tri.count(); i += 3) {
                    out.push_back(base + tri[i]);
                    out.push_back(base + (flip ? tri[i + 2] : tri[i + 1]));
                    out.push_back(base + (flip ? tri[i + 1] : tri[i + 2]));
                }
                for (int i = 0; i < tri.count(); ++i) {
                    const auto v = static_cast<std::size_t>(tri[i]);
                    if (v >= done.size() || done[v]) continue;
                    done[v] = true;
                    Color& c = col[static_cast<std::size_t>(base) + v];
                    c = {c.r * l.tint.r, c.g * l.tint.g, c.b * l.tint.b, c.a};
                    pos[static_cast<std::size_t>(base) + v].y += l.lift;
                }
            }
        }
        for (const Card& c : cards) {
            const int base = static_cast<int>(pos.size());
            for (int i = 0; i < 4; ++i) {
                pos.push_back(c.p[i]);
                nrm.push_back(c.normal);
                uv.push_back(c.t[i]);
                col.push_back(Color::white());
            }
            parts[c.key].insert(parts[c.key].end(), {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 2, base + 1,
                                                     base, base + 3, base + 2});
        }
        pieces.clear();
        cards.clear();
        if (!mesh) {
            mesh = Mesh::create(name);
            mesh->freeWith(owner.instanceId());  // the block's own geometry goes with the block
        }
        mesh->clear();
        mesh->setVertices(std::move(pos));
        mesh->setNormals(std::move(nrm));
        mesh->setUV(std::move(uv));
        mesh->setColors(std::move(col));
        List<Ref<Material>> mats;
        int sub = 0;
        for (auto& [key, indices] : parts) {
            if (indices.empty()) continue;
            mesh->setTriangles(std::move(indices), sub++);
            mats.push_back(materialOf(key));
        }
        mesh->recalculateBounds();
        return mats;
    }
};

// A far part: everything but the cut-outs in one plain part, in the colours it shows (paint
// on the ground lifted a little so it stays above what it lies on without a depth bias), each
// cut-out surface apart (it keeps its texture).
PartLook farPart(Surface s) {
    const FarLook l = farLook(s);
    if (l == FarLook::Cutout) return {16 + static_cast<int>(s), Color::white(), 0};
    return {static_cast<int>(FarLook::Plain), surfaceMean(s), l == FarLook::Decal ? 0.03f : 0.0f};
}

// The near look: a part a surface, as the pieces draw themselves.
PartLook nearPart(Surface s) { return {static_cast<int>(s)}; }

// The light look keeps the leaves and the bark textured: their big, strong mottle still shows
// where the finer textures have long faded into their mean colour.
PartLook lightPart(Surface s) {
    if (s == Surface::Leaves || s == Surface::Bark) return {16 + static_cast<int>(s), Color::white(), 0};
    return farPart(s);
}

// Parts of cards, one per page of pictures.
constexpr int kCardKey = 1000;

Ref<Material> farMaterial(int key) {
    return key >= 16 ? townMaterial(static_cast<Surface>(key - 16)) : townFarMaterial(static_cast<FarLook>(key));
}

MeshRenderer& rendererOn(GameObject& go, const Ref<Mesh>& mesh) {
    Ref<MeshFilter> filter = go.getComponent<MeshFilter>();
    if (!filter) filter = &go.addComponent<MeshFilter>();
    filter->setMesh(mesh);
    Ref<MeshRenderer> renderer = go.getComponent<MeshRenderer>();
    if (!renderer) renderer = &go.addComponent<MeshRenderer>();
    return *renderer;
}

}  // namespace

void TownBatch::Start() { Merge(); }

namespace {

// The piece's card in the block's space: the front picture across x, the side one across z.
void addCard(Merger& m, int key, const TownCard& c, const Matrix4x4& place) {
    const ImpostorFrame* frames[2] = {&c.front, &c.side};
    for (int f = 0; f < 2; ++f) {
        const ImpostorFrame& fr = *frames[f];
        const float a0 = fr.min.x * c.scale.x, a1 = fr.max.x * c.scale.x, y0 = fr.min.y * c.scale.y, y1 = fr.max.y * c.scale.y;
        auto at = [&](float a, float y) { return place.multiplyPoint3x4(f == 0 ? Vector3{a, y, 0} : Vector3{0, y, a}); };
        const Vector3 p[4] = {at(a0, y0), at(a0, y1), at(a1, y1), at(a1, y0)};
        const Vector2 t[4] = {{fr.uvMin.x, fr.uvMin.y}, {fr.uvMin.x, fr.uvMax.y}, {fr.uvMax.x, fr.uvMax.y}, {fr.uvMax.x, fr.uvMin.y}};
        m.card(key, p, t, place.multiplyVector(Vector3::up()).normalized());
    }
}

// A child object of the block holding one of its merged looks.
GameObject& lookObject(Ref<GameObject>& slot, GameObject& block, const char* suffix) {
    if (!slot) {
        GameObject& f = GameObject::create(block.name() + suffix);
        f.transform().setParent(&block.transform());
        f.transform().setLocalPosition(Vector3::zero());
        f.transform().setLocalRotation(Quaternion::identity());
        f.setLayer(block.layer());
        slot = &f;
    }
    return *slot;
}

}  // namespace

int TownBatch::Merge() {
    Merger near, light, far, shade[4];
    std::vector<Ref<RendererComponent>> copies;  // the repeated kinds, drawn near as themselves
    std::vector<Ref<Texture>> cardPages;
    std::vector<Bounds> pieces;  // the copies' boxes, for the shadow map's fit in the merged looks
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    int taken = 0;
    for (const Ref<TownMesh>& piece : getComponentsInChildren<TownMesh>()) {
        if (!piece->batch || !piece->drawn || &piece->gameObject() == &gameObject() || !piece->isActiveAndEnabled()) continue;
        Ref<Mesh> m = piece->builtMesh();
        Ref<MeshRenderer> r = piece->getComponent<MeshRenderer>();
        if (!m || !r) continue;
        const Matrix4x4 place = toLocal * piece->transform().localToWorldMatrix();
        const std::vector<Surface>* surfaces = nullptr;
        if (Ref<Mesh> l = piece->lightMesh(&surfaces); l && surfaces) light.add(*l, *surfaces, place, lightPart);
        TownCard card;
        if (piece->farCard(card)) {
            auto at = std::find(cardPages.begin(), cardPages.end(), card.front.page);
            if (at == cardPages.end()) at = cardPages.insert(cardPages.end(), card.front.page);
            addCard(far, kCardKey + static_cast<int>(at - cardPages.begin()), card, place);
        } else if (Ref<Mesh> f = piece->farMesh(&surfaces); f && surfaces) {
            far.add(*f, *surfaces, place, farPart);
        }
        if (piece->castsShadow())
            if (Ref<Mesh> l = piece->lightMesh(&surfaces); l && surfaces) {
                // Shadows are cast by quarters of the block, so a shadow map over one corner
                // draws only that corner's pieces.
                const Vector3 at = place.multiplyPoint3x4(Vector3::zero());
                shade[(at.x >= 0 ? 1 : 0) + (at.z >= 0 ? 2 : 0)].add(*l, *surfaces, place, farPart);
            }
        if (piece->drawsAsInstances()) {
            r->setEnabled(true);
            copies.push_back(Ref<RendererComponent>(r.get()));
            pieces.push_back(r->bounds());
        } else {
            near.add(*m, piece->surfaces(), place, nearPart);
            r->setEnabled(false);
        }
        ++taken;
    }
    if (taken == 0) return 0;
    GameObject& go = gameObject();
    LodLevel nearLevel, lightLevel, farLevel;
    lightLevel.distance = farDistance;
    farLevel.distance = std::max(cardDistance, farDistance);
    // Seen near, the block casts its own shadows (so a window's frame still shades its pane);
    // seen lighter or far, a mesh of the pieces' lighter shapes casts them for it (a renderer
    // drawn only into the shadow map, by quarters of the block): the same outline for a
    // fraction of the triangles. Flat ground casts none.
    bool shaded = false;
    for (int q = 0; q < 4; ++q) {
        if (shade[q].empty()) continue;
        shaded = true;
        const std::string name = go.name() + " (shadow " + std::to_string(q) + ")";
        const List<Ref<Material>> mats = shade[q].build(shadow_[q], name, go, farMaterial);
        MeshRenderer& r = rendererOn(lookObject(shadowObject_[q], go, name.c_str() + go.name().size()), shadow_[q]);
        r.setMaterials(mats);
        r.shadowsOnly = true;
        for (LodLevel* l : {&lightLevel, &farLevel}) l->renderers.push_back(Ref<RendererComponent>(&r));
    }
    const bool hasLight = !light.empty(), hasFar = !far.empty();
    if (!near.empty()) {
        const List<Ref<Material>> mats =
            near.build(mesh_, go.name() + " (merged)", go, [](int key) { return townMaterial(static_cast<Surface>(key)); });
        MeshRenderer& r = rendererOn(go, mesh_);
        r.setMaterials(mats);
        nearLevel.renderers.push_back(Ref<RendererComponent>(&r));
    }
    for (const Ref<RendererComponent>& c : copies) nearLevel.renderers.push_back(c);
    auto materialOf = [&](int key) {
        return key >= kCardKey ? townCardMaterial(cardPages[static_cast<std::size_t>(key - kCardKey)]) : farMaterial(key);
    };
    if (hasLight) {
        const List<Ref<Material>> mats = light.build(light_, go.name() + " (light)", go, materialOf);
        MeshRenderer& r = rendererOn(lookObject(lightObject_, go, " (light)"), light_);
        r.setMaterials(mats);
        r.castShadows = !shaded;
        lightLevel.renderers.push_back(Ref<RendererComponent>(&r));
    }
    if (hasFar) {
        const List<Ref<Material>> mats = far.build(far_, go.name() + " (far)", go, materialOf);
        MeshRenderer& r = rendererOn(lookObject(farObject_, go, " (far)"), far_);
        r.setMaterials(mats);
        r.castShadows = !shaded;
        // Far past the shadows' reach: no shadow-map read for a pixel of it.
        r.receiveShadows = false;
        farLevel.renderers.push_back(Ref<RendererComponent>(&r));
    }
    Ref<LodGroup> lod = go.getComponent<LodGroup>();
    if (!lod) lod = &go.addComponent<LodGroup>();
    lod->levels.clear();
    lod->levels.push_back(nearLevel);
    if (hasLight) lod->levels.push_back(lightLevel);
    if (hasFar) lod->levels.push_back(farLevel);
    lod->shadowLevel = -1;
    lod->setPieceBounds(std::move(pieces));
    // Past the end of the haze a block is the haze's own colour: it is left out.
    const RenderEnvironment* haze = RenderEnvironment::current().get();
    lod->cullDistance = haze && haze->fog && haze->fogEnd > 0 ? haze->fogEnd * 0.9f : 0;
    lod->refresh();
    return taken;
}

}  // namespace dd
