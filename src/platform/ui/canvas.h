// Canvas, CanvasScaler and CanvasGroup: where a user-interface tree is drawn and how its
// units map to pixels, and the alpha / interaction switches a subtree inherits.
// Overlay canvases cover the screen and sort by sortingOrder; a world-space canvas follows
// an object and is placed where the main camera sees that point. Depends on dd_core, dd_render (Screen).
#pragma once
#include <functional>
#include <optional>

#include "platform/core/game_object.h"

namespace dd {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
DD_ENUM(RenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2})

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
DD_ENUM(ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})

/// Maps a world point to screen pixels (z = distance in front of the camera), or nothing.
using WorldToScreenFn = std::function<std::optional<Vector3>(const Vector3&)>;

class Canvas : public Behaviour {
    DD_OBJECT(Canvas, Behaviour)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws on top and takes the pointer first.
    int sortingOrder = 0;
    /// A nested canvas with this set sorts on its own sortingOrder instead of its parent's place.
    bool overrideSorting = false;
    /// Pixels per canvas unit when no CanvasScaler sets it.
    float scaleFactor = 1;
    /// World space: the object the canvas floats over (its own transform when empty).
    Ref<Transform> followTarget;
    /// World space: offset from the followed point, in world units.
    Vector3 followOffset{0, 0, 0};
    /// World space: hidden while the followed point is farther than this from the camera
    /// (world units; 0: always shown), so far-off labels do not crowd the screen.
    float maxDistance = 0;

    void Awake() override;
    /// True when no enabled canvas sits above this one.
    bool isRootCanvas() const;
    /// True when this canvas starts a drawing order of its own (a root, or overrideSorting).
    bool isSortRoot() const;
    /// Pixels per unit in effect (the scaler's when there is one).
    float effectiveScaleFactor() const;
    /// The layer its drawing and raycasts use: overlays by sortingOrder, world-space canvases below every overlay.
    int drawLayer() const;
    /// The rectangle of a root canvas on screen.
    struct RootLayout {
        Rect rect;
        float unit = 1;
        bool visible = true;
    };
    RootLayout rootLayout() const;

    /// Replaces the main camera's projection for world-space canvases (tests, split views); empty restores it.
    static void setWorldToScreen(WorldToScreenFn fn);
    /// Where p is on screen through the installed projection, else the main camera; nothing when
    /// there is no camera or p is behind it.
    static std::optional<Vector3> worldToScreen(const Vector3& p);
};

/// Layer base of world-space canvases: they draw under every overlay canvas.
constexpr int kWorldCanvasLayer = -20000;

class CanvasScaler : public Behaviour {
    DD_OBJECT(CanvasScaler, Behaviour)
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    /// 0 follows the width, 1 the height, between blends them (in log space).
    float matchWidthOrHeight = 0;

    /// Pixels per canvas unit for a screen of this size.
    float computeScale(Vector2 screen) const;
};

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
    DD_OBJECT(CanvasGroup, Behaviour)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// What the groups on go and above it add up to.
    static GroupState effective(const GameObject& go);
    /// Folds this group into the state inherited from above.
    GroupState apply(const GroupState& above) const;
};

}  // namespace dd
