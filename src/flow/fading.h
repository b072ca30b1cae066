// Fading: the full-screen fade drawn in the overlay pass. Each pass moves alpha by
// fadeDir × FadeSpeed × frame time and draws FadeOutTexture (a texture resource name)
// over the whole screen; every scene load turns it back to fading in. drawDepth follows
// the overlay convention that lower draws on top; it maps to the Draw2D layer -drawDepth.
// Depends on core, render (Draw2D, Screen), scene (sceneLoaded).
#pragma once
#include <string>

#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class Fading : public Behaviour {
    DD_OBJECT(Fading, Behaviour)
public:
    /// The last Fading created.
    static Ref<Fading> Instance;

    std::string FadeOutTexture = "white";
    float FadeSpeed = 0.8f;
    int drawDepth = -1000;
    float alpha = 1;
    int fadeDir = -1;
    /// The tint the texture is drawn with (its alpha is replaced by alpha).
    Color tint{0, 0, 0, 1};

    Fading();
    void Awake() override;
    void OnGUI() override;
    /// Sets the direction (-1 in, 1 out); returns FadeSpeed.
    float BeginFade(int direction);

private:
    Connection loaded_;
};

}  // namespace dd
