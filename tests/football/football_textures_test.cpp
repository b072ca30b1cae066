// The football module's generated textures: a kit for every country, shirt numbers, the
// footballer body that wears them.
#include <gtest/gtest.h>

#include <set>

#include "football/football_textures.h"
#include "football/footballer_figure.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/texture.h"

namespace dd {
namespace {

// Checks generated textures by sampling their pixels, with no stored pictures to compare against.
// The kit and number tests load by name through Textures, where the shared fallback texture marks
// a failed lookup, and count distinct colours or light, dark and clear pixels. The last test
// builds a whole footballer and looks at which texture sits in which material slot and at what
// height a slot's triangles lie on the body.
TEST(FootballTextures, EveryCountryHasItsOwnTwoColourKit) {
    log::setEcho(false);
    log::Capture logs;
    ASSERT_EQ(kitCountries().size(), 32u);
    std::set<std::string> looks;
    for (Country c : kitCountries()) {
        Ref<Texture> t = Textures::get(uniformTexturePath(c));
        ASSERT_NE(t, Textures::fallback()) << countryName(c);
        std::set<std::string> colours;
        // A grid of every fifth pixel is enough to find two colours. Cutting the hex to four
        // characters merges colours that differ only further along.
        for (int y = 0; y < t->height(); y += 5)
            for (int x = 0; x < t->width(); x += 5) colours.insert(t->getPixel(x, y).toHex().substr(0, 4));
        EXPECT_GE(colours.size(), 2u) << countryName(c);
        std::string look;
        // Fifteen samples down a sloping line, from (0, 100) to (126, 37), form the kit's
        // fingerprint.
        for (int i = 0; i < 128; i += 9) look += t->getPixel(i, 100 - i / 2).toHex().substr(0, 4);
        looks.insert(look);
    }
    EXPECT_GT(looks.size(), 20u);
    // Counted before Country::None is looked up, so that deliberate miss cannot add to the count.
    EXPECT_EQ(logs.count("not found"), 0);
    EXPECT_EQ(Textures::get(uniformTexturePath(Country::None)), Textures::fallback());
}

TEST(FootballTextures, NumbersAreLightDigitsWithAnEdgeOnAClearGround) {
    std::set<int> inkCounts;
    // Takes 1 to 25 one by one, then 38, 51, 64, 77 and 90, thirty numbers in all.
    for (int n = 1; n <= 99; n += (n < 25 ? 1 : 13)) {
        Ref<Texture> t = Textures::get("Numbers/number" + std::to_string(n));
        ASSERT_NE(t, Textures::fallback()) << n;
        int light = 0, dark = 0, clear = 0;
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                const Color c = t->getPixel(x, y);
                // Alpha is tested first, so the colour stored in a transparent pixel does not
                // matter.
                if (c.a < 0.5f) ++clear;
                else if (c.r > 0.7f) ++light;
                else ++dark;
            }
        EXPECT_GT(light, 40) << n;
        EXPECT_GT(dark, 20) << n;  // the edge that keeps them readable on a white kit
        EXPECT_GT(clear, t->width() * t->height() / 3) << n;
        inkCounts.insert(light);
    }
    EXPECT_GT(inkCounts.size(), 20u);
    // Just outside 1 to 99 on both sides, a leading zero, and a non-digit.
    for (const char* bad : {"Numbers/number0", "Numbers/number100", "Numbers/number07", "Numbers/numberx"})
        EXPECT_FALSE(Textures::find(bad)) << bad;
}

TEST(FootballTextures, FootballerWearsKitNumbersShortsAndSocks) {
    log::setEcho(false);
    World world;
    GameObject& g = GameObject::create("player");
    Figure f = buildFootballer(g, uniformTexturePath(Country::Spain), "Numbers/number7", "Numbers/number9", Color::white());
    const auto& mats = f.torso->sharedMaterials;
    ASSERT_EQ(mats.size(), static_cast<std::size_t>(Figures::SlotCount));
    EXPECT_EQ(mats[Figures::BackNumber]->mainTextureName(), "Numbers/number7");
    EXPECT_EQ(mats[Figures::FrontNumber]->mainTextureName(), "Numbers/number9");
    EXPECT_EQ(mats[Figures::Top]->mainTextureName(), "Uniform/UniformFootball_Spain");
    Mesh* m = f.body->mesh().get();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->getTriangles(Figures::BackNumber).count(), 0);
    EXPECT_GT(m->getTriangles(Figures::FrontNumber).count(), 0);
    // Shorts and socks: the bottom slot reaches from the hips down to the ankles, with bare knees between.
    float lowest = 10, highest = 0;
    for (int i : m->getTriangles(Figures::Bottom)) {
        lowest = std::min(lowest, m->vertices()[i].y);
        highest = std::max(highest, m->vertices()[i].y);
    }
    EXPECT_LT(lowest, 0.12f);
    EXPECT_GT(highest, 0.9f);
    bool bareKnee = false;
    for (int i : m->getTriangles(Figures::Skin)) bareKnee |= std::fabs(m->vertices()[i].y - 0.48f) < 0.03f;
    EXPECT_TRUE(bareKnee);
}

}  // namespace
}  // namespace dd
