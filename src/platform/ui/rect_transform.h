// RectTransform: the layout of a user-interface object inside its parent's rectangle.
// It sits beside the object's Transform: the Transform keeps the hierarchy and the scale
// (a scaled parent scales its children), the RectTransform says where the rectangle goes.
// Layout is in canvas units; the canvas turns units into pixels (CanvasScaler). Screen
// rectangles are pixels with the origin at the bottom-left and y up. Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class Canvas;

/// A laid-out rectangle: where it is on screen and how many pixels one layout unit takes.
struct UiLayout {
    Rect rect;
    Vector2 unit{1, 1};
    bool visible = true;  // false when its world-space canvas is behind the camera
};

class RectTransform final : public Component {
    DD_OBJECT(RectTransform, Component)
public:
    /// Fractions of the parent rectangle where the corners are anchored.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point (fractions of this rectangle) that anchoredPosition places and scale turns about.
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot offset from the anchor reference point, in canvas units.
    Vector2 anchoredPosition{0, 0};
    /// Size beyond the anchors' span, in canvas units.
    Vector2 sizeDelta{100, 100};
    /// In the left-handed layout the rectangle takes the mirror place in its parent (a joystick
    /// at the bottom left goes to the bottom right); what lies inside it is laid out as usual.
    bool mirrorForLeftHand = false;

    /// The left-handed layout: on-screen controls marked mirrorForLeftHand change sides.
    static void setLeftHanded(bool on);
    static bool leftHanded();

    /// The rectangle on screen in pixels, after the canvas scale and the transforms' scales.
    Rect screenRect() const;
    /// Screen rectangle, pixels per unit, visibility.
    UiLayout layout() const;
    /// Size in canvas units, as the parent's layout gives it.
    Vector2 size() const;
    /// Corners at the parent's corners: fills the parent exactly.
    void stretchToParent();
    /// Anchors and pivot at one point of the parent (fractions), placed at offset units from it, of this size.
    void place(Vector2 anchor, Vector2 offset, Vector2 size, Vector2 pivotAt = {0.5f, 0.5f});
    /// The nearest canvas at or above this object, or null.
    Ref<Canvas> canvas() const;
};

/// The layout of any object under a canvas; an object without a RectTransform fills its parent.
UiLayout layoutOf(const GameObject& go);
/// The layout of go inside its parent's layout, with go's RectTransform rt (null: fills it).
/// layoutOf is this applied from the root canvas down.
UiLayout layoutInParent(const UiLayout& parent, const GameObject& go, const RectTransform* rt);

/// Adds a RectTransform to go if it has none; returns it.
RectTransform& ensureRectTransform(GameObject& go);

}  // namespace dd
