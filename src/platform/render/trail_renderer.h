// TrailRenderer: a ribbon behind a moving object made from where it was over the last
// `time` seconds of scaled time — wide and opaque at the object, narrowing and fading to the
// tail. Setting time to 0 empties it (the ball does this so that a teleport does not streak).
// Depends on core, renderers, render_frame.
#pragma once
#include <deque>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"

namespace dd {

class TrailRenderer : public RendererComponent {
    DD_OBJECT(TrailRenderer, RendererComponent)
public:
    float time = 5;  // seconds a point stays in the ribbon
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    /// Forgets every point; the ribbon starts again at the object.
    void Clear();
    /// Recorded points (the object's current position is added as the head when drawn).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 getPosition(int i) const;
    /// Length of the ribbon along its points, head included, in world units.
    float ribbonLength() const;
    /// Appends the ribbon facing viewer as triangles; false when there is nothing to draw.
    bool buildRibbon(const Vector3& viewer, std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices) const;
    Bounds bounds() const override;

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    void prune(double now);
    std::deque<Point> points_;
};

}  // namespace dd
