// MissionSelection: the mission screen between the skin screen and a mission level. One tile a
// mission in ladder order; tiles past the stored "UnlockLevel" are locked. Tapping an unlocked
// tile selects it, Play stores it as "Level" and loads its scene with the percent display;
// Practice opens the free practice ground. Depends on core, ui, scene, store, the progress keys.
#pragma once
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace dd {

class MissionSelection : public Behaviour {
    DD_OBJECT(MissionSelection, Behaviour)
public:
    /// Scene per mission level index, as the mission hub lists them.
    List<std::string> LevelSceneName;
    /// The missions' names, shown for the selected one.
    List<std::string> Titles;
    List<Ref<Button>> Tiles;
    /// The lock over each tile.
    List<Ref<GameObject>> Locks;
    /// The ring round each tile that marks the selected one.
    List<Ref<GameObject>> Rings;
    Ref<Text> SelectedTitle;
    std::string PracticeScene = "TownPractice";
    Ref<GameObject> Loading;
    Ref<Slider> LoadingSlider;
    Ref<Text> LoadingText;
    std::shared_ptr<AsyncOperation> operation;
    /// The selected mission level index.
    int selected = 0;
    /// The highest unlocked index as read at start.
    int unlocked = 0;

    void Start() override;
    /// Selects an unlocked mission; a locked one is refused.
    void Select(int level);
    /// Stores the selected mission as "Level" and loads it.
    void Play();
    /// Loads the free practice ground.
    void Practice();

private:
    void show();
};

}  // namespace dd
