// The skin screen's generated suits.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/texture.h"

namespace dd {
namespace {

// Samples one pixel per suit, at half the width and a fifth of the height, and collects the
// colours in a set, where equal ones would merge and lower the count.
TEST(SkinTextures, FiveDifferentSuitsAndNoMore) {
    std::set<std::string> suits;
    for (int i = 0; i < 5; ++i) {
        Ref<Texture> t = Textures::get("Skins/skin" + std::to_string(i));
        ASSERT_NE(t, Textures::fallback()) << i;
        suits.insert(t->getPixel(t->width() / 2, t->height() / 5).toHex());
    }
    EXPECT_EQ(suits.size(), 5u);
    EXPECT_FALSE(Textures::find("Skins/skin5"));
    EXPECT_FALSE(Textures::find("Skins/skin"));
}

}  // namespace
}  // namespace dd
