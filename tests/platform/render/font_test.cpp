// The interface's icons share the text atlas: an icon lays out as one square glyph of about
// the font size, sitting on the line's middle like the letters beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/font.h"
#include "platform/render/font_files.h"

namespace dd {
namespace {

TEST(FontIcons, IconsLayOutAsSquareGlyphsOnTheTextLine) {
    const Font& font = Font::defaultFont();
    if (!font.hasIcon(0xe88a)) GTEST_SKIP() << "the icon font is not installed";
    DrawCommand cmd;
    cmd.type = DrawCommand::Type::Text;
    cmd.rect = {0, 0, 400, 100};
    cmd.fontSize = 48;
    cmd.anchor = TextAnchor::MiddleLeft;
    cmd.text = "\xee\xa2\x8a H";  // U+E88A (home), a space, a capital
    std::vector<GlyphQuad> q;
    font.layout(cmd, q);
    ASSERT_EQ(q.size(), 2u);
    const Rect icon = q[0].rect, letter = q[1].rect;
    EXPECT_NEAR(icon.width, icon.height, 0.2f * icon.height);
    EXPECT_GT(icon.height, 0.5f * 48);
    EXPECT_LT(icon.height, 48.0f);
    EXPECT_NEAR(icon.center().y, letter.center().y, 0.12f * 48);
    EXPECT_LT(icon.xMax(), letter.xMin());
    // A code point the atlas does not hold still draws something (the replacement glyph).
    cmd.text = "\xee\x80\x80";  // U+E000
    q.clear();
    font.layout(cmd, q);
    EXPECT_EQ(q.size(), 1u);
}

// Faces are found through fontconfig, wherever they are installed; an icon font has no
// stand-in, a text face does.
TEST(FontFiles, FontconfigFindsTheFacesAndNoStandInForAMissingIconFont) {
    const std::string sans = findFontFile("DejaVu Sans");
    ASSERT_FALSE(sans.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(sans)) << sans;
    EXPECT_FALSE(findFontFile("No Such Family Anywhere").empty()) << "a text face falls back to what the desktop has";
    EXPECT_EQ(findFontFile("No Such Family Anywhere", "No Such Family Anywhere"), "");
}

}  // namespace
}  // namespace dd
