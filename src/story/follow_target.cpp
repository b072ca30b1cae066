/*
 * Makes a character retrace its target's path instead of cutting straight across. Each frame the
 * target's position may add a crumb to a trail, the character heads for the oldest crumb, and the
 * length of trail left decides between standing, walking and running. Distances ignore height. A
 * target that moves too far in one frame is treated as teleported, and the trail starts afresh
 * beside it.
 */
#include "story/follow_target.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(FollowTarget) {
    t.field("target", &FollowTarget::target);
    t.field("distance", &FollowTarget::distance);
    t.field("sideOffset", &FollowTarget::sideOffset);
    t.field("walkSpeed", &FollowTarget::walkSpeed);
    t.field("runSpeed", &FollowTarget::runSpeed);
    t.field("runBeyond", &FollowTarget::runBeyond);
}

namespace {
float flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
constexpr float kCrumb = 0.5f;
constexpr float kJump = 8.0f;
}  // namespace

void FollowTarget::OnEnable() {
    crumbs_.clear();
    // Without this, movement made while the follower was off would count as a jump on the first
    // update.
    if (const Transform* t = target.get()) lastTarget_ = t->position();
}

void FollowTarget::jumpBeside(const Transform& t) {
    const Vector3 spot = t.position() + t.right() * sideOffset - t.forward() * (distance * 0.6f);
    transform().setPosition(spot);
    transform().setRotation(t.rotation());
    crumbs_.clear();
}

void FollowTarget::Update() {
    const Transform* t = target.get();
    if (!t) return;
    const Vector3 goal = t->position();
    if (flat(goal, lastTarget_) > kJump) jumpBeside(*t);
    // Runs before the trail is read: after a clear it adds a crumb, so front() and back() below
    // are valid.
    if (crumbs_.empty() || flat(goal, crumbs_.back()) > kCrumb) crumbs_.push_back(goal);
    lastTarget_ = goal;

    Transform& self = transform();
    const Vector3 here = self.position();
    // How far it still is from the target along his path, from the crumb it heads for.
    while (crumbs_.size() > 1 && flat(here, crumbs_.front()) < 0.3f) crumbs_.pop_front();
    // Sums the legs: 1 to the first crumb, 0.5 to the next and 0.3 to the target give 1.8.
    float along = flat(here, crumbs_.front());
    for (std::size_t i = 1; i < crumbs_.size(); ++i) along += flat(crumbs_[i - 1], crumbs_[i]);
    along += flat(crumbs_.back(), goal);

    float speed = 0;
    if (along > distance) speed = along > runBeyond ? runSpeed : walkSpeed;
    const float dt = Time::deltaTime();
    Vector3 face = goal - here;
    if (speed > 0) {
        const Vector3 to = crumbs_.front() - here;
        const float d = std::sqrt(to.x * to.x + to.z * to.z);
        // Capped at the distance left, so a long frame cannot overshoot the crumb.
        const float step = std::min(d, speed * dt);
        if (d > 1e-4f) {
            self.setPosition({here.x + to.x / d * step, goal.y, here.z + to.z / d * step});
            face = to;
        }
    }
    face.y = 0;
    if (face.sqrMagnitude() > 1e-4f) {
        const Quaternion want = Quaternion::lookRotation(face.normalized());
        // At 0.02 s a frame covers a fifth of the remaining turn; the cap stops it at the full
        // turn from 0.1 s up.
        self.setRotation(Quaternion::slerp(self.rotation(), want, std::min(1.0f, 10 * dt)));
    }
    if (auto a = getComponent<Animator>()) {
        const float forward = speed <= 0 ? 0.0f : (speed >= runSpeed ? 1.0f : 0.5f);
        a->setFloat("Forward", forward, 0.15f, dt);
    }
}

}  // namespace dd
