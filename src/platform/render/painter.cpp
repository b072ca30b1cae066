/*
 * Builds signed-distance shapes as closures and paints shapes onto a canvas of floating-point
 * colours. The sdf functions capture their arguments by value, so shapes can be combined freely
 * and outlive the variables they were made from. Painting evaluates a distance at each texel's
 * centre, turns it into coverage and blends the colour over what is there, so the order of calls
 * decides what ends up on top. Finally add() converts the canvas to bytes and registers them as a
 * texture.
 */
#include "platform/render/painter.h"

#include <cmath>

#include "platform/render/texture.h"

namespace dd {

namespace sdf {
namespace {
using V = Vector2;
float len(V v) { return v.magnitude(); }
}  // namespace

Sdf circle(V c, float r) {
    return [=](V p) { return len(p - c) - r; };
}
Sdf ring(V c, float r, float w) {
    // With r = 0.5 and w = 0.2 the ring spans 0.4 to 0.6; a point 0.55 from the centre gives 0.05
    // - 0.1 = -0.05, inside.
    return [=](V p) { return std::fabs(len(p - c) - r) - w * 0.5f; };
}
Sdf segment(V a, V b, float r) {
    return [=](V p) {
        const V pa = p - a, ba = b - a;
        // Share of the way from a to b of the nearest point; clamping it makes the round ends. The
        // points must differ, as this divides by the squared length.
        const float h = mathf::clamp01(V::dot(pa, ba) / V::dot(ba, ba));
        return len(pa - ba * h) - r;
    };
}
Sdf box(V c, V half, float r) {
    return [=](V p) {
        // Measures from the box shrunk by r, which the final - r grows back with round corners.
        // For half (0.5, 0.3) and r = 0.1, the centre has q = (-0.4, -0.2) and distance -0.2 - 0.1
        // = -0.3, the depth to the nearer sides.
        const V q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
        return len({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}
Sdf polygon(std::vector<V> v) {
    return [v](V p) {
        // Holds the squared distance until the return, so one square root serves all edges. The
        // list needs at least one vertex.
        float d = V::dot(p - v[0], p - v[0]);
        float s = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const V e = v[j] - v[i], w = p - v[i];
            const V b = w - e * mathf::clamp01(V::dot(w, e) / V::dot(e, e));
            d = std::min(d, V::dot(b, b));
            // Flips the sign for each edge crossed by a horizontal ray from p, which works for
            // either winding. Pairing >= with < counts a vertex shared by two edges once.
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
Sdf unite(Sdf a, Sdf b) {
    return [=](V p) { return std::min(a(p), b(p)); };
}
Sdf unite(std::initializer_list<Sdf> parts) {
    std::vector<Sdf> all(parts);
    return [all](V p) {
        // An empty list leaves this huge distance, so the shape covers nothing.
        float d = 1e9f;
        for (const Sdf& s : all) d = std::min(d, s(p));
        return d;
    };
}
Sdf subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside: a = -0.3 and b = -0.1 give 0.1, outside.
    return [=](V p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](V p) { return std::max(a(p), b(p)); };
}
Sdf halfPlane(V a, V normal) {
    // Unit length keeps the result in icon units; otherwise the normal's length would change the
    // edge's softness.
    const V n = normal.normalized();
    return [=](V p) { return -V::dot(p - a, n); };
}

}  // namespace sdf

// The members must stay declared in this order, since px_ is sized from the clamped w_ and h_.
Painter::Painter(int width, int height, Color clear)
    : w_(std::max(width, 1)), h_(std::max(height, 1)), px_(static_cast<std::size_t>(w_) * h_, clear) {}

void Painter::blend(int x, int y, Color c, float cover) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || cover <= 0) return;
    Color& d = px_[static_cast<std::size_t>(y) * w_ + x];
    const float a = c.a * std::min(cover, 1.0f);
    // Colours are stored without alpha multiplied in, hence the division by the combined alpha
    // below. Half-covering opaque red over opaque blue gives (0.5, 0, 0.5) at alpha 1; over a
    // fully transparent texel the new colour replaces the old one.
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Painter::ellipse(float cx, float cy, float rx, float ry, Color c) {
    shape(c, [=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        // Exact for a circle, approximate otherwise: with radii 20 and 10, a point 2 pixels past
        // the long end gives 0.1 * 10 = 1, so the edge is softer there.
        return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
    });
}

void Painter::ring(float cx, float cy, float r, float thick, Color c) {
    shape(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - thick / 2; });
}

void Painter::line(float x0, float y0, float x1, float y1, float thick, Color c) {
    shape(c, [=](float x, float y) {
        const float vx = x1 - x0, vy = y1 - y0;
        const float t = std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        return std::hypot(x - (x0 + vx * t), y - (y0 + vy * t)) - thick / 2;
    });
}

void Painter::box(float x0, float y0, float x1, float y1, float radius, Color c) {
    shape(c, [=](float x, float y) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // Expects x0 <= x1 and y0 <= y1, with radius at most half the shorter side.
        const float qx = std::fabs(x - cx) - ((x1 - x0) / 2 - radius), qy = std::fabs(y - cy) - ((y1 - y0) / 2 - radius);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

void Painter::tri(float ax, float ay, float bx, float by, float cx, float cy, Color c) {
    shape(c, [=](float x, float y) {
        auto edge = [&](float px0, float py0, float px1, float py1) {
            const float ex = px1 - px0, ey = py1 - py0, len = std::hypot(ex, ey);
            return ((x - px0) * ey - (y - py0) * ex) / len;
        };
        const float s = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? -1.0f : 1.0f;
        return std::max({edge(ax, ay, bx, by) * s, edge(bx, by, cx, cy) * s, edge(cx, cy, ax, ay) * s});
    });
}

Vector2 Painter::iconPoint(int x, int y) const {
    // On a 64 x 32 canvas a texel is 1/16 unit, so y spans -1 to 1 and x spans -2 to 2.
    const float s = 2.0f / static_cast<float>(std::min(w_, h_));
    return {(x + 0.5f - w_ * 0.5f) * s, (y + 0.5f - h_ * 0.5f) * s};
}

void Painter::fill(const sdf::Sdf& d, const std::function<Color(Vector2)>& colour) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Vector2 p = iconPoint(x, y);
            // Coverage is one half on the outline and reaches 0 or 1 half a texel to either side.
            const float cov = mathf::clamp01(0.5f - d(p) / pixel());
            if (cov <= 0) continue;
            blend(x, y, colour(p), cov);
        }
}

void Painter::fill(const sdf::Sdf& d, Color c) {
    fill(d, [c](Vector2) { return c; });
}

void Painter::glow(const sdf::Sdf& d, float soft, Color c) {
    // Widens the shape by soft, which must be above zero, then squares the falloff: halfway out,
    // alpha is a quarter of c's.
    fill([d, soft](Vector2 p) { return d(p) - soft; },
         [d, soft, c](Vector2 p) { return c.withAlpha(c.a * mathf::clamp01(1 - d(p) / soft) * mathf::clamp01(1 - d(p) / soft)); });
}

void Painter::cut(const sdf::Sdf& d) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float cov = mathf::clamp01(0.5f - d(iconPoint(x, y)) / pixel());
            // Scales alpha alone; the colour stays for later filtering or blending.
            px_[static_cast<std::size_t>(y) * w_ + x].a *= 1 - cov;
        }
}

std::vector<std::uint8_t> Painter::bytes() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        // Clamps before rounding, as a value outside 0..1 would wrap in a byte.
        out[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(c.r) * 255));
        out[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(c.g) * 255));
        out[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(c.b) * 255));
        out[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(c.a) * 255));
    }
    return out;
}

Ref<Texture> Painter::add(const std::string& name) const { return Textures::add(name, w_, h_, bytes()); }

}  // namespace dd
