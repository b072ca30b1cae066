// MenuManager: the main menu's Play button, its three fixed links (developer page, game
// page, privacy policy: the settings "links.developerPage", "links.gamePage",
// "links.privacyPolicy") and the persisted sensitivity slider. Depends on core, ui, app, launch.
#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"

namespace dd {

class MenuManager : public Behaviour {
    DD_OBJECT(MenuManager, Behaviour)
public:
    Ref<GameObject> loading;
    Ref<GameObject> settingsPanel;
    Ref<GameObject> Environment;
    Ref<Slider> SensitivitSlider;
    Ref<Slider> sliderBar;

    void Start() override;
    /// Shows the loading panel and loads "ModeSelection" with the bar.
    void play();
    void moreGames();
    void rateUs();
    void privacypolicy();
    /// Stores the slider's value under "Sensitivity".
    void setSensitivity();
};

}  // namespace dd
