// Screen placement of interface elements for the open-world interface: where an element's
// pivot sits on screen, and placing or moving it there, whatever its anchors and its canvas
// scale. Screen points are pixels from the bottom-left corner. Depends on dd_ui.
#pragma once
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace dd {

/// The screen point of rt's pivot.
Vector2 pivotScreenPoint(const RectTransform& rt);
/// Moves rt (keeping its anchors) so that its pivot lands on the screen point.
void placePivotAt(RectTransform& rt, Vector2 screen);
/// The centre of go's rectangle on screen (a Transform without a rectangle fills its parent).
Vector2 screenCentreOf(const GameObject& go);
/// Where camera sees a world point, depth dropped; the main camera when camera is null.
/// Nothing when there is no camera at all.
bool worldToScreen2D(Camera* camera, const Vector3& world, Vector2& out);

}  // namespace dd
