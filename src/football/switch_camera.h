// SwitchCamera: chooses the front view (behind the shooter) or the back view (behind the
// goal, for the player keeping goal); in the back view the keeper, the net and the wall turn
// 40 % opaque so the shot stays visible. Depends on core, render materials and renderers,
// and the wall.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/material.h"

namespace dd {

class SwitchCamera : public Behaviour {
    DD_OBJECT(SwitchCamera, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<SwitchCamera> share;

    Ref<GameObject> _cameraFront;
    Ref<GameObject> _cameraBack;
    bool _isFront = true;
    Ref<Material> _matGK1, _matGK2, _matGK3, _matNetGoal;
    /// The keeper's figure: the rest of his materials (skin, shorts, socks, boots, hair,
    /// gloves, face) fade with the kit, so in the back view the whole keeper is evenly
    /// see-through rather than a ghost shirt on an opaque body. Optional.
    Ref<GameObject> _keeperFigure;

    void Awake() override;
    bool IsFront() const { return _isFront; }
    /// Applies the front (true) or back (false) view.
    void setIsFront(bool front);
    /// The player keeps goal (true) means the back view.
    void OnToggle_BeGoalKeeper(bool beGoalKeeper) { setIsFront(!beGoalKeeper); }
    void onValueChange_FrontCamera(bool front) { setIsFront(front); }

private:
    void fadeKeeper(bool front, float alpha);
    // Each faded material of the keeper and the shader it had before the first back view.
    std::vector<std::pair<Ref<Material>, std::string>> keeperShaders_;
};

}  // namespace dd
