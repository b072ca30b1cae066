/*
 * Paints the mission interface's pictures in code from signed-distance shapes and stores them as
 * textures under "Mission/" names, so that users pass a name and not a picture.
 * ensureMissionSprites paints the fixed icon set once, while roundedSprite, frameSprite and
 * turnedSprite make pictures to order and return the name to use. Those names spell out the size,
 * radius, shade or angle, so a repeated request finds the stored texture and paints nothing.
 * turnedSprite needs its base picture stored beforehand. The two components at the end drive these
 * functions from authored fields.
 */
#include "story/mission_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/type_builder.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace dd {

DD_REGISTER(RoundedShapeSpec) {
    t.field("width", &RoundedShapeSpec::width);
    t.field("height", &RoundedShapeSpec::height);
    t.field("radius", &RoundedShapeSpec::radius);
    t.field("shade", &RoundedShapeSpec::shade);
    t.field("thickness", &RoundedShapeSpec::thickness);
}

DD_REGISTER(MissionSprites) { t.field("shapes", &MissionSprites::shapes); }

DD_REGISTER(TurnedSprite) {
    t.field("sprite", &TurnedSprite::sprite);
    t.field("step", &TurnedSprite::step);
}

namespace {

// Shapes are signed distances in the icon's square [-1, 1] with y up (negative inside).
using namespace sdf;
using V = Vector2;

float len(V v) { return v.magnitude(); }

// Texels along an icon's side. The square is 2 units wide, so one unit is 64 texels and a stroke
// of radius 0.05 is about 6 texels wide.
constexpr int kIcon = 128;

// ---- the icons ------------------------------------------------------------------------------

Sdf swordShape(float scale = 1) {
    // Points and radii shrink together about the centre. The map target uses 0.55, which puts the
    // tip 0.56 from the centre, right at the edge of its red disc.
    auto s = [scale](V v) { return v * scale; };
    const V tip = s({0.72f, 0.72f}), base = s({-0.32f, -0.32f});
    Sdf blade = polygon({s({-0.22f, -0.42f}), s({0.6f, 0.42f}), tip, s({0.42f, 0.6f}), s({-0.42f, -0.22f})});
    Sdf guard = segment(s({-0.62f, -0.12f}), s({-0.12f, -0.62f}), 0.085f * scale);
    Sdf grip = segment(base, s({-0.6f, -0.6f}), 0.07f * scale);
    Sdf pommel = circle(s({-0.7f, -0.7f}), 0.11f * scale);
    return unite({blade, guard, grip, pommel});
}

void sword() {
    Painter p(kIcon);
    p.fill(swordShape());
    // A groove along the blade reads as steel.
    p.cut(segment({-0.2f, -0.2f}, {0.5f, 0.5f}, 0.022f));
    p.add("Mission/Sword");
}

void dagger() {
    Painter p(kIcon);
    // A dagger held point down, with a drop of motion beside it.
    Sdf blade = polygon({{-0.13f, 0.1f}, {0.13f, 0.1f}, {0.05f, -0.7f}, {0, -0.88f}, {-0.05f, -0.7f}});
    // A box takes its centre, half its size and a corner radius, so this guard is 0.76 wide and
    // 0.14 tall.
    Sdf guard = box({0, 0.16f}, {0.38f, 0.07f}, 0.06f);
    Sdf grip = box({0, 0.45f}, {0.085f, 0.24f}, 0.07f);
    Sdf pommel = circle({0, 0.76f}, 0.12f);
    p.fill(unite({blade, guard, grip, pommel}));
    // A swoosh: the stab from behind.
    p.fill(intersect(ring({0.1f, -0.1f}, 0.72f, 0.07f), halfPlane({0, -0.2f}, {0, -1})), Color(1, 1, 1, 0.8f));
    p.add("Mission/Dagger");
}

void bow() {
    Painter p(kIcon);
    const float r = 0.95f;
    // A half plane keeps the side its second vector points to, here everything left of x = 0.05.
    // The ring's radius runs along the middle of its band.
    Sdf limb = intersect(ring({0.55f, 0}, r, 0.13f), halfPlane({0.05f, 0}, {-1, 0}));
    // Half the chord where the string crosses the ring: the string is 0.5 from the ring's centre,
    // so y = sqrt(0.9025 - 0.25), about 0.81, and its ends meet the limb.
    const float y = std::sqrt(r * r - 0.5f * 0.5f);
    Sdf string = segment({0.05f, y}, {0.05f, -y}, 0.025f);
    Sdf shaft = segment({-0.72f, 0}, {0.62f, 0}, 0.04f);
    Sdf head = polygon({{0.88f, 0}, {0.55f, 0.17f}, {0.6f, 0}, {0.55f, -0.17f}});
    Sdf fletch = unite(polygon({{-0.55f, 0}, {-0.8f, 0.2f}, {-0.92f, 0.2f}, {-0.7f, 0}}),
                       polygon({{-0.55f, 0}, {-0.7f, 0}, {-0.92f, -0.2f}, {-0.8f, -0.2f}}));
    p.fill(unite({limb, string, shaft, head, fletch}));
    p.add("Mission/Bow");
}

void reticle() {
    Painter p(kIcon);
    p.fill(ring({0, 0}, 0.62f, 0.11f));
    p.fill(circle({0, 0}, 0.14f));
    // The ticks run from 0.42 to 0.92 and so cross the ring at 0.62 on both sides.
    for (V d : {V{1, 0}, V{-1, 0}, V{0, 1}, V{0, -1}}) p.fill(segment(d * 0.42f, d * 0.92f, 0.06f));
    p.cut(ring({0, 0}, 0.62f, 0.0f));
    p.add("Mission/Reticle");

    Painter c(kIcon);  // the aim cross-hair: thin, with a gap in the middle
    // The strokes have round ends, so they start at 0.25 - 0.05 = 0.2 and leave a gap of 0.13
    // around the centre dot.
    for (V d : {V{1, 0}, V{-1, 0}, V{0, 1}, V{0, -1}}) c.fill(segment(d * 0.25f, d * 0.8f, 0.05f));
    c.fill(circle({0, 0}, 0.07f));
    c.fill(ring({0, 0}, 0.55f, 0.04f), Color(1, 1, 1, 0.6f));
    c.add("Mission/Crosshair");
}

void jump() {
    Painter p(kIcon);
    auto chevron = [](float y) {
        // The peak lies at y + 0.1 and the feet at y - 0.4. With 0.35 the peak is at 0.45; with
        // -0.2 it is at -0.1, which stacks the two chevrons.
        return unite(segment({-0.55f, y - 0.4f}, {0, y + 0.1f}, 0.1f), segment({0, y + 0.1f}, {0.55f, y - 0.4f}, 0.1f));
    };
    p.fill(chevron(0.35f));
    p.fill(chevron(-0.2f), Color(1, 1, 1, 0.7f));
    p.add("Mission/Jump");
}

Sdf almond(float width, float height) {
    // Two circles whose lens is `width` wide and `height` tall.
    const float h = height * 0.5f, w = width * 0.5f;
    // Radius of a circle whose cap is 2w wide and h tall. For 1.8 by 1.05, w is 0.9 and h 0.525,
    // giving about 1.034. The height must not be zero, as it is the divisor.
    const float r = (w * w + h * h) / (2 * h);
    // The circles are shifted so that one peaks at h and the other bottoms out at -h; their
    // overlap narrows to points at x = -w and x = w.
    return intersect(circle({0, h - r}, r), circle({0, r - h}, r));
}

void eyes() {
    Painter open(kIcon);
    // Subtracting a smaller almond leaves the eye's rim, 0.14 wide at the corners and 0.125 at the
    // top and bottom.
    open.fill(subtract(almond(1.8f, 1.05f), almond(1.52f, 0.8f)));
    open.fill(circle({0, 0}, 0.36f));
    // Cuts work on what is already painted, so the pupil and the glint have to follow the iris.
    open.cut(circle({0, 0}, 0.14f));
    open.cut(circle({0.12f, 0.13f}, 0.07f));
    // Alarm strokes over the eye.
    for (float x : {-0.5f, 0.0f, 0.5f}) open.fill(segment({x * 0.9f, 0.68f}, {x * 1.25f, 0.9f}, 0.05f));
    open.add("Mission/EyeOpen");

    Painter shut(kIcon);
    const float r = 1.2f;
    // The lower arc of a large circle centred at y = 1.15; it sags to -0.05 in the middle and is
    // kept up to 0.15.
    Sdf lid = intersect(ring({0, r - 0.05f}, r, 0.11f), halfPlane({0, 0.15f}, {0, -1}));
    shut.fill(lid);
    for (float x : {-0.55f, -0.2f, 0.2f, 0.55f}) {
        // Height of the lid's middle line at x, so that the lash starts on the lid: at x = 0.55 it
        // is about 0.08, at 0.2 about -0.03.
        const float y = r - 0.05f - std::sqrt(r * r - x * x);
        // The sideways part grows with x, so the lashes fan outwards.
        const V a{x, y}, dir = V{x * 0.35f, -0.45f}.normalized();
        shut.fill(segment(a, a + dir * 0.3f, 0.05f));
    }
    shut.add("Mission/EyeClosed");
}

V starPoint(int i, float outer, float inner, V c) {
    // Starts straight up and goes round in steps of 36 degrees; even points use the outer radius
    // and odd ones the inner.
    const float a = mathf::PI / 2 + i * mathf::PI / 5;
    const float r = i % 2 == 0 ? outer : inner;
    return c + V{std::cos(a) * r, std::sin(a) * r};
}

Sdf star(V c, float outer, float inner) {
    std::vector<V> pts;
    // Ten alternating corners make five spikes, and the first one points up.
    for (int i = 0; i < 10; ++i) pts.push_back(starPoint(i, outer, inner, c));
    return polygon(pts);
}

void coinAndStar() {
    Painter coin(kIcon);
    coin.fill(circle({0, 0}, 0.92f), [](V p) {
        // Turns height into 0 to 1, so the gold gets lighter towards the top: green goes from
        // about 0.79 at the coin's bottom to 0.94 at its top.
        const float t = mathf::clamp01(0.5f + p.y * 0.5f);
        return Color(1, 0.78f + 0.17f * t, 0.15f + 0.25f * t, 1);
    });
    // Later fills cover earlier ones, so the rim and the star must come after the disc.
    coin.fill(ring({0, 0}, 0.7f, 0.07f), Color(0.85f, 0.55f, 0.05f, 1));
    coin.fill(star({0, -0.02f}, 0.45f, 0.2f), Color(1, 0.97f, 0.75f, 1));
    coin.add("Mission/Coin");

    Painter s(kIcon);
    s.fill(star({0, -0.06f}, 0.95f, 0.42f));
    s.add("Mission/Star");
}

void heart() {
    Painter p(kIcon);
    // The lobes overlap by 0.06 on either side of the middle line, which closes the gap between
    // them, and the triangle forms the point.
    Sdf h = unite({circle({-0.38f, 0.22f}, 0.44f), circle({0.38f, 0.22f}, 0.44f),
                   polygon({{-0.8f, 0.08f}, {0.8f, 0.08f}, {0, -0.85f}})});
    p.fill(h);
    p.add("Mission/Heart");
}

void padlock() {
    Painter p(kIcon);
    Sdf body = box({0, -0.3f}, {0.6f, 0.45f}, 0.14f);
    Sdf shackle = intersect(ring({0.35f, 0.35f}, 0.38f, 0.14f), halfPlane({0, 0.35f}, {0, 1}));
    // The legs continue the arc: x = -0.03 and 0.73 are 0.35 minus and plus the radius 0.38, and
    // 0.07 is half the band's width. The right leg hangs beyond the body's edge at 0.6, so the
    // lock looks open.
    Sdf legs = unite(segment({-0.03f, 0.35f}, {-0.03f, 0.1f}, 0.07f), segment({0.73f, 0.35f}, {0.73f, 0.22f}, 0.07f));
    p.fill(unite({body, shackle, legs}));
    p.cut(unite(circle({0, -0.22f}, 0.12f), box({0, -0.42f}, {0.05f, 0.16f}, 0.04f)));
    p.add("Mission/Unlock");
}

void arrows() {
    Painter edge(kIcon);  // points right (0 degrees); turned copies point elsewhere
    // The glow goes first, so that the dark halo lies behind the arrow. Its outline is slightly
    // larger than the fill's.
    edge.glow(polygon({{0.85f, 0}, {-0.45f, 0.62f}, {-0.15f, 0}, {-0.45f, -0.62f}}), 0.12f, Color(0, 0, 0, 0.45f));
    edge.fill(polygon({{0.8f, 0}, {-0.4f, 0.56f}, {-0.12f, 0}, {-0.4f, -0.56f}}));
    edge.add("Mission/EdgeArrow");

    Painter pin(kIcon);
    // The triangle's upper corners lie about 0.497 from the circle's centre, just inside its
    // radius of 0.5, so the round head runs into the point without a step.
    Sdf drop = unite(circle({0, 0.28f}, 0.5f), polygon({{-0.44f, 0.05f}, {0.44f, 0.05f}, {0, -0.9f}}));
    pin.glow(drop, 0.1f, Color(0, 0, 0, 0.4f));
    pin.fill(drop);
    // A real hole, not a painted dot: whatever is behind the pin shows through.
    pin.cut(circle({0, 0.28f}, 0.2f));
    pin.add("Mission/Pin");

    Painter flag(kIcon);
    flag.fill(segment({-0.55f, -0.85f}, {-0.55f, 0.8f}, 0.07f));
    flag.fill(polygon({{-0.5f, 0.8f}, {0.7f, 0.55f}, {0.25f, 0.3f}, {0.7f, 0.05f}, {-0.5f, 0.05f}}));
    flag.add("Mission/Flag");
}

void buttons() {
    Painter plus(kIcon), minus(kIcon), close(kIcon), expand(kIcon);
    plus.fill(unite(segment({-0.6f, 0}, {0.6f, 0}, 0.12f), segment({0, -0.6f}, {0, 0.6f}, 0.12f)));
    plus.add("Mission/Plus");
    minus.fill(segment({-0.6f, 0}, {0.6f, 0}, 0.12f));
    minus.add("Mission/Minus");
    close.fill(unite(segment({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.11f), segment({-0.5f, 0.5f}, {0.5f, -0.5f}, 0.11f)));
    close.add("Mission/Close");
    for (V c : {V{1, 1}, V{-1, 1}, V{1, -1}, V{-1, -1}}) {
        // Each corner mark is an L with arms of 0.45 pointing inwards; the one at (0.7, 0.7)
        // reaches to (0.25, 0.7) and (0.7, 0.25).
        const V corner = c * 0.7f;
        expand.fill(segment(corner, corner - V{c.x * 0.45f, 0}, 0.09f));
        expand.fill(segment(corner, corner - V{0, c.y * 0.45f}, 0.09f));
    }
    expand.add("Mission/Expand");

    Painter skip(kIcon);
    skip.fill(polygon({{-0.75f, 0.55f}, {0.05f, 0}, {-0.75f, -0.55f}}));
    skip.fill(polygon({{-0.05f, 0.55f}, {0.75f, 0}, {-0.05f, -0.55f}}));
    skip.add("Mission/Skip");

    Painter home(kIcon);
    home.fill(polygon({{0, 0.85f}, {0.85f, 0.05f}, {0.6f, 0.05f}, {0.6f, -0.75f}, {-0.6f, -0.75f}, {-0.6f, 0.05f},
                       {-0.85f, 0.05f}}));
    home.cut(box({0, -0.45f}, {0.17f, 0.32f}, 0.05f));
    home.add("Mission/Home");

    Painter replay(kIcon);
    // The lambda gives just a sign, 1 outside and -1 inside, and not a distance. That is enough
    // for an intersection, but the result cannot be grown by an offset as the shapes in mapIcons
    // are.
    replay.fill(intersect(ring({0, 0}, 0.58f, 0.16f), [](V p) {
        // All of the ring but a wedge at the top right where the arrow head sits.
        return (p.x > 0 && p.y > 0 && p.y > p.x * 0.4f) ? 1.0f : -1.0f;
    }));
    replay.fill(polygon({{0.58f, 0.75f}, {0.58f, 0.1f}, {0.05f, 0.38f}}));
    replay.add("Mission/Replay");

    Painter next(kIcon);
    next.fill(polygon({{-0.6f, 0.65f}, {0.45f, 0}, {-0.6f, -0.65f}}));
    next.fill(box({0.62f, 0}, {0.1f, 0.62f}, 0.05f));
    next.add("Mission/Next");

    Painter map(kIcon);
    map.fill(polygon({{-0.85f, 0.6f}, {-0.3f, 0.8f}, {0.3f, 0.6f}, {0.85f, 0.8f}, {0.85f, -0.6f}, {0.3f, -0.8f},
                      {-0.3f, -0.6f}, {-0.85f, -0.8f}}));
    // The creases stand at x = -0.3 and 0.3, where the sheet's outline bends, so that the map
    // looks folded.
    map.cut(segment({-0.3f, 0.7f}, {-0.3f, -0.6f}, 0.035f));
    map.cut(segment({0.3f, 0.6f}, {0.3f, -0.7f}, 0.035f));
    map.add("Mission/Map");
}

void trophyAndSkull() {
    Painter t(kIcon);
    // The lower half of a circle: the bowl runs from y = 0.45 down to -0.17, where the stem's top
    // at -0.15 overlaps it slightly.
    Sdf cup = intersect(circle({0, 0.45f}, 0.62f), halfPlane({0, 0.45f}, {0, -1}));
    Sdf rim = box({0, 0.52f}, {0.62f, 0.1f}, 0.05f);
    Sdf handles = unite(ring({-0.62f, 0.25f}, 0.22f, 0.09f), ring({0.62f, 0.25f}, 0.22f, 0.09f));
    Sdf stem = box({0, -0.35f}, {0.09f, 0.2f}, 0.03f);
    Sdf foot = box({0, -0.68f}, {0.42f, 0.12f}, 0.06f);
    t.fill(unite({cup, rim, handles, stem, foot}));
    t.cut(star({0, 0.18f}, 0.26f, 0.11f));
    t.add("Mission/Trophy");

    Painter s(kIcon);
    s.fill(unite(circle({0, 0.15f}, 0.68f), box({0, -0.55f}, {0.36f, 0.25f}, 0.1f)));
    s.cut(circle({-0.27f, 0.12f}, 0.19f));
    s.cut(circle({0.27f, 0.12f}, 0.19f));
    s.cut(polygon({{0, -0.1f}, {0.09f, -0.28f}, {-0.09f, -0.28f}}));
    // Three slits reaching the jaw's lower edge at -0.8 leave four teeth.
    for (float x : {-0.18f, 0.0f, 0.18f}) s.cut(segment({x, -0.45f}, {x, -0.8f}, 0.035f));
    s.add("Mission/Skull");
}

void bodies() {
    Painter disc(kIcon);
    disc.fill(circle({0, 0}, 0.97f));
    disc.add("Mission/Disc");

    Painter shaded(kIcon);  // a button body: lighter at the top, a thin bright rim
    shaded.fill(circle({0, 0}, 0.97f), [](V p) {
        // Grey levels keep the shading when a tint colour is multiplied in. The value is 1 from
        // about y = 0.83 upwards and 0.78 from about -0.83 downwards.
        const float t = 0.78f + 0.22f * mathf::clamp01(0.5f + p.y * 0.6f);
        return Color(t, t, t, 1);
    });
    shaded.fill(ring({0, 0}, 0.93f, 0.05f), Color(1, 1, 1, 0.55f));
    shaded.add("Mission/DiscShaded");

    Painter ringP(kIcon);
    ringP.fill(ring({0, 0}, 0.92f, 0.09f));
    ringP.add("Mission/Ring");

    Painter shadow(kIcon);  // soft shadow under round buttons
    // There is no fill, just the glow; 0.62 plus a spread of 0.36 ends at 0.98, inside the
    // picture.
    shadow.glow(circle({0, 0}, 0.62f), 0.36f, Color(0, 0, 0, 1));
    shadow.add("Mission/Shadow");

    Painter base(256);  // joystick base: a dark well, a rim and four direction marks
    // The opacity grows with the distance from the centre, from 0.32 to about 0.44 at the edge, so
    // the middle of the well is the clearest part.
    base.fill(circle({0, 0}, 0.97f), [](V p) { return Color(0.05f, 0.08f, 0.14f, 0.32f + 0.12f * len(p)); });
    base.fill(ring({0, 0}, 0.94f, 0.05f), Color(1, 1, 1, 0.55f));
    for (V d : {V{1, 0}, V{-1, 0}, V{0, 1}, V{0, -1}}) {
        // The perpendicular gives the triangle its width, so one formula serves the four
        // directions: tip at 0.86, base at 0.72 and 0.2 wide.
        const V perp = V::perpendicular(d);
        base.fill(polygon({d * 0.86f, d * 0.72f + perp * 0.1f, d * 0.72f - perp * 0.1f}), Color(1, 1, 1, 0.7f));
    }
    base.add("Mission/JoystickBase");

    Painter knob(192);
    knob.glow(circle({0, -0.06f}, 0.8f), 0.18f, Color(0, 0, 0, 0.35f));
    knob.fill(circle({0, 0}, 0.8f), [](V p) {
        const float t = 0.82f + 0.18f * mathf::clamp01(0.5f + p.y * 0.7f);
        return Color(t, t, t, 1);
    });
    knob.fill(ring({0, 0}, 0.76f, 0.04f), Color(1, 1, 1, 0.9f));
    knob.add("Mission/JoystickKnob");
}

void mapIcons() {
    const Color outline(1, 1, 1, 1);
    Painter player(kIcon);  // heading arrow: the top of the texture is the way the player faces
    Sdf arrow = polygon({{0, 0.88f}, {0.62f, -0.7f}, {0, -0.35f}, {-0.62f, -0.7f}});
    player.glow(arrow, 0.14f, Color(0, 0, 0, 0.5f));
    // Taking 0.08 off a signed distance grows the shape by that much on every side. Painted before
    // the arrow itself, it is left showing as a white outline.
    player.fill([arrow](V p) { return arrow(p) - 0.08f; }, outline);
    player.fill(arrow, Color(0.1f, 0.65f, 1.0f, 1));
    player.add("Mission/MapPlayer");

    Painter target(kIcon);
    target.glow(circle({0, 0}, 0.62f), 0.2f, Color(0, 0, 0, 0.5f));
    // Circles get their outline from a larger radius instead: 0.66 under 0.56 leaves a white rim
    // 0.1 wide.
    target.fill(circle({0, 0}, 0.66f), outline);
    target.fill(circle({0, 0}, 0.56f), Color(0.92f, 0.2f, 0.18f, 1));
    target.fill(swordShape(0.55f), outline);
    target.add("Mission/MapTarget");

    Painter dest(kIcon);
    Sdf drop = unite(circle({0, 0.28f}, 0.5f), polygon({{-0.44f, 0.05f}, {0.44f, 0.05f}, {0, -0.9f}}));
    dest.glow(drop, 0.12f, Color(0, 0, 0, 0.5f));
    // The same outline by offset; the white drop must be painted before the golden one that covers
    // its middle.
    dest.fill([drop](V p) { return drop(p) - 0.07f; }, outline);
    dest.fill(drop, Color(1.0f, 0.75f, 0.1f, 1));
    dest.fill(star({0, 0.28f}, 0.3f, 0.13f), outline);
    dest.add("Mission/MapDestination");

    Painter guard(kIcon);
    guard.glow(circle({0, 0}, 0.5f), 0.18f, Color(0, 0, 0, 0.5f));
    guard.fill(circle({0, 0}, 0.52f), outline);
    guard.fill(circle({0, 0}, 0.42f), Color(0.9f, 0.15f, 0.15f, 1));
    guard.add("Mission/MapGuard");
}

void guardMarks() {
    // What floats over a guard's head: the eye of its awareness meter (filled from the bottom
    // as it grows aware), "!" when it finds the player, "?" while it searches, a shrug when it
    // gives up.
    Painter watch(kIcon);
    // Slightly larger than the open eye of the eye icons, with heavier corners of 0.17 against
    // 0.14.
    watch.fill(subtract(almond(1.84f, 1.12f), almond(1.5f, 0.82f)));
    watch.fill(circle({0, 0}, 0.34f));
    watch.cut(circle({0.11f, 0.12f}, 0.09f));
    watch.add("Mission/Watch");

    Painter alert(kIcon);
    // The bar tapers downwards from 0.34 to 0.18 wide; the circle at its upper end rounds the top
    // off.
    alert.fill(polygon({{-0.17f, 0.82f}, {0.17f, 0.82f}, {0.09f, -0.3f}, {-0.09f, -0.3f}}));
    alert.fill(circle({0, 0.82f}, 0.17f));
    alert.fill(circle({0, -0.66f}, 0.16f));
    alert.add("Mission/Alert");

    Painter question(kIcon);
    const V c{0, 0.38f};
    const float r = 0.4f;
    // The hook: most of a ring, open at the lower left, running into a short stem.
    Sdf hook = subtract(ring(c, r, 0.22f), intersect(halfPlane(c, {-1, 0}), halfPlane(c, {0, -1})));
    // The stem starts at the ring's lowest point, 0.38 - 0.4 = -0.02, and its radius 0.11 is half
    // the ring's width, so the two join evenly.
    question.fill(unite({hook, segment({0, c.y - r}, {0, -0.28f}, 0.11f)}));
    question.fill(circle({0, -0.66f}, 0.15f));
    question.add("Mission/Question");

    Painter shrug(kIcon);
    // A little figure, palms up and shoulders raised: "gone, no idea where".
    shrug.fill(circle({0, 0.36f}, 0.24f));
    shrug.fill(box({0, -0.42f}, {0.2f, 0.36f}, 0.14f));
    for (float side : {-1.0f, 1.0f}) {
        // Multiplying x by the side mirrors the whole arm, so one set of numbers draws both.
        const V shoulder{0.2f * side, -0.1f}, elbow{0.56f * side, -0.3f}, hand{0.74f * side, 0.12f};
        shrug.fill(segment(shoulder, elbow, 0.075f));
        shrug.fill(segment(elbow, hand, 0.075f));
        shrug.fill(segment(hand + V{-0.1f * side, 0.04f}, hand + V{0.14f * side, 0.1f}, 0.06f));
    }
    shrug.add("Mission/Shrug");
}

}  // namespace

void ensureMissionSprites() {
    // The sword stands for the entire set: once it exists, nothing below runs, which makes
    // repeated calls cheap. A new icon needs its painting function called here, and no other code
    // may store a picture under this name first.
    if (Textures::exists("Mission/Sword")) return;
    sword();
    dagger();
    bow();
    reticle();
    jump();
    eyes();
    coinAndStar();
    heart();
    padlock();
    arrows();
    buttons();
    trophyAndSkull();
    bodies();
    mapIcons();
    guardMarks();
}

std::string roundedSprite(int w, int h, int r, float shade) {
    // Clamped before the name is built, so sizes beyond the range share one texture; a width of
    // 3000 gives the same name as 2048.
    w = std::clamp(w, 2, 2048);
    h = std::clamp(h, 2, 2048);
    // The shade is rounded to whole percents, and the picture is painted from the rounded value
    // too, so a name matches one look: 0.254 and 0.25 both give s25.
    const int shadePct = static_cast<int>(std::lround(mathf::clamp01(shade) * 100));
    const std::string name = "Mission/Round/" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(r) + "s" +
                             std::to_string(shadePct);
    if (Textures::exists(name)) return name;
    Painter p(w, h);
    // The shorter side spans 2 units. For 200 by 60, a unit is 30 texels, half is about (3.33, 1),
    // and a radius of 12 texels becomes 0.4.
    const float unit = 2.0f / static_cast<float>(std::min(w, h));  // icon units per texel
    const V half{w * 0.5f * unit, h * 0.5f * unit};
    const float s = shadePct / 100.0f;
    // A radius above half the shorter side is cut back to it, which gives a pill with fully round
    // ends.
    p.fill(box({0, 0}, half, std::min(static_cast<float>(r), std::min(w, h) * 0.5f) * unit), [&](V q) {
        // Brightness falls from 1 at the top to 1 - s at the bottom; a shade of 0.25 gives 0.875
        // in the middle.
        const float t = 1 - s * (1 - mathf::clamp01(0.5f + q.y / (2 * half.y)));
        return Color(t, t, t, 1);
    });
    p.add(name);
    return name;
}

std::string frameSprite(int w, int h, int r, int t) {
    w = std::clamp(w, 2, 2048);
    h = std::clamp(h, 2, 2048);
    // Size, radius and thickness are part of the name, so frames that differ in one of them do not
    // overwrite each other.
    const std::string name = "Mission/Frame/" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(r) + "t" +
                             std::to_string(t);
    if (Textures::exists(name)) return name;
    Painter p(w, h);
    const float unit = 2.0f / static_cast<float>(std::min(w, h));
    const V half{w * 0.5f * unit, h * 0.5f * unit};
    const float rr = std::min(static_cast<float>(r), std::min(w, h) * 0.5f) * unit;
    const float tt = static_cast<float>(t) * unit;
    // The inner corner radius is smaller by the thickness, which keeps the band evenly wide round
    // the bends: 200 by 60 with radius 12 and thickness 3 gives 0.4 outside and 0.3 inside. It
    // stops at 0 when the frame is thicker than the radius.
    p.fill(subtract(box({0, 0}, half, rr), box({0, 0}, half - V{tt, tt}, std::max(rr - tt, 0.0f))));
    p.add(name);
    return name;
}

std::string turnedSprite(const std::string& sprite, int degrees) {
    // Brings the angle into 0 to 359, also for negatives, so -90 and 270 share one texture. A turn
    // of 0 is the base picture itself.
    degrees = ((degrees % 360) + 360) % 360;
    if (degrees == 0) return sprite;
    const std::string name = sprite + "@" + std::to_string(degrees);
    if (Textures::exists(name)) return name;
    Ref<Texture> base = Textures::find(sprite);
    // An unknown base hands back its own name and stores nothing, so a later call tries again once
    // the picture exists.
    if (!base) return sprite;
    const int w = base->width(), h = base->height();
    // The copy keeps the base's size, and a 128 by 128 icon takes 65536 bytes. Callers should
    // therefore round their angles, because each new one stores another copy.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
    const float a = -static_cast<float>(degrees) * mathf::Deg2Rad;  // sample backwards
    const float c = std::cos(a), s = std::sin(a), cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Turns about the middle using texel centres, hence the half added here and taken off
            // again below. At 90 degrees texel (127, 64) reads from (64, 0): the bottom edge moves
            // to the right, counter-clockwise with y up.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float sx = dx * c - dy * s + cx - 0.5f, sy = dx * s + dy * c + cy - 0.5f;
            // Rounding down, not cutting off, matters for negative positions: -0.3 must give -1,
            // so that the blend with the outside is right.
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const int xi = x0 + i, yj = y0 + j;
                    // Neighbours outside the picture count as transparent, so cut edges fade
                    // softly. Corners turned past the border are lost.
                    if (xi < 0 || yj < 0 || xi >= w || yj >= h) continue;
                    // Bilinear weights that add up to 1: with fx = 0.25 and fy = 0.5 they are
                    // 0.375, 0.125, 0.375 and 0.125.
                    const float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                    const Color px = base->getPixel(xi, yj);
                    // Colour weighted by alpha so transparent texels do not darken the edge.
                    acc[0] += px.r * px.a * wgt;
                    acc[1] += px.g * px.a * wgt;
                    acc[2] += px.b * px.a * wgt;
                    acc[3] += px.a * wgt;
                }
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            const float al = acc[3];
            // Divides the alpha weighting out again. Where nothing was hit the colour becomes
            // white at zero alpha, which avoids dividing by zero and leaves no dark fringe if the
            // texture is filtered.
            for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(al > 0 ? acc[k] / al : 1) * 255));
            o[3] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(al) * 255));
        }
    Textures::add(name, w, h, std::move(out));
    return name;
}

void MissionSprites::Awake() {
    ensureMissionSprites();
    // The returned names are dropped; the calls serve to have the listed pictures stored before
    // they are asked for by name.
    for (const RoundedShapeSpec& s : shapes) {
        // A positive thickness makes a frame, and the shade is then ignored; otherwise the shape
        // is filled.
        if (s.thickness > 0) frameSprite(s.width, s.height, s.radius, s.thickness);
        else roundedSprite(s.width, s.height, s.radius, s.shade);
    }
}

// Runs late so that it sees the rotation set during this frame's Update calls.
void TurnedSprite::LateUpdate() {
    auto image = getComponent<Image>();
    // A step of zero or less would divide by zero below, so it switches the component off in
    // effect, as does a missing image or an empty name.
    if (!image || sprite.empty() || step <= 0) return;
    ensureMissionSprites();
    const float z = transform().eulerAngles().z;
    // Snaps to the nearest step: with a step of 15, 352 degrees gives 345, while 355 rounds to 360
    // and wraps to 0, the unturned picture.
    const int turned = (static_cast<int>(std::lround(z / static_cast<float>(step))) * step) % 360;
    image->sprite = turnedSprite(sprite, turned);
}

}  // namespace dd
