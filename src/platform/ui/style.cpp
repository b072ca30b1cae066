/*
 * Turns rounded shapes and shadows into single rectangle commands for Draw2D, dropping those that
 * would show nothing.
 */
#include "platform/ui/style.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw2d.h"

namespace dd {

namespace {
// A 40 by 20 rectangle allows a radius of at most 10, where the short sides become half circles. A
// negative radius becomes 0.
float clampRadius(const Rect& r, float radius) {
    return std::clamp(radius, 0.0f, 0.5f * std::min(std::fabs(r.width), std::fabs(r.height)));
}
}  // namespace

void UiStyle::rounded(const RoundedShape& s, int layer) {
    const Rect& r = s.rect;
    if (r.width <= 0 || r.height <= 0 || s.color.a <= 0) return;
    if (s.radius < 0.5f && s.shade <= 0) {
        Draw2D::rect(r, s.color, layer);
        return;
    }
    DrawCommand d;
    d.type = DrawCommand::Type::Rect;
    d.rect = r;
    d.color = s.color;
    d.radius = clampRadius(r, s.radius);
    if (s.shade > 0) {
        // A shade of 0.2 gives k = 0.8, so a red of 0.5 ends at 0.4 on the bottom edge; alpha is
        // kept.
        const float k = 1 - std::clamp(s.shade, 0.0f, 1.0f);
        d.gradient = true;
        d.colorBottom = Color{s.color.r * k, s.color.g * k, s.color.b * k, s.color.a};
    }
    d.layer = layer;
    Draw2D::submit(d);
}

void UiStyle::shadow(const Rect& r, float radius, float blur, const Color& c, int layer) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || blur <= 0) return;
    DrawCommand d;
    d.type = DrawCommand::Type::Rect;
    d.rect = r;
    d.color = c;
    d.radius = clampRadius(r, radius);
    d.softness = blur;
    d.layer = layer;
    Draw2D::submit(d);
}

}  // namespace dd
