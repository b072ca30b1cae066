/*
 * Runs a chase light over a row of arrows from a coroutine started on enable. It first dims both
 * parts of the arrows, then lights and dims one part at a time, going round until the row has no
 * children. Each arrow needs at least two children, as they are fetched by index.
 */
#include "story/trails.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace dd {

DD_REGISTER(Trails) {}

Color Trails::partColor(const Transform& part) {
    // An interface graphic takes precedence over a renderer; with neither colour source the part
    // counts as white.
    if (auto g = part.gameObject().getComponent<Graphic>()) return g->color;
    if (auto r = part.gameObject().getComponent<RendererComponent>())
        if (Ref<Material> m = r->sharedMaterial()) return m->color();
    return Color::white();
}

void Trails::setPartColor(const Transform& part, const Color& c) {
    if (auto g = part.gameObject().getComponent<Graphic>()) {
        g->color = c;
        return;
    }
    if (auto r = part.gameObject().getComponent<RendererComponent>())
        if (r->sharedMaterial()) r->material()->setColor(c);
}

void Trails::OnEnable() { StartCoroutine(chase()); }

Co Trails::chase() {
    const Transform& row = transform();
    auto part = [&](int arrow, int i) -> Transform& { return row.getChild(arrow).getChild(i); };
    auto light = [&](int arrow, int i, float alpha) {
        const Color base = partColor(part(arrow, 0));
        setPartColor(part(arrow, i), base.withAlpha(alpha));
    };
    const int arrows = row.childCount();
    for (int a = 0; a < arrows; ++a) {
        light(a, 1, kDim);  // the second part first: it takes the first part's colour
        light(a, 0, kDim);
    }
    for (int a = 0;; ++a) {
        // The row may change during the waits, so its size is read again each round. Zero must
        // leave before the modulo; with 3 arrows, a = 3 wraps to 0.
        if (row.childCount() == 0) co_return;
        a %= row.childCount();
        light(a, 0, kLit);
        co_await Seconds{kStep};
        light(a, 0, kDim);
        light(a, 1, kLit);
        co_await Seconds{kStep};
        light(a, 1, kDim);
    }
}

}  // namespace dd
