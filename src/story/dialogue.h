// Dialogue: one line of the story. Switching its object on opens the dialogue panel and
// types the line; switching it off closes the panel. Depends on the dialogue manager.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class Dialogue : public Behaviour {
    DD_OBJECT(Dialogue, Behaviour)
public:
    std::string _Dialogue;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace dd
