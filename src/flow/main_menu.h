// MainMenu: the main menu's links and its percent loading screen. Rate and More hold the
// two store links (taken from the settings "links.rate" and "links.more" when the scene
// leaves them empty). Depends on core, ui, scene, app, launch (Settings).
#pragma once
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class MainMenu : public Behaviour {
    DD_OBJECT(MainMenu, Behaviour)
public:
    std::string Rate;
    std::string More;
    Ref<Slider> LoadingSlider;
    Ref<Text> LoadingText;
    Ref<GameObject> Loading;
    /// The running load, held while the loading sequence runs.
    std::shared_ptr<AsyncOperation> operation;

    void Awake() override;
    void Start() override;
    /// Writes Msg to the debug log ("Analytic Error" if that fails).
    void GoogleAnalytic(std::string Msg);
    /// Loads the named scene with the percent loading display.
    void SceneLoad(std::string scene);
    void RateUs();
    void MoreGames();
    void Adds() {}
};

}  // namespace dd
