/*
 * Keeps one flag in step with two camera objects, four materials and the wall's opacity. Both
 * toggle handlers and the IsFront property end in setIsFront, which applies everything at once.
 */
#include "football/switch_camera.h"

#include "football/wall.h"
#include "platform/core/type_builder.h"

namespace dd {

void SwitchCamera::Awake() { share = this; }

void SwitchCamera::setIsFront(bool front) {
    _isFront = front;
    if (GameObject* f = _cameraFront.get()) f->setActive(front);
    if (GameObject* b = _cameraBack.get()) b->setActive(!front);
    // Only this material changes shader; the loop below then gives all four the new alpha.
    if (Material* m = _matGK3.get()) m->setShader(front ? "Diffuse" : "Transparent/Diffuse");
    const float alpha = front ? 1.0f : 0.4f;
    for (const Ref<Material>& ref : {_matGK1, _matGK2, _matGK3, _matNetGoal}) {
        Material* m = ref.get();
        if (!m) continue;
        // Changing a copy of the current colour keeps its red, green and blue and replaces the
        // alpha alone.
        Color c = m->color();
        c.a = alpha;
        m->setColor(c);
    }
    // Scenes without a free kick carry no wall.
    if (Wall* w = Wall::share.get()) w->setWallAlpha(front);
}

DD_REGISTER(SwitchCamera) {
    t.staticField("share", &SwitchCamera::share, true);
    t.field("_cameraFront", &SwitchCamera::_cameraFront);
    t.field("_cameraBack", &SwitchCamera::_cameraBack);
    t.field("_isFront", &SwitchCamera::_isFront);
    t.field("_matGK1", &SwitchCamera::_matGK1);
    t.field("_matGK2", &SwitchCamera::_matGK2);
    t.field("_matGK3", &SwitchCamera::_matGK3);
    t.field("_matNetGoal", &SwitchCamera::_matNetGoal);
    // Writing the property runs setIsFront, so it switches the view as well as the flag.
    t.property("IsFront", &SwitchCamera::IsFront, &SwitchCamera::setIsFront);
    t.op("OnToggle_BeGoalKeeper", &SwitchCamera::OnToggle_BeGoalKeeper);
    t.op("onValueChange_FrontCamera", &SwitchCamera::onValueChange_FrontCamera);
}

}  // namespace dd
