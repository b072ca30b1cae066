// Part of dd_camerarig: hands the off-screen indicators the renderer's main camera and
// screen, and draws them with Draw2D in the overlay pass.
#include "platform/anim/off_screen_indicator.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"

namespace dd {
namespace {

bool mainCameraView(ScreenView& v) {
    Ref<Camera> cam = Camera::main();
    if (!cam) return false;
    v.position = cam->transform().position();
    v.rotation = cam->transform().rotation();
    v.fieldOfView = cam->fieldOfView;
    v.width = static_cast<float>(Screen::width());
    v.height = static_cast<float>(Screen::height());
    return true;
}

void drawIndicator(const OffScreenIndicator& look, const IndicatorEntry& e) {
    const Color c = e.style == 1 ? look.targetColor : look.destinationColor;
    if (e.onScreen) {
        const float s = look.markerSize;
        Draw2D::image(Rect(e.screenPosition.x - s * 0.5f, e.screenPosition.y - s * 0.5f, s, s),
                      e.style == 1 ? look.targetTexture : look.destinationTexture, c, 50);
        const std::string metres = std::to_string(static_cast<int>(e.distance + 0.5f)) + " m";
        Draw2D::text(Rect(e.screenPosition.x - 60, e.screenPosition.y - s * 0.5f - 26, 120, 24), metres, 18, c,
                     TextAnchor::MiddleCenter, false, 50);
        return;
    }
    // Draw2D has no rotated images: an arrow is a head square pushed out along the edge angle
    // with a smaller tail square behind it, which reads as a pointer at any angle.
    const float s = look.arrowSize;
    const float a = e.edgeAngle * mathf::Deg2Rad;
    const Vector2 dir{std::cos(a), std::sin(a)};
    const Vector2 head = e.screenPosition;
    const Vector2 tail = head - dir * (s * 0.55f);
    Draw2D::rect(Rect(tail.x - s * 0.2f, tail.y - s * 0.2f, s * 0.4f, s * 0.4f), c.withAlpha(0.7f), 50);
    Draw2D::image(Rect(head.x - s * 0.3f, head.y - s * 0.3f, s * 0.6f, s * 0.6f), look.arrowTexture, c, 51);
}

[[maybe_unused]] const bool installed = [] {
    OffScreenIndicator::setViewProvider(mainCameraView);
    OffScreenIndicator::setDrawer(drawIndicator);
    return true;
}();

}  // namespace
}  // namespace dd
