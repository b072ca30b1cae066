// GoalKeeperClone: the hidden copy of the goalkeeper that plays the same save animations
// and measures, every physics step, how far its outermost reach points stand to each side
// of it. The keeper reads these reaches to plan how far its body has to fly.
// Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class GoalKeeperClone : public Behaviour {
    DD_OBJECT(GoalKeeperClone, Behaviour)
public:
    /// The scene's copy, set when created.
    static inline Ref<GoalKeeperClone> share;

    Ref<Transform> _pointLeft;
    Ref<Transform> _pointRight;
    float nearDistanceLeft = 0;
    float nearDistanceRight = 0;
    Ref<Transform> cacheTrans;

    void Awake() override;
    void FixedUpdate() override;
    /// Recomputes both reaches now.
    void measure();
};

}  // namespace dd
