// Off-screen target indicators: markers for world targets (mission destinations, targets).
// While a target is in view it gets a marker at its screen position; off screen, an arrow at
// the screen edge pointing towards it. Indicators belong to the world's AnimSystem and drop
// out by themselves when their target is destroyed. The computed state is readable for
// tests; the OffScreenIndicator component draws it in the overlay pass through a drawer that
// the renderer installs. Depends on core, anim system.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/anim_system.h"
#include "platform/core/game_object.h"

namespace dd {

/// What the indicators are projected with: a perspective camera and a screen size in pixels.
struct ScreenView {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float fieldOfView = 60;  // vertical, degrees
    float width = 1280, height = 720;
};

class OffScreenIndicator : public Behaviour {
    DD_OBJECT(OffScreenIndicator, Behaviour)
public:
    // ---- authored look -------------------------------------------------------------
    float edgeMargin = 48;   // pixels kept between an edge arrow and the screen border
    float arrowSize = 56;    // pixels
    float markerSize = 40;   // pixels
    float heightOffset = 2;  // world units above the target's pivot
    Color destinationColor{0.25f, 0.85f, 1.0f, 1.0f};
    Color targetColor{1.0f, 0.35f, 0.25f, 1.0f};
    std::string arrowTexture = "ui/indicator_arrow";
    std::string destinationTexture = "ui/indicator_destination";
    std::string targetTexture = "ui/indicator_target";

    /// Adds (or restyles) the indicator of a target; style 0 destination, 1 target.
    static void addIndicator(Transform& target, int style);
    static void removeIndicator(Transform& target);
    static void removeAll();
    /// The indicator of a target, or nullptr.
    static const IndicatorEntry* find(const Transform& target);
    /// Every live indicator, as last computed.
    static std::vector<IndicatorEntry> indicators();
    /// Recomputes every indicator from the current view (the AnimSystem calls it after LateUpdate).
    static void updateAll();
    /// Where a world point lands: screen pixels (origin bottom-left) and distance in front of the view.
    static Vector3 project(const ScreenView& view, const Vector3& world);
    /// Fills one entry for a world point seen through view (edge margin in pixels).
    static void compute(const ScreenView& view, const Vector3& world, float margin, IndicatorEntry& out);

    using ViewProvider = std::function<bool(ScreenView&)>;
    /// Replaces how the view is found; the default reads the object tagged "MainCamera".
    static void setViewProvider(ViewProvider p);
    /// The view the indicators use now; false when there is no camera.
    static bool currentView(ScreenView& out);
    /// Screen size used by the default view provider.
    static void setScreenSize(float width, float height);

    using Drawer = std::function<void(const OffScreenIndicator& look, const IndicatorEntry& e)>;
    /// How an indicator is drawn in the overlay pass (the renderer installs Draw2D here).
    static void setDrawer(Drawer d);

    /// addIndicator for event lists and scene code holding the component.
    void AddIndicator(Transform* target, int style);
    /// removeIndicator for event lists and scene code holding the component.
    void RemoveIndicator(Transform* target);
    void OnGUI() override;
};

}  // namespace dd
