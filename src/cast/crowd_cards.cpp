#include <map>

#include "cast/body_parts.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace dd {
namespace {

// One pose of a crowd mesh drawn from the front (+z towards the viewer) into a frame of
// fw x fh texels over [x0, x1] x [y0, y1], two by two samples a texel. Per texel: the lit
// colour, how much of it the body covers, and how much of that is shirt.
struct CardFrame {
    std::vector<Color> colour;
    std::vector<float> cover, shirt;
};

CardFrame drawCard(const Mesh& m, int fw, int fh, float x0, float y0, float x1, float y1) {
    constexpr int kSub = 2;
    const int sw = fw * kSub, sh = fh * kSub;
    std::vector<float> depth(static_cast<std::size_t>(sw) * sh, -1e9f);
    std::vector<Color> col(depth.size(), Color(0, 0, 0, 0));
    std::vector<std::uint8_t> isShirt(depth.size(), 0);
    const auto& v = m.vertices();
    const auto& nrm = m.normals();
    const auto& vc = m.colors();
    const List<int> tris = m.triangles();
    // A soft key light from above and in front, a little from the left: the sun of the scene
    // still lights the card as a whole, this gives each fan its shape.
    const Vector3 key = Vector3{-0.35f, 0.75f, 0.55f}.normalized();
    auto toPx = [&](const Vector3& p) {
        return Vector2{(p.x - x0) / (x1 - x0) * sw, (p.y - y0) / (y1 - y0) * sh};
    };
    for (int t = 0; t + 2 < tris.count(); t += 3) {
        const int i[3] = {tris[t], tris[t + 1], tris[t + 2]};
        const Vector2 a = toPx(v[i[0]]), b = toPx(v[i[1]]), c = toPx(v[i[2]]);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f) continue;
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int maxX = std::min(sw - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int maxY = std::min(sh - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = v[i[0]].z * w0 + v[i[1]].z * w1 + v[i[2]].z * w2;
                const std::size_t k = static_cast<std::size_t>(y) * sw + x;
                if (z <= depth[k]) continue;
                depth[k] = z;
                Vector3 n = nrm[i[0]] * w0 + nrm[i[1]] * w1 + nrm[i[2]] * w2;
                n = n.magnitude() > 1e-6f ? n.normalized() : Vector3{0, 0, 1};
                const float shade = 0.68f + 0.4f * std::max(Vector3::dot(n, key), 0.0f) - 0.12f * std::max(-n.y, 0.0f);
                const Color& c0 = vc[i[0]];
                const bool shirt = c0.a < 0.01f;
                isShirt[k] = shirt ? 1 : 0;
                const Color base = shirt ? Color::white() : c0;
                col[k] = Color(base.r * shade, base.g * shade, base.b * shade, 1);
            }
    }
    CardFrame out;
    out.colour.assign(static_cast<std::size_t>(fw) * fh, Color(0, 0, 0, 0));
    out.cover.assign(out.colour.size(), 0);
    out.shirt.assign(out.colour.size(), 0);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            Color sum(0, 0, 0, 0);
            float cover = 0, shirt = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    const std::size_t k = static_cast<std::size_t>(y * kSub + j) * sw + x * kSub + i;
                    if (col[k].a <= 0) continue;
                    sum = Color(sum.r + col[k].r, sum.g + col[k].g, sum.b + col[k].b, 0);
                    cover += 1;
                    shirt += isShirt[k];
                }
            const std::size_t o = static_cast<std::size_t>(y) * fw + x;
            if (cover > 0) out.colour[o] = Color(sum.r / cover, sum.g / cover, sum.b / cover, 1);
            out.cover[o] = cover / (kSub * kSub);
            out.shirt[o] = shirt / (kSub * kSub);
        }
    return out;
}

// Spreads the colour of covered texels into their empty neighbours, so that filtering at the
// silhouette blends with the body's own colour instead of black.
void bleed(std::vector<std::uint8_t>& rgba, int w, int h, int passes) {
    for (int p = 0; p < passes; ++p) {
        std::vector<std::uint8_t> next = rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t o = (static_cast<std::size_t>(y) * w + x) * 4;
                if (rgba[o + 3] > 0 || (rgba[o] | rgba[o + 1] | rgba[o + 2]) != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t q = (static_cast<std::size_t>(ny) * w + nx) * 4;
                        if (rgba[q + 3] == 0 && (rgba[q] | rgba[q + 1] | rgba[q + 2]) == 0) continue;
                        r += rgba[q];
                        g += rgba[q + 1];
                        b += rgba[q + 2];
                        ++n;
                    }
                if (n == 0) continue;
                next[o] = static_cast<std::uint8_t>(r / n);
                next[o + 1] = static_cast<std::uint8_t>(g / n);
                next[o + 2] = static_cast<std::uint8_t>(b / n);
            }
        rgba.swap(next);
    }
}

std::uint8_t byteOf(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); }

}  // namespace

using namespace cast;

Figures::CrowdCards Figures::crowdCards(const FigureDef& def) {
    static auto* cache = new std::map<MeshKey, CrowdCards>();
    FigureDef plain = def;
    plain.blink = false;
    plain.backNumber.clear();
    plain.frontNumber.clear();
    const MeshKey key = crowdKey(plain, 3);
    if (auto it = cache->find(key); it != cache->end() && it->second.sitting && it->second.cheering && it->second.texture)
        return it->second;
    const Ref<Mesh> pose[2] = {crowdMesh(plain, false), crowdMesh(plain, true)};
    // One frame round both poses, so that a fan stands on the same spot in either.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Ref<Mesh>& m : pose)
        for (const Vector3& p : m->vertices()) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    // Empty texels round every frame keep the neighbours' colours out of the filtering.
    constexpr int kFrameH = 112, kPad = 4;
    const float perTexel = (y1 - y0) / (kFrameH - 2 * kPad);
    const int fw = static_cast<int>(std::ceil((x1 - x0) / perTexel)) + 2 * kPad;
    x0 -= kPad * perTexel;
    x1 = x0 + fw * perTexel;
    y0 -= kPad * perTexel;
    y1 = y0 + kFrameH * perTexel;
    // The atlas, left to right: sitting body, sitting shirt, cheering body, cheering shirt.
    const int w = fw * 4, h = kFrameH;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    CardFrame frame[2];
    for (int p = 0; p < 2; ++p) {
        frame[p] = drawCard(*pose[p], fw, kFrameH, x0, y0, x1, y1);
        const CardFrame& f = frame[p];
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < fw; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * fw + x;
                if (f.cover[i] <= 0) continue;
                const Color& c = f.colour[i];
                // The body layer covers the whole fan (under the shirt a shaded mid grey, so a
                // crack between the two layers never shows the stand through); the shirt layer
                // is white light and shade for the fan's own colour, in front of it.
                const float shirt = f.cover[i] > 0 ? f.shirt[i] / f.cover[i] : 0;
                const std::size_t body = (static_cast<std::size_t>(y) * w + (2 * p) * fw + x) * 4;
                const float g = 0.45f;
                const float mix[3] = {c.r * (1 - shirt * (1 - g)), c.g * (1 - shirt * (1 - g)), c.b * (1 - shirt * (1 - g))};
                rgba[body] = byteOf(mix[0]);
                rgba[body + 1] = byteOf(mix[1]);
                rgba[body + 2] = byteOf(mix[2]);
                rgba[body + 3] = byteOf(f.cover[i]);
                if (f.shirt[i] <= 0) continue;
                const std::size_t top = (static_cast<std::size_t>(y) * w + (2 * p + 1) * fw + x) * 4;
                rgba[top] = rgba[top + 1] = rgba[top + 2] = byteOf(c.r);
                rgba[top + 3] = byteOf(f.shirt[i]);
            }
    }
    bleed(rgba, w, h, kPad);
    CrowdCards cards;
    cards.texture = Textures::add("Figures/CrowdCards/" + std::to_string(cache->size()), w, h, std::move(rgba));
    cards.texture->wrapMode = WrapMode::Clamp;
    // A card is drawn as horizontal bands, each as wide as what it holds: a software
    // rasteriser shades every pixel a triangle covers before the cut-out test throws it away.
    constexpr int kBand = 8;  // texels
    const float tw = (x1 - x0) / fw, th = (y1 - y0) / kFrameH;
    for (int p = 0; p < 2; ++p) {
        std::vector<Vector3> v;
        std::vector<Vector3> n;
        std::vector<Vector2> uv;
        std::vector<Color> c;
        std::vector<int> tri;
        // One rectangle of the frame (texel columns cx0..cx1, rows ry0..ry1, both ends
        // included) on the card's plane at depth z, facing +z (front) or -z.
        auto rect = [&](int layer, int cx0, int cx1, int ry0, int ry1, float z, bool front) {
            const float ax = x0 + cx0 * tw, bx = x0 + (cx1 + 1) * tw, ay = y0 + ry0 * th, by = y0 + (ry1 + 1) * th;
            const float col0 = static_cast<float>((2 * p + layer) * fw);
            const float u0 = (col0 + cx0) / w, u1 = (col0 + cx1 + 1) / w;
            const float v0 = static_cast<float>(ry0) / kFrameH, v1 = static_cast<float>(ry1 + 1) / kFrameH;
            const int base = static_cast<int>(v.size());
            const Vector3 corner[4] = {{ax, ay, z}, {bx, ay, z}, {bx, by, z}, {ax, by, z}};
            const Vector2 t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            // Facing the viewer, a little upwards, so the sun lights the stands as it lights
            // the ground; the back face faces away.
            const Vector3 face = front ? Vector3{0, 0.3f, 1}.normalized() : Vector3{0, 0.3f, -1}.normalized();
            for (int q = 0; q < 4; ++q) {
                v.push_back(corner[q]);
                n.push_back(face);
                uv.push_back(t[q]);
                c.push_back(layer == 1 ? Color(1, 1, 1, 0) : Color::white());
            }
            const Vector3 out{0, 0, front ? 1.0f : -1.0f};
            static const int kQuad[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto& q : kQuad) {
                int a = base + q[0], b = base + q[1], d = base + q[2];
                if (Vector3::dot(Vector3::cross(v[b] - v[a], v[d] - v[a]), out) < 0) std::swap(b, d);
                tri.insert(tri.end(), {a, b, d});
            }
        };
        const CardFrame& f = frame[p];
        int allX0 = fw, allX1 = -1, allY0 = kFrameH, allY1 = -1;
        for (int layer = 0; layer < 2; ++layer) {
            const std::vector<float>& what = layer == 0 ? f.cover : f.shirt;
            for (int by = 0; by < kFrameH; by += kBand) {
                const int ey = std::min(kFrameH - 1, by + kBand - 1);
                int bx0 = fw, bx1 = -1;
                for (int y = by; y <= ey; ++y)
                    for (int x = 0; x < fw; ++x)
                        if (what[static_cast<std::size_t>(y) * fw + x] > 0) {
                            bx0 = std::min(bx0, x);
                            bx1 = std::max(bx1, x);
                        }
                if (bx1 < 0) continue;
                // A texel of margin: filtering reaches that far.
                bx0 = std::max(0, bx0 - 1);
                bx1 = std::min(fw - 1, bx1 + 1);
                // The shirt a couple of centimetres in front of the body, so the two never fight.
                rect(layer, bx0, bx1, by, ey, 0.02f * layer, true);
                allX0 = std::min(allX0, bx0);
                allX1 = std::max(allX1, bx1);
                allY0 = std::min(allY0, by);
                allY1 = std::max(allY1, ey);
            }
        }
        // The back: the whole body in one piece, only ever seen by the sun.
        if (allX1 >= 0) rect(0, allX0, allX1, allY0, allY1, 0, false);
        Ref<Mesh> m = Mesh::create(p == 0 ? "CrowdCardsIdle" : "CrowdCardsCheer");
        m->setVertices(std::move(v));
        m->setNormals(std::move(n));
        m->setUV(std::move(uv));
        m->setColors(std::move(c));
        m->setTriangles(std::move(tri));
        m->recalculateBounds();
        (p == 0 ? cards.sitting : cards.cheering) = m;
    }
    (*cache)[key] = cards;
    return cards;
}

}  // namespace dd
