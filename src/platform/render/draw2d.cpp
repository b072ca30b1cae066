/*
 * Builds drawing commands and appends them to one list shared by the whole process. The shape and
 * text calls fill in a command and pass it to submit, the single place that appends; it drops
 * commands while gathering is off or the list is full. The list grows until clear is called or
 * gathering is switched off.
 */
#include "platform/render/draw2d.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/texture.h"

namespace dd {
namespace {
std::vector<DrawCommand>& list() {
    static auto* l = new std::vector<DrawCommand>();  // lives for the whole run
    return *l;
}
// A frame that nobody draws must not grow the list for ever (an overlay with no renderer).
constexpr std::size_t kMaxCommands = 200000;
bool g_gathering = true;
}  // namespace

// Switching off also discards what was already gathered, so no stale commands remain to be read.
void Draw2D::setGathering(bool on) {
    g_gathering = on;
    if (!on) list().clear();
}
bool Draw2D::gathering() { return g_gathering; }

// At the limit new commands are dropped and the earlier ones kept.
void Draw2D::submit(const DrawCommand& c) {
    if (g_gathering && list().size() < kMaxCommands) list().push_back(c);
}

void Draw2D::rect(const Rect& r, const Color& c, int layer) {
    if (!g_gathering) return;
    DrawCommand d;
    d.type = DrawCommand::Type::Rect;
    d.rect = r;
    d.color = c;
    d.layer = layer;
    submit(d);
}

void Draw2D::image(const Rect& r, const std::string& texture, const Color& c, int layer) {
    if (!g_gathering) return;
    // An image naming no texture is drawn as a plain box, as one without a texture is; that
    // is bad content, so it says so once for each name.
    if (!texture.empty() && !Textures::exists(texture)) {
        static auto* warned = new std::unordered_set<std::string>();
        // insert reports true only the first time a name goes in, which limits the warning to one
        // per name.
        if (warned->insert(texture).second) log::warning("Interface image '" + texture + "' is not a texture; drawn as a plain box");
    }
    DrawCommand d;
    d.type = DrawCommand::Type::Image;
    d.rect = r;
    d.color = c;
    d.texture = texture;
    d.layer = layer;
    submit(d);
}

void Draw2D::box(const Rect& r, const BoxStyle& s, int layer) {
    // The radius is held between 0 and half the shorter side, where the ends become half circles:
    // a 100 x 20 box with radius 12 gets 10.
    const float radius = std::max(0.0f, std::min(s.radius, 0.5f * std::min(std::fabs(r.width), std::fabs(r.height))));
    // The shadow must be submitted before the box, since commands on the same layer draw in
    // submission order.
    if (s.shadowColor.a > 0) {
        DrawCommand d;
        d.type = DrawCommand::Type::Rect;
        d.rect = Rect(r.x + s.shadowOffset.x, r.y + s.shadowOffset.y, r.width, r.height);
        d.color = s.shadowColor;
        d.radius = radius;
        d.softness = std::max(0.0f, s.shadowBlur);
        d.layer = layer;
        submit(d);
    }
    DrawCommand d;
    d.type = DrawCommand::Type::Rect;
    d.rect = r;
    d.color = s.fill;
    d.radius = radius;
    d.borderWidth = std::max(0.0f, s.borderWidth);
    d.borderColor = s.borderColor;
    d.gradient = s.fillBottom.a > 0;
    d.colorBottom = s.fillBottom;
    d.layer = layer;
    submit(d);
}

void Draw2D::text(const Rect& r, const std::string& text, float fontSize, const Color& c, TextAnchor anchor, bool richText,
                  int layer) {
    if (!g_gathering) return;
    DrawCommand d;
    d.type = DrawCommand::Type::Text;
    d.rect = r;
    d.text = text;
    d.fontSize = fontSize;
    d.color = c;
    d.anchor = anchor;
    d.richText = richText;
    d.layer = layer;
    submit(d);
}

Vector2 Draw2D::measureText(const std::string& text, float fontSize) {
    return Font::defaultFont().measure(stripRichText(text), fontSize);
}

// The reference stays valid for the whole run, but the next submit or clear changes its contents
// and may invalidate iterators into it.
const std::vector<DrawCommand>& Draw2D::commands() { return list(); }

void Draw2D::clear() { list().clear(); }

}  // namespace dd
