/*
 * Defines the head's shape and builds everything on it. headFrame fixes the centre and sizes
 * first; radius and surface then give the one skull shape that the skin, the features and the hair
 * are all placed on, so a change there moves them together. buildHead adds the skull, then the
 * features that the level of detail allows, and finally hands the same frame to the hair and the
 * helmet.
 */
#include "cast/body_parts.h"

namespace dd::cast {

HeadFrame headFrame(const Proportions& p, const Skeleton& k, float s) {
    HeadFrame h;
    h.R = p.headR * s;
    // The rise grows with the head's radius, so the bottom of the skull stays just above the Head
    // joint: 0.14 - 0.135 leaves 0.005 * s at the standard size, and a larger head grows upward.
    h.hc = k.at[Head] + Vector3{0, 0.14f * s * (p.headR / 0.135f), 0.012f * s};
    h.rx = h.R * 0.86f;
    h.ry = h.R;
    h.rz = h.R * 0.93f;
    h.s = s;
    // The scale for features that must follow the head's size: it equals s for a headR of 0.135
    // and is about 1.11 * s for 0.15.
    h.es = h.R / (0.135f * s) * s;
    return h;
}

// Returns the three half-axes to use in this direction, not a point; they vary with the angles to
// turn a plain ellipsoid into a skull.
Vector3 HeadFrame::radius(float th, float ph) const {
    const float jaw = th > kPi * 0.55f ? (th - kPi * 0.55f) / (kPi * 0.45f) : 0;
    const float front = std::cos(ph);
    // Below 0.55 pi the jaw narrows, by 7% in width at jaw = 0.5 and 28% at the very bottom. Depth
    // shrinks 12% there at the back but 3.6% in front, which keeps the chin forward.
    float x = rx * (1 - 0.28f * jaw * jaw), y = ry, z = rz * (1 - 0.12f * jaw * (front < 0 ? 1.0f : 0.3f));
    // The back of the head swells by up to 6%, less below 0.6 pi, and the next line flattens the
    // forehead by up to 4%.
    if (front < 0) z *= 1.0f + 0.06f * (-front) * (th < kPi * 0.6f ? 1.0f : 0.4f);
    if (front > 0) z *= 1.0f - 0.04f * front * (th < kPi * 0.35f ? 1.0f : 0.0f);
    return Vector3{x, y, z};
}

// dir has unit length, so out moves the point by exactly that distance along dir; a negative value
// sinks it into the head.
Vector3 HeadFrame::surface(float th, float ph, float out) const {
    const Vector3 r = radius(th, ph);
    const Vector3 dir{std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)};
    return hc + Vector3{dir.x * (r.x + out), dir.y * (r.y + out), dir.z * (r.z + out)};
}

// The head and the face: ears, nose, eyes with their catch-lights, brows and a smile; then
// the hair and a helmet over it.
void buildHead(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, float s) {
    const HeadFrame head = headFrame(p, k, s);
    const float R = head.R;
    const Vector3 hc = head.hc;
    ellipsoid(
        b, hc, b.crowd ? 6 : 16, b.crowd ? 4 : 12, [&](float th, float ph) { return head.radius(th, ph); },
        [](float, float) { return Figures::Skin; }, {Head, Head, 0});
    auto surf = [&](float th, float ph, float out) { return head.surface(th, ph, out); };
    // Ears and nose (too small to see on the far mesh).
    for (int sdx = -1; sdx <= 1 && !b.far(); sdx += 2) {
        const Vector3 e = surf(kPi * 0.52f, sdx * kPi * 0.5f, -0.004f * s);
        blob(b, Figures::Skin, e + Vector3{0, 0, -0.01f * s}, Vector3{0.013f, 0.03f, 0.021f} * s * (R / (0.135f * s)), {Head, Head, 0});
    }
    if (!b.far())
        blob(b, Figures::Skin, surf(kPi * 0.57f, 0, -0.006f * s), Vector3{0.017f, 0.024f, 0.022f} * s * (R / (0.135f * s)),
             {Head, Head, 0}, 6, 5);
    // Eyes: whites, dark irises and a catch-light, weighted to the blink bone.
    const float es = head.es;
    const Mix eyeMix = look.blink ? Mix{Blink, Blink, 0} : Mix{Head, Head, 0};
    const Color white{0.97f, 0.97f, 0.95f, 1}, iris{0.16f, 0.11f, 0.08f, 1}, light{1, 1, 1, 1}, mouth{0.45f, 0.14f, 0.13f, 1};
    const float eyeTh = kPi * 0.52f, eyePh = 0.39f;
    for (int sdx = -1; sdx <= 1 && !b.crowd; sdx += 2) {
        const Vector3 c = surf(eyeTh, sdx * eyePh, -0.009f * es);
        blob(b, Figures::Face, c, Vector3{0.026f, 0.021f, 0.014f} * es, eyeMix, 10, 6, white);
        const Vector3 fwd = (c - hc).normalized();
        // The iris sits 0.0125 * es forward, inside the white's depth of 0.014, and its own 0.0035
        // brings it out to about 0.016, so it shows as a thin disc.
        const Vector3 ic = c + fwd * (0.0125f * es) + Vector3{0, -0.0015f, 0} * es;
        blob(b, Figures::Face, ic, Vector3{0.0135f, 0.0145f, 0.0035f} * es, eyeMix, 10, 3, iris);
        if (!b.far())
            blob(b, Figures::Face, ic + fwd * (0.003f * es) + Vector3{0.004f * sdx, 0.005f, 0} * es,
                 Vector3{0.0036f, 0.0036f, 0.0012f} * es, eyeMix, 6, 2, light);
        // Brow: a thin arc above the eye, in the hair's colour.
        if (b.far()) continue;
        std::vector<Ring> brow;
        for (int i = 0; i < 4; ++i) {
            const float f = i / 3.0f;
            Ring r;
            // The brow runs from ph 0.20 to 0.58, centred on the eye; sdx mirrors it. A smaller th
            // is higher, so the sine lifts the middle.
            r.c = surf(eyeTh - 0.25f - 0.05f * std::sin(f * kPi), sdx * (eyePh - 0.19f + 0.38f * f), 0.002f * es);
            r.rx = r.rz = 0.0058f * es * (i == 0 || i == 3 ? 0.7f : 1.0f);
            r.m = {Head, Head, 0};
            brow.push_back(r);
        }
        loft(
            b, brow, {0, 1, 0}, (brow[0].c - hc).normalized(), 6, [](int) { return Figures::Hair; }, true, true);
    }
    // Mouth: a small smile.
    std::vector<Ring> smile;
    for (int i = 0; i < 5; ++i) {
        const float f = i / 4.0f * 2 - 1;
        Ring r;
        // The corners, at f = -1 and 1, rise by 0.04 radians, and the next line thins them to 60%.
        r.c = surf(kPi * 0.675f - 0.04f * f * f, f * 0.3f, -0.001f * es);
        r.rx = r.rz = 0.0052f * es * (1 - 0.4f * f * f);
        r.m = {Head, Head, 0};
        smile.push_back(r);
    }
    if (!b.crowd) {
        // Remembering the vertex count lets the loop below tint the mouth's vertices and leave the
        // earlier ones alone.
        const std::size_t from = b.positions().size();
        loft(
            b, smile, {0, 1, 0}, {0, 0, 1}, 6, [](int) { return Figures::Face; }, true, true);
        for (std::size_t i = from; i < b.positions().size(); ++i) b.colors()[i] = mouth;
    }
    buildHair(b, k, head, look);
    if (look.helmet) buildHelmet(b, head);
}

}  // namespace dd::cast
