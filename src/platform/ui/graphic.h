// Graphics: what a user-interface object draws. Image (a tinted texture or plain colour,
// optionally filled for bars) and Text (a label). A graphic with raycastTarget set catches
// the pointer over its rectangle. The colour a graphic is drawn with is its own colour,
// times the tint its button (Selectable) gives it, times the alpha of the canvas groups above.
// Images may have rounded corners, a shade and a soft shadow (ui/style.h).
// Depends on dd_core, dd_render (Draw2D).
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/render/draw2d.h"
#include "platform/ui/rect_transform.h"

namespace dd {

DD_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
        {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})

class Graphic : public Behaviour {
    DD_OBJECT(Graphic, Behaviour)
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void Awake() override;
    /// The tint a Selectable applies (not authored; white when none).
    Color tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }
    /// Extra alpha a Toggle uses to show or hide its check mark (not authored).
    float shownAlpha() const { return shownAlpha_; }
    void setShownAlpha(float a) { shownAlpha_ = a; }
    /// The squeeze a held button gives its graphics: drawn scaled by s about a screen point.
    void setPress(float s, Vector2 about) {
        pressScale_ = s;
        pressAbout_ = about;
    }
    float pressScale() const { return pressScale_; }
    /// r as the press squeezes it.
    Rect pressed(const Rect& r) const;
    /// Colour after tint, shown-alpha and the canvas groups' alpha.
    Color drawColor(float groupAlpha) const;
    /// Emits this graphic's drawing for rectangle r.
    virtual void draw(const UiLayout& l, float groupAlpha, int layer) const = 0;
    Ref<RectTransform> rectTransform() const { return getComponent<RectTransform>(); }

private:
    Color tint_{1, 1, 1, 1};
    float shownAlpha_ = 1;
    float pressScale_ = 1;
    Vector2 pressAbout_{0, 0};
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
DD_ENUM(ImageType, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3})
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
DD_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4})

class Image : public Graphic {
    DD_OBJECT(Image, Graphic)
public:
    /// Texture resource name; empty draws a plain rectangle.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    int fillOrigin = 0;
    /// Filled images draw this fraction (0..1) of their rectangle.
    float fillAmount = 1;
    /// Rounded corners, in canvas units (0: square corners).
    float cornerRadius = 0;
    /// 0 draws a flat colour; up to 1 darkens the bottom edge by that fraction (a soft bulge).
    float shade = 0;
    /// Soft drop shadow under the image: its blur in canvas units (0: none), offset and colour.
    float shadowBlur = 0;
    Vector2 shadowOffset{0, -6};
    Color shadowColor{0, 0, 0, 0.35f};

    /// The part of r a filled image covers (r itself for other types). Radial fills are drawn as vertical bars.
    Rect filledRect(const Rect& r) const;
    void draw(const UiLayout& l, float groupAlpha, int layer) const override;
};

class Text : public Graphic {
    DD_OBJECT(Text, Graphic)
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }
    std::string text;
    /// In canvas units; drawn at fontSize × the canvas scale.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    /// A drop shadow drawn under the text, offset in canvas units; none while its alpha is 0.
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{2, -3};

    void setText(const std::string& s) { text = s; }
    void draw(const UiLayout& l, float groupAlpha, int layer) const override;
};

}  // namespace dd
