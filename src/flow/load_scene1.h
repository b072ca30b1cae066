// LoadScene1: loads a scene named by its button at once (replacing the current one).
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class LoadScene1 : public Behaviour {
    DD_OBJECT(LoadScene1, Behaviour)
public:
    void LoadSceneName(std::string sceneName);
};

}  // namespace dd
