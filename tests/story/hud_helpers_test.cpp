// The interface helpers of the mission template: the big map's cover over the controls, the
// coin counter, the edge arrow's turned sprite, the rounded shapes the template asks for, the
// live portrait and the map icon's look.
#include "mission_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/store/prefs.h"
#include "story/coin_counter.h"
#include "story/map_icon.h"
#include "story/mission_sprites.h"
#include "story/panel_cover.h"
#include "story/portrait_camera.h"

namespace dd::test {
namespace {

TEST_F(StoryTest, PanelCoverHidesTheControlsWhileItShowsAndRestoresThem) {
    GameObject& controls = uiObject("Controls");
    auto& group = controls.addComponent<CanvasGroup>();
    // A value other than 1 shows that the cover restores the alpha it found instead of setting
    // full opacity.
    group.alpha = 0.8f;
    GameObject& map = uiObject("BigMap");
    map.setActive(false);
    map.addComponent<PanelCover>().covered = &group;
    // The second round catches a cover that remembers its own 0 as the value to restore, or that
    // saves the alpha just once and then loses it.
    for (int round = 0; round < 2; ++round) {
        map.setActive(true);
        EXPECT_FLOAT_EQ(group.alpha, 0);
        EXPECT_FALSE(group.blocksRaycasts);
        map.setActive(false);
        EXPECT_FLOAT_EQ(group.alpha, 0.8f);
        EXPECT_TRUE(group.blocksRaycasts);
    }
}

// The stored balance changes from 120 to 220 while the time scale is 0. The label must follow
// within 0.3 s, so its refresh cannot wait on scaled time.
TEST_F(StoryTest, CoinCounterShowsTheStoredBalanceEvenWhilePaused) {
    Prefs::setInt("Coins", 120);
    Text& label = this->label("Count");
    label.gameObject().addComponent<CoinCounter>();
    frame();
    EXPECT_EQ(label.text, "120");
    Time::setTimeScale(0);
    Prefs::setInt("Coins", 220);
    world.runFor(0.3f);
    EXPECT_EQ(label.text, "220");
    Time::setTimeScale(1);
    // Prefs is reached through static calls and is not tied to this test's world, so the balance
    // is cleared before another test can read it.
    Prefs::deleteAll();
}

TEST_F(StoryTest, TurnedSpriteShowsTheCopyNearestTheObjectsTurn) {
    GameObject& arrow = uiObject("Arrow");
    auto& image = arrow.addComponent<Image>();
    auto& turned = arrow.addComponent<TurnedSprite>();
    turned.sprite = "Mission/EdgeArrow";
    struct Case {
        float z;
        std::string sprite;
    };
    // Copies are spaced 10 degrees apart and the nearest one is chosen: 134 becomes 130 and 271
    // becomes 270. 356 rounds up to 360, a full turn, so it uses the plain sprite with no suffix.
    for (const Case& c : {Case{0, "Mission/EdgeArrow"}, Case{134, "Mission/EdgeArrow@130"}, Case{356, "Mission/EdgeArrow"},
                          Case{271, "Mission/EdgeArrow@270"}}) {
        arrow.transform().setLocalEulerAngles({0, 0, c.z});
        frame();
        EXPECT_EQ(image.sprite, c.sprite) << c.z;
        EXPECT_TRUE(Textures::exists(image.sprite));
    }
    // A copy turned by 90 degrees moves the right-pointing tip to the top.
    Ref<Texture> up = Textures::find(turnedSprite("Mission/EdgeArrow", 90));
    Ref<Texture> base = Textures::find("Mission/EdgeArrow");
    const int n = base->width();
    // Pixel rows count upwards, so 7/8 of the height is near the top. The last of the three checks
    // makes sure that the tip has moved and is not drawn in both places.
    EXPECT_GT(base->getPixel(n * 7 / 8, n / 2).a, 0.5f);
    EXPECT_GT(up->getPixel(n / 2, n * 7 / 8).a, 0.5f);
    EXPECT_LT(up->getPixel(n * 7 / 8, n / 2).a, 0.1f);
}

TEST_F(StoryTest, MissionSpritesMakesTheShapesTheTemplatesName) {
    GameObject& root = GameObject::create("Interface");
    // The shapes are listed while the object is off, because switching it on is what makes their
    // textures. They are looked up directly afterwards, with no frame between.
    root.setActive(false);
    auto& sprites = root.addComponent<MissionSprites>();
    RoundedShapeSpec card;
    card.width = 120;
    card.height = 60;
    card.radius = 20;
    card.shade = 0.25f;
    RoundedShapeSpec frame = card;
    // A thickness turns the shape into a frame. The frame also copies the card's shade of 0.25,
    // but its texture name carries only size, radius and thickness, while the card's name ends in
    // s25.
    frame.thickness = 6;
    sprites.shapes.push_back(card);
    sprites.shapes.push_back(frame);
    root.setActive(true);
    // These are ASSERTs because the textures are used through their references below, which would
    // be empty if the names were not found.
    ASSERT_TRUE(Textures::exists("Mission/Round/120x60r20s25"));
    ASSERT_TRUE(Textures::exists("Mission/Frame/120x60r20t6"));
    EXPECT_TRUE(Textures::exists("Mission/Sword"));
    Ref<Texture> c = Textures::find("Mission/Round/120x60r20s25");
    EXPECT_LT(c->getPixel(0, 0).a, 0.05f) << "a rounded corner is transparent";
    // The sample points follow from the 120x60 size: (60, 30) is the centre, (0, 0) lies outside
    // the corner's 20 pixel arc, and (60, 2) is inside the frame's 6 pixel border.
    EXPECT_GT(c->getPixel(60, 30).a, 0.99f);
    EXPECT_GT(c->getPixel(60, 58).r, c->getPixel(60, 2).r) << "the shade darkens the bottom";
    Ref<Texture> f = Textures::find("Mission/Frame/120x60r20t6");
    EXPECT_LT(f->getPixel(60, 30).a, 0.05f) << "a frame is open in the middle";
    EXPECT_GT(f->getPixel(60, 2).a, 0.99f);
    EXPECT_LT(f->getPixel(0, 0).a, 0.05f) << "and rounded at the corners";
}

TEST_F(MissionTest, PortraitCameraLooksAtThePlayersFaceFromTheFront) {
    player->transform().setPosition({5, 0, 5});
    player->transform().setRotation(Quaternion::euler(0, 90, 0));  // facing +x
    // A carried arrow has a "Head" too, listed before the figure's points.
    GameObject& arrow = GameObject::create("ShowArrow");
    arrow.transform().setParent(&player->transform(), false);
    GameObject& tip = GameObject::create("Head");
    tip.transform().setParent(&arrow.transform(), false);
    // This decoy is 0.9 above the player's feet, while the real head is at 0.95 + 0.55 = 1.5. A
    // search that took the first "Head" it met would aim the camera far too low.
    tip.transform().setLocalPosition({0, 0.9f, 0.4f});
    GameObject& hips = GameObject::create("Hips");
    hips.transform().setParent(&player->transform(), false);
    hips.transform().setLocalPosition({0, 0.95f, 0});
    GameObject& spine = GameObject::create("Spine");
    spine.transform().setParent(&hips.transform(), false);
    GameObject& head = GameObject::create("Head");
    head.transform().setParent(&spine.transform(), false);
    head.transform().setLocalPosition({0, 0.55f, 0});
    GameObject& camObj = GameObject::create("PortraitCamera");
    camObj.addComponent<Camera>();
    auto& portrait = camObj.addComponent<PortraitCamera>();
    frame();
    // The point looked at is 0.12 above the head's position of 1.5, which gives 1.62.
    const Vector3 face{5, 1.62f, 5};
    EXPECT_NEAR(camObj.transform().position().x, 5 + portrait.distance, 1e-3);
    // Both vectors have length 1, so a dot product of 1 means that the camera looks straight at
    // the face.
    EXPECT_NEAR(Vector3::dot(camObj.transform().forward(), (face - camObj.transform().position()).normalized()), 1, 1e-3);
}

TEST_F(StoryTest, MapIconIsAFlatUnlitSquareShowingItsSprite) {
    GameObject& go = GameObject::create("Icon");
    go.setActive(false);
    // The sprite is set before the object is switched on. The test adds no renderer or mesh
    // filter, so the ones checked below come from MapIcon itself.
    go.addComponent<MapIcon>().sprite = "Mission/MapTarget";
    go.setActive(true);
    auto r = go.getComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sharedMaterial()->shader(), "Unlit/Transparent");
    EXPECT_EQ(r->sharedMaterial()->mainTextureName(), "Mission/MapTarget");
    EXPECT_EQ(go.getComponent<MeshFilter>()->mesh()->vertexCount(), 4);
}

}  // namespace
}  // namespace dd::test
