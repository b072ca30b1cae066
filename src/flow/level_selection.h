// LevelSelection: one class for the family, football and archery level screens. Before
// its first tick it makes the level buttons up to the stored unlock counter of the stored
// mode interactive; the level buttons store the level and load its scene.
// Depends on core, ui, scene, store.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/slider.h"

namespace dd {

class LevelSelection : public Behaviour {
    DD_OBJECT(LevelSelection, Behaviour)
public:
    /// Level button objects in level order.
    List<Ref<GameObject>> Levels;
    Ref<GameObject> loading;
    Ref<Slider> sliderBar;
    Ref<GameObject> levels;
    Ref<GameObject> playBtn;
    Ref<GameObject> LvlSelectionSound;

    void Start() override;
    /// Stores lvl under "Activity"; loads nothing.
    void PlayLvl(int lvl);
    /// Stores scene under "CurrentEnv" and loads that build index.
    void PlayEnv(int scene);
    void PlayFootBall(int lvl);
    void PlayArcheryLvl(int lvl);
    /// Back to the main menu (build index 1).
    void Back();
};

}  // namespace dd
