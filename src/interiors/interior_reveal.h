// InteriorReveal: opens a building of the town while the player is in it. While the player
// (the object tagged "Player", followed even while the story hides him: in a cutscene he is
// still where he stood, at the wheel he rides with the car) stands inside the footprint box or
// on the porch box in front of the door, the town's building is switched off — its walls, roof
// and collider — and the interior (rooms, furniture, their colliders) switched on, seen from
// above; outside again, the other way round. Boxes are world-space centre and size.
// Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class InteriorReveal : public Behaviour {
    DD_OBJECT(InteriorReveal, Behaviour)
public:
    Ref<GameObject> building;
    Ref<GameObject> interior;
    Vector3 footprintCenter;
    Vector3 footprintSize{10, 6, 10};
    Vector3 porchCenter;
    Vector3 porchSize = Vector3::zero();

    void Start() override;
    /// Checked before every physics step too: the player the story just put indoors must not
    /// meet the building's walls in the step that follows.
    void FixedUpdate() override;
    void Update() override;
    /// Whether a point is inside (the footprint or the porch).
    bool contains(const Vector3& p) const;
    /// Whether the building stands open now.
    bool open() const { return open_; }

private:
    void show(bool inside);
    Ref<Transform> subject_;
    bool open_ = false;
    bool shown_ = false;
};

}  // namespace dd
