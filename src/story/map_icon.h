// MapIcon: the look of an icon on the map — a flat square showing a mission sprite, drawn
// without light on the map layer; the map code lays it flat and turns it. The object's scale
// is the icon's size in world units. Depends on dd_render.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class MapIcon : public Behaviour {
    DD_OBJECT(MapIcon, Behaviour)
public:
    std::string sprite = "Mission/MapDestination";
    Color color = Color::white();
    void Awake() override;
};

}  // namespace dd
