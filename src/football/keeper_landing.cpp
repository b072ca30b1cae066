/*
 * Lowers the hips by an eased share of drop once the "save" state has nearly played out. Start
 * records the resting height, and LateUpdate picks a target share, steps landed_ towards it and
 * writes the height afresh from restY_, so offsets do not add up over frames. Without hips, bound_
 * stays false and nothing moves.
 */
#include "football/keeper_landing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(KeeperLanding) {
    t.field("drop", &KeeperLanding::drop);
    t.field("fallTime", &KeeperLanding::fallTime);
    t.field("riseTime", &KeeperLanding::riseTime);
    t.field("landAt", &KeeperLanding::landAt);
    t.field("_animator", &KeeperLanding::_animator);
    t.field("_hips", &KeeperLanding::_hips);
    t.property("landed", [](KeeperLanding& k) { return k.landed(); }, nullptr);
    t.property("lowestPoint", [](KeeperLanding& k) { return k.lowestPoint(); }, nullptr);
}

void KeeperLanding::Start() {
    if (!_animator) _animator = getComponent<Animator>();
    if (!_hips) _hips = Ref<Transform>(transform().find("Hips"));
    if (Transform* h = _hips.get()) {
        restY_ = h->localPosition().y;
        bound_ = true;
    }
}

void KeeperLanding::LateUpdate() {
    if (!bound_) return;
    Animator* anim = _animator.get();
    float target = 0;
    if (anim && anim->isActiveAndEnabled()) {
        const AnimatorStateInfo s = anim->getCurrentAnimatorStateInfo(0);
        // In another state, before landAt or during a blend the target stays 0, which is also what
        // lifts him again. A "direction" of 0.8 gives 0.3 * 2.2 = 0.66.
        if (s.isName("save") && s.normalizedTime >= landAt && !anim->isInTransition(0)) {
            // 0.5 is the centre catch; 0 and 1 the full dives to either side.
            target = std::clamp(std::fabs(anim->getFloat("direction") - 0.5f) * 2.2f, 0.0f, 1.0f);
        }
    }
    const float dt = Time::deltaTime();
    // Steps are shares of the full way: with fallTime 0.22, a 0.022 s frame adds 0.1. A time of
    // zero or less jumps straight to the target, and min and max prevent overshoot.
    if (target > landed_) landed_ = std::min(target, landed_ + (fallTime > 0 ? dt / fallTime : 1.0f));
    else landed_ = std::max(target, landed_ - (riseTime > 0 ? dt / riseTime : 1.0f));
    // Falling speeds up towards the ground; getting up starts quickly and settles.
    const float k = landed_ * landed_ * (3 - 2 * landed_);
    Vector3 p = _hips->localPosition();
    p.y = restY_ - drop * k;
    _hips->setLocalPosition(p);
}

float KeeperLanding::lowestPoint() const {
    // Walks the active descendants with an explicit stack; an inactive object drops its whole
    // subtree. The result compares pivot heights with this object's own y, and is 0 without active
    // children.
    float low = transform().position().y + 100;
    bool any = false;
    std::vector<Transform*> stack;
    for (Transform* c : transform().children()) stack.push_back(c);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->gameObject().activeInHierarchy()) continue;
        low = std::min(low, t->position().y);
        any = true;
        for (Transform* c : t->children()) stack.push_back(c);
    }
    return any ? low - transform().position().y : 0.0f;
}

}  // namespace dd
