// Style: the look the interface's widgets share. Cards and buttons are rounded rectangles
// with an optional soft drop shadow and a light top-to-bottom shade, drawn as one textured
// quad each: the shapes are white coverage textures generated per pixel size (sizes are
// rounded to a few pixels so that a screen reuses a handful of them) and tinted by the
// widget's colour. Depends on dd_render (Draw2D, Textures).
#pragma once
#include <string>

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
    /// The resource name of the white rounded shape texture for this size, radius, shade and
    /// edge blur (pixels); generated on first use.
    static std::string shapeTexture(int width, int height, float radius, float shade, float blur);
    /// Pixel sizes are rounded to this step before a texture is chosen.
    static constexpr int kSizeStep = 4;
};

/// Coverage (0..1) of a rounded rectangle of half size (hx, hy) and radius r at offset (px, py)
/// from its centre, with an edge falloff of blur pixels (at least one pixel, for smooth edges).
float roundedCoverage(float px, float py, float hx, float hy, float r, float blur);

}  // namespace dd
