#include <map>

#include "cast/body_parts.h"
#include "platform/render/mesh.h"

namespace dd {
namespace cast {

// A fan in the stands, about a hundred and fifty triangles: a few rings for the torso, the
// limbs and the neck, a small head with its hair in the same sphere. Same skeleton and slots
// as the full body, so the pose and the colours work alike.
Built buildCrowdBody(const FigureDef& def) {
    Built out;
    const float s = std::clamp(def.heightScale, 0.2f, 5.0f);
    const Proportions p = proportionsFor(def);
    out.s = s;
    out.k = skeletonFor(p, s);
    const Skeleton& k = out.k;
    Builder& b = out.b;
    b.detail = 0.3f;
    b.crowd = true;
    const TorsoShape ts = torsoShape(p, k, s);
    std::vector<Ring> torso;
    for (int i : {0, 2, 5, 7, 9}) {
        Ring r;
        r.c = {0, ts.y[i], 0};
        r.rx = ts.rx[i];
        r.rz = ts.rz[i];
        r.m = torsoMix(k, ts.y[i], s);
        torso.push_back(r);
    }
    loft(
        b, torso, {1, 0, 0}, {0, 0, 1}, 6, [](int i) { return i == 0 ? Figures::Bottom : Figures::Top; }, true, true);
    auto limb = [&](int upper, int lower, int end, float r0, float r1, Figures::Slot top, Figures::Slot rest, Vector3 endAt) {
        std::vector<Ring> rings;
        const Vector3 pts[3] = {k.at[upper], k.at[lower], endAt};
        const float rad[3] = {r0, (r0 + r1) * 0.5f, r1};
        const Mix mix[3] = {{upper, upper, 0}, {upper, lower, 0.5f}, {lower, lower, 0}};
        for (int i = 0; i < 3; ++i) {
            Ring r;
            r.c = pts[i];
            r.rx = r.rz = rad[i] * p.limb * s;
            r.m = mix[i];
            rings.push_back(r);
        }
        loft(
            b, rings, {1, 0, 0}, {0, 0, 1}, 4, [&](int i) { return i == 0 ? top : rest; }, true, true);
        (void)end;
    };
    for (int side = 0; side < 2; ++side) {
        const int o = side * 3;
        limb(LUpperArm + o, LLowerArm + o, LHand + o, 0.055f, 0.035f, def.sleeves == Sleeves::None ? Figures::Skin : Figures::Top,
             def.sleeves == Sleeves::Long ? Figures::Top : Figures::Skin, k.at[LHand + o] + Vector3{0, -0.08f * s, 0});
        const bool bareShins = def.legwear != Legwear::Trousers;
        limb(LUpperLeg + o, LLowerLeg + o, LFoot + o, 0.08f, 0.045f, def.legwear == Legwear::Skirt ? Figures::Skin : Figures::Bottom,
             bareShins ? Figures::Skin : Figures::Bottom, k.at[LFoot + o] + Vector3{0, -0.06f * s, 0.03f * s});
    }
    // Neck and head, the hair on the head's top and back.
    const float R = p.headR * s;
    const Vector3 hc = k.at[Head] + Vector3{0, 0.14f * s * (p.headR / 0.135f), 0.012f * s};
    const bool bald = def.hairStyle == HairStyle::Bald;
    ellipsoid(
        b, hc, 6, 4, [&](float, float) { return Vector3{R * 0.88f, R, R * 0.93f}; },
        [&](float th, float ph) { return !bald && (th < 1.2f || (std::cos(ph) < -0.2f && th < 2.1f)) ? Figures::Hair : Figures::Skin; },
        {Head, Head, 0});
    return out;
}

// A crowd's colours are baked into its vertices, so they are part of what it is keyed by.
MeshKey crowdKey(const FigureDef& d, int pose) {
    MeshKey k = keyOf(d, pose);
    std::uint32_t h[2] = {2166136261u, 16777619u};
    int n = 0;
    for (const Color& c : {d.skin, d.hair, d.bottom, d.shoes, d.top, d.gloves})
        for (float f : {c.r, c.g, c.b, c.a}) {
            const auto q = static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
            std::uint32_t& slot = h[n % 2];
            slot = (slot ^ q) * 16777619u;
            ++n;
        }
    std::get<11>(k) = static_cast<int>(h[0] & 0x7fffffff);
    std::get<12>(k) = static_cast<int>(h[1] & 0x7fffffff);
    return k;
}

}  // namespace cast

using namespace cast;

Ref<Mesh> Figures::crowdMesh(const FigureDef& def, bool armsUp) {
    static auto* cache = new std::map<MeshKey, Ref<Mesh>>();
    FigureDef plain = def;
    plain.blink = false;
    plain.backNumber.clear();
    plain.frontNumber.clear();
    const MeshKey key = crowdKey(plain, armsUp ? 2 : 1);
    if (auto it = cache->find(key); it != cache->end() && it->second) return it->second;
    Built built = buildCrowdBody(plain);  // crowds are seen from afar
    Builder& b = built.b;
    const Skeleton& k = built.k;
    // Pose: each bone's world matrix from rest offsets and a few rotations, parents first.
    Quaternion rot[BoneCount];
    for (auto& q : rot) q = Quaternion::identity();
    if (armsUp) {
        rot[LUpperArm] = Quaternion::euler(0, 0, -155);
        rot[RUpperArm] = Quaternion::euler(0, 0, 155);
        rot[LLowerArm] = Quaternion::euler(0, 0, -15);
        rot[RLowerArm] = Quaternion::euler(0, 0, 15);
    } else {
        rot[LUpperArm] = Quaternion::euler(0, 0, -8);
        rot[RUpperArm] = Quaternion::euler(0, 0, 8);
    }
    Matrix4x4 world[BoneCount + 1];
    for (int i = 0; i < BoneCount; ++i) {
        const Matrix4x4 local = Matrix4x4::trs(k.local[i], rot[i], Vector3::one());
        world[i] = k.parent[i] < 0 ? local : world[k.parent[i]] * local;
    }
    world[Blink] = world[Head];
    // Region colours: what each slot looks like with the def's colours; the shirt is left for
    // the per-instance colour (alpha 0 in the vertex colour).
    Color slotColor[SlotCount];
    const Color bottomColor = def.bottom.a > 0 ? def.bottom : darker(def.top, 0.55f);
    for (auto& c : slotColor) c = Color::white();
    slotColor[Top] = Color(1, 1, 1, 0);
    slotColor[BackNumber] = slotColor[FrontNumber] = Color(1, 1, 1, 0);
    slotColor[Skin] = def.skin;
    slotColor[Bottom] = bottomColor;
    slotColor[Shoes] = def.shoes;
    slotColor[Hair] = def.hair;
    slotColor[Hands] = def.gloves.a > 0 ? def.gloves : def.skin;
    slotColor[Armour] = def.armour;
    slotColor[Cape] = def.capeColor;
    // Every slot gets its own copies of the vertices it shares with a neighbour (a hem ring),
    // so each region keeps its colour right up to its edge.
    {
        const std::size_t n = b.positions().size();
        std::vector<int> owner(n, -1);
        for (int sl = 0; sl < SlotCount; ++sl)
            for (int& i : b.triangles(sl)) {
                if (owner[i] < 0 || owner[i] == sl) {
                    owner[i] = sl;
                    continue;
                }
                // Already taken by another slot: use (or make) this slot's copy.
                i = b.duplicate(i);
                owner.push_back(sl);
            }
    }
    std::vector<Color> col(b.positions().size(), Color::white());
    for (int sl = 0; sl < SlotCount; ++sl)
        for (int i : b.triangles(sl)) col[i] = sl == Face ? b.colors()[i] : slotColor[sl];
    std::vector<Vector3> pos(b.positions().size());
    for (std::size_t i = 0; i < b.positions().size(); ++i) {
        Vector3 p = Vector3::zero();
        for (int j = 0; j < 2; ++j) {
            const int bone = b.weights()[i].index[j];
            if (b.weights()[i].weight[j] <= 0) continue;
            p += world[bone].multiplyPoint3x4(b.positions()[i] - k.at[bone == Blink ? Head : bone]) * b.weights()[i].weight[j];
        }
        pos[i] = p;
    }
    b.positions() = pos;
    std::vector<int> all;
    for (const auto& list : b.submeshes()) all.insert(all.end(), list.begin(), list.end());
    Ref<Mesh> m = Mesh::create(armsUp ? "CrowdCheer" : "CrowdIdle");
    m->setVertices(b.positions());
    m->setNormals(b.smoothNormals());
    m->setUV(b.uvs());
    m->setColors(col);
    m->setTriangles(all);
    m->recalculateBounds();
    (*cache)[key] = m;
    return m;
}

}  // namespace dd
