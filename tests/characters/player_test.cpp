// The player's abilities: one attack per press of the button whatever the physics rate,
// shooting only from the aiming state, the zoom while the fire button is held, archer mode on
// and off, the stealth-kill button and the stealth kill with its close-up.
#include "character_fixture.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/sphere_collider.h"

namespace dd::test {
namespace {

// Drives one player through scripted button presses and direct calls to his methods, then checks
// the animator, the camera rig, the HUD and the world's objects. The constructor builds a ground,
// the player, the rig and an arrow prefab, and each test starts from that state afresh. Input
// reaches the player only when frames run, so tests alternate VirtualInput with frame() or run().
// ArcherMode(), StealthHandler() and StealthKill() are called directly, and several results are
// checked before another frame passes.
class PlayerTest : public CharacterTest {
public:
    PlayerTest() {
        ground();
        p = &player({0, 0, 0});
        r = &rig();
        GameObject& holder = GameObject::create("Templates");
        // The inactive parent keeps the template out of play while the arrow's own active flag
        // stays set, so a copy made outside this holder can be live.
        holder.setActive(false);
        GameObject& arrow = GameObject::create("Arrow");
        arrow.transform().setParent(&holder.transform(), false);
        arrow.addComponent<SphereCollider>().radius = 0.05f;
        Rigidbody& rb = arrow.addComponent<Rigidbody>();
        rb.useGravity = false;
        p->ArrowPrefab = Ref<Rigidbody>(rb);
        frames(3);
    }
    // Counts launched arrows only: the template is named plain "Arrow", so the "(Clone)" suffix
    // tells copies from it, and copies already queued for destruction are left out.
    int arrows() const {
        int n = 0;
        for (auto& o : const_cast<World&>(world).objects())
            if (o->name() == "Arrow(Clone)" && !o->destroyPending()) ++n;
        return n;
    }
    Player* p = nullptr;
    FreeLookCam* r = nullptr;
};

TEST_F(PlayerTest, EachPressOfAttackSwingsOnceWhateverThePhysicsRate) {
    int swings = 0;
    // The unusual step length covers just the press frame and the release frame. The normal 0.02 s
    // then returns, and three frames give the animator time to show the punch. The closing 1.5 s
    // keep the two presses apart, so that a swing from the first is not counted for the second.
    auto pressAndCount = [&](float fixedStep) {
        world.time().fixedDeltaTime = fixedStep;
        VirtualInput::setButtonDown("Attack");
        frame();
        VirtualInput::setButtonUp("Attack");
        frame();
        world.time().fixedDeltaTime = 0.02f;
        frames(3);
        if (p->m_Animator->getCurrentAnimatorStateInfo(0).isName("Punch") || p->Attacking) ++swings;
        run(1.5f);
    };
    pressAndCount(0.05f);   // a frame without a physics step: the press waits for the next one
    pressAndCount(0.008f);  // several steps in the frame: still one press
    EXPECT_EQ(swings, 2);
}

TEST_F(PlayerTest, FireReleasedOutsideTheAimStateLaunchesNothingAndTheNextReleaseInAimDoes) {
    p->ArcherMode();
    VirtualInput::setButtonDown("Fire");
    frame();
    EXPECT_TRUE(p->m_Animator->getBool("Shoot"));
    EXPECT_TRUE(r->Archery);
    VirtualInput::setButtonUp("Fire");  // still drawing
    frame();
    EXPECT_EQ(arrows(), 0);
    EXPECT_TRUE(p->m_Animator->getBool("Shoot")) << "Shoot stays set";
    // Gives the draw time to reach "Aim" on animator layer 2. The second press and release then
    // differ from the first pair only in the state they meet.
    run(1.0f);
    ASSERT_TRUE(p->m_Animator->getCurrentAnimatorStateInfo(2).isName("Aim"));
    VirtualInput::setButtonDown("Fire");
    frame();
    VirtualInput::setButtonUp("Fire");
    frame();
    EXPECT_EQ(arrows(), 1);
    EXPECT_FALSE(p->m_Animator->getBool("Shoot"));
    EXPECT_FALSE(r->Archery);
    EXPECT_FALSE(p->ShowArrow->activeSelf());
}

TEST_F(PlayerTest, HoldingFireZoomsToASettledFieldOfViewBetweenTheTwo) {
    p->ArcherMode();
    VirtualInput::setButtonDown("Fire");
    run(6);
    // Each step pulls towards 60 and then towards 20 by 2 × dt: the fixed point lies between.
    const float k = 2 * 0.02f;
    // One step maps x to (1 - k)((1 - k)x + 60k) + 20k, and this is the x it leaves unchanged.
    // With k = 0.04 that is (2.304 + 0.8) / 0.0784, about 39.6. It sits slightly below the
    // midpoint of 40 because the pull towards 20 comes last.
    const float settled = ((1 - k) * k * 60 + k * 20) / (1 - (1 - k) * (1 - k));
    EXPECT_NEAR(camera->fieldOfView, settled, 0.05f);
    EXPECT_GT(camera->fieldOfView, 20);
    EXPECT_LT(camera->fieldOfView, 60);
    VirtualInput::setButtonUp("Fire");
    // With only the pull towards 60 left, the gap shrinks by a factor of 0.96 a step. The 300
    // steps in 6 s bring it from about 20 degrees to far below the tolerance.
    run(6);
    EXPECT_NEAR(camera->fieldOfView, 60, 0.1f);
}

TEST_F(PlayerTest, ArcherModeOnThenOffRestoresTheCameraAndTheBowOnTheBack) {
    EXPECT_TRUE(p->ShowBow->activeSelf());
    // The starting look: only the bow on the back shows. The same list is checked at the end, so
    // switching the mode off has to undo everything that switching it on showed.
    for (auto* g : {p->ShowSword.get(), p->HandBow.get(), p->HandSword.get(), p->ShowArrow.get()}) EXPECT_FALSE(g->activeSelf());
    p->ArcherMode();
    EXPECT_TRUE(p->Controller->ArcherMode());
    EXPECT_TRUE(r->PlayerLock);
    EXPECT_FLOAT_EQ(r->Distance, 1.5f);
    EXPECT_FLOAT_EQ(r->Height, 0.2f);
    EXPECT_FLOAT_EQ(r->Side, 0.45f);
    EXPECT_FALSE(hub->protector->enabled());
    EXPECT_TRUE(p->HandBow->activeSelf());
    EXPECT_TRUE(p->ShowSword->activeSelf());
    EXPECT_FALSE(p->ShowBow->activeSelf());
    EXPECT_TRUE(p->AimIk->enabled());
    // The rig's Side changes within the call, but the camera itself is given 2 s to arrive there.
    run(2);
    EXPECT_NEAR(camera->transform().localPosition().x, 0.45f, 0.02f) << "over the shoulder";
    p->ArcherMode();
    EXPECT_FALSE(p->Controller->ArcherMode());
    EXPECT_FALSE(r->PlayerLock);
    EXPECT_FLOAT_EQ(r->Distance, 4);
    EXPECT_FLOAT_EQ(r->Height, 0);
    EXPECT_FLOAT_EQ(r->Side, 0);
    EXPECT_TRUE(hub->protector->enabled());
    EXPECT_FALSE(p->AimIk->enabled());
    EXPECT_TRUE(p->ShowBow->activeSelf());
    for (auto* g : {p->ShowSword.get(), p->HandBow.get(), p->HandSword.get(), p->ShowArrow.get()}) EXPECT_FALSE(g->activeSelf());
}

TEST_F(PlayerTest, TheStealthButtonShowsFacingAnUnawareGuardAndHidesOnceDetected) {
    Enemy& g = guard("Guard", {0, 0, 1.6f});  // facing away from the player, a step ahead of him
    run(0.3f);
    EXPECT_EQ(p->StealthTarget.get(), &g.transform());
    EXPECT_TRUE(hub->stealth->activeSelf()) << "facing it";
    struct Case {
        float yaw;
        bool shown;
    };
    // cos 45° = 0.707 > 0.7, cos 46° = 0.695: the edge lies between.
    for (Case c : {Case{0, true}, Case{40, true}, Case{45, true}, Case{-45, true}, Case{46, false}, Case{-46, false},
                   Case{50, false}, Case{180, false}}) {
        p->transform().setEulerAngles({0, c.yaw, 0});
        // Called directly, with no frame in between, so the player's yaw is the only thing that
        // changes from case to case.
        p->StealthHandler();
        EXPECT_EQ(hub->stealth->activeSelf(), c.shown) << "turned " << c.yaw;
    }
    // Facing the guard again brings the button back first, so that Detect alone can account for
    // its hiding.
    p->transform().setEulerAngles({0, 0, 0});
    p->StealthHandler();
    ASSERT_TRUE(hub->stealth->activeSelf());
    p->Detect = true;
    p->StealthHandler();
    EXPECT_FALSE(hub->stealth->activeSelf()) << "a guard has seen him";
    p->Detect = false;
}

TEST_F(PlayerTest, ATakeDownNeedsTheNearestUnawareGuardsBackWithinReachAndNoWallBetween) {
    // Each case: where a lone guard stands and faces, what lies between; whether it is a target.
    struct Case {
        const char* what;
        Vector3 at;
        float yaw;
        bool wall;
        bool target;
    };
    // The player stands at the origin facing +z, so a guard with yaw 0 has its back to him when
    // straight ahead. The offsets set the angle: atan(1.2 / 1.43) is 40 degrees and atan(1.5 /
    // 0.55) is 70. The 70-degree guard is about 1.6 away, no farther than the first one, so angle
    // and not reach rules it out.
    const Case cases[] = {
        {"at its back, a step away", {0, 0, 1.6f}, 0, false, true},
        {"at its back, out of reach", {0, 0, 15}, 0, false, false},
        {"head on", {0, 0, 1.6f}, 180, false, false},
        {"beside it", {0, 0, 1.6f}, 90, false, false},
        {"round its back, 40 degrees off", {1.2f, 0, 1.43f}, 0, false, true},
        {"round its side, 70 degrees off its back", {1.5f, 0, 0.55f}, 0, false, false},
        {"behind a wall", {0, 0, 1.9f}, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy& g = guard("Guard", c.at, c.yaw);
        g.viewRadius = 0.5f;  // it does not notice him
        GameObject* wall = c.wall ? &box("Wall", {0, 1.6f, 0.9f}, {3, 3.2f, 0.3f}) : nullptr;
        run(0.1f);
        EXPECT_EQ(p->StealthTarget.get() == &g.transform(), c.target);
        // Read before the kill, which changes the HUD itself.
        const bool shown = hub->stealth->activeSelf();
        // Called even when there is no target, in which case it must leave the guard alive.
        p->StealthKill();
        EXPECT_EQ(g.isDead, c.target) << "the button's kill goes only where the button shows";
        EXPECT_EQ(shown, c.target);
        if (wall) destroyImmediate(wall);
        destroyImmediate(&g.gameObject());
        // A successful kill has moved and turned the player, and the positions in the table assume
        // he is at the origin facing +z.
        p->transform().setPosition({0, 0, 0});
        p->transform().setEulerAngles({0, 0, 0});
        run(2.2f);  // the close-up ends
    }

    // Of two guards in reach the nearer is the target, and a body lying near by hides neither.
    Enemy& dead = guard("Dead", {-0.5f, 0, 0.9f});
    Enemy& near = guard("Near", {0.3f, 0, 1.2f});
    Enemy& far = guard("Far", {-0.3f, 0, 1.8f});
    for (Enemy* e : {&dead, &near, &far}) e->viewRadius = 0.5f;
    run(0.1f);
    // The body is the closest of the three, about 1.03 away against 1.24 and 1.82, so choosing by
    // distance alone would pick it. Checking five times over half a second shows that the choice
    // also holds steady.
    dead.Damage(1000, nullptr, "", false);
    for (int i = 0; i < 5; ++i) {
        run(0.1f);
        EXPECT_EQ(p->StealthTarget.get(), &near.transform());
    }
    near.Detect = true;  // seen by this one: the other is still unaware
    p->StealthHandler();
    EXPECT_EQ(p->StealthTarget.get(), &far.transform()) << "only a guard that has not seen him";
}

TEST_F(PlayerTest, AStealthKillPutsThePlayerBehindTheGuardForATwoSecondCloseUp) {
    Enemy& g = guard("Guard", {0.5f, 0, 1.5f}, 30);
    run(0.3f);
    ASSERT_TRUE(p->StealthTarget);
    p->StealthKill();
    // One unit behind the guard along its facing: at yaw 30 forward is (0.5, 0, 0.866), which
    // gives (0, 0, 0.634). No frame has run since the kill, so the move has to happen within the
    // call.
    const Vector3 behind = g.transform().position() - g.transform().forward();
    EXPECT_LT(Vector3::distance(p->transform().position(), behind), 1e-3f);
    EXPECT_NEAR(p->transform().eulerAngles().y, 30.0f, 0.01f);
    EXPECT_TRUE(g.isDead);
    EXPECT_EQ(hub->pops.back().text, "stealth");
    EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(hub->panel->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 25);
    EXPECT_GT(camera->transform().position().y, 0.1f) << "the close-up stays above the ground";
    // Checks at 1.9 s and 2.1 s bracket the end of the close-up. The position tolerance is wider
    // here because frames have run since the player was placed.
    run(1.9f);
    EXPECT_LT(Vector3::distance(p->transform().position(), behind), 0.05f) << "held there for the close-up";
    EXPECT_FALSE(r->enabled());
    run(0.2f);
    EXPECT_TRUE(r->enabled());
    EXPECT_TRUE(hub->panel->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_TRUE(hub->protector->enabled());
    run(0.5f);
    EXPECT_TRUE(g.m_Animator->getCurrentAnimatorStateInfo(0).isName("Killed"));
}

}  // namespace
}  // namespace dd::test
