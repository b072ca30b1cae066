#include "platform/ui/graphic.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Graphic) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

DD_REGISTER(Image) {
    t.field("sprite", &Image::sprite);
    t.field("type", &Image::imageType);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount);
}

DD_REGISTER(Text) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("richText", &Text::richText);
}

void Graphic::Awake() { ensureRectTransform(gameObject()); }

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= mathf::clamp01(shownAlpha_) * mathf::clamp01(groupAlpha);
    return c;
}

Rect Image::filledRect(const Rect& r) const {
    if (imageType != ImageType::Filled) return r;
    const float f = mathf::clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        return fillOrigin == 1 ? Rect(r.x + r.width - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height);
    }
    const float h = r.height * f;
    return fillOrigin == 1 ? Rect(r.x, r.y + r.height - h, r.width, h) : Rect(r.x, r.y, r.width, h);
}

void Image::draw(const UiLayout& l, float groupAlpha, int layer) const {
    const Color c = drawColor(groupAlpha);
    if (c.a <= 0) return;
    const Rect r = filledRect(l.rect);
    if (r.width == 0 || r.height == 0) return;
    if (sprite.empty()) Draw2D::rect(r, c, layer);
    else Draw2D::image(r, sprite, c, layer);
}

void Text::draw(const UiLayout& l, float groupAlpha, int layer) const {
    const Color c = drawColor(groupAlpha);
    if (c.a <= 0 || text.empty()) return;
    Draw2D::text(l.rect, text, static_cast<float>(fontSize) * l.unit.y, c, alignment, richText, layer);
}

}  // namespace dd
