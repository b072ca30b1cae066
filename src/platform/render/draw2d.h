// Draw2D: the screen-space drawing list shared by the user interface and the immediate-mode
// overlay pass. Everything is in screen pixels with the origin at the bottom-left corner and
// y pointing up. Commands collect during the frame and are drawn after the 3D scene, in
// order of layer (lower first), then in submission order. Headless runs keep the list so
// that tests can read what would be drawn. Depends on core math.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace dd {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct DrawCommand {
    enum class Type { Rect, Image, Text } type = Type::Rect;
    Rect rect;
    Color color = Color{1, 1, 1, 1};
    // Shape of Rect and Image commands, cut by a signed-distance edge in the back end (one
    // batched quad whatever the shape; see docs/rendering.md).
    float radius = 0;           // corner radius in pixels; 0: square corners
    float borderWidth = 0;      // pixels of border inside the edge, in borderColor
    Color borderColor{0, 0, 0, 0};
    float softness = 0;         // edge blur in pixels (drop shadows, glows); 0: a crisp, anti-aliased edge
    bool gradient = false;      // fill runs from color at the top to colorBottom at the bottom
    Color colorBottom{1, 1, 1, 1};
    std::string texture;  // Image: resource name of the texture ("" = plain colour)
    std::string text;     // Text: the string (rich-text colour tags already resolved into runs by the renderer)
    float fontSize = 14;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool richText = true;
    int layer = 0;        // overlay depth / canvas sort order: lower draws first
    Rect clip{0, 0, 0, 0};  // zero size: no clipping
};

/// A rounded box as interface cards and buttons use it: fill (optionally a vertical gradient),
/// corner radius, border and a soft drop shadow, all in screen pixels.
struct BoxStyle {
    Color fill{1, 1, 1, 1};
    Color fillBottom{0, 0, 0, 0};  // alpha above 0: the fill fades to this colour at the bottom
    float radius = 12;
    float borderWidth = 0;
    Color borderColor{0, 0, 0, 0};
    Color shadowColor{0, 0, 0, 0};  // alpha 0: no shadow
    Vector2 shadowOffset{0, -4};    // y up: a negative y drops the shadow below the box
    float shadowBlur = 10;
};

class Draw2D {
public:
    /// A filled rectangle.
    static void rect(const Rect& r, const Color& c, int layer = 0);
    /// A textured rectangle tinted by c; an unknown texture draws as a plain rectangle (and
    /// says so once for each name).
    static void image(const Rect& r, const std::string& texture, const Color& c, int layer = 0);
    /// A rounded box: its shadow first (when the style has one), then the box, both at layer.
    static void box(const Rect& r, const BoxStyle& style, int layer = 0);
    /// Text laid out inside r; `<color=#rrggbb>..</color>` tags colour runs when richText is on.
    static void text(const Rect& r, const std::string& text, float fontSize, const Color& c, TextAnchor anchor,
                     bool richText = true, int layer = 0);
    /// Size in pixels that text would take at fontSize (tags excluded), for layout.
    static Vector2 measureText(const std::string& text, float fontSize);
    /// The commands of the current frame.
    static const std::vector<DrawCommand>& commands();
    /// Starts a new frame's list (the renderer calls this after drawing).
    static void clear();
    /// Appends a prepared command.
    static void submit(const DrawCommand& c);
    /// Whether commands are kept at all. On by default, so tests read what would be drawn;
    /// the game's headless runs switch it off, and then nothing gathers draws.
    static void setGathering(bool on);
    static bool gathering();
};

/// Removes rich-text tags, leaving the visible characters.
std::string stripRichText(const std::string& text);

}  // namespace dd
