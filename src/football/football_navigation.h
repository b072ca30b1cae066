// FootballNavigation: the football screens' way out — loads a scene by name at normal speed,
// for the home buttons of the duel and the test scenes and the level screen's extra modes.
// Depends on core and scene.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class FootballNavigation : public Behaviour {
    DD_OBJECT(FootballNavigation, Behaviour)
public:
    /// Loads the named build-list scene (replacing this one) with the time scale back at 1.
    void Open(const std::string& scene);
};

}  // namespace dd
