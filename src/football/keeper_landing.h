// KeeperLanding: a diving keeper comes down to the ground. The dive clips only turn the
// body; when a dive has played out, this lowers the keeper's hips so that he lies on the
// turf instead of hanging at the height he took off from, and lifts him again as he gets
// back up. The further to the side the dive went, the lower he comes. Depends on core, anim.
#pragma once
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace dd {

class KeeperLanding : public Behaviour {
    DD_OBJECT(KeeperLanding, Behaviour)
public:
    /// How far the hips come down after a full side dive, metres.
    float drop = 0.62f;
    /// Seconds to come down and to get back up.
    float fallTime = 0.22f;
    float riseTime = 0.45f;
    /// Share of the dive clip after which he comes down.
    float landAt = 0.95f;
    Ref<Animator> _animator;
    Ref<Transform> _hips;

    void Start() override;
    void LateUpdate() override;
    /// 0 standing or in flight, 1 lying on the ground after a full dive.
    float landed() const { return landed_; }
    /// Height above the ground of the keeper's lowest point.
    float lowestPoint() const;

private:
    float landed_ = 0;
    float restY_ = 0;
    bool bound_ = false;
};

}  // namespace dd
