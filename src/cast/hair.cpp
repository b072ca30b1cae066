/*
 * Builds hair and beards as vertex grids laid over the head by angle: th runs down from the crown,
 * ph goes round from the face, and HeadFrame::surface turns each pair into a point at a given
 * distance off the skull. buildHair picks the cap for the style and headCap lays it; Long,
 * Ponytail and Bun then append their own shapes, and a beard can follow whatever the style. The
 * hand-built grids note the builder's vertex count before adding vertices, so their triangle
 * indices hold wherever they land in the shared mesh.
 */
#include "cast/body_parts.h"

namespace dd::cast {

// frontTh, sideTh and backTh say how far down from the crown the cap reaches in each direction.
// Rows split that reach evenly, so one row sits lower at the back than over the forehead when
// backTh is the larger.
void headCap(Builder& b, const HeadFrame& head, float thick, float frontTh, float sideTh, float backTh, int slot,
             const std::function<float(float, float)>& bump) {
    const float s = head.s;
    const Vector3 hc = head.hc;
    auto surf = [&](float th, float ph, float out) { return head.surface(th, ph, out); };
    const int lon = b.seg(22, 8), rows = b.crowd ? 2 : b.seg(8, 4);
    const int base = static_cast<int>(b.positions().size());
    for (int i = 0; i <= rows; ++i) {
        const float t = static_cast<float>(i) / rows;
        for (int j = 0; j <= lon; ++j) {
            const float ph = 2 * kPi * j / lon;
            const float c = std::cos(ph);
            // Squaring the cosine blends smoothly from side to front or back: at 45 degrees c * c
            // is 0.5, so Short's 0.78 and 1.42 give 1.10. Both branches give sideTh at c = 0, so
            // the halves meet without a step.
            const float edge = c >= 0 ? mathf::lerp(sideTh, frontTh, c * c) : mathf::lerp(sideTh, backTh, c * c);
            // The floor keeps the first row a tiny ring; at th = 0 its vertices would all fall on
            // one point.
            const float th = std::max(0.02f, t * edge);
            // The cap thins to a quarter of its thickness at the rim, and the bump fades to
            // nothing there, so the hairline stays even. Halfway down, about 91% of the thickness
            // and 75% of the bump remain.
            const float out = thick * (1 - 0.75f * t * t * t) + bump(th, ph) * (1 - t * t);
            // Column lon repeats the position of column 0 with u = 1 instead of 0, which is why a
            // row holds lon + 1 vertices.
            b.add(surf(th, ph, out), {static_cast<float>(j) / lon, 1 - t}, {Head, Head, 0});
        }
    }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < lon; ++j) {
            const int a = base + i * (lon + 1) + j, d = a + lon + 1;
            // The midpoint of the quad's diagonal, taken from the head's centre, gives both
            // triangles the same outward direction.
            const Vector3 mid = (b.positions()[a] + b.positions()[d + 1]) * 0.5f;
            b.tri(slot, a, a + 1, d + 1, mid - hc);
            b.tri(slot, a, d + 1, d, mid - hc);
        }
    // The underside of the rim, so the edge has thickness (not worth it in a crowd).
    if (b.crowd) return;
    const int rim = base + rows * (lon + 1);
    const int baseIn = static_cast<int>(b.positions().size());
    for (int j = 0; j <= lon; ++j) {
        const float ph = 2 * kPi * j / lon;
        const float c = std::cos(ph);
        // This must stay the same formula as in the grid above, or the inner rim would drift away
        // from the outer one.
        const float edge = c >= 0 ? mathf::lerp(sideTh, frontTh, c * c) : mathf::lerp(sideTh, backTh, c * c);
        // A negative offset puts the inner rim just under the skin, so the strip closes the gap
        // between hair and skull.
        b.add(surf(edge, ph, -0.002f * s), {static_cast<float>(j) / lon, 0}, {Head, Head, 0});
    }
    for (int j = 0; j < lon; ++j) {
        const Vector3 mid = (b.positions()[rim + j] + b.positions()[baseIn + j + 1]) * 0.5f;
        // The rim faces the way the hair runs, from the row above to the edge, tilted slightly
        // outward.
        const Vector3 down = (b.positions()[rim + j] - b.positions()[base + (rows - 1) * (lon + 1) + j]).normalized();
        b.tri(slot, rim + j, rim + j + 1, baseIn + j + 1, down + (mid - hc).normalized() * 0.2f);
        b.tri(slot, rim + j, baseIn + j + 1, baseIn + j, down + (mid - hc).normalized() * 0.2f);
    }
}

// The hair: a cap whose hairline and thickness make the style, and the style's extras (a
// curtain down the back, a ponytail, a bun); a beard.
void buildHair(Builder& b, const Skeleton& k, const HeadFrame& head, const Look& look) {
    const float s = head.s, R = head.R, es = head.es;
    const Vector3 hc = head.hc;
    auto surf = [&](float th, float ph, float out) { return head.surface(th, ph, out); };
    auto cap = [&](float thick, float frontTh, float sideTh, float backTh, int slot, const std::function<float(float, float)>& bump) {
        headCap(b, head, thick, frontTh, sideTh, backTh, slot, bump);
    };
    const auto none = [](float, float) { return 0.0f; };
    switch (look.hair) {
        case HairStyle::Bald: break;
        case HairStyle::Short: cap(0.011f * es, 0.78f, 1.42f, 1.95f, Figures::Hair, none); break;
        case HairStyle::Side:
            // The extra volume is lopsided: the sine peaks at ph of about 0.97, towards +x and the
            // front, and is cut to zero on the other side. It applies above th = 1.
            cap(0.016f * es, 0.72f, 1.45f, 1.95f, Figures::Hair,
                [&](float th, float ph) { return 0.008f * es * std::max(0.0f, std::sin(ph + 0.6f)) * (th < 1.0f ? 1.0f : 0.0f); });
            break;
        case HairStyle::Spiky:
            // The clamp drops the negative half of the wave and the cube narrows what is left into
            // points: a product of 0.5 shrinks to 0.125 while 1 stays 1.
            cap(0.012f * es, 0.8f, 1.4f, 1.9f, Figures::Hair, [&](float th, float ph) {
                return 0.02f * es * std::pow(std::max(0.0f, std::sin(ph * 7) * std::sin(th * 9)), 3.0f);
            });
            break;
        case HairStyle::Curly:
            // The wave is shifted into 0 to 1, so curls add up to 0.008 * es and don't dig into
            // the cap.
            cap(0.02f * es, 0.74f, 1.55f, 2.05f, Figures::Hair, [&](float th, float ph) {
                return 0.008f * es * (0.5f + 0.5f * std::sin(ph * 9) * std::sin(th * 11));
            });
            break;
        case HairStyle::Long:
        case HairStyle::Ponytail:
        case HairStyle::Bun:
            // Long reaches lower at the sides: at 1.75 the rim is below the head's centre level,
            // so for a head radius of 0.135 it overlaps the top of the curtain built next.
            cap(0.014f * es, 0.7f, look.hair == HairStyle::Long ? 1.75f : 1.5f, 2.0f, Figures::Hair, none);
            break;
    }
    if (look.hair == HairStyle::Long) {
        // A curtain of hair down the back to the shoulder blades, following the head and then the back.
        std::vector<Ring> fall;
        const float bottom = k.at[LUpperArm].y - 0.1f * s;
        for (int i = 0; i <= 5; ++i) {
            const float f = i / 5.0f;
            Ring r;
            const float y = mathf::lerp(hc.y - 0.02f * s, bottom, f);
            r.c = {0, y, hc.z - 0.02f * es - f * 0.03f * s};
            r.rx = R * (0.98f + 0.35f * f);
            r.rz = R * (0.9f - 0.25f * f);
            // The top follows the head alone, then the spine takes a growing share: 0.08 at f =
            // 0.4, 0.4 at 0.6, 0.72 at 0.8, and at the bottom 1.04 is capped to 0.8. A turning
            // head thus drags the lower hair less.
            r.m = f < 0.35f ? Mix{Head, Head, 0} : Mix{Head, Spine, std::min(0.8f, (f - 0.35f) * 1.6f)};
            fall.push_back(r);
        }
        // Only the back half of each ring: a shell open at the front.
        const int seg = b.seg(12, 6);
        const int base = static_cast<int>(b.positions().size());
        for (const Ring& r : fall)
            for (int j = 0; j <= seg; ++j) {
                // The arc spans 0.56 pi either side of straight back, about 202 degrees in all, so
                // its edges come slightly forward of the ears' line.
                const float ph = kPi + (static_cast<float>(j) / seg * 2 - 1) * kPi * 0.56f;  // round the back
                b.add(r.c + Vector3{std::sin(ph) * r.rx, 0, std::cos(ph) * r.rz}, {static_cast<float>(j) / seg, 0}, r.m);
            }
        // The inner layer repeats the outer one's order with smaller radii, so the same i and j
        // address matching vertices in both. Its triangles face inward, giving the curtain a
        // visible inside.
        const int baseIn = static_cast<int>(b.positions().size());
        for (const Ring& r : fall)
            for (int j = 0; j <= seg; ++j) {
                const float ph = kPi + (static_cast<float>(j) / seg * 2 - 1) * kPi * 0.56f;
                b.add(r.c + Vector3{std::sin(ph) * (r.rx - 0.012f * s), 0.0f, std::cos(ph) * (r.rz - 0.012f * s)},
                      {static_cast<float>(j) / seg, 0}, r.m);
            }
        // Five bands join the six rings made above; this 5 and the one in the bottom edge must
        // change with that loop.
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < seg; ++j) {
                const int a = base + i * (seg + 1) + j, d = a + seg + 1;
                const Vector3 out = (b.positions()[a] - fall[i].c);
                b.tri(Figures::Hair, a, a + 1, d + 1, out);
                b.tri(Figures::Hair, a, d + 1, d, out);
                const int ai = baseIn + i * (seg + 1) + j, di = ai + seg + 1;
                b.tri(Figures::Hair, ai, ai + 1, di + 1, -out);
                b.tri(Figures::Hair, ai, di + 1, di, -out);
            }
        // Close the bottom edge.
        for (int j = 0; j < seg; ++j) {
            const int a = base + 5 * (seg + 1) + j, ai = baseIn + 5 * (seg + 1) + j;
            b.tri(Figures::Hair, a, a + 1, ai + 1, {0, -1, 0});
            b.tri(Figures::Hair, a, ai + 1, ai, {0, -1, 0});
        }
    }
    if (look.hair == HairStyle::Ponytail) {
        std::vector<Ring> tail;
        // The root is at the back of the head, level with its centre. The rings start above it,
        // swell to 0.028 just behind it and taper to 0.01 as they drop, all rigid with the head.
        const Vector3 root = surf(kPi * 0.5f, kPi, 0.004f * es);
        for (auto [dy, dz, rad] : {std::tuple{0.04f, 0.01f, 0.022f}, std::tuple{0.0f, -0.03f, 0.028f}, std::tuple{-0.06f, -0.055f, 0.026f},
                                   std::tuple{-0.13f, -0.06f, 0.019f}, std::tuple{-0.18f, -0.05f, 0.01f}}) {
            Ring r;
            r.c = root + Vector3{0, dy, dz} * es;
            r.rx = r.rz = rad * es;
            r.m = {Head, Head, 0};
            tail.push_back(r);
        }
        loft(
            b, tail, {1, 0, 0}, {0, 0, 1}, 8, [](int) { return Figures::Hair; }, true, true);
    }
    if (look.hair == HairStyle::Bun) {
        // The centre stands 0.02 * es off the skull, less than the bun's own size, so its inner
        // side sinks into the cap.
        blob(b, Figures::Hair, surf(kPi * 0.28f, kPi, 0.02f * es), Vector3{0.05f, 0.045f, 0.05f} * es, {Head, Head, 0}, 10, 8);
    }
    if (look.beard) {
        const int lon = 12, rows = 4;
        const int base = static_cast<int>(b.positions().size());
        for (int i = 0; i <= rows; ++i)
            for (int j = 0; j <= lon; ++j) {
                const float th = mathf::lerp(kPi * 0.6f, kPi * 0.86f, static_cast<float>(i) / rows);
                const float ph = (static_cast<float>(j) / lon * 2 - 1) * kPi * 0.42f;
                // Row 1 lies almost level with the mouth. Its three middle columns (ph of -0.22, 0
                // and 0.22) drop from 0.008 to 0.004 * es, letting the lips show.
                const float mouthGap = (i == 1 && std::fabs(ph) < 0.3f) ? -0.004f : 0.0f;
                b.add(surf(th, ph, 0.008f * es + mouthGap * es), {0, 0}, {Head, Head, 0});
            }
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < lon; ++j) {
                const int a = base + i * (lon + 1) + j, d = a + lon + 1;
                b.tri(Figures::Hair, a, a + 1, d + 1, b.positions()[a] - hc);
                b.tri(Figures::Hair, a, d + 1, d, b.positions()[a] - hc);
            }
    }
}

}  // namespace dd::cast
