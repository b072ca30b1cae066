/*
 * Turns laid-out interface elements into Draw2D and UiStyle calls. Both draw methods take their
 * final colour from drawColor, stop when its alpha is zero, and pass their rectangle through
 * pressed so a held button's squeeze shows. Image then chooses between a whole sprite, a cut
 * sprite and a rounded plain shape, while Text draws an optional shadow before the label.
 */
#include "platform/ui/graphic.h"

#include "platform/core/type_builder.h"
#include "platform/ui/style.h"

namespace dd {

DD_REGISTER(Graphic) {
    // Tint, shown alpha and press are not registered: they are runtime state, set through the
    // setters.
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

DD_REGISTER(Image) {
    t.field("sprite", &Image::sprite);
    t.field("type", &Image::imageType);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount);
    t.field("cornerRadius", &Image::cornerRadius);
    t.field("shade", &Image::shade);
    t.field("shadowBlur", &Image::shadowBlur);
    t.field("shadowOffset", &Image::shadowOffset);
    t.field("shadowColor", &Image::shadowColor);
}

DD_REGISTER(Text) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("richText", &Text::richText);
    t.field("shadowColor", &Text::shadowColor);
    t.field("shadowOffset", &Text::shadowOffset);
}

void Graphic::Awake() { ensureRectTransform(gameObject()); }

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color * tint_;
    // Each factor is clamped first, so neither can raise the alpha: 0.8 with shown alpha 0.5 and
    // group alpha 2 gives 0.4.
    c.a *= mathf::clamp01(shownAlpha_) * mathf::clamp01(groupAlpha);
    return c;
}

Rect Graphic::pressed(const Rect& r) const {
    if (pressScale_ == 1) return r;
    // Scales the distance from the press point: with that point at x 100 and scale 0.9, an edge at
    // 50 moves to 55.
    const Vector2 mn = pressAbout_ + (r.min() - pressAbout_) * pressScale_;
    return Rect(mn, r.size() * pressScale_);
}

Rect Image::filledRect(const Rect& r) const {
    if (imageType != ImageType::Filled) return r;
    const float f = mathf::clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        // Origin 1 keeps the right edge fixed: x 10, width 200 and fill 0.25 give a bar 50 wide
        // starting at 160.
        return fillOrigin == 1 ? Rect(r.x + r.width - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height);
    }
    const float h = r.height * f;
    return fillOrigin == 1 ? Rect(r.x, r.y + r.height - h, r.width, h) : Rect(r.x, r.y, r.width, h);
}

void Image::draw(const UiLayout& l, float groupAlpha, int layer) const {
    const Color c = drawColor(groupAlpha);
    if (c.a <= 0) return;
    const Rect r = pressed(filledRect(l.rect));
    if (r.width == 0 || r.height == 0) return;
    if (!sprite.empty()) {
        if (imageType == ImageType::Filled && fillAmount < 1) {
            // A filled picture is revealed, not squeezed: the whole sprite, cut to the filled part.
            if (!Draw2D::gathering()) return;
            DrawCommand d;
            d.type = DrawCommand::Type::Image;
            // Picture and clip are squeezed alike, so the cut stays at the same place in the
            // picture.
            d.rect = pressed(l.rect);
            d.clip = r;
            d.color = c;
            d.texture = sprite;
            d.layer = layer;
            Draw2D::submit(d);
            return;
        }
        Draw2D::image(r, sprite, c, layer);
        return;
    }
    // Only images without a sprite get here, so corner radius, shade and shadow have no effect on
    // a textured one.
    const float unit = l.unit.y * pressScale();
    if (shadowBlur > 0 && shadowColor.a > 0) {
        Color sc = shadowColor;
        sc.a *= c.a;
        const Rect sr(r.x + shadowOffset.x * l.unit.x, r.y + shadowOffset.y * unit, r.width, r.height);
        UiStyle::shadow(sr, cornerRadius * unit, shadowBlur * unit, sc, layer);
    }
    UiStyle::rounded(RoundedShape{r, cornerRadius * unit, shade, c}, layer);
}

void Text::draw(const UiLayout& l, float groupAlpha, int layer) const {
    const Color c = drawColor(groupAlpha);
    if (c.a <= 0 || text.empty()) return;
    const float size = static_cast<float>(fontSize) * l.unit.y * pressScale();
    const Rect box = pressed(l.rect);
    if (shadowColor.a > 0) {
        Color sc = shadowColor;
        sc.a *= c.a;
        const Rect sr(box.x + shadowOffset.x * l.unit.x, box.y + shadowOffset.y * l.unit.y, box.width, box.height);
        // The shadow keeps the text's colour runs out: one colour for the whole shadow.
        Draw2D::text(sr, richText ? stripRichText(text) : text, size, sc, alignment, false, layer);
    }
    Draw2D::text(box, text, size, c, alignment, richText, layer);
}

}  // namespace dd
