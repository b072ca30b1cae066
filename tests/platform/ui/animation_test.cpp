// SimpleAnimation: clips from JSON and from code, play, loop, stop, alpha and positions.
#include "ui_fixture.h"

#include "platform/ui/simple_animation.h"

namespace dd {
namespace {

// A half-second clip showing both ways to write a key: an array with the time first and then the
// components, or an object with time and value. No wrapMode is given, so the default applies,
// which plays once and stops.
const char* kPop = R"({"name": "Pop", "tracks": [
    {"channel": "Scale", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 1]]},
    {"channel": "Alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}]})";

TEST_F(UiTest, AClipPlaysToItsEndAndStops) {
    GameObject& c = canvas();
    GameObject& btn = panel(c, "PlayButton", {0, 0}, {100, 40});
    SimpleAnimation& anim = btn.addComponent<SimpleAnimation>();
    ASSERT_TRUE(anim.addClipJson(kPop));
    ASSERT_TRUE(anim.Play("Pop"));
    EXPECT_TRUE(anim.isPlaying("Pop"));
    EXPECT_FLOAT_EQ(btn.getComponent<Image>()->color.a, 0);  // the first key applies at once
    // Half of the clip's 0.5 s: scale 1 to 2 gives 1.5 and alpha 0 to 1 gives 0.5. The tolerance
    // allows for time advancing in whole frames.
    world.runFor(0.25f);
    EXPECT_TRUE(anim.isPlaying("Pop"));
    EXPECT_NEAR(btn.transform().localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(btn.getComponent<Image>()->color.a, 0.5f, 0.05f);
    // Now 0.75 s in total, past the last key. The clip no longer plays, but the pose of its last
    // key stays on the object.
    world.runFor(0.5f);
    EXPECT_FALSE(anim.isPlaying("Pop"));
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(btn.transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(btn.getComponent<Image>()->color.a, 1);
}

TEST_F(UiTest, LoopingClipsBuiltInCodeMoveTheRectAndStopOnRequest) {
    GameObject& c = canvas();
    GameObject& arrow = panel(c, "Arrow", {0, 0}, {20, 20});
    SimpleAnimation& anim = arrow.addComponent<SimpleAnimation>();
    SimpleClip bob;
    bob.name = "Bob";
    bob.wrapMode = AnimWrapMode::Loop;
    SimpleTrack pos;
    pos.channel = AnimChannel::Position;
    // Each key is a time followed by a vector. After 1.5 s of this one-second loop the clip is at
    // 0.5 s again, so y is 100 * 0.5 = 50.
    pos.keys = {{0, {0, 0, 0}}, {1, {0, 100, 0}}};
    bob.tracks = {pos};
    anim.addClip(bob);
    anim.clip = "Bob";
    // The component was added before it had a clip or a default name, so there was nothing to
    // start then. Switching it off and on runs the automatic start again, now with both in place.
    anim.setEnabled(false);
    anim.setEnabled(true);  // playAutomatically starts the default clip
    EXPECT_TRUE(anim.isPlaying("Bob"));
    world.runFor(1.5f);
    EXPECT_TRUE(anim.isPlaying("Bob"));
    EXPECT_NEAR(arrow.getComponent<RectTransform>()->anchoredPosition.y, 50, 2);
    anim.Stop();
    // Read after Stop(), so the check is that nothing moves any more, whatever position Stop()
    // itself leaves.
    const float y = arrow.getComponent<RectTransform>()->anchoredPosition.y;
    world.runFor(0.2f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(arrow.getComponent<RectTransform>()->anchoredPosition.y, y);
}

TEST_F(UiTest, PlainObjectsAnimateTheirTransformAndGroupsTheirAlpha) {
    // No canvas and no rect here, so the Position track drives the transform's local position. In
    // the test above the same channel moved anchoredPosition.
    GameObject& fan = GameObject::create("Fan");
    SimpleAnimation& anim = fan.addComponent<SimpleAnimation>();
    ASSERT_TRUE(anim.addClipJson(R"({"name": "CeilingFanRotate", "wrapMode": "ClampForever", "tracks": [
        {"channel": "Rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
        {"channel": "Position", "keys": [[0, 0, 3, 0], [1, 0, 4, 0]]}]})"));
    anim.Play("CeilingFanRotate");
    // Twice the length of the clip: a looping clip would have started over, while this one must
    // stand at its last keys, 90 degrees and y = 4.
    world.runFor(2);
    EXPECT_TRUE(anim.isPlaying()) << "ClampForever holds the last pose and keeps playing";
    EXPECT_NEAR(fan.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(fan.transform().localPosition(), (Vector3{0, 4, 0}));

    GameObject& c = canvas();
    GameObject& p = panel(c, "Fade", {0, 0}, {10, 10});
    // The panel now has both an Image and a group that could take the alpha. The group wins, so
    // whatever lies under it fades along, and the image's own colour keeps its 1.
    CanvasGroup& g = p.addComponent<CanvasGroup>();
    SimpleAnimation& fade = p.addComponent<SimpleAnimation>();
    fade.addClipJson(R"({"name": "Out", "tracks": [{"channel": "Alpha", "keys": [[0, 1], [0.2, 0]]}]})");
    fade.Play("Out");
    world.runFor(0.3f);
    EXPECT_FLOAT_EQ(g.alpha, 0);
    EXPECT_FLOAT_EQ(p.getComponent<Image>()->color.a, 1) << "the group takes the alpha, not the image";
}

TEST_F(UiTest, BadClipsAndUnknownNamesAreLoggedErrors) {
    GameObject& go = GameObject::create("Thing");
    SimpleAnimation& anim = go.addComponent<SimpleAnimation>();
    log::Capture cap;
    // The rows fail in different ways: text that is no JSON, missing tracks, an unknown channel,
    // key times running backwards, a time that is no number, and an unknown wrap mode.
    const char* bad[] = {
        "not json",
        R"({"name": "A"})",
        R"({"name": "A", "tracks": [{"channel": "Wobble", "keys": []}]})",
        R"({"name": "A", "tracks": [{"channel": "Scale", "keys": [[1, 1], [0, 2]]}]})",
        R"({"name": "A", "tracks": [{"channel": "Scale", "keys": [["x", 1]]}]})",
        R"({"name": "A", "wrapMode": "Sometimes", "tracks": []})",
    };
    for (const char* text : bad) EXPECT_FALSE(anim.addClipJson(text)) << text;
    // One error per rejected clip, no more. The count is taken before Play("Missing"), which logs
    // a message of its own.
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 6);
    EXPECT_FALSE(anim.Play("Missing"));
    EXPECT_TRUE(cap.contains("no clip named 'Missing'"));
    // Rejected clips must not be left behind half-read: several of these had a valid name by the
    // time they failed.
    EXPECT_TRUE(anim.clips.empty());
}

TEST_F(UiTest, AnimationOperationsAreReachableByName) {
    GameObject& go = GameObject::create("Thing");
    SimpleAnimation& anim = go.addComponent<SimpleAnimation>();
    anim.addClipJson(kPop);
    const TypeInfo& t = SimpleAnimation::staticType();
    Value args[] = {Value("Pop")};
    // The lookup takes the arguments as well as the name, so the same array serves to find the
    // operation and to call it.
    const OpInfo* play = t.findOp("Play", args);
    ASSERT_NE(play, nullptr);
    // The object is passed as a bare pointer next to the arguments, so it must be of the type
    // whose TypeInfo supplied the operation.
    play->call(&anim, args);
    EXPECT_TRUE(anim.isPlaying("Pop"));
}

}  // namespace
}  // namespace dd
