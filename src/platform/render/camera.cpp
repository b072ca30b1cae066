/*
 * Keeps a list of live cameras and converts points between world, viewport and screen pixels,
 * working everything out from the current fields and Screen size at each call, so no cached matrix
 * can go stale. A world point passes through the view matrix and the projection into viewport
 * space, which pixelRect then stretches to pixels. The way back undoes the projection with a
 * tangent instead of inverting a matrix. The z carried along is distance in view space, not clip
 * depth, and that is what makes the round trip possible.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/type_builder.h"
#include "platform/render/screen.h"

namespace dd {

DD_REGISTER(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    // Packed as x, y, width, height: the last two are sizes, not the far corner.
    t.property("rect", [](Camera& c) { return Vector4{c.rect.x, c.rect.y, c.rect.width, c.rect.height}; },
               [](Camera& c, const Vector4& v) { c.rect = Rect{v.x, v.y, v.z, v.w}; });
    t.field("depth", &Camera::depth);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("allowFog", &Camera::allowFog);
    // This and the two pixel sizes have null in the setter's place: they are derived from rect and
    // the screen, so there is no field to write.
    t.property("aspect", [](Camera& c) { return c.aspect(); }, nullptr);
    t.property("pixelWidth", [](Camera& c) { return c.pixelWidth(); }, nullptr);
    t.property("pixelHeight", [](Camera& c) { return c.pixelHeight(); }, nullptr);
    t.op("WorldToScreenPoint", &Camera::worldToScreenPoint);
    t.op("ScreenToWorldPoint", &Camera::screenToWorldPoint);
    t.op("WorldToViewportPoint", &Camera::worldToViewportPoint);
    t.op("ViewportToWorldPoint", &Camera::viewportToWorldPoint);
}

namespace {
std::vector<Camera*>& registry() {
    // Never deleted, so a camera destroyed late in shutdown can still remove itself.
    static auto* r = new std::vector<Camera*>();  // lives for the whole run
    return *r;
}
}  // namespace

// Disabled cameras are listed too; the queries filter them. The pointers are raw, so the
// destructor must take its own out.
Camera::Camera() { registry().push_back(this); }
Camera::~Camera() { std::erase(registry(), this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->isActiveAndEnabled() && !c->destroyPending()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Ref<Camera> Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : registry()) {
        if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
        // A tagged camera wins at once, wherever it stands in the list; depth plays no part here.
        if (c->compareTag("MainCamera")) return Ref<Camera>(c);
        if (!first) first = c;
    }
    return Ref<Camera>(first);
}

Rect Camera::pixelRect() const {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // Clamps the edges, not the size, so a rect hanging off the screen is cut: x 0.75 with width
    // 0.5 on an 800 pixel screen spans 600 to 800, 200 pixels wide.
    const float x0 = mathf::clamp01(rect.xMin()), y0 = mathf::clamp01(rect.yMin());
    const float x1 = mathf::clamp01(rect.xMax()), y1 = mathf::clamp01(rect.yMax());
    return Rect::minMaxRect(x0 * W, y0 * H, x1 * W, y1 * H);
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, so the projection never divides by an empty depth
    // range.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return Matrix4x4::ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::perspective(mathf::clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::view(transform().position(), transform().rotation());
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    const Vector3 v = worldToCameraMatrix().multiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(v, 1.0f);
    float w = clip.w;
    // A point in the plane of the eye has w near 0; nudging it, sign kept, gives huge but finite
    // coordinates.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, v.z};
}

Vector3 Camera::viewportToScreenPoint(const Vector3& vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::screenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    // An empty viewport gives 0 instead of a division by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::viewportToWorldPoint(const Vector3& vp) const {
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, d = vp.z;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, d};
    } else {
        // Half the view height at distance 1, with the same clamp as projectionMatrix so both
        // directions agree. At 60 degrees t is about 0.577, so the top edge at distance 10 lies
        // 5.77 above the axis.
        const float t = std::tan(mathf::clamp(fieldOfView, 0.01f, 179.0f) * mathf::Deg2Rad * 0.5f);
        local = {nx * d * t * aspect(), ny * d * t, d};
    }
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::screenToWorldPoint(const Vector3& s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Ray Camera::viewportPointToRay(const Vector3& vp) const {
    const Vector3 origin = viewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    // Orthographic rays are parallel, so only the origin varies. In perspective the direction is
    // the step between two points of the same viewport position, one unit of depth apart.
    if (orthographic) return Ray(origin, transform().forward());
    return Ray(origin, viewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1}) - origin);
}

Ray Camera::screenPointToRay(const Vector3& s) const { return viewportPointToRay(screenToViewportPoint(s)); }

bool Camera::maySee(const Vector3& center, float radius) const {
    const Vector3 v = worldToCameraMatrix().multiplyPoint3x4(center);
    if (v.z + radius < nearClipPlane || v.z - radius > farClipPlane) return false;
    float halfW, halfH;
    if (orthographic) {
        // A negative size turns the picture upside down; it sees the same box.
        halfH = std::fabs(orthographicSize);
        halfW = halfH * aspect();
        return std::fabs(v.x) <= halfW + radius && std::fabs(v.y) <= halfH + radius;
    }
    const float t = std::tan(mathf::clamp(fieldOfView, 0.01f, 179.0f) * mathf::Deg2Rad * 0.5f);
    // Unlike the orthographic branch, these are half extents per unit of depth, not world units.
    halfH = t;
    halfW = t * aspect();
    // Distance from the centre to each side plane of the frustum (planes through the eye).
    const float sy = 1.0f / std::sqrt(1 + halfH * halfH), sx = 1.0f / std::sqrt(1 + halfW * halfW);
    // At 90 degrees halfH is 1 and sy about 0.707: a centre at height 12 and depth 10 is 1.41
    // outside the top plane, so radius 1 is rejected and radius 2 kept.
    if ((v.y - halfH * v.z) * sy > radius || (-v.y - halfH * v.z) * sy > radius) return false;
    if ((v.x - halfW * v.z) * sx > radius || (-v.x - halfW * v.z) * sx > radius) return false;
    // A sphere just outside a corner can pass every plane, so true means perhaps, while false is
    // certain.
    return true;
}


}  // namespace dd
