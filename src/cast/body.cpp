/*
 * Builds a person's skinned mesh from a figure's definition and shares it between figures of one
 * kind. skinnedMesh looks the kind up by keyOf; on a miss buildBody works out proportions, then
 * skeleton, then torso shape, each needing the one before, and the part builders fill a single
 * Builder. Colours stay out of the key, so differently coloured figures can share a mesh, and a
 * change to it reaches them all.
 */
#include "cast/body_parts.h"

#include <map>

namespace dd::cast {

// Only the presence of a number counts, so shirts 7 and 10 give equal looks.
Look lookOf(const FigureDef& d) {
    return Look{d.sleeves, d.legwear, d.hairStyle, d.beard, d.helmet, d.breastplate, d.shoulderPads, d.cape,
                !d.backNumber.empty() || !d.frontNumber.empty(), d.kitSocks, d.blink};
}

// Sizes are rounded to thousandths, so heights 1.0001 and 1.0 both give 1000; five flags pack into
// one int, helmet with cape giving 18.
MeshKey keyOf(const FigureDef& d, int pose) {
    const Look l = lookOf(d);
    return {static_cast<int>(d.shape), static_cast<int>(std::lround(d.heightScale * 1000)),
            static_cast<int>(std::lround(d.girth * 1000)), static_cast<int>(l.sleeves), static_cast<int>(l.legwear),
            static_cast<int>(l.hair), l.beard * 1 + l.helmet * 2 + l.breastplate * 4 + l.shoulderPads * 8 + l.cape * 16,
            l.numbers, l.kitSocks, l.blink, pose, 0, 0};
}

Built buildBody(const FigureDef& def, float detail, bool crowd) {
    Built out;
    out.b.detail = detail;
    out.b.crowd = crowd;
    const float s = std::clamp(def.heightScale, 0.2f, 5.0f);
    const Proportions p = proportionsFor(def);
    out.s = s;
    out.k = skeletonFor(p, s);
    const Look look = lookOf(def);
    const TorsoShape ts = torsoShape(p, out.k, s);
    buildTorso(out.b, p, out.k, ts, look, s);
    for (int side = 0; side < 2; ++side) {
        buildArm(out.b, p, out.k, look, side, s);
        buildLeg(out.b, p, out.k, look, side, s);
    }
    buildHead(out.b, p, out.k, look, s);
    if (look.numbers) buildNumbers(out.b, out.k, ts, s);
    return out;
}

// The near mesh has about three times the far one's triangles, the farthest (a face in the
// crowd, for people across a street and beyond) about a tenth; same bones and slots.
Ref<Mesh> skinnedMesh(const FigureDef& def, int lod) {
    static auto* cache = new std::map<MeshKey, Ref<Mesh>>();  // shared by every figure of a kind
    MeshKey key = keyOf(def, 0);
    // keyOf leaves this slot 0; without the lod here, the first level built would be returned for
    // the others too.
    std::get<11>(key) = lod;
    if (auto it = cache->find(key); it != cache->end() && it->second) return it->second;
    Built built = buildBody(def, lod == 0 ? 1.0f : (lod == 1 ? 0.5f : 0.3f), lod >= 2);
    Builder& b = built.b;
    Ref<Mesh> m = b.build(lod == 0 ? "FigureBody" : (lod == 1 ? "FigureBodyFar" : "FigureBodyFarthest"));
    std::vector<Matrix4x4> bind;
    // The rest pose has no rotations, so a translation alone takes a bone's rest position to the
    // origin.
    for (int i = 0; i < BoneCount; ++i) bind.push_back(Matrix4x4::translate(-built.k.at[i]));
    m->setBindPoses(bind);
    (*cache)[key] = m;
    return m;
}

Color darker(Color c, float f) {
    Color d = c * f;
    d.a = 1;
    return d;
}

}  // namespace dd::cast
