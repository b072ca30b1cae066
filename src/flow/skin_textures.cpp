// The skin textures of the skin screen ("Skins/skin0".."Skins/skin4"): suits that go on a
// character's shirt and sleeves (the body's top wraps u round the torso from the middle of
// the back, v from the waist to the collar). Made by a generator the texture library runs
// the first time a skin is asked for. Depends on render.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace dd {
namespace {

bool makeSkin(const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
    static const Color suits[] = {Color::fromBytes(30, 30, 36), Color::fromBytes(200, 30, 30), Color::fromBytes(30, 80, 200),
                                  Color::fromBytes(30, 150, 60), Color::fromBytes(140, 60, 180)};
    const std::string digits = name.substr(std::string("Skins/skin").size());
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '4') return false;
    const Color suit = suits[digits[0] - '0'];
    const Color trim = Color::lerp(suit, Color::white(), 0.45f);
    const int n = 64;
    w = h = n;
    px.assign(static_cast<std::size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            // A belt at the waist, the wrap of the jacket crossing the chest, a quilted weave.
            const bool belt = v < 0.12f;
            const bool wrap = std::fabs(std::fabs(u - 0.5f) * 1.6f - (v - 0.35f)) < 0.035f && v > 0.3f && std::fabs(u - 0.5f) < 0.25f;
            const float shade = 0.9f + 0.1f * (((x / 4) + (y / 4)) % 2);
            Color c = belt || wrap ? trim : suit * shade;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(c.r) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(c.g) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(c.b) * 255));
        }
    return true;
}

[[maybe_unused]] const bool registered = (Textures::addGenerator("Skins/skin", makeSkin), true);

}  // namespace
}  // namespace dd
