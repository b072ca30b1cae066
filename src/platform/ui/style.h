// Style: the look the interface's widgets share. Cards and buttons are rounded rectangles with
// an optional soft drop shadow and a light top-to-bottom shade, drawn by the renderer's shaped
// quads (signed-distance edges, one batched quad each; docs/rendering.md) and tinted by the
// widget's colour. Depends on dd_render (Draw2D).
#pragma once
#include "platform/core/math.h"

namespace dd {

/// One rounded shape: its rectangle on screen and how it is drawn.
struct RoundedShape {
    Rect rect;
    /// Corner radius in pixels (clamped to half the shorter side).
    float radius = 0;
    /// 0 draws a flat colour; up to 1 darkens the bottom edge by that fraction.
    float shade = 0;
    Color color{1, 1, 1, 1};
};

class UiStyle {
public:
    /// Draws a rounded rectangle; a zero radius and no shade draw a plain rectangle.
    static void rounded(const RoundedShape& s, int layer);
    /// Draws the soft shadow of a rounded rectangle: blur pixels of falloff around the rectangle.
    static void shadow(const Rect& r, float radius, float blur, const Color& c, int layer);
};

}  // namespace dd
