/*
 * Registers the grading values of a camera's full-screen pass by name; the component itself holds
 * only data.
 */
#include "platform/render/post_effect.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(PostEffect) {
    t.field("vignette", &PostEffect::vignette);
    t.field("saturation", &PostEffect::saturation);
    t.field("contrast", &PostEffect::contrast);
    t.field("brightness", &PostEffect::brightness);
    t.field("tint", &PostEffect::tint);
}

}  // namespace dd
