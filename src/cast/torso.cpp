/*
 * Builds the trunk and neck from one profile of ten heights. torsoShape has to run first: its
 * parallel arrays of height, width, depth and front bulge feed both torsoSurface, which finds
 * points on the body for things laid over it, and buildTorso, which lofts rings through them.
 * buildTorso then shares some weights with the limbs, adds the neck and calls the builders of the
 * skirt, breastplate and cape.
 */
#include "cast/body_parts.h"

namespace dd::cast {

TorsoShape torsoShape(const Proportions& p, const Skeleton& k, float s) {
    // Fractions of the way from the crotch to the neck, with the man's radii; shapes scale them.
    static const float t[] = {0.0f, 0.094f, 0.219f, 0.328f, 0.469f, 0.625f, 0.766f, 0.86f, 0.945f, 1.0f};
    static const float rx[] = {0.1f, 0.158f, 0.168f, 0.158f, 0.168f, 0.188f, 0.205f, 0.215f, 0.165f, 0.075f};
    static const float rz[] = {0.075f, 0.108f, 0.107f, 0.103f, 0.11f, 0.12f, 0.12f, 0.108f, 0.086f, 0.064f};
    TorsoShape ts;
    const float hj = k.at[LUpperLeg].y, nk = k.at[Head].y;
    ts.crotch = hj - 0.045f * s * (p.upperLeg / 0.45f);
    ts.neckBase = nk - 0.03f * s;
    const float span = ts.neckBase - ts.crotch;
    const float shoulderRx = (p.shoulderX - 0.052f * p.limb) * s;  // the inner edge of the arms
    for (int i = 0; i < 10; ++i) {
        // Hips scale rings 0 to 2, the waist ring 3 and the chest rings 4 to 6. The waist changes
        // depth half as much as width: 0.8 gives 0.8 and 0.9.
        float mx = p.torso, mz = p.torso;
        if (i <= 2) mx *= p.hips;
        else if (i == 3) mx *= p.waist, mz *= (p.waist + 1) * 0.5f;
        else if (i <= 6) mx *= p.chest;
        float frontBulge = 0;
        if (i == 5 || i == 6) frontBulge = 0.035f * p.bust * (i == 5 ? 1.0f : 0.6f);
        // A belly of 0.5 adds 0.015 at ring 4 and 0.0105 at ring 3, before scaling by s.
        if (i == 3 || i == 4) frontBulge += 0.03f * p.belly * (i == 4 ? 1.0f : 0.7f);
        float x = rx[i] * mx * s;
        // The shoulders reach over the tops of the arms, so the sleeves grow out of the torso.
        if (i == 7) x = shoulderRx + 0.04f * p.limb * s;
        // Rings 7 and 8 take their width from where the arms start, not from the table, and ring 6
        // is widened if needed to reach 96% of that line.
        if (i == 8) x = shoulderRx * 0.7f + 0.02f * s;
        if (i == 6) x = std::max(x, shoulderRx * 0.96f);
        ts.y.push_back(ts.crotch + t[i] * span);
        ts.rx.push_back(x);
        // At the collar the ratio cancels p.torso, so its depth follows the neck's thickness
        // alone.
        ts.rz.push_back(rz[i] * mz * s * (i == 9 ? p.neck / p.torso : 1.0f));
        ts.front.push_back(frontBulge * s);
    }
    return ts;
}

// Weights pass from Hips to Spine over a band of 0.12 * s round the Spine joint; at the joint
// itself the spine's share is 0.05 / 0.12, about 0.42.
Mix torsoMix(const Skeleton& k, float y, float s) {
    const float sp = k.at[Spine].y;
    const float lo = sp - 0.05f * s, hi = sp + 0.07f * s;
    if (y <= lo) return {Hips, Hips, 0};
    if (y >= hi) return {Spine, Spine, 0};
    return {Hips, Spine, (y - lo) / (hi - lo)};
}

Vector3 torsoSurface(const TorsoShape& ts, float y, float phi, float offset) {
    // The search stops at the second-last ring so that i + 1 stays valid. A y beyond either end
    // uses the end ring's radii but keeps its own height.
    std::size_t i = 0;
    while (i + 2 < ts.y.size() && ts.y[i + 1] < y) ++i;
    const float f = std::clamp((y - ts.y[i]) / std::max(1e-4f, ts.y[i + 1] - ts.y[i]), 0.0f, 1.0f);
    Ring r;
    r.c = {0, y, 0};
    r.rx = mathf::lerp(ts.rx[i], ts.rx[i + 1], f) + offset;
    r.rz = mathf::lerp(ts.rz[i], ts.rz[i + 1], f) + offset;
    r.front = mathf::lerp(ts.front[i], ts.front[i + 1], f);
    // The same power as the rings in buildTorso; if the two differed, patches would no longer
    // follow the body's surface.
    r.power = 2.4f;
    return ringPoint(r, {1, 0, 0}, {0, 0, 1}, phi);
}

// The torso's shoulders follow the upper arms a little, and its hips the thighs, so raising

namespace {

// Rewrites weights from vertex from onward, so it must run after the torso's loft and before the
// neck is added. Vertices outside both regions keep their torsoMix weights.
void bendWithLimbs(Builder& b, const Skeleton& k, std::size_t from, float s) {
    for (std::size_t i = from; i < b.positions().size(); ++i) {
        const Vector3 p = b.positions()[i];
        const int side = p.x < 0 ? 0 : 1;
        const Vector3 sh = k.at[LUpperArm + side * 3], hip = k.at[LUpperLeg + side * 3];
        BoneWeight& w = b.weights()[i];
        if (p.y > sh.y - 0.14f * s && std::fabs(p.x) > std::fabs(sh.x) * 0.45f) {
            // The arm's share grows outward and upward to at most 0.7. With the shoulder at x =
            // 0.2, a vertex level with it at x = 0.15 gets 0.7 * 0.5 = 0.35.
            const float share = 0.7f * std::clamp((std::fabs(p.x) - std::fabs(sh.x) * 0.45f) / (std::fabs(sh.x) * 0.6f), 0.0f, 1.0f) *
                                std::clamp(1 - (sh.y - p.y) / (0.14f * s), 0.0f, 1.0f);
            w.index[0] = Spine;
            w.weight[0] = 1 - share;
            w.index[1] = LUpperArm + side * 3;
            w.weight[1] = share;
        } else if (p.y < hip.y + 0.06f * s && std::fabs(p.x) > 0.03f * s) {
            // The thigh's share fades in downward from 0.06 * s above the hip joint: level with
            // the joint and at its x, it is 0.45 * 0.5 = 0.225.
            const float share = 0.45f * std::clamp((hip.y + 0.06f * s - p.y) / (0.12f * s), 0.0f, 1.0f) *
                                std::clamp(std::fabs(p.x) / std::max(0.01f, std::fabs(hip.x)), 0.0f, 1.0f);
            w.index[0] = Hips;
            w.weight[0] = 1 - share;
            w.index[1] = LUpperLeg + side * 3;
            w.weight[1] = share;
        }
    }
}

}  // namespace

void buildTorso(Builder& b, const Proportions& p, const Skeleton& k, const TorsoShape& ts, const Look& look, float s) {
    std::vector<Ring> rings;
    const float waistY = k.at[Spine].y - 0.02f * s;
    for (std::size_t i = 0; i < ts.y.size(); ++i) {
        Ring r;
        r.c = {0, ts.y[i], 0};
        r.rx = ts.rx[i];
        r.rz = ts.rz[i];
        r.front = ts.front[i];
        r.power = 2.4f;
        r.m = torsoMix(k, ts.y[i], s);
        // Texture v of a shirt: 0 at the waist, 1 at the collar.
        r.v = std::clamp((ts.y[i] - waistY) / (ts.neckBase - waistY), 0.0f, 1.0f);
        rings.push_back(r);
        // A belt line: the shirt's hem just above the waist ring.
        if (i == 2) {
            // The hem lies between rings 2 and 3 and copies their blended shape, 0.004 * s wider
            // so the shirt overhangs. This relies on waistY falling between those two heights. It
            // becomes ring 3 and shifts the later ones up by one, which the slot choice below
            // counts on.
            Ring hem = r;
            hem.c.y = waistY;
            hem.rx = mathf::lerp(ts.rx[2], ts.rx[3], (waistY - ts.y[2]) / (ts.y[3] - ts.y[2])) + 0.004f * s;
            hem.rz = mathf::lerp(ts.rz[2], ts.rz[3], (waistY - ts.y[2]) / (ts.y[3] - ts.y[2])) + 0.004f * s;
            hem.front = mathf::lerp(ts.front[2], ts.front[3], (waistY - ts.y[2]) / (ts.y[3] - ts.y[2]));
            hem.m = torsoMix(k, waistY, s);
            hem.v = 0;
            rings.push_back(hem);
        }
    }
    // Rings 0..2 and the hem (3) are the trousers' waist; the rest is the shirt. A skirt hides the waist too.
    const std::size_t firstVertex = b.positions().size();
    // The bottom is capped; the top stays open because the neck fills it.
    loft(
        b, rings, {1, 0, 0}, {0, 0, 1}, 16, [&](int i) { return i < 3 ? Figures::Bottom : Figures::Top; }, true, false,
        -kPi / 2);
    bendWithLimbs(b, k, firstVertex, s);
    // Neck.
    std::vector<Ring> neck;
    const float nr = 0.058f * p.neck * s;
    const float hy = k.at[Head].y;
    // The neck starts inside the torso and ends up inside the skull, so both ends can stay open.
    // The head's share rises from 0 to 0.4 to 1, which spreads a nod along its length.
    for (auto [y, r, t] : {std::tuple{ts.neckBase - 0.03f * s, 1.15f, 0.0f}, std::tuple{hy - 0.005f * s, 1.0f, 0.4f},
                           std::tuple{hy + 0.05f * s, 0.95f, 1.0f}, std::tuple{hy + 0.085f * s, 0.9f, 1.0f}}) {
        Ring ring;
        // The lowest ring stays centred in the torso, while the others follow the Head joint's z.
        ring.c = {0, y, k.at[Head].z * (t > 0 ? 1.0f : 0.0f)};
        ring.rx = nr * r;
        ring.rz = nr * r * 1.05f;
        ring.m = {Spine, Head, t};
        neck.push_back(ring);
    }
    loft(
        b, neck, {1, 0, 0}, {0, 0, 1}, 10, [](int) { return Figures::Skin; }, false, false);
    if (look.legwear == Legwear::Skirt) buildSkirt(b, k, ts, waistY, s);
    if (look.breastplate) buildBreastplate(b, k, ts, waistY, s);
    if (look.cape) buildCape(b, k, ts, s);
}

}  // namespace dd::cast
