/*
 * Applies one of two views by switching camera objects and rewriting the shader and alpha of
 * shared materials. Awake only publishes the instance, so no view is applied here until setIsFront
 * runs, through the property or one of the two toggle handlers. That call handles the cameras and
 * assigned materials first, then the rest of the keeper's figure, then the wall.
 */
#include "football/switch_camera.h"

#include "football/wall.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

void SwitchCamera::Awake() { share = this; }

void SwitchCamera::setIsFront(bool front) {
    _isFront = front;
    if (GameObject* f = _cameraFront.get()) f->setActive(front);
    if (GameObject* b = _cameraBack.get()) b->setActive(!front);
    // Only this material changes shader here; the other three change alpha alone.
    if (Material* m = _matGK3.get()) m->setShader(front ? "Diffuse" : "Transparent/Diffuse");
    const float alpha = front ? 1.0f : 0.4f;
    for (const Ref<Material>& ref : {_matGK1, _matGK2, _matGK3, _matNetGoal}) {
        Material* m = ref.get();
        if (!m) continue;
        Color c = m->color();
        c.a = alpha;
        m->setColor(c);
    }
    fadeKeeper(front, alpha);
    // Scenes without a free kick carry no wall.
    if (Wall* w = Wall::share.get()) w->setWallAlpha(front);
}

void SwitchCamera::fadeKeeper(bool front, float alpha) {
    GameObject* keeper = _keeperFigure.get();
    if (!keeper) return;
    // Filled once, before the loop below swaps any shader, so the stored names are the ones to
    // return to.
    if (keeperShaders_.empty()) {
        // The kit and the numbers are the authored materials above: they fade by their own rule.
        for (auto& r : keeper->getComponentsInChildren<RendererComponent>(true))
            for (const Ref<Material>& m : r->sharedMaterials) {
                // _matGK3 already has its new shader by now, so a first call for the back view
                // would store "Transparent/Diffuse" as its original.
                if (!m || m == _matGK1 || m == _matGK2 || m == _matGK3) continue;
                bool seen = false;
                // Renderers can share a material; one entry each is enough.
                for (auto& [known, shader] : keeperShaders_) seen = seen || known == m;
                if (!seen) keeperShaders_.emplace_back(m, m->shader());
            }
    }
    for (auto& [ref, shader] : keeperShaders_) {
        Material* m = ref.get();
        if (!m) continue;
        // A lit opaque surface blends as the kit does; one already blended keeps its shader.
        const bool opaqueLit = shader == "Diffuse" || shader == "Specular" || shader == "Standard";
        // For example, "Specular" becomes "Transparent/Diffuse" in the back view and "Specular"
        // again in front.
        m->setShader(front || !opaqueLit ? shader : "Transparent/Diffuse");
        Color c = m->color();
        c.a = alpha;
        m->setColor(c);
    }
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
    t.field("_keeperFigure", &SwitchCamera::_keeperFigure);
    // Writing this property applies the view, unlike the plain _isFront field.
    t.property("IsFront", &SwitchCamera::IsFront, &SwitchCamera::setIsFront);
    t.op("OnToggle_BeGoalKeeper", &SwitchCamera::OnToggle_BeGoalKeeper);
    t.op("onValueChange_FrontCamera", &SwitchCamera::onValueChange_FrontCamera);
}

}  // namespace dd
