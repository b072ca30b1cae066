// Painter: a small RGBA canvas (y up, as textures are) that flat shapes are painted onto, each
// over what is there, with a soft one-pixel edge; the game draws its icons, portraits and
// interface sprites with it and registers the result as a named texture. Shapes come two
// ways: in pixels (ellipse, disc, ring, line, box, tri, or any distance function of the pixel
// centre), and as signed-distance shapes (dd::sdf below) in icon space, [-1, 1] across the
// canvas's shorter side with y up. Depends on core math and textures.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dd {

class Texture;

namespace sdf {

/// A signed distance in icon space: negative inside the shape.
using Sdf = std::function<float(Vector2)>;

Sdf circle(Vector2 c, float r);
/// A ring of radius r and width w round c.
Sdf ring(Vector2 c, float r, float w);
/// A segment from a to b, r thick on each side, with round ends.
Sdf segment(Vector2 a, Vector2 b, float r);
/// A box of half size half round c, its corners rounded by r.
Sdf box(Vector2 c, Vector2 half, float r);
/// A polygon of any winding.
Sdf polygon(std::vector<Vector2> v);
Sdf unite(Sdf a, Sdf b);
Sdf unite(std::initializer_list<Sdf> parts);
/// a with b cut out of it.
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
/// The half plane through a on the side normal points to.
Sdf halfPlane(Vector2 a, Vector2 normal);

}  // namespace sdf

class Painter {
public:
    /// A canvas of width x height texels of the clear colour (transparent white by default:
    /// icons are white, so filtering at their edge never darkens them).
    Painter(int width, int height, Color clear = Color(1, 1, 1, 0));
    /// A square canvas.
    explicit Painter(int size, Color clear = Color(1, 1, 1, 0)) : Painter(size, size, clear) {}

    int width() const { return w_; }
    int height() const { return h_; }
    /// Texel (x, y), y up; x and y must be inside the canvas.
    const Color& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

    /// Paints c over texel (x, y) with this share of its alpha (coverage 0..1); outside does nothing.
    void blend(int x, int y, Color c, float cover);

    // ---- in pixels -----------------------------------------------------------------------
    /// Fills where dist(x, y) (pixels, negative inside) at each texel's centre is below zero.
    template <class F>
    void shape(Color c, F dist) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) blend(x, y, c, std::clamp(0.5f - dist(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
    }
    void ellipse(float cx, float cy, float rx, float ry, Color c);
    void disc(float cx, float cy, float r, Color c) { ellipse(cx, cy, r, r, c); }
    /// A ring of radius r, thick wide.
    void ring(float cx, float cy, float r, float thick, Color c);
    /// A segment of the given thickness with round ends.
    void line(float x0, float y0, float x1, float y1, float thick, Color c);
    /// A box between the corners, its corners rounded by radius.
    void box(float x0, float y0, float x1, float y1, float radius, Color c);
    /// A filled triangle.
    void tri(float ax, float ay, float bx, float by, float cx, float cy, Color c);

    // ---- in icon space -------------------------------------------------------------------
    /// Where texel (x, y)'s centre is in icon space.
    Vector2 iconPoint(int x, int y) const;
    /// Icon units a texel covers.
    float pixel() const { return 2.0f / static_cast<float>(std::min(w_, h_)); }
    /// Fills the shape with colour(p) at each point p.
    void fill(const sdf::Sdf& d, const std::function<Color(Vector2)>& colour);
    void fill(const sdf::Sdf& d, Color c = Color::white());
    /// A soft blob: alpha falls from c's at the shape's edge to 0 at `soft` units outside.
    void glow(const sdf::Sdf& d, float soft, Color c);
    /// Clears what lies under the shape (its alpha), with the same soft edge.
    void cut(const sdf::Sdf& d);

    /// The canvas as RGBA bytes, bottom row first.
    std::vector<std::uint8_t> bytes() const;
    /// Registers (or repaints) the texture of this name with the canvas; returns it.
    Ref<Texture> add(const std::string& name) const;

private:
    int w_, h_;
    std::vector<Color> px_;
};

}  // namespace dd
