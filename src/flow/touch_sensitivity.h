// TouchSensitivity: applies a settings slider to the look touch pad (both axes); the value
// is not stored. Depends on core, ui.
#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/virtual_controls.h"

namespace dd {

class TouchSensitivity : public Behaviour {
    DD_OBJECT(TouchSensitivity, Behaviour)
public:
    Ref<TouchPad> touch;
    Ref<Slider> sliderBar;

    void setSensitivity();
};

}  // namespace dd
