// Splash: the boot scene's title card. Keeps the display awake for the whole run and opens
// the main menu 3 s of scaled time after boot. Depends on core, scene, app.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class Splash : public Behaviour {
    DD_OBJECT(Splash, Behaviour)
public:
    void Start() override;
    /// Loads "MainMenu".
    void loadingMain();
};

}  // namespace dd
