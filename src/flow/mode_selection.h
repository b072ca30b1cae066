// ModeSelection: stores the chosen mode ("Family", "FootBall" or "Archery", the button's
// authored argument) and moves on: family to the family level screen (with an interstitial
// once the load is under way), entertainment to the character screen, Back to the menu.
// Depends on core, ui, scene, ads.
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/slider.h"

namespace dd {

class ModeSelection : public Behaviour {
    DD_OBJECT(ModeSelection, Behaviour)
public:
    Ref<Slider> sliderBar;
    Ref<GameObject> Loading;

    void FamilyMode(std::string mode);
    void EntertainmentMode(std::string mode);
    void Back();
};

}  // namespace dd
