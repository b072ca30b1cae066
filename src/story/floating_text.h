// FloatingText: a short text that pops up on the mission interface (coin rewards, warnings,
// damage numbers). Its animation controller plays the look chosen by "Style" (1: flies to a
// target, 2: rises and fades); it lives at most 3 s and goes at once when the game is paused
// or slowed to half speed. Depends on dd_core, dd_ui, dd_anim.
#pragma once
#include <string>

#include "platform/anim/animator.h"
#include "platform/ui/graphic.h"

namespace dd {

class FloatingText : public Behaviour {
    DD_OBJECT(FloatingText, Behaviour)
public:
    /// Controller with the integer parameter "Style".
    Ref<Animator> anim;
    Ref<Text> FloatText;
    /// Where the text flies to (an interface element), or empty.
    Ref<Transform> target;

    void Start() override;
    void Update() override;
    /// Sets the label's text and colour and remembers Target.
    void SetTextInfo(const std::string& text, Color color, Ref<Transform> Target);
    /// Destroys its own object.
    void Deactive();
};

}  // namespace dd
