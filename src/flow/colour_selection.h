// ColourSelection: stores the picked colour index and opens the family level screen.
#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"

namespace dd {

class ColourSelection : public Behaviour {
    DD_OBJECT(ColourSelection, Behaviour)
public:
    Ref<GameObject> loading;
    Ref<Slider> sliderBar;

    void SelectColour(int colour);
};

}  // namespace dd
