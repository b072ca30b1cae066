/*
 * Finds an object's pixel rectangle by climbing to its root canvas and applying one
 * parent-to-child step at each level on the way back. Nothing is cached: screenRect, layout and
 * size each repeat the climb, so a changed anchor or scale counts from the next call. The
 * left-hand switch is one flag shared by the whole program and is read inside that step.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/type_builder.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"

namespace dd {

DD_REGISTER(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
    t.field("mirrorForLeftHand", &RectTransform::mirrorForLeftHand);
    t.property("screenRect", [](RectTransform& r) {
        const Rect s = r.screenRect();
        return Vector4{s.x, s.y, s.width, s.height};
    }, nullptr);
    t.op("StretchToParent", &RectTransform::stretchToParent);
}

namespace {
bool gLeftHanded = false;
Vector2 mul(Vector2 a, Vector2 b) { return Vector2::scale(a, b); }
Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

// The climb ends at an enabled root canvas, or at an object with no parent, which is laid out in
// the whole screen at one pixel per unit. A disabled or nested canvas is treated like a plain
// object.
UiLayout layoutOf(const GameObject& go) {
    if (auto canvas = go.getComponent<Canvas>(); canvas && canvas->enabled() && canvas->isRootCanvas()) {
        Canvas::RootLayout root = canvas->rootLayout();
        return UiLayout{root.rect, Vector2{root.unit, root.unit}, root.visible};
    }
    UiLayout parent;
    if (Transform* p = go.transform().parent()) {
        parent = layoutOf(p->gameObject());
    } else {
        parent.rect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    }
    return layoutInParent(parent, go, go.getComponent<RectTransform>().get());
}

void RectTransform::setLeftHanded(bool on) { gLeftHanded = on; }
bool RectTransform::leftHanded() { return gLeftHanded; }

UiLayout layoutInParent(const UiLayout& parent, const GameObject& go, const RectTransform* rt) {
    Vector2 aMin{0, 0}, aMax{1, 1}, piv{0.5f, 0.5f}, pos{0, 0}, delta{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        piv = rt->pivot;
        pos = rt->anchoredPosition;
        delta = rt->sizeDelta;
        if (gLeftHanded && rt->mirrorForLeftHand) {
            // The mirror image across the parent's vertical middle line.
            const float minX = aMin.x;
            // Anchors 0 to 0.25 become 0.75 to 1, and an offset of 30 becomes -30. The old minimum
            // is kept first because this line overwrites it.
            aMin.x = 1 - aMax.x;
            aMax.x = 1 - minX;
            piv.x = 1 - piv.x;
            pos.x = -pos.x;
        }
    }
    const Vector3 s3 = go.transform().localScale();
    const Vector2 scale{s3.x, s3.y};
    const Vector2 psize = parent.rect.size();
    // With a parent 800 wide starting at 0, unit 2, both anchors and the pivot at 0.5, sizeDelta
    // 100 and offset 30, the span is 200 pixels and the pivot lands at 400 + 60 = 460. Scale 1
    // gives a left edge at 360; scale 0.5 halves the width to 100 and moves that edge to 410, the
    // pivot staying put.
    const Vector2 span = mul(aMax - aMin, psize) + mul(delta, parent.unit);
    const Vector2 reference = parent.rect.min() + mul(lerp2(aMin, aMax, piv), psize);
    const Vector2 pivotAt = reference + mul(pos, parent.unit);
    const Vector2 size = mul(span, scale);
    UiLayout out;
    out.rect = Rect(pivotAt - mul(piv, size), size);
    out.unit = mul(parent.unit, scale);
    out.visible = parent.visible;
    return out;
}

// Adding the component can move the object: without one it fills its parent, while a new one
// starts centred at 100 by 100 units.
RectTransform& ensureRectTransform(GameObject& go) {
    if (auto rt = go.getComponent<RectTransform>()) return *rt;
    return go.addComponent<RectTransform>();
}

Rect RectTransform::screenRect() const { return layoutOf(gameObject()).rect; }

UiLayout RectTransform::layout() const { return layoutOf(gameObject()); }

Vector2 RectTransform::size() const {
    UiLayout l = layout();
    const Vector3 s = transform().localScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    // Back from pixels to this object's own units (its scale is not part of its size).
    return {div(l.rect.width, l.unit.x) * s.x, div(l.rect.height, l.unit.y) * s.y};
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::place(Vector2 anchor, Vector2 offset, Vector2 sz, Vector2 pivotAt) {
    // With both anchors at one point their span is zero, so sizeDelta is the full size.
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = offset;
    sizeDelta = sz;
}

Ref<Canvas> RectTransform::canvas() const { return getComponentInParent<Canvas>(); }

}  // namespace dd
