// PostEffect: a switchable full-screen pass on a camera — vignette and simple colour grading
// (saturation, contrast, brightness, tint). The mission code switches the hub camera's and
// the fly-over camera's effects on and off. Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class PostEffect : public Behaviour {
    DD_OBJECT(PostEffect, Behaviour)
public:
    float vignette = 0.35f;  // 0: none, 1: dark corners
    float saturation = 1.1f;
    float contrast = 1.05f;
    float brightness = 1.0f;
    Color tint = Color::white();
};

}  // namespace dd
