// Trails: the chase light of a row of guide arrows. Every child is one arrow whose first two
// children are its two parts (interface images or drawn meshes); all parts rest at alpha 0.4
// and the light runs along the arrows, one part at a time, a second each, without end. The
// parts keep the colour of each arrow's first part; only alpha changes. Depends on dd_core,
// dd_ui, dd_render.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class Trails : public Behaviour {
    DD_OBJECT(Trails, Behaviour)
public:
    static constexpr float kDim = 0.4f, kLit = 1.0f, kStep = 1.0f;

    void OnEnable() override;

    /// The colour a part shows (its image's, else its renderer's material's).
    static Color partColor(const Transform& part);
    static void setPartColor(const Transform& part, const Color& c);

private:
    Co chase();
};

}  // namespace dd
