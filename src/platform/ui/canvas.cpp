/*
 * Works out where a canvas sits on screen, at what scale and in which layer, and folds group
 * settings down the hierarchy. rootLayout takes its scale from effectiveScaleFactor, which prefers
 * an enabled CanvasScaler, and places world-space canvases through worldToScreen. The projection
 * function is shared by all canvases.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace dd {

DD_REGISTER(Canvas) {
    t.field("renderMode", &Canvas::renderMode);
    t.field("sortingOrder", &Canvas::sortingOrder);
    t.field("overrideSorting", &Canvas::overrideSorting);
    t.field("scaleFactor", &Canvas::scaleFactor);
    t.field("followTarget", &Canvas::followTarget);
    t.field("followOffset", &Canvas::followOffset);
    t.field("maxDistance", &Canvas::maxDistance);
}

DD_REGISTER(CanvasScaler) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.field("scaleFactor", &CanvasScaler::scaleFactor);
    t.field("referenceResolution", &CanvasScaler::referenceResolution);
    t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

DD_REGISTER(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Empty until setWorldToScreen fills it; while empty, worldToScreen falls back to the main camera.
WorldToScreenFn& projector() {
    static WorldToScreenFn fn;
    return fn;
}
}  // namespace

void Canvas::Awake() { ensureRectTransform(gameObject()); }

bool Canvas::isRootCanvas() const {
    if (renderMode == RenderMode::WorldSpace) return true;
    // Disabled canvases above do not count, so switching off the only parent canvas turns a nested
    // one into a root.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto c = t->gameObject().getComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

bool Canvas::isSortRoot() const { return overrideSorting || isRootCanvas(); }

float Canvas::effectiveScaleFactor() const {
    float s = scaleFactor;
    if (auto scaler = getComponent<CanvasScaler>(); scaler && scaler->enabled())
        s = scaler->computeScale(Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    // A zero, negative, infinite or NaN scale becomes 1, so layout can rely on a positive finite
    // unit.
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

int Canvas::drawLayer() const {
    if (renderMode == RenderMode::WorldSpace) return kWorldCanvasLayer + sortingOrder;
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    // Recurses upwards until a canvas is world-space, a root or overrides sorting, so the
    // sortingOrder of a plain nested canvas has no effect.
    if (auto parent = transform().parent() ? transform().parent()->gameObject().getComponentInParent<Canvas>() : Ref<Canvas>())
        return parent->drawLayer();
    return sortingOrder;
}

Canvas::RootLayout Canvas::rootLayout() const {
    RootLayout out;
    out.unit = effectiveScaleFactor();
    if (renderMode != RenderMode::WorldSpace) {
        out.rect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        return out;
    }
    // A world-space canvas keeps its on-screen size; only its place follows the world point.
    const Vector3 anchor = (followTarget ? followTarget->position() : transform().position()) + followOffset;
    auto screen = worldToScreen(anchor);
    auto rt = getComponent<RectTransform>();
    const Vector2 size = (rt ? rt->sizeDelta : Vector2{100, 100}) * out.unit;
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    // A hidden canvas still reports its size, placed at the origin. A maxDistance of 0 or less
    // switches the distance limit off.
    if (!screen || (maxDistance > 0 && screen->z > maxDistance)) {
        out.visible = false;
        out.rect = Rect(0, 0, size.x, size.y);
        return out;
    }
    const Vector2 at{screen->x, screen->y};
    // Puts the pivot on the projected point: at (400, 300) with pivot (0.5, 0) and size (200,
    // 100), the rectangle starts at (300, 300).
    out.rect = Rect(at - Vector2::scale(pivot, size), size);
    return out;
}

void Canvas::setWorldToScreen(WorldToScreenFn fn) { projector() = std::move(fn); }

std::optional<Vector3> Canvas::worldToScreen(const Vector3& p) {
    std::optional<Vector3> s;
    if (projector()) s = projector()(p);
    else if (auto cam = Camera::main()) s = cam->worldToScreenPoint(p);
    // Applies to a custom projector too, so that function must return a positive z for points to
    // be shown.
    if (!s || s->z <= 0) return std::nullopt;
    return s;
}

float CanvasScaler::computeScale(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending logarithms lets doubling and halving cancel out: a 3840x540 screen against a
    // 1920x1080 reference gives w = 1 and h = -1, so a match of 0.5 yields scale 1. A match of 0
    // follows the width alone, 1 the height.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    const float m = mathf::clamp01(matchWidthOrHeight);
    return std::pow(2.0f, w + (h - w) * m);
}

GroupState CanvasGroup::apply(const GroupState& above) const {
    // Alphas multiply, so 0.5 under 0.5 gives 0.25, while the flags can be turned off but not back
    // on. Ignoring parents restarts from the default state.
    GroupState s = ignoreParentGroups ? GroupState{} : above;
    s.alpha *= mathf::clamp01(alpha);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

GroupState CanvasGroup::effective(const GameObject& go) {
    // From the top-most object down; on one object its groups fold last to first.
    const Transform* parent = go.transform().parent();
    // Ancestors are folded first because apply needs the state above it. Nothing is cached, so
    // each call walks up to the root.
    GroupState s = parent ? effective(parent->gameObject()) : GroupState{};
    const auto& comps = go.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        if (!(*it)->is<CanvasGroup>()) continue;
        const auto* g = static_cast<const CanvasGroup*>(it->get());
        if (g->enabled()) s = g->apply(s);
    }
    return s;
}

}  // namespace dd
