#include "cast/body_parts.h"

namespace dd::cast {

// An arm from the round of the shoulder to the wrist, its sleeve ending at a hem; the hand a
// mitten with a thumb (a crowd's arms end in a rounded cap).
void buildArm(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, int side, float s) {
    const int o = side * 3;
    const int up = LUpperArm + o, lo = LLowerArm + o, hand = LHand + o;
    const float x = side == 0 ? -1.0f : 1.0f;
    const Vector3 sh = k.at[up];
    const float L1 = p.upperArm * s, L2 = p.lowerArm * s, ls = p.limb * s * 1.15f;
    // Distance below the shoulder point (negative above it: the round of the shoulder),
    // radius for a limb factor of 1, weights.
    struct A {
        float d, rad;
        Mix m;
    };
    const std::vector<A> a = {{-0.032f * ls, 0.022f, {up, up, 0}},
                              {-0.024f * ls, 0.045f, {up, up, 0}},
                              {-0.008f * ls, 0.058f, {up, up, 0}},
                              {0.01f * s, 0.062f, {up, up, 0}},
                              {0.30f * L1, 0.056f, {up, up, 0}},
                              {0.62f * L1, 0.05f, {up, up, 0}},
                              {0.90f * L1, 0.044f, {up, lo, 0.2f}},
                              {1.0f * L1, 0.042f, {up, lo, 0.5f}},
                              {L1 + 0.1f * L2, 0.044f, {up, lo, 0.8f}},
                              {L1 + 0.38f * L2, 0.046f, {lo, lo, 0}},
                              {L1 + 0.75f * L2, 0.038f, {lo, lo, 0}},
                              {L1 + 0.96f * L2, 0.031f, {lo, hand, 0.3f}},
                              {L1 + 1.04f * L2, 0.029f, {lo, hand, 0.7f}}};
    // The sleeve ends at a hem: shirts halfway down the upper arm, long sleeves at the wrist.
    float sleeveEnd = -1;
    if (look.sleeves == Sleeves::Short) sleeveEnd = 0.55f * L1;
    if (look.sleeves == Sleeves::Long) sleeveEnd = L1 + 0.93f * L2;
    std::vector<Ring> rings;
    int hemRing = -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (sleeveEnd > 0 && hemRing < 0 && a[i].d > sleeveEnd) {
            // Hem: a slightly wider ring, then the arm's own radius just below it.
            const A& prev = a[i - 1];
            const float f = (sleeveEnd - prev.d) / (a[i].d - prev.d);
            const float rad = mathf::lerp(prev.rad, a[i].rad, f) * ls;
            Ring hem;
            hem.c = sh + Vector3{0, -sleeveEnd, 0};
            hem.rx = hem.rz = rad + 0.006f * s;
            hem.m = f < 0.5f ? prev.m : a[i].m;
            hem.v = 0.62f;
            rings.push_back(hem);
            hemRing = static_cast<int>(rings.size()) - 1;
            Ring in = hem;
            in.c.y -= 0.004f * s;
            in.rx = in.rz = rad * 0.96f;
            rings.push_back(in);
        }
        Ring ring;
        ring.c = sh + Vector3{0, -a[i].d, 0};
        ring.rx = a[i].rad * ls;
        ring.rz = a[i].rad * ls * 1.04f;
        ring.m = a[i].m;
        ring.v = 0.62f + 0.3f * std::clamp(1 - a[i].d / std::max(0.01f, sleeveEnd), 0.0f, 1.0f);
        rings.push_back(ring);
    }
    const int hemBand = hemRing;  // bands before hemRing+1 are sleeve
    loft(
        b, rings, {x, 0, 0}, {0, 0, 1}, 10,
        [&](int i) {
            if (look.sleeves == Sleeves::None) return Figures::Skin;
            if (look.sleeves == Sleeves::Long && hemBand < 0) return Figures::Top;
            return i <= hemBand ? Figures::Top : Figures::Skin;
        },
        true, b.crowd);  // a crowd's arms end in a rounded cap instead of hands
    // The hand: a mitten with a thumb, palm facing the body, in the hands' slot (gloves or skin).
    const Vector3 wr = k.at[hand];
    const float hs = s * (0.6f + 0.4f * p.limb) * 1.22f;
    struct H {
        float d, t, w, z;
    };
    const H hv[] = {{-0.01f, 0.02f, 0.026f, 0}, {0.02f, 0.022f, 0.034f, 0.002f}, {0.05f, 0.023f, 0.041f, 0.003f},
                    {0.08f, 0.02f, 0.042f, 0.002f}, {0.105f, 0.017f, 0.039f, -0.002f}, {0.125f, 0.014f, 0.033f, -0.006f},
                    {0.14f, 0.01f, 0.022f, -0.01f}};
    std::vector<Ring> hr;
    for (const H& h : hv) {
        Ring ring;
        ring.c = wr + Vector3{0, -h.d * hs, h.z * hs};
        ring.rx = h.t * hs;
        ring.rz = h.w * hs;
        ring.power = 2.3f;
        ring.m = h.d < 0.01f ? Mix{lo, hand, 0.6f} : Mix{hand, hand, 0};
        hr.push_back(ring);
    }
    if (!b.crowd)
        loft(
            b, hr, {x, 0, 0}, {0, 0, 1}, 10, [](int) { return Figures::Hands; }, false, true);
    if (!b.far()) {  // no thumbs from afar
        std::vector<Ring> thumb;
        for (auto [d, z, xi, rad] : {std::tuple{0.02f, 0.018f, -0.008f, 0.012f}, std::tuple{0.05f, 0.034f, -0.012f, 0.011f},
                                     std::tuple{0.075f, 0.044f, -0.012f, 0.009f}}) {
            Ring ring;
            // On the front edge of the palm, a little towards the body.
            ring.c = wr + Vector3{x * xi * hs, -d * hs, z * hs};
            ring.rx = ring.rz = rad * hs;
            ring.m = {hand, hand, 0};
            thumb.push_back(ring);
        }
        loft(
            b, thumb, {x, 0, 0}, {0, 0, 1}, 6, [](int) { return Figures::Hands; }, false, true);
    }
    if (look.shoulderPads) buildShoulderPad(b, p, sh, x, up, s);
}

// A leg from the hip to the ankle, trousers, shorts or bare with socks; the shoe a loft from
// heel to toe with a flat sole.
void buildLeg(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, int side, float s) {
    const int o = side * 3;
    const int up = LUpperLeg + o, lo = LLowerLeg + o, foot = LFoot + o;
    const float x = side == 0 ? -1.0f : 1.0f;
    const Vector3 hip = k.at[up];
    const float L1 = p.upperLeg * s, L2 = p.lowerLeg * s, r = p.limb;
    struct A {
        float d, rad, back;
        Mix m;
    };
    const std::vector<A> a = {{-0.06f * s, 0.05f, 0, {Hips, up, 0.5f}},      {-0.02f * s, 0.088f, 0, {Hips, up, 0.5f}},
                              {0.06f * L1 / 0.45f, 0.09f, 0, {up, up, 0}},    {0.4f * L1, 0.08f, 0, {up, up, 0}},
                              {0.72f * L1, 0.066f, 0, {up, up, 0}},           {0.9f * L1, 0.057f, 0, {up, lo, 0.25f}},
                              {L1, 0.055f, 0, {up, lo, 0.5f}},                {L1 + 0.1f * L2, 0.055f, 0.004f, {up, lo, 0.8f}},
                              {L1 + 0.3f * L2, 0.061f, 0.012f, {lo, lo, 0}},  {L1 + 0.55f * L2, 0.053f, 0.006f, {lo, lo, 0}},
                              {L1 + 0.8f * L2, 0.042f, 0, {lo, lo, 0}},       {L1 + 0.93f * L2, 0.037f, 0, {lo, foot, 0.3f}},
                              {L1 + 1.02f * L2, 0.036f, 0, {lo, foot, 0.7f}}};
    // Where the trousers or shorts end, and where socks start.
    float clothEnd = L1 + 0.97f * L2;
    if (look.legwear == Legwear::Shorts) clothEnd = 0.62f * L1;
    if (look.legwear == Legwear::Skirt) clothEnd = -1;
    const float sockStart = look.kitSocks ? L1 + 0.22f * L2 : 1e9f;
    std::vector<Ring> rings;
    std::vector<int> slots;
    auto slotAt = [&](float d) {
        if (d <= clothEnd) return Figures::Bottom;
        if (d >= sockStart) return Figures::Bottom;
        return Figures::Skin;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (float edge : {clothEnd, sockStart}) {
            if (i == 0 || edge <= 0 || edge > 1e8f || !(a[i - 1].d < edge && a[i].d >= edge)) continue;
            const float f = (edge - a[i - 1].d) / (a[i].d - a[i - 1].d);
            const float rad = mathf::lerp(a[i - 1].rad, a[i].rad, f) * r * s;
            Ring hem;
            hem.c = hip + Vector3{0, -edge, -mathf::lerp(a[i - 1].back, a[i].back, f) * s};
            hem.rx = hem.rz = rad + (edge == clothEnd ? 0.007f : 0.003f) * s;
            hem.m = f < 0.5f ? a[i - 1].m : a[i].m;
            rings.push_back(hem);
            slots.push_back(edge == clothEnd ? Figures::Bottom : Figures::Bottom);
            Ring in = hem;
            in.c.y -= 0.004f * s;
            in.rx = in.rz = rad;
            rings.push_back(in);
            slots.push_back(edge == clothEnd ? Figures::Skin : Figures::Bottom);
        }
        Ring ring;
        ring.c = hip + Vector3{0, -a[i].d, -a[i].back * s};
        ring.rx = a[i].rad * r * s;
        ring.rz = a[i].rad * r * s * 1.02f;
        ring.m = a[i].m;
        ring.v = 1 - a[i].d / (L1 + L2);
        rings.push_back(ring);
        slots.push_back(slotAt(a[i].d + 0.001f));
    }
    loft(
        b, rings, {x, 0, 0}, {0, 0, 1}, 10, [&](int i) { return static_cast<Figures::Slot>(slots[i]); }, true, b.crowd);
    if (b.crowd) return;  // no shoes in the stands
    // The shoe: a loft from heel to toe with a flat sole.
    const Vector3 an = k.at[foot];
    const float fs = s * (0.65f + 0.35f * p.upperLeg / 0.45f) * (0.8f + 0.2f * p.limb);
    struct F {
        float z, cy, w, h;
    };
    const F fv[] = {{-0.07f, 0.045f, 0.03f, 0.03f},  {-0.058f, 0.05f, 0.045f, 0.048f}, {-0.03f, 0.055f, 0.05f, 0.055f},
                    {0.02f, 0.048f, 0.053f, 0.047f}, {0.07f, 0.037f, 0.053f, 0.036f},  {0.12f, 0.03f, 0.049f, 0.03f},
                    {0.155f, 0.026f, 0.04f, 0.025f}, {0.172f, 0.024f, 0.022f, 0.017f}};
    std::vector<Ring> shoe;
    for (const F& f : fv) {
        Ring ring;
        ring.c = {an.x, f.cy * fs, an.z + f.z * fs};
        ring.rx = f.w * fs;
        ring.rz = f.h * fs;  // along y here
        ring.power = 2.6f;
        ring.m = {foot, foot, 0};
        shoe.push_back(ring);
    }
    const std::size_t start = b.positions().size();
    loft(
        b, shoe, {x, 0, 0}, {0, 1, 0}, 10, [](int) { return Figures::Shoes; }, true, true);
    for (std::size_t i = start; i < b.positions().size(); ++i) b.positions()[i].y = std::max(b.positions()[i].y, 0.003f * s);
}

}  // namespace dd::cast
