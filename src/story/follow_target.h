// FollowTarget: someone who walks after a target — the kids behind Dad. It keeps to the path
// the target took (breadcrumbs every half metre), so it goes round the corners he went round
// instead of through walls, walks (or runs, when far behind) until it is `distance` behind him
// along that path, and stands facing him. Its Animator's "Forward" says how fast it goes (0.5 a
// walk, 1 a run), so the walking poses play. A target that jumps (the story moved him) takes
// the follower along to a spot beside him. Moves its object directly (no rigid body).
// Depends on dd_core, dd_anim.
#pragma once
#include <deque>

#include "platform/core/game_object.h"

namespace dd {

class FollowTarget : public Behaviour {
    DD_OBJECT(FollowTarget, Behaviour)
public:
    Ref<Transform> target;
    /// Metres behind the target it stops.
    float distance = 1.6f;
    /// Metres to the target's right (negative: left) of the spot it goes to when the target jumps.
    float sideOffset = 0.8f;
    float walkSpeed = 1.5f;
    float runSpeed = 3.8f;
    /// Farther than this behind, it runs.
    float runBeyond = 5;

    void OnEnable() override;
    void Update() override;

private:
    void jumpBeside(const Transform& t);
    std::deque<Vector3> crumbs_;
    Vector3 lastTarget_;
};

}  // namespace dd
