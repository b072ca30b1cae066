#include "story/portrait_camera.h"

#include <vector>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(PortraitCamera) {
    t.field("distance", &PortraitCamera::distance);
    t.field("height", &PortraitCamera::height);
    t.field("player", &PortraitCamera::player, false);
}

namespace {
// The figure's head point (Hips/Spine/Head), else the shallowest object named "Head" (a prop
// the character carries may have a part of that name deeper down).
Transform* findHead(Transform& root) {
    if (Transform* t = root.find("Hips/Spine/Head")) return t;
    std::vector<Transform*> level{&root};
    while (!level.empty()) {
        std::vector<Transform*> next;
        for (Transform* t : level) {
            if (t != &root && t->gameObject().name() == "Head") return t;
            next.insert(next.end(), t->children().begin(), t->children().end());
        }
        level.swap(next);
    }
    return nullptr;
}
}  // namespace

void PortraitCamera::LateUpdate() {
    if (!player || !player->gameObject().activeInHierarchy()) {
        GameObject* p = GameObject::findWithTag("Player");
        player = p ? Ref<Transform>(&p->transform()) : Ref<Transform>();
        head_ = {};
    }
    if (!player) return;
    if (!head_) {
        Transform* h = findHead(*player);
        head_ = Ref<Transform>(h ? h : player.get());
    }
    // Figures keep the head point at the neck; the face is a little above it.
    const Vector3 face = head_ == player ? player->position() + Vector3{0, 1.6f, 0} : head_->position() + Vector3{0, 0.12f, 0};
    Vector3 forward = player->forward();
    forward.y = 0;
    forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : Vector3::forward();
    transform().setPosition(face + forward * distance + Vector3{0, height, 0});
    transform().lookAt(face);
}

}  // namespace dd
