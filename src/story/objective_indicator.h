// ObjectiveIndicator: the on-screen marker of the mission objective. While the target is in
// view the marker glides to the point above it; when it is off screen (or behind the camera)
// the marker sits at the screen's edge with an arrow turned towards it. The marker keeps
// ClampOffeSet pixels away from every edge and off the on-screen controls it is told of;
// without a target it hides (through its canvas group, when it has one). Depends on dd_core, dd_ui, the mission hub seam.
#pragma once
#include "platform/core/list.h"
#include "platform/ui/graphic.h"

namespace dd {

class ObjectiveIndicator : public Behaviour {
    DD_OBJECT(ObjectiveIndicator, Behaviour)
public:
    Ref<Transform> Target;
    float speed = 5;
    /// World height added above the target.
    float yOffset = 2.5f;
    /// Pixels kept from the screen edge.
    int ClampOffeSet = 100;
    /// Half the screen less ClampOffeSet, in pixels (computed before the first tick).
    int WidthClamp = 0;
    int HeightClamp = 0;
    /// The edge arrow (shown off screen, turned towards the target).
    Ref<Transform> Arrow;
    /// Its own rectangle.
    Ref<RectTransform> Rect;
    /// The camera faces the target (within about 45 degrees).
    bool FacingTowardsTarget = false;
    /// Optional label showing the distance to the target in metres.
    Ref<Text> DistanceText;
    /// On-screen controls and counters the marker must not sit on (the joystick, the action
    /// buttons, the coin counter...): a marker that would land on one is moved out of it to
    /// its nearest free side, still inside the clamp. Hidden ones do not count.
    List<Ref<RectTransform>> keepClearOf;
    /// Pixels kept between the marker (with its arrow) and each of them.
    float keepClearMargin = 6;

    void Start() override;
    void Update() override;
    /// True when the screen point lies on the screen and the camera faces the target.
    bool onScreen(Vector3 input);
    /// The marker's offset from the screen centre in pixels.
    Vector2 offsetFromCentre() const;
    /// Where a marker whose pivot would land at `at` goes instead so as to stay clear of
    /// keepClearOf, within the clamp (screen pixels).
    Vector2 clearPlace(Vector2 at) const;
};

}  // namespace dd
