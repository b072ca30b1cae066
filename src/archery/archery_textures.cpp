/*
 * Paints the archery scene's pictures in code and puts them in the texture library under fixed
 * names. ensureArcheryTextures is the way in: it runs the painter functions one after another,
 * portraits first and the drop last, unless the library already holds the drop. Each function
 * starts from a clear canvas, lays shapes from back to front so that later ones cover earlier
 * ones, and ends by adding the result. Coordinates are pixels with y growing upwards, so hair at y
 * 94 sits above a mouth at y 50.
 */
#include "archery/archery_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/painter.h"
#include "platform/render/texture.h"

namespace dd {

namespace {

// Splits 0xRRGGBB into bytes: 0x2f6fd6 gives 47, 111, 214. Alpha runs from 0 to 1 and is rounded,
// so 0.45 becomes 115; a value outside that range would not fit the byte.
Color hex(unsigned v, float a = 1) {
    return Color::fromBytes(static_cast<std::uint8_t>((v >> 16) & 255), static_cast<std::uint8_t>((v >> 8) & 255),
                            static_cast<std::uint8_t>(v & 255), static_cast<std::uint8_t>(std::lround(a * 255)));
}

Color darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

struct Look {
    unsigned body, skin, hair;
    int style;  // 0 short hair, 1 cap, 2 headband, 3 captain's hat
};

// The four selectable characters, as the character screen dresses them.
const Look kLooks[] = {{0x2f6fd6, 0xf2c7a5, 0x5a3a22, 0}, {0xe0533d, 0xc98f6b, 0x2b2b2b, 1},
                       {0x3baa5c, 0xf2c7a5, 0xc98a2e, 2}, {0x8e5cc8, 0x8d5a3b, 0x1c1c1c, 3}};

// i indexes kLooks unchecked, so it must be 0 to 3.
void portrait(int i) {
    const Look& l = kLooks[i];
    Painter p(128, 128, Color::clear());
    const Color body = hex(l.body), skin = hex(l.skin), hair = hex(l.hair);
    p.disc(64, 64, 62, hex(0xffffff));
    p.disc(64, 64, 57, hex(0xbfe6ff));
    // Shoulders in the character's colour, then the face.
    p.ellipse(64, 6, 46, 34, body);
    p.ellipse(64, 30, 12, 10, darker(skin, 0.9f));
    p.ellipse(64, 66, 30, 34, skin);
    p.ellipse(33, 64, 6, 9, darker(skin, 0.92f));
    p.ellipse(95, 64, 6, 9, darker(skin, 0.92f));
    switch (l.style) {
        case 0: p.ellipse(64, 94, 32, 16, hair); p.ellipse(44, 86, 10, 12, hair); break;
        case 1:
            p.ellipse(64, 94, 32, 18, body);
            p.box(56, 82, 104, 90, 4, darker(body, 0.75f));
            break;
        case 2:
            p.ellipse(64, 96, 31, 14, hair);
            p.box(33, 80, 95, 88, 3, hex(0xffffff));
            break;
        default:
            p.box(30, 88, 98, 110, 6, hex(0x1e2a44));
            p.box(26, 84, 102, 92, 3, hex(0x10182a));
            p.disc(64, 100, 5, hex(0xffd23f));
            break;
    }
    const Color ink = hex(0x2a1a12);
    p.ellipse(52, 70, 4.5f, 5.5f, ink);
    p.ellipse(76, 70, 4.5f, 5.5f, ink);
    p.disc(53.5f, 72, 1.5f, hex(0xffffff));
    p.disc(77.5f, 72, 1.5f, hex(0xffffff));
    p.line(46, 80, 57, 81, 3, darker(hair, 1.0f));
    p.line(71, 81, 82, 80, 3, darker(hair, 1.0f));
    p.ellipse(64, 50, 11, 6, hex(0x8a2e2e));
    // Skin painted over the mouth, three pixels higher, leaves a smile: the mouth spans y 44 to
    // 56, the skin covers 48.5 and up, and only the lower crescent stays red.
    p.ellipse(64, 53, 12, 4.5f, skin);
    p.ellipse(47, 58, 6, 3.5f, hex(0xff8a80, 0.45f));
    p.ellipse(81, 58, 6, 3.5f, hex(0xff8a80, 0.45f));
    p.ring(64, 64, 60, 5, darker(body, 0.85f));
    p.add(archeryPortrait(i));
}

void fruitIcon() {
    Painter p(64, 64, Color::clear());
    p.disc(32, 28, 24, hex(0xe53935));
    p.ellipse(24, 36, 7, 9, hex(0xff8a80, 0.7f));
    p.line(32, 48, 35, 60, 4, hex(0x6d4c41));
    p.ellipse(43, 55, 9, 4.5f, hex(0x66bb6a));
    p.ellipse(24, 28, 4, 5, hex(0xffffff));
    p.ellipse(40, 28, 4, 5, hex(0xffffff));
    p.disc(25, 27, 2, hex(0x222222));
    p.disc(39, 27, 2, hex(0x222222));
    p.line(19, 36, 28, 33, 2.5f, hex(0x3b1010));
    p.line(36, 33, 45, 36, 2.5f, hex(0x3b1010));
    p.add("Archery/FruitIcon");
}

void arrowIcon() {
    Painter p(64, 64, Color::clear());
    const Color shaft = hex(0xd7a86e), head = hex(0xe0e0e0), fletch = hex(0xff5252);
    p.line(10, 10, 50, 50, 4.5f, shaft);
    p.tri(58, 58, 44, 52, 52, 44, head);
    p.tri(6, 6, 18, 10, 12, 16, fletch);
    p.tri(13, 5, 24, 10, 16, 16, fletch);
    p.tri(5, 13, 10, 24, 16, 16, fletch);
    p.add("Archery/ArrowIcon");
}

void crosshair() {
    Painter p(96, 96, Color::clear());
    const Color dark = hex(0x000000, 0.45f), bright = hex(0xffffff);
    p.ring(48, 48, 30, 6, dark);
    p.ring(48, 48, 30, 3, bright);
    // s picks +x, -x, +y and -y in turn. The dark stroke reaches a pixel further at both ends and
    // is twice as wide, so the white one keeps an outline against a bright background.
    for (int s = 0; s < 4; ++s) {
        const float dx = s == 0 ? 1.0f : s == 1 ? -1.0f : 0.0f, dy = s == 2 ? 1.0f : s == 3 ? -1.0f : 0.0f;
        p.line(48 + dx * 20, 48 + dy * 20, 48 + dx * 42, 48 + dy * 42, 6, dark);
        p.line(48 + dx * 21, 48 + dy * 21, 48 + dx * 41, 48 + dy * 41, 3, bright);
    }
    p.disc(48, 48, 4, dark);
    p.disc(48, 48, 2.5f, hex(0xff5252));
    p.add("Archery/Crosshair");
}

void radar() {
    Painter p(160, 160, Color::clear());
    p.disc(80, 80, 78, hex(0x0b1a2c, 0.7f));
    p.ring(80, 80, 76, 3, hex(0xffffff, 0.8f));
    p.ring(80, 80, 50, 1.5f, hex(0xffffff, 0.25f));
    p.ring(80, 80, 25, 1.5f, hex(0xffffff, 0.25f));
    // The view cone straight up from the centre.
    p.tri(80, 80, 34, 156, 126, 156, hex(0xffffff, 0.12f));
    p.tri(80, 92, 72, 74, 88, 74, hex(0xffd23f));
    p.add("Archery/Radar");
    Painter d(32, 32, Color::clear());
    d.disc(16, 16, 14, hex(0x000000, 0.5f));
    d.disc(16, 16, 11, hex(0xffffff));
    d.add("Archery/Dot");
}

void coin() {
    Painter p(64, 64, Color::clear());
    p.disc(32, 32, 30, hex(0xc99a06));
    p.disc(32, 33, 26, hex(0xffd23f));
    p.ring(32, 33, 20, 2.5f, hex(0xe8b400));
    p.box(29, 18, 35, 48, 2, hex(0xb07d00));
    p.add("Archery/Coin");
}

void pause() {
    Painter p(64, 64, Color::clear());
    p.box(18, 14, 28, 50, 3, hex(0xffffff));
    p.box(36, 14, 46, 50, 3, hex(0xffffff));
    p.add("Archery/Pause");
}

void drop() {
    Painter p(32, 32, Color::clear());
    // Fifteen faint discs share one centre: the middle lies under all of them and the rim under
    // one, so the opacity builds up inwards and the edge stays soft.
    for (int r = 15; r > 0; --r) p.disc(16, 16, static_cast<float>(r), hex(0xffffff, 0.12f));
    p.add("Archery/Drop");
}

}  // namespace

// The index is not checked; ensureArcheryTextures paints names for 0 to 3 only.
std::string archeryPortrait(int character) { return "Archery/Portrait" + std::to_string(character); }

void ensureArcheryTextures() {
    // The drop is added last, so its presence stands for the whole set. Were it painted earlier, a
    // failure after it would leave textures out that later calls no longer add.
    if (Textures::exists("Archery/Drop")) return;
    for (int i = 0; i < 4; ++i) portrait(i);
    fruitIcon();
    arrowIcon();
    crosshair();
    radar();
    coin();
    pause();
    drop();
}

}  // namespace dd
