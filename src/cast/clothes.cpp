#include "cast/body_parts.h"

namespace dd::cast {

// A skirt from the waist to above the knees, flaring out, with its inside so it never shows
// its back faces.
void buildSkirt(Builder& b, const Skeleton& k, const TorsoShape& ts, float waistY, float s) {
    std::vector<Ring> skirt;
    const float knee = k.at[LLowerLeg].y;
    for (auto [f, grow] : {std::pair{0.0f, 1.02f}, std::pair{0.3f, 1.18f}, std::pair{0.7f, 1.38f}, std::pair{1.0f, 1.5f}}) {
        Ring r;
        r.c = {0, mathf::lerp(waistY, knee + 0.06f * s, f), 0};
        const float base = mathf::lerp(ts.rx[2], ts.rx[1], f);
        r.rx = base * grow;
        r.rz = mathf::lerp(ts.rz[2], ts.rz[1], f) * grow * 1.1f;
        r.power = 2.2f;
        r.m = {Hips, Hips, 0};
        r.v = f;
        skirt.push_back(r);
    }
    loft(
        b, skirt, {1, 0, 0}, {0, 0, 1}, 18, [](int) { return Figures::Bottom; }, false, false);
    // The inside of the skirt, so it never shows its back faces.
    std::vector<Ring> inner = skirt;
    for (auto& r : inner) r.rx -= 0.006f * s, r.rz -= 0.006f * s;
    const std::size_t before = b.triangles(Figures::Bottom).size();
    loft(
        b, inner, {1, 0, 0}, {0, 0, 1}, 18, [](int) { return Figures::Bottom; }, false, false);
    for (std::size_t i = before; i + 2 < b.triangles(Figures::Bottom).size(); i += 3)
        std::swap(b.triangles(Figures::Bottom)[i + 1], b.triangles(Figures::Bottom)[i + 2]);
}

// A breastplate over the torso from the waist to the shoulders, with a flared rim.
void buildBreastplate(Builder& b, const Skeleton& k, const TorsoShape& ts, float waistY, float s) {
    std::vector<Ring> plate;
    for (float f : {0.0f, 0.2f, 0.45f, 0.7f, 0.88f, 1.0f}) {
        const float y = mathf::lerp(waistY - 0.03f * s, ts.y[7] + 0.01f * s, f);
        Ring r;
        r.c = {0, y, 0};
        const Vector3 side = torsoSurface(ts, y, 0, 0.018f * s), fr = torsoSurface(ts, y, kPi / 2, 0.018f * s),
                      back = torsoSurface(ts, y, -kPi / 2, 0.018f * s);
        r.rx = side.x;
        r.rz = (fr.z - back.z) * 0.5f;
        r.c.z = (fr.z + back.z) * 0.5f;
        r.front = 0;
        r.power = 2.4f;
        r.m = torsoMix(k, y, s);
        r.v = f;
        plate.push_back(r);
    }
    plate.front().rx += 0.012f * s;  // a flared rim at the bottom
    plate.front().rz += 0.012f * s;
    loft(
        b, plate, {1, 0, 0}, {0, 0, 1}, 16, [](int) { return Figures::Armour; }, false, false, -kPi / 2);
}

// Two sheets back to back from the shoulders to the knees, curving round the back.
void buildCape(Builder& b, const Skeleton& k, const TorsoShape& ts, float s) {
    const float top = ts.y[7] + 0.01f * s, bottom = k.at[LLowerLeg].y + 0.02f * s;
    for (int sheet = 0; sheet < 2; ++sheet) {
        const int rows = 6, cols = 8;
        const int base = static_cast<int>(b.positions().size());
        for (int i = 0; i <= rows; ++i) {
            const float f = static_cast<float>(i) / rows;
            const float y = mathf::lerp(top, bottom, f);
            const float half = mathf::lerp(ts.rx[7] * 0.95f, ts.rx[7] * 1.45f, f);
            const float backZ = -(ts.rz[6] + 0.02f * s) - f * 0.09f * s - sheet * 0.005f * s;
            const Mix m = f < 0.25f ? Mix{Spine, Spine, 0} : Mix{Spine, Hips, std::min(0.55f, (f - 0.25f))};
            for (int j = 0; j <= cols; ++j) {
                const float g = static_cast<float>(j) / cols * 2 - 1;
                b.add({g * half, y, backZ + (1 - g * g) * -0.04f * s * (1 - f * 0.5f)}, {0.5f + g * 0.5f, 1 - f}, m);
            }
        }
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const int a = base + i * (cols + 1) + j, d = a + cols + 1;
                const Vector3 out{0, 0, sheet == 0 ? 1.0f : -1.0f};
                b.tri(Figures::Cape, a, a + 1, d + 1, out);
                b.tri(Figures::Cape, a, d + 1, d, out);
            }
    }
}

// A rounded pad over the shoulder, flatter below.
void buildShoulderPad(Builder& b, const Proportions& p, Vector3 sh, float x, int up, float s) {
    const Vector3 c = sh + Vector3{x * 0.012f * s, 0.018f * s, 0};
    const float pr = 0.085f * p.limb * s;
    ellipsoid(
        b, c, 12, 8,
        [&](float th, float) {
            const float k2 = th < kPi * 0.55f ? 1.0f : 0.55f;
            return Vector3{pr, pr * 0.7f * k2, pr * 1.05f};
        },
        [](float, float) { return Figures::Armour; }, {up, up, 0});
}

// A helmet: a cap with a crest on top and a brim round its edge.
void buildHelmet(Builder& b, const HeadFrame& head) {
    const float es = head.es, s = head.s, R = head.R;
    headCap(b, head, 0.028f * es, 0.66f, 1.42f, 1.8f, Figures::Armour,
            [&](float th, float) { return 0.025f * es * std::max(0.0f, 1.0f - th * 1.6f); });  // a crest on top
    // A brim round the helmet's edge.
    std::vector<Ring> brim;
    for (float dy : {0.0f, -0.012f}) {
        Ring r;
        r.c = head.hc + Vector3{0, std::cos(0.62f) * R * 0.6f + dy * s, -0.01f * s};
        r.rx = head.rx + 0.035f * es;
        r.rz = head.rz + 0.04f * es;
        r.m = {Head, Head, 0};
        brim.push_back(r);
    }
    loft(
        b, brim, {1, 0, 0}, {0, 0, 1}, 18, [](int) { return Figures::Armour; }, false, false);
}

}  // namespace dd::cast
