/*
 * Copies the slider's current value, unscaled, to both look axes on each call to setSensitivity;
 * both references must be set before that call.
 */
#include "flow/touch_sensitivity.h"

#include "platform/core/type_builder.h"

namespace dd {

void TouchSensitivity::setSensitivity() {
    const float v = sliderBar->value;
    touch->Xsensitivity = v;
    touch->Ysensitivity = v;
}

DD_REGISTER(TouchSensitivity) {
    t.field("touch", &TouchSensitivity::touch);
    t.field("sliderBar", &TouchSensitivity::sliderBar);
    t.op("setSensitivity", &TouchSensitivity::setSensitivity);
}

}  // namespace dd
