/*
 * Turns a chosen person into a body in the scene. Awake passes `who` to familyLook, whose
 * FigureDef goes straight to Figures::build, and the parts that come back stay in figure_.
 * familyLook keeps no state, so one person gives the same look on every call. Because the look is
 * read once, on waking, `who` has to be set before then; a later change does not rebuild the body.
 */
#include "cast/family_member.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace dd {

// Only the choice of person is registered; figure_ is a result that Awake makes.
DD_REGISTER(FamilyMember) { t.field("who", &FamilyMember::who); }

namespace {
// Each channel is narrowed to a byte, so arguments must stay within 0 to 255: 256 would wrap to 0.
Color rgb(int r, int g, int b) { return Color::fromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)); }
}  // namespace

// A case sets only what differs from the FigureDef defaults, so Dad stays a Man with default eyes
// and the Teacher keeps Trousers. There is no default case: a value outside the enum gives the
// plain default man.
FigureDef familyLook(FamilyPerson who) {
    FigureDef d;
    switch (who) {
        case FamilyPerson::Dad:  // the selectable Dad's blue shirt, ready for the office
            d.skin = rgb(242, 199, 165);
            d.hair = rgb(90, 58, 34);
            d.hairStyle = HairStyle::Short;
            d.top = rgb(47, 111, 214);
            d.sleeves = Sleeves::Long;
            d.bottom = rgb(46, 52, 70);
            d.shoes = rgb(60, 40, 28);
            break;
        case FamilyPerson::Mum:
            d.shape = BodyShape::Woman;
            d.skin = rgb(240, 196, 162);
            d.hair = rgb(140, 62, 36);
            d.hairStyle = HairStyle::Long;
            d.eyes = rgb(70, 110, 70);
            d.top = rgb(222, 96, 112);
            d.sleeves = Sleeves::Long;
            d.bottom = rgb(59, 74, 107);
            d.legwear = Legwear::Skirt;
            d.shoes = rgb(120, 40, 50);
            break;
        case FamilyPerson::Son:  // school jumper and grey shorts
            d.shape = BodyShape::Child;
            // Son and daughter share the Child shape and differ in height by this scale: 1.08
            // against 0.93 makes him about 1.16 times as tall.
            d.heightScale = 1.08f;
            d.skin = rgb(242, 199, 165);
            d.hair = rgb(110, 70, 36);
            d.hairStyle = HairStyle::Spiky;
            d.top = rgb(43, 63, 115);
            d.sleeves = Sleeves::Long;
            d.bottom = rgb(120, 124, 132);
            d.legwear = Legwear::Shorts;
            d.shoes = rgb(30, 30, 34);
            break;
        case FamilyPerson::Daughter:  // school jumper and a grey pinafore
            d.shape = BodyShape::Child;
            d.heightScale = 0.93f;
            d.skin = rgb(244, 204, 172);
            d.hair = rgb(214, 168, 84);
            d.hairStyle = HairStyle::Ponytail;
            d.eyes = rgb(60, 110, 160);
            d.top = rgb(43, 63, 115);
            d.sleeves = Sleeves::Long;
            d.bottom = rgb(128, 130, 140);
            d.legwear = Legwear::Skirt;
            d.shoes = rgb(170, 40, 60);
            break;
        case FamilyPerson::Granny:
            d.shape = BodyShape::Granny;
            d.skin = rgb(238, 200, 176);
            d.hair = rgb(214, 212, 210);
            d.hairStyle = HairStyle::Bun;
            d.top = rgb(155, 127, 192);
            d.sleeves = Sleeves::Long;
            d.bottom = rgb(90, 74, 106);
            d.legwear = Legwear::Skirt;
            d.shoes = rgb(70, 50, 60);
            break;
        case FamilyPerson::Teacher:
            d.shape = BodyShape::Woman;
            d.heightScale = 1.02f;
            d.skin = rgb(141, 90, 59);
            d.hair = rgb(28, 20, 16);
            d.hairStyle = HairStyle::Bun;
            d.eyes = rgb(60, 40, 30);
            d.top = rgb(38, 166, 154);
            d.sleeves = Sleeves::Long;
            d.bottom = rgb(84, 88, 96);
            d.shoes = rgb(40, 40, 44);
            break;
        case FamilyPerson::Boss:  // a charcoal suit, broad and grey at the temples
            d.heightScale = 1.04f;
            d.girth = 1.18f;
            d.skin = rgb(232, 190, 160);
            d.hair = rgb(120, 118, 116);
            d.hairStyle = HairStyle::Side;
            d.beard = true;
            d.top = rgb(52, 58, 70);
            d.sleeves = Sleeves::Long;
            d.bottom = rgb(44, 48, 58);
            d.shoes = rgb(20, 20, 22);
            break;
        case FamilyPerson::Shopkeeper:
            d.girth = 1.1f;
            d.skin = rgb(120, 80, 52);
            d.hair = rgb(24, 18, 14);
            d.hairStyle = HairStyle::Curly;
            d.eyes = rgb(50, 34, 24);
            d.top = rgb(70, 140, 88);
            d.sleeves = Sleeves::Short;
            d.bottom = rgb(96, 70, 48);
            d.shoes = rgb(40, 30, 24);
            break;
    }
    return d;
}

// "Body" is the name Figures::build gives its renderer object, so the two must stay in step;
// otherwise a clone would grow a second set of points and a second mesh.
void FamilyMember::Awake() {
    // A clone carries the parts it copied: build once.
    if (transform().find("Body")) return;
    figure_ = Figures::build(gameObject(), familyLook(who));
    // Has to follow the build, since the named points to bind to do not exist before it. Without
    // an Animator the figure is simply left unposed.
    if (auto a = getComponent<Animator>()) a->rebind();
}

}  // namespace dd
