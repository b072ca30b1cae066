// The bow controls: ArcheryController's bow mode and the entries it appends to the shoot
// button's trigger list; ArcherAim's draw, drag and release through the real pointer path,
// its ballistic launch and the arrow's flight.
#include "archery/archer_aim.h"
#include "archery/archery_controller.h"
#include "archery/archery_manager_new.h"
#include "archery/archery_scenery.h"
#include "range_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace dd::test {

// Range fixture with a touch pad wired to the bow. A test calls activity() first, because pad()
// uses the manager and its panel, and then drives the aim with the finger helpers, each of which
// sends one touch event and steps one frame so that the event is handled before the next check.
class BowControl : public RangeTest {
protected:
    /// A full-screen shoot pad (button, trigger list, aim) over the range, and the archer's
    /// scene links; call after activity().
    void pad() {
        GameObject& canvas = GameObject::create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& p = GameObject::create("ShootPad");
        p.transform().setParent(&canvas.transform(), false);
        // The batch stays open until the camera, arrow template, release event and button links
        // are all set.
        world.beginBatch();
        // Centred and 1280 by 720, so the point {640, 360} used by the tests is the middle of the
        // pad.
        p.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {1280, 720});
        // Zero alpha: the pad takes the finger without being seen.
        p.addComponent<Image>().color = {1, 1, 1, 0};
        Button& b = p.addComponent<Button>();
        PointerTrigger& t = p.addComponent<PointerTrigger>();
        aim = Ref<ArcherAim>(p.addComponent<ArcherAim>());
        GameObject& cam = GameObject::create("Main Camera");
        cam.setTag("MainCamera");
        aim->aimCamera = Ref<Camera>(cam.addComponent<Camera>());
        aim->ArrowPrefab = Ref<GameObject>(arrowTemplate());
        // Bound by name, so renaming ArrowCheck would break this link without a compile error.
        aim->onRelease.addPersistent(manager.get(), "ArrowCheck");
        GameObject& mn = GameObject::create("ArcheryManagerNew");
        ArcheryManagerNew& n = mn.addComponent<ArcheryManagerNew>();
        n.ShootButton = Ref<Button>(b);
        n.ShootButtonEventTrigger = Ref<PointerTrigger>(t);
        world.endBatch();
        trigger = Ref<PointerTrigger>(t);
        button = Ref<Button>(b);
        manager->ObjectivesPanel->setActive(false);  // playing, as after Continue
        world.stepFrames(1);
    }
    GameObject& arrowTemplate() {
        GameObject& a = GameObject::create("ArrowTemplate");
        // The template itself stays inactive; the tests look for its clones.
        a.setActive(false);
        a.setTag("Arrow");
        a.addComponent<CapsuleCollider>().direction = 2;
        a.addComponent<Rigidbody>().useGravity = true;
        a.addComponent<ArrowFlight>();
        return a;
    }
    // Needs pad() to have run: nothing here hands the controller its button, yet the trigger test
    // expects it to hold the pad's button after this one frame.
    ArcheryController& controller(GameObject& archer) {
        world.beginBatch();
        archer.addComponent<Animator>().setController("archery/Archer");
        ArcheryController& c = archer.addComponent<ArcheryController>();
        world.endBatch();
        world.stepFrames(1);
        return c;
    }
    // Counts by the name a clone gets, so it depends on the name given in arrowTemplate().
    int arrowsInFlight() const { return liveObjectsNamed("ArrowTemplate(Clone)"); }
    void fingerDown(Vector2 p) {
        InputEvents::touch(0, TouchPhase::Began, p.x, p.y);
        world.stepFrames(1);
    }
    void fingerTo(Vector2 p) {
        InputEvents::touch(0, TouchPhase::Moved, p.x, p.y);
        world.stepFrames(1);
    }
    void fingerUp(Vector2 p) {
        InputEvents::touch(0, TouchPhase::Ended, p.x, p.y);
        world.stepFrames(1);
    }
    Ref<ArcherAim> aim;
    Ref<PointerTrigger> trigger;
    Ref<Button> button;
};

// Replays several on/off sequences, each on a new archer, and checks the entry counts, the button
// and the animator after the last switch, then again after a press.
TEST_F(BowControl, ArcheryModeAppendsTriggerEntriesAndNeverRemovesThem) {
    struct Case {
        std::vector<bool> switches;
        int downEntries, upEntries;
        bool buttonShown;
        float layerWeight;
    };
    // Every switch adds one pointer-down entry, and a switch to off adds a pointer-up entry as
    // well. On, off, on therefore gives 3 down and 1 up.
    const Case cases[] = {{{true}, 1, 0, true, 1},
                          {{true, false}, 2, 1, false, 0},
                          {{true, false, true}, 3, 1, true, 1},
                          {{false, false}, 2, 2, false, 0},
                          {{true, true}, 2, 0, true, 1}};
    activity(1, 1);
    pad();
    for (const Case& c : cases) {
        // The entries outlive the archer that added them, so each case has to start from an empty
        // list.
        trigger->triggers.clear();
        GameObject& archer = GameObject::create("Archer");
        ArcheryController& ac = controller(archer);
        ASSERT_EQ(ac.ShootButton.get(), button.get());
        for (bool on : c.switches) ac.ArcheryMode(on);
        EXPECT_EQ(trigger->entryCount(EventTriggerType::PointerDown), c.downEntries);
        EXPECT_EQ(trigger->entryCount(EventTriggerType::PointerUp), c.upEntries);
        // The two kinds add up to the whole list, so no entry of another event type was appended.
        EXPECT_EQ(static_cast<int>(trigger->triggers.size()), c.downEntries + c.upEntries);
        EXPECT_EQ(button->gameObject().activeSelf(), c.buttonShown);
        EXPECT_FLOAT_EQ(ac.PlayerAnimator->getLayerWeight(1), c.layerWeight);
        const bool lastOn = c.switches.back();
        // WeaponHolder becomes 3 with the first switch to on and keeps that value when the mode
        // goes off again; it is 0 only if the mode was never on.
        EXPECT_EQ(ac.PlayerAnimator->getInteger("WeaponHolder"), std::count(c.switches.begin(), c.switches.end(), true) ? 3 : 0);
        EXPECT_EQ(ac.PlayerAnimator->getInteger("WeaponAction"), lastOn ? -2 : -4);
        const bool anyOff = std::count(c.switches.begin(), c.switches.end(), false) > 0;
        // One switch to off is enough to leave 2 here, even when a later switch turns the mode on
        // again, as in on, off, on.
        EXPECT_EQ(ac.PlayerAnimator->getInteger("WeaponType"), anyOff ? 2 : 0);
        // A press runs every pointer-down entry; those that call Shoot draw the bow.
        button->gameObject().setActive(true);
        trigger->pointerDown(PointerEventData{});
        const bool anyShoot = std::count(c.switches.begin(), c.switches.end(), true) > 0;
        // After any switch to on, the press leads to 1; with switches to off alone the value
        // remains 2.
        EXPECT_EQ(ac.PlayerAnimator->getInteger("WeaponType"), anyShoot ? 1 : 2);
        trigger->pointerUp(PointerEventData{});
        // Removed at once, so the next case has a single archer. The two pointer-down entries of
        // the last case stay in the list for the press after the loop.
        destroyImmediate(&archer);
    }
    // An entry left by a destroyed archer does nothing when pressed.
    trigger->pointerDown(PointerEventData{});
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 0);
}

// The same touch is made twice, first lifted after a frame and then held for 0.3 s; only the
// second may use up an arrow.
TEST_F(BowControl, ATapShootsNothingAHeldDrawLoosesOneArrow) {
    ArcheryManager& m = activity(1, 1);  // 9 arrows
    pad();
    world.stepFrames(2);
    const Vector2 c{640, 360};
    fingerDown(c);
    fingerUp(c);
    world.stepFrames(2);
    EXPECT_EQ(aim->shots, 0);
    EXPECT_EQ(m.count, 9);
    fingerDown(c);
    EXPECT_TRUE(aim->drawing);
    world.runFor(0.3f);
    fingerUp(c);
    EXPECT_FALSE(aim->drawing);
    EXPECT_EQ(aim->shots, 1);
    EXPECT_EQ(m.count, 8);
    EXPECT_EQ(m.ArrowText->text, "8");
    EXPECT_EQ(arrowsInFlight(), 1);
    // It leaves the bow, ahead of the archer, and flies where he looks.
    for (auto& t : findObjectsOfType<Rigidbody>())
        if (t->gameObject().name() == "ArrowTemplate(Clone)") {
            // The archer has not been turned, so forward is +z and nearly all of the arrow's speed
            // should show in that component.
            EXPECT_GT(t->velocity().z, 40);
            EXPECT_GT(t->transform().position().z, 0.5f);
        }
}

// Two full draws are made, so an error logged per shot would show up as a count of 2.
TEST_F(BowControl, ABowWithoutAnArrowTemplateSaysSoOnceAndShootsNothing) {
    activity(1, 1);
    pad();
    aim->ArrowPrefab = nullptr;
    const Vector2 c{640, 360};
    for (int i = 0; i < 2; ++i) {
        fingerDown(c);
        world.runFor(0.3f);
        fingerUp(c);
        world.stepFrames(2);
    }
    EXPECT_EQ(arrowsInFlight(), 0);
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 1) << "one line, not one a shot";
    // The expected text begins with the scene path, so it changes if pad() names its objects
    // differently.
    EXPECT_EQ(logs.count("/Canvas/ShootPad: ArcherAim.ArrowPrefab: no arrow template"), 1);
}

// Tests the two obstacles one at a time: first the panel with arrows left, then an empty quiver
// with the panel hidden. Each hold lasts 0.4 s, longer than the 0.3 s that looses an arrow
// elsewhere, so a short draw can't be the reason nothing flies.
TEST_F(BowControl, AnEmptyQuiverOrAShowingObjectivePanelShootsNothing) {
    ArcheryManager& m = activity(1, 1);
    pad();
    m.ObjectivesPanel->setActive(true);
    fingerDown({640, 360});
    world.runFor(0.4f);
    fingerUp({640, 360});
    EXPECT_EQ(aim->shots, 0);
    m.ObjectivesPanel->setActive(false);
    m.count = 0;
    fingerDown({640, 360});
    world.runFor(0.4f);
    fingerUp({640, 360});
    EXPECT_EQ(aim->shots, 0);
    EXPECT_FALSE(aim->canShoot());
}

TEST_F(BowControl, DraggingTurnsTheArcherAndTheViewWithinTheirLimits) {
    activity(1, 1);
    pad();
    aim->DragDegrees = 128;  // 0.1 degree a pixel on a 1280-wide screen
    const float pitch0 = aim->pitch;
    fingerDown({400, 300});
    // Ten moves of 20 by 5 pixels add up to 200 by 50, which at 0.1 degree a pixel is 20 degrees
    // of yaw and 5 of pitch.
    for (int i = 1; i <= 10; ++i) fingerTo({400.0f + 20 * i, 300.0f + 5 * i});
    EXPECT_NEAR(aim->yaw, 20, 0.01f);
    EXPECT_NEAR(aim->pitch, pitch0 + 5, 0.01f);
    EXPECT_NEAR(player().transform().eulerAngles().y, 20, 0.05f);
    // The camera looks the same way, over the right shoulder, behind the archer.
    Transform& cam = aim->aimCamera->transform();
    EXPECT_NEAR(cam.eulerAngles().y, 20, 0.05f);
    // A negative dot product with the archer's forward direction puts the camera behind him.
    EXPECT_LT(Vector3::dot(cam.position() - player().transform().position(), player().transform().forward()), 0);
    // Goes on from x = 600, where the first drag stopped, for another 2000 pixels. Unlimited, that
    // would bring the yaw to 220 degrees, so it must end exactly on YawLimit.
    for (int i = 1; i <= 40; ++i) fingerTo({600.0f + 50 * i, 350});
    EXPECT_FLOAT_EQ(aim->yaw, aim->YawLimit);
    fingerUp({2600, 350});
}

// Checks the launch formula alone, without a world: the path is worked out by hand from the
// returned velocity and has to end at the target.
TEST(ArrowLaunch, ReachesTheAimedPointDespiteGravity) {
    const struct {
        Vector3 from, to;
        float speed;
    } cases[] = {{{0, 1.4f, 0.8f}, {0, 0.8f, 14}, 50}, {{0, 1.4f, 0.8f}, {8, 0.5f, 28}, 50}, {{1, 2, 0}, {-3, 6, 10}, 30}};
    const float g = 9.81f;
    for (auto& c : cases) {
        const Vector3 v = ArcherAim::launchVelocity(c.from, c.to, c.speed, g);
        // Flight time is the straight distance over the speed. In the first case that is about
        // 13.2 / 50 = 0.26 s, in which gravity pulls the arrow down some 0.34 m that the launch
        // must make up for.
        const float t = Vector3::distance(c.from, c.to) / c.speed;
        const Vector3 landed = c.from + v * t + Vector3{0, -0.5f * g * t * t, 0};
        EXPECT_NEAR(Vector3::distance(landed, c.to), 0, 1e-3f);
        // Making up for the drop adds a little upward speed, so the magnitude is only close to the
        // one asked for: in the third case about 30.7 instead of 30, inside the 4 percent allowed.
        EXPECT_NEAR(v.magnitude(), c.speed, c.speed * 0.04f);
    }
}

TEST_F(BowControl, AnArrowFliesPointFirstAndOneLostInTheSkyIsRemoved) {
    activity(1, 1);
    pad();
    aim->pitch = aim->PitchMax;
    // Called directly, with no finger or draw, as only the flight matters here.
    aim->Loose();
    world.stepFrames(3);
    Rigidbody* rb = nullptr;
    for (auto& t : findObjectsOfType<Rigidbody>())
        if (t->gameObject().name() == "ArrowTemplate(Clone)") rb = t.get();
    // Must stop the test on failure, since the next line dereferences the pointer.
    ASSERT_NE(rb, nullptr);
    // A cosine above 0.999 allows about 2.6 degrees between the arrow's point and its path.
    EXPECT_GT(Vector3::dot(rb->transform().forward(), rb->velocity().normalized()), 0.999f);
    world.runFor(9);
    EXPECT_EQ(arrowsInFlight(), 0);
}

}  // namespace dd::test

namespace dd::test {

// Checks the two string segments by their end points, first at rest and then pulled to a given
// point.
TEST(BowStringTest, RunsTipToTipAtRestAndMeetsAtTheDrawingHand) {
    log::setEcho(false);
    World world;
    GameObject& bow = GameObject::create("Bow");
    bow.transform().setPosition({1, 1.4f, 0.5f});
    BowString& s = bow.addComponent<BowString>();
    // A segment starts at its position and reaches along its forward axis by its z scale, so these
    // are its two ends in world space.
    auto ends = [](Transform& seg) {
        return std::pair{seg.position(), seg.position() + seg.forward() * seg.localScale().z};
    };
    // The string's tips are stored in the bow's local space and have to be converted before they
    // can be compared with the segments.
    const Vector3 top = bow.transform().transformPoint(s.top), bottom = bow.transform().transformPoint(s.bottom);
    auto [u0, u1] = ends(*s.upper);
    auto [l0, l1] = ends(*s.lower);
    EXPECT_NEAR(Vector3::distance(u0, top), 0, 1e-4f);
    EXPECT_NEAR(Vector3::distance(l0, bottom), 0, 1e-4f);
    EXPECT_NEAR(Vector3::distance(u1, l1), 0, 1e-4f);  // straight: both meet halfway
    // 0.4 behind the bow and slightly above its centre, so the two halves need different lengths
    // and angles to meet there.
    const Vector3 nock{1, 1.45f, 0.1f};
    s.pullTo(nock);
    std::tie(u0, u1) = ends(*s.upper);
    std::tie(l0, l1) = ends(*s.lower);
    EXPECT_NEAR(Vector3::distance(u1, nock), 0, 1e-4f);
    EXPECT_NEAR(Vector3::distance(l1, nock), 0, 1e-4f);
    // Pulling moves only the meeting point; the upper segment still starts at its tip.
    EXPECT_NEAR(Vector3::distance(u0, top), 0, 1e-4f);
}

}  // namespace dd::test
