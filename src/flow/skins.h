// Skins: applies the stored skin to the player's model in a level. NinjaSkin is the model
// (its body material takes the texture), NinjaSkins the skin textures in skin-screen order.
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class Skins : public Behaviour {
    DD_OBJECT(Skins, Behaviour)
public:
    Ref<GameObject> NinjaSkin;
    List<std::string> NinjaSkins;
    int Skin = 0;
    std::string Name;

    void Start() override;
    void SkinChange();
};

}  // namespace dd
