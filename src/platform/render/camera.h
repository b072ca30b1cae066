// Camera: a view into the world — perspective or orthographic projection, a normalised
// viewport rect on the screen, a draw order (depth), what to clear, and the conversions
// between world, viewport and screen points. Screen points are pixels with the origin at
// the bottom-left and y up; their z is the distance in front of the camera in world units.
// Works headless against Screen's size. Depends on core, screen.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace dd {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
DD_ENUM(CameraClearFlags, {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4})

class Camera : public Behaviour {
    DD_OBJECT(Camera, Behaviour)
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // full vertical angle, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport, normalised to the screen
    float depth = 0;        // lower draws first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int cullingMask = -1;  // layers drawn: bit i for layer i
    bool allowFog = true;  // false: the scene's haze leaves this camera's picture alone (map views)

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Ref<Camera> main();
    /// Every enabled camera on an active object, lowest depth first (creation order breaks ties).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    /// The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    /// Viewport width / height.
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    /// World point to screen pixels; z = distance in front of the camera (negative behind it).
    Vector3 worldToScreenPoint(const Vector3& world) const;
    /// World point to viewport (0..1 across the camera's rect); z as above.
    Vector3 worldToViewportPoint(const Vector3& world) const;
    /// Screen pixels (z = distance in front of the camera) to a world point.
    Vector3 screenToWorldPoint(const Vector3& screen) const;
    /// Viewport point (z = distance in front of the camera) to a world point.
    Vector3 viewportToWorldPoint(const Vector3& viewport) const;
    Vector3 screenToViewportPoint(const Vector3& screen) const;
    Vector3 viewportToScreenPoint(const Vector3& viewport) const;
    /// Ray from the near plane through a screen point (z ignored).
    Ray screenPointToRay(const Vector3& screen) const;
    Ray viewportPointToRay(const Vector3& viewport) const;

    /// True when the sphere may be seen by this camera (frustum test, no occlusion).
    bool maySee(const Vector3& center, float radius) const;
};

}  // namespace dd
