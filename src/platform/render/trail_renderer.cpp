/*
 * Records where an object has been and turns that path into a strip of triangles facing the
 * viewer. LateUpdate drops old points and adds new ones at the back, so points_ runs from oldest
 * to newest. The drawing and measuring methods only read that list and, while emitting, join its
 * end to the object's present position.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(TrailRenderer) {
    t.field("time", &TrailRenderer::time);
    t.field("startWidth", &TrailRenderer::startWidth);
    t.field("endWidth", &TrailRenderer::endWidth);
    t.field("startColor", &TrailRenderer::startColor);
    t.field("endColor", &TrailRenderer::endColor);
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.field("emitting", &TrailRenderer::emitting);
    t.property("positionCount", &TrailRenderer::positionCount, nullptr);
    t.op("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::getPosition(int i) const {
    if (i < 0 || i >= positionCount()) throwIndexError(i, points_.size());
    return points_[static_cast<std::size_t>(i)].position;
}

// Starts afresh, so that no streak joins the place where the object was disabled to where it is
// now.
void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::prune(double now) {
    // Times rise from front to back, so the loop can stop at the first point young enough. With
    // time 5 and now 12, points from 7 or earlier go; with time 0, all go.
    const double keep = std::max(time, 0.0f);
    while (!points_.empty() && now - points_.front().time >= keep) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::time();
    // Runs before the emitting test, so a trail that was switched off still fades out.
    prune(now);
    if (!emitting || time <= 0) return;
    const Vector3 p = transform().position();
    // Points are spaced by distance, not by frame, which bounds their number for a slow object;
    // buildRibbon closes the remaining gap.
    if (points_.empty() || Vector3::distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

float TrailRenderer::ribbonLength() const {
    if (points_.empty()) return 0;
    float len = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) len += Vector3::distance(points_[i - 1].position, points_[i].position);
    if (emitting) len += Vector3::distance(points_.back().position, transform().position());
    return len;
}

Bounds TrailRenderer::bounds() const {
    Bounds b{transform().position(), Vector3::zero()};
    for (auto& p : points_) b.encapsulate(p.position);
    b.expand(std::max(startWidth, endWidth));
    return b;
}

bool TrailRenderer::buildRibbon(const Vector3& viewer, std::vector<EffectVertex>& vertices,
                                std::vector<std::uint32_t>& indices) const {
    if (points_.empty() || time <= 0) return false;
    const double now = Time::time();
    std::vector<Point> pts(points_.begin(), points_.end());
    const Vector3 head = transform().position();
    // A head on top of the last point would give a segment without direction, so it is left out.
    if (emitting && Vector3::distance(pts.back().position, head) > 1e-4f) pts.push_back({head, now});
    if (pts.size() < 2) return false;
    // Indices count from here, as vertices may already hold other ribbons.
    const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vector3 p = pts[i].position;
        // The last point has no successor and takes the direction of the segment before it; the
        // size check above guarantees there is one.
        const Vector3 tangent = (i + 1 < pts.size() ? pts[i + 1].position - p : p - pts[i - 1].position).normalized();
        Vector3 side = Vector3::cross(tangent, viewer - p).normalized();
        // Looking straight along the ribbon leaves no sideways direction, so a fixed one stands
        // in.
        if (side == Vector3::zero()) side = Vector3::right();
        // At time 5, a point 2.5 seconds old has u = 0.5; widths 1 and 0 then give w = 0.25 to
        // each side.
        const float u = mathf::clamp01(static_cast<float>((now - pts[i].time) / time));  // 0 at the head
        const float w = mathf::lerp(startWidth, endWidth, u) * 0.5f;
        const Color c = Color::lerp(startColor, endColor, u);
        vertices.push_back({p + side * w, {u, 0}, c});
        vertices.push_back({p - side * w, {u, 1}, c});
    }
    for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
        const std::uint32_t a = base + 2 * i;
        // Points i and i + 1 own vertices a to a + 3, which form two triangles sharing the edge a
        // + 1, a + 2. With base 0 and i = 1 these are 2, 4, 3 and 3, 4, 5.
        indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return true;
}

}  // namespace dd
