/*
 * Writes the element's laid-out rectangle into the camera's viewport as fractions of the screen,
 * on enable and again on each LateUpdate, and switches the camera on and off with this component.
 */
#include "platform/ui/camera_viewport.h"

#include "platform/core/type_builder.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace dd {

DD_REGISTER(CameraViewport) { t.field("targetCamera", &CameraViewport::targetCamera); }

void CameraViewport::Awake() { ensureRectTransform(gameObject()); }

void CameraViewport::OnEnable() {
    if (!targetCamera) return;
    // Fitted before enabling, so the camera does not start with an outdated rectangle.
    fit();
    targetCamera->setEnabled(true);
}

void CameraViewport::OnDisable() {
    if (targetCamera) targetCamera->setEnabled(false);
}

void CameraViewport::LateUpdate() { fit(); }

void CameraViewport::fit() {
    if (!targetCamera) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0) return;
    const Rect r = layoutOf(gameObject()).rect;
    // On a 1920-wide screen, x 960 and width 480 become 0.5 and 0.25.
    targetCamera->rect = Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

}  // namespace dd
