/*
 * Turns screen pixels into anchored positions and back. Reading a pivot uses the element's own
 * screen rectangle; placing one finds the parent's rectangle and reference point first, then
 * divides the pixel distance by the parent's unit.
 */
#include "story/ui_place.h"

#include "platform/render/screen.h"

namespace dd {
namespace {

// The parent's laid-out rectangle and the point of it that rt's anchors and pivot refer to.
struct Frame {
    UiLayout parent;
    Vector2 reference;
};

Frame frameOf(const RectTransform& rt) {
    Frame f;
    const Transform* p = rt.transform().parent();
    if (p) f.parent = layoutOf(p->gameObject());
    else f.parent.rect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector2 size = f.parent.rect.size();
    // The pivot interpolates between the two anchors: with anchors 0 and 1, pivot 0.5 and a parent
    // running from 0 to 1000, the reference is 500.
    const Vector2 a{rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x,
                    rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y};
    f.reference = f.parent.rect.min() + Vector2::scale(a, size);
    return f;
}

}  // namespace

Vector2 pivotScreenPoint(const RectTransform& rt) {
    const Rect r = rt.screenRect();
    return {r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
}

void placePivotAt(RectTransform& rt, Vector2 screen) {
    const Frame f = frameOf(rt);
    const Vector2 unit = f.parent.unit;
    // An axis whose unit is 0 gets position 0 instead of a division by zero.
    rt.anchoredPosition = {unit.x != 0 ? (screen.x - f.reference.x) / unit.x : 0,
                           unit.y != 0 ? (screen.y - f.reference.y) / unit.y : 0};
}

Vector2 screenCentreOf(const GameObject& go) { return layoutOf(go).rect.center(); }

bool worldToScreen2D(Camera* camera, const Vector3& world, Vector2& out) {
    Ref<Camera> cam = camera ? Ref<Camera>(camera) : Camera::main();
    // On false, out keeps whatever the caller had in it.
    if (!cam) return false;
    const Vector3 s = cam->worldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

}  // namespace dd
