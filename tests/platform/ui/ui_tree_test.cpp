// The kept interface tree: built again only when the scene's shape changes, and every kind
// of change still shows in the next frame's drawing and hit tests.
#include "ui_fixture.h"

namespace dd {
namespace {

// Looks the system up again on each call and dereferences it unchecked, so it may be used only
// while a world with a UISystem exists, as the fixture's does.
UISystem& ui() { return *EventSystem::current(); }

std::vector<std::string> drawnTexts(const std::vector<DrawCommand>& commands) {
    std::vector<std::string> out;
    for (const DrawCommand& c : commands)
        if (c.type == DrawCommand::Type::Text) out.push_back(c.text);
    return out;
}

// The first frame builds the tree and sets the baseline. The cases after it tell changes of shape,
// which must raise the build count, from changes of value, which must not.
TEST_F(UiTest, TreeIsBuiltOnceForSteadyFramesAndAgainForEachChangeOfShape) {
    GameObject& c = canvas();
    GameObject& a = panel(c, "A", {-100, 0}, {80, 80});
    frame();
    const long long built = ui().treeBuilds();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(ui().treeBuilds(), built) << "steady frames reuse the tree";

    // A rectangle moved or a text changed is not a change of shape: no rebuild, yet it shows.
    a.getComponent<RectTransform>()->anchoredPosition = {100, 0};
    frame();
    EXPECT_EQ(ui().treeBuilds(), built);
    // The offset went from -100 to 100, so A's centre moved from (300, 300) to (500, 300). The hit
    // test has to see the new place and find the old one empty, with the tree unchanged.
    EXPECT_EQ(ui().raycast({500, 300}), &a);
    EXPECT_EQ(ui().raycast({300, 300}), nullptr);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The first change fills this in and the later ones use it, so the rows are a sequence and
    // cannot be reordered or run alone.
    GameObject* b = nullptr;
    const Change changes[] = {
        {"object added", [&] { b = &panel(c, "B", {-100, 0}, {80, 80}); }},
        {"component added", [&] { b->addComponent<Text>().text = "hello"; }},
        {"object switched off", [&] { b->setActive(false); }},
        {"object switched on", [&] { b->setActive(true); }},
        {"graphic disabled", [&] { b->getComponent<Image>()->setEnabled(false); }},
        {"re-parented", [&] { b->transform().setParent(&a.transform(), false); }},
        {"sorting order changed", [&] { c.getComponent<Canvas>()->sortingOrder = 5; }},
        {"component destroyed", [&] { destroy(b->getComponent<Text>().get()); }},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.what);
        const long long before = ui().treeBuilds();
        ch.apply();
        frame();
        // Asks for more builds and not for exactly one, since a single change may lead to several.
        EXPECT_GT(ui().treeBuilds(), before);
        frame();  // a destroy frees at the frame's end: one more change
        const long long after = ui().treeBuilds();
        frame();
        EXPECT_EQ(ui().treeBuilds(), after) << "and steady again";
    }
}

TEST_F(UiTest, ChangesWithoutRebuildStillReachTheDrawing) {
    GameObject& c = canvas();
    GameObject& label = panel(c, "Label", {0, 0}, {200, 40}, false);
    Text& t = label.addComponent<Text>();
    t.text = "one";
    GameObject& group = panel(c, "Group", {0, 100}, {100, 40});
    auto& cg = group.addComponent<CanvasGroup>();
    Draw2D::clear();
    frame();
    EXPECT_EQ(drawnTexts(drawn()), std::vector<std::string>{"one"});
    t.text = "two";
    label.transform().setLocalScale({2, 2, 1});
    cg.alpha = 0;  // a hidden group draws nothing
    Draw2D::clear();
    frame();
    EXPECT_EQ(drawnTexts(drawn()), std::vector<std::string>{"two"});
    bool drewTwoAtDoubleSize = false, drewGroup = false;
    for (const DrawCommand& d : drawn()) {
        // The label is 200 wide and scaled by 2, so 400 marks the new size.
        if (d.type == DrawCommand::Type::Text && d.rect.width == 400) drewTwoAtDoubleSize = true;
        // The group's image is centred at y 400 and 40 high, so it starts at 380. The doubled
        // label reaches no higher than 340, which makes 350 a clean divide between them.
        if (d.type == DrawCommand::Type::Rect && d.rect.y > 350) drewGroup = true;
    }
    EXPECT_TRUE(drewTwoAtDoubleSize);
    EXPECT_FALSE(drewGroup);
}

TEST_F(UiTest, HeadlessFramesWithNothingGatheredStillKeepTheControlsUpToDate) {
    GameObject& c = canvas();
    Button& b = button(c, "B");
    b.interactable = false;
    Draw2D::setGathering(false);
    frame();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(b.getComponent<Image>()->tint(), b.colors.disabledColor * b.colors.colorMultiplier);
    // Hit tests lay out on demand.
    EXPECT_EQ(ui().raycast({400, 300}), &b.gameObject());
    // This setting belongs to Draw2D and not to the world, and the fixture does not restore it, so
    // leaving it off would reach into later tests.
    Draw2D::setGathering(true);
    Draw2D::clear();
    frame();
    EXPECT_FALSE(drawn().empty());
}

TEST_F(UiTest, ControlsThatSwitchTheirLooksDuringTheWalkStillLeaveAWholeLayout) {
    // Each button shows its "open" look while interactable: the walk itself switches them on.
    GameObject& c = canvas();
    std::vector<GameObject*> looks;
    for (int i = 0; i < 8; ++i) {
        // The centres run from x 50 to x 750 in steps of 100. At 80 wide the buttons do not
        // overlap, so each raycast below can meet one button's look.
        Button& b = button(c, "B" + std::to_string(i), {-350.0f + 100.0f * static_cast<float>(i), 0}, {80, 80});
        GameObject& look = panel(b.gameObject(), "Open", {0, 0}, {60, 60});
        look.setActive(false);
        b.interactableLook = Ref<GameObject>(&look);
        looks.push_back(&look);
    }
    Draw2D::clear();
    frame();
    // This local hides the fixture's drawn() in the rest of the test. It counts entries in the
    // element list, so a look that was left out or entered twice would change the 8.
    int drawn = 0;
    for (GameObject* l : looks) {
        EXPECT_TRUE(l->activeSelf());
        EXPECT_EQ(ui().raycast(layoutOf(*l).rect.center()), l);
    }
    for (const UiElement& e : ui().elements())
        if (e.graphic && e.graphic->gameObject().name() == "Open") ++drawn;
    EXPECT_EQ(drawn, 8);
}

}  // namespace
}  // namespace dd
