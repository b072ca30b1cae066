// Menu presentation: level tiles mark the beaten levels and the next one by the stored mode's
// counter; the colour screen shows the stored colour on the model and rings its swatch.
#include "flow/menu_looks.h"
#include "flow/prefs_manager.h"
#include "flow/primitive_figure.h"
#include "flow_fixture.h"
#include "platform/ui/selectable.h"

namespace dd {

TEST_F(FlowTest, LevelTilesShowStarsBelowTheUnlockedLevelAndMarkTheNextOne) {
    struct Case {
        const char* mode;
        const char* key;
        int unlocked;
        int level;
        bool done, current;
    };
    // A tile is done when its level is below the stored counter, current when equal, and plain
    // when above. With 3 stored, level 1 is done, 3 is current and 7 shows neither. A counter of 0
    // makes level 0 current, so a fresh mode still has a tile to play.
    const Case cases[] = {
        {"Family", keys::UnlockedLevel, 3, 1, true, false},    {"Family", keys::UnlockedLevel, 3, 3, false, true},
        {"Family", keys::UnlockedLevel, 3, 7, false, false},   {"FootBall", "UnlockedFootballActivityPref", 0, 0, false, true},
        {"Archery", "UnlockedArcheryActivityPref", 19, 18, true, false},
        {"family", keys::UnlockedLevel, 3, 1, false, false},  // modes compare exactly: nothing shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
        // The mode chooses which counter is read, so both values are stored before the tile exists
        // and gets its frame.
        Prefs::setString(keys::CurrentMode, c.mode);
        Prefs::setInt(c.key, c.unlocked);
        GameObject& tile = GameObject::create("Tile");
        GameObject& done = GameObject::create("Done");
        GameObject& current = GameObject::create("Current");
        auto& look = tile.addComponent<LevelTileLook>();
        // These fields are filled in after the component is added, so the look must not settle its
        // markers until the frame step below.
        look.level = c.level;
        look.doneLook = Ref<GameObject>(&done);
        look.currentLook = Ref<GameObject>(&current);
        world.step(0.02f);
        EXPECT_EQ(done.activeSelf(), c.done);
        EXPECT_EQ(current.activeSelf(), c.current);
        // All cases share one world. Removing the objects at once keeps an earlier tile from
        // running again in the next case's step.
        for (GameObject* g : {&tile, &done, &current}) destroyImmediate(g);
    }
}

TEST_F(FlowTest, TheColourScreenShowsTheStoredColourAndPreviewsAPressedSwatch) {
    // Stored before the preview runs its first frame, where index 2 should pick the third colour,
    // blue.
    Prefs::setInt(keys::CurrentColour, 2);
    GameObject& model = GameObject::create("Dad");
    model.addComponent<PrimitiveFigure>();
    GameObject& holder = GameObject::create("Preview");
    auto& preview = holder.addComponent<ColourPreview>();
    preview.model = Ref<GameObject>(&model);
    preview.colours = {Color::red(), Color::green(), Color::blue()};
    for (int i = 0; i < 3; ++i) {
        GameObject& s = GameObject::create("Swatch" + std::to_string(i));
        // Swatches sit 150 apart, at x = 0, 150 and 300 with y = 150. The ring takes over the
        // position of the selected one, hence (300, 150) for index 2 and (0, 150) for index 0.
        s.addComponent<RectTransform>().place({0.5f, 0}, {i * 150.0f, 150}, {120, 120});
        preview.swatches.push_back(Ref<GameObject>(&s));
    }
    GameObject& ring = GameObject::create("Ring");
    preview.ring = Ref<RectTransform>(&ring.addComponent<RectTransform>());
    world.step(0.02f);
    EXPECT_EQ(preview.selected, 2);
    EXPECT_EQ(modelMaterial(model)->color(), Color::blue());
    EXPECT_EQ(preview.ring->anchoredPosition, (Vector2{300, 150}));
    // Takes effect inside the call: the material and the ring are checked without stepping another
    // frame.
    preview.Preview(0);
    EXPECT_EQ(modelMaterial(model)->color(), Color::red());
    EXPECT_EQ(preview.ring->anchoredPosition, (Vector2{0, 150}));
    // Indices outside the authored colours change nothing.
    preview.Preview(7);
    EXPECT_EQ(preview.selected, 0);
}

}  // namespace dd

namespace dd {

TEST_F(FlowTest, HintsFollowWhetherAnyWatchedObjectIsOnScreen) {
    GameObject& parent = GameObject::create("Controls");
    GameObject& buy = GameObject::create("Buy");
    GameObject& play = GameObject::create("Play");
    // Both watched objects share a parent, so turning that parent off hides them while their own
    // active flags stay on.
    buy.transform().setParent(&parent.transform());
    play.transform().setParent(&parent.transform());
    GameObject& whileHint = GameObject::create("KeeperHint");
    GameObject& unlessHint = GameObject::create("NeedCash");
    GameObject& banner = GameObject::create("Banner");
    GameObject& holder = GameObject::create("Looks");
    auto& looks = holder.addComponent<ShowWhileActive>();
    looks.watch = {Ref<GameObject>(&buy), Ref<GameObject>(&play)};
    looks.showWhile = {Ref<GameObject>(&whileHint)};
    looks.showUnless = {Ref<GameObject>(&unlessHint)};
    looks.hideWhile = {Ref<GameObject>(&banner)};
    struct Case {
        bool parentOn, buyOn, playOn, holds;
    };
    // One visible watched object is enough for the condition to hold. In the third row the parent
    // is on but both children are off, so it fails.
    const Case cases[] = {
        {true, true, false, true},   {true, false, true, true},  {true, false, false, false},
        {false, true, true, false},  // a watched object under a hidden parent is not on screen
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.parentOn) + std::to_string(c.buyOn) + std::to_string(c.playOn));
        parent.setActive(c.parentOn);
        buy.setActive(c.buyOn);
        play.setActive(c.playOn);
        // The component switches the banner off but does not switch it back on. Without this line
        // the banner hidden in the second row would still be off in the third, where it is
        // expected to show.
        banner.setActive(true);  // its owner shows it every frame
        world.step(0.02f);
        EXPECT_EQ(looks.Holds(), c.holds);
        EXPECT_EQ(whileHint.activeSelf(), c.holds);
        EXPECT_EQ(unlessHint.activeSelf(), !c.holds);
        EXPECT_EQ(banner.activeSelf(), !c.holds);  // switched off while it holds, else left alone
    }
}

}  // namespace dd
