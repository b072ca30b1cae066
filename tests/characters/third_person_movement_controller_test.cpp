// The movement step: normalising, turn amounts in the character's own space, backward
// walking in the combat stances, jumps and dashes, the ground probe's lengths through a jump,
// root motion only on the ground, and the player's camera-relative request.
#include "character_fixture.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"

namespace dd {

/// Calls Move with a fixed request on every physics step, as the player's input does.
struct Mover : Behaviour {
    DD_OBJECT(Mover, Behaviour)
public:
    // The request stays as set until a test changes it, so a test can set it once and run for
    // seconds.
    Vector3 move;
    bool crouch = false;
    bool jump = false;
    void FixedUpdate() override {
        if (auto c = getComponent<ThirdPersonMovementController>()) c->Move(move, crouch, jump);
        // A jump lasts for one physics step. Left set, it would ask for another jump as soon as
        // the body had landed.
        jump = false;
    }
};
DD_REGISTER(Mover) {}

namespace test {
namespace {

// Checks the movement controller at two levels. Some tests call Move directly and read the forward
// and turn amounts, velocity or probe length before a frame runs; others leave a request in the
// Mover, which repeats it on each physics step so that animation, root motion and ground checks
// act together. The constructor runs a few frames so the body has settled on the ground before a
// test begins. Stance fields and the time scale persist between steps, so tests that reuse the
// body put them back.
class MovementTest : public CharacterTest {
public:
    MovementTest() {
        ground();
        GameObject& g = body("Walker", {0, 0, 0}, 0);
        mover = &g.addComponent<Mover>();
        controller = g.getComponent<ThirdPersonMovementController>().get();
        animator = g.getComponent<Animator>().get();
        rb = g.getComponent<Rigidbody>().get();
        frames(3);
    }
    ThirdPersonMovementController* controller = nullptr;
    Animator* animator = nullptr;
    Rigidbody* rb = nullptr;
    Mover* mover = nullptr;
};

TEST_F(MovementTest, TurnAndForwardAmountsAreTakenInTheCharactersOwnSpace) {
    struct Case {
        Vector3 move;
        bool battle, archer;
        float forward, turn;
        const char* what;
    };
    const float pi = mathf::PI;
    // Requests longer than 1 are scaled down: (3, 0, 4) becomes (0.6, 0, 0.8), a turn of about
    // 0.64. (0.5, 0, -0.8) is about 0.94 long and stays as it is. In a stance its turn is
    // atan(0.5), about 0.46, where an ordinary turn would be about 2.6 and swing the body round.
    // At -0.05 the ordinary rule still applies, giving about 1.67.
    const Case cases[] = {
        {{0, 0, 1}, false, false, 1, 0, "straight on"},
        {{0, 0, 2}, false, false, 1, 0, "longer than 1: normalised"},
        {{3, 0, 4}, false, false, 0.8f, mathf::atan2(0.6f, 0.8f), "diagonal normalised"},
        {{1, 0, 0}, false, false, 0, pi / 2, "to the right"},
        {{0, 0, -1}, false, false, -1, pi, "backwards outside a stance turns around"},
        {{0, 0, -1}, true, false, -1, 0, "backwards in battle stance keeps facing"},
        {{0.5f, 0, -0.8f}, true, false, -0.8f, mathf::atan(0.5f), "back and right in battle stance"},
        {{0.5f, 0, -0.8f}, false, true, -0.8f, mathf::atan(0.5f), "back and right in archer stance"},
        {{0.5f, 0, -0.05f}, true, false, -0.05f, mathf::atan2(0.5f, -0.05f), "barely backwards: an ordinary turn"},
    };
    for (const Case& c : cases) {
        // Amounts are taken in the body's own space, so a rotation left by the previous case would
        // change the expected numbers.
        controller->transform().setRotation(Quaternion::identity());
        controller->battleMode = c.battle;
        controller->archerMode = c.archer;
        controller->Move(c.move, false, false);
        EXPECT_NEAR(controller->m_ForwardAmount, c.forward, 1e-5f) << c.what;
        // Magnitudes are compared because a half turn may come out as pi or -pi. The sign of a
        // turn is checked separately after the loop.
        EXPECT_NEAR(mathf::abs(controller->m_TurnAmount), mathf::abs(c.turn), 1e-5f) << c.what;
    }
    // The same world request seen by a character facing +x is a turn to the left.
    controller->transform().setEulerAngles({0, 90, 0});
    controller->battleMode = controller->archerMode = false;
    controller->Move({0, 0, 1}, false, false);
    // For a body facing +x, +z lies to the left, and left is negative.
    EXPECT_NEAR(controller->m_TurnAmount, -pi / 2, 1e-4f);
}

TEST_F(MovementTest, CombatStancesWalkBackwardsWithoutTurning) {
    controller->battleMode = true;
    mover->move = {0, 0, -1};
    run(1.5f);
    // The Mover keeps asking for -z for 1.5 s; any turning would add up over those steps and show
    // here.
    EXPECT_NEAR(controller->transform().eulerAngles().y, 0.0f, 0.5f);
    EXPECT_LT(controller->transform().position().z, -1.0f) << "root motion walks it backwards";
    EXPECT_LT(animator->getFloat("Forward"), -0.9f);

    controller->battleMode = false;
    // The same request is still active, so leaving the stance is the one thing that changes.
    run(1.0f);
    EXPECT_GT(mathf::abs(mathf::deltaAngle(controller->transform().eulerAngles().y, 0)), 90.0f)
        << "outside the stance it turns round to walk";
}

TEST_F(MovementTest, JumpsStartOnlyFromGroundedWithoutCrouchAndBecomeDashesInBattle) {
    struct Case {
        bool crouch, battle, midAttack;
        bool jumps, dashes;
        const char* what;
    };
    const Case cases[] = {
        {false, false, false, true, false, "plain jump"},
        {true, false, false, false, false, "crouch held"},
        {false, false, true, false, false, "mid-attack"},
        {false, true, false, false, true, "battle stance dashes"},
        {true, true, false, false, true, "battle stance dashes even with crouch"},
    };
    for (const Case& c : cases) {
        controller->transform().setPosition({0, 0, 0});
        rb->setVelocity(Vector3::zero());
        // A trigger left over from an earlier case could start a dash in a case that expects none.
        animator->resetTrigger("Dash");
        animator->play("Grounded", 0, 0);
        frames(2);
        controller->battleMode = c.battle;
        if (c.midAttack) {
            // Takes the animator out of Grounded, which is what refuses the jump; no attack flag
            // is set here.
            animator->play("Punch", 0, 0);
            frame();
        }
        // Called directly, so velocity, ground flag and probe are read before a frame changes
        // them. The Mover's own request is empty and cannot interfere.
        controller->Move(Vector3::zero(), c.crouch, true);
        EXPECT_EQ(rb->velocity().y > 10, c.jumps) << c.what;
        EXPECT_EQ(!controller->m_IsGrounded, c.jumps) << c.what;
        // A take-off shortens the probe from 0.3 to 0.1 so it does not find the ground it is
        // leaving. While rising it becomes shorter still, 0.01, as the next test checks.
        EXPECT_FLOAT_EQ(controller->m_GroundCheckDistance, c.jumps ? 0.1f : 0.3f) << c.what << ": the probe at take-off";
        frame();
        // A dash may still be blending in after one frame, so the state being entered counts as
        // well as the current one.
        EXPECT_EQ(animator->getCurrentAnimatorStateInfo(0).isName("Dash") || (animator->isInTransition(0) &&
                                                                                 animator->getNextAnimatorStateInfo(0).isName("Dash")),
                  c.dashes)
            << c.what;
        controller->battleMode = false;
        run(2.0f);  // land again
        EXPECT_TRUE(controller->m_IsGrounded) << c.what << ": landed";
    }
}

TEST_F(MovementTest, TheGroundProbeIsShortWhileRisingAndAuthoredWhileFalling) {
    EXPECT_FLOAT_EQ(controller->m_OrigGroundCheckDistance, 0.3f);
    mover->jump = true;
    frame();
    EXPECT_FALSE(controller->m_IsGrounded);
    std::vector<float> rising, falling;
    // The limit of 200 frames, 4 s, ends the test if the body does not land.
    for (int i = 0; i < 200 && !controller->m_IsGrounded; ++i) {
        frame();
        (rb->velocity().y > 0 ? rising : falling).push_back(controller->m_GroundCheckDistance);
    }
    ASSERT_FALSE(rising.empty());
    ASSERT_FALSE(falling.empty());
    for (float d : rising) EXPECT_FLOAT_EQ(d, 0.01f);
    // Only the last sample is checked. Velocity is read after the physics step, so a sample around
    // the top of the jump can be sorted as falling while its probe was set when still rising.
    EXPECT_FLOAT_EQ(falling.back(), 0.3f);
    EXPECT_TRUE(controller->m_IsGrounded) << "it lands";
}

TEST_F(MovementTest, RootMotionMovesTheBodyOnlyOnTheGroundAndWhenTimeRuns) {
    mover->move = {0, 0, 1};
    run(1.0f);
    EXPECT_NEAR(rb->velocity().z, 4.5f, 0.3f) << "a run at Forward 1";
    // In the air the animation's motion is not the body's.
    mover->move = Vector3::zero();
    controller->transform().setPosition({0, 6, 0});
    rb->setVelocity({0, 0, 0});
    // Sets a running animation by hand, so that there is forward root motion which could leak into
    // the airborne body.
    animator->setFloat("Forward", 1);
    frame();
    frame();
    EXPECT_FALSE(controller->m_IsGrounded);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
    // Lets the body land before time is stopped, so the last part runs on the ground, where root
    // motion would otherwise set the velocity.
    run(2.0f);
    // At time scale 0 the frame time is 0: the body keeps what it had, nothing divides by it.
    rb->setVelocity({1, 0, 0});
    Time::setTimeScale(0);
    frame();
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));
    Time::setTimeScale(1);
}

TEST_F(MovementTest, AZeroRequestIdlesAtNormalPlaybackSpeed) {
    controller->m_AnimSpeedMultiplier = 1.3f;
    mover->move = {0, 0, 0.5f};
    run(0.5f);
    // The multiplier applies while the body is moving on the ground; with a zero request the speed
    // goes back to 1, so the idle animation is not sped up.
    EXPECT_FLOAT_EQ(animator->speed, 1.3f);
    mover->move = Vector3::zero();
    // Forward is eased towards its target, so it takes time to fall to about 0.
    run(1.0f);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    EXPECT_NEAR(animator->getFloat("Forward"), 0.0f, 0.05f);
    EXPECT_FALSE(animator->getBool("Crouch"));
    EXPECT_TRUE(animator->getBool("OnGround"));
}

TEST_F(MovementTest, TheArcherStanceWeighsTheArcherLayerAndShowsTheAimingPieces) {
    // Goes through the setter, unlike the tests that assign the field: the layer weight and the
    // hub's pieces must change within the call, with no frame in between.
    controller->setArcherMode(true);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(2), 1.0f);
    EXPECT_TRUE(hub->cross->activeSelf());
    EXPECT_TRUE(hub->shoot->activeSelf());
    controller->setArcherMode(false);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(2), 0.0f);
    EXPECT_FALSE(hub->cross->activeSelf());
    EXPECT_FALSE(hub->shoot->activeSelf());
}

// The player's request follows the camera's view, flattened onto the ground; the jump press
// is latched until a physics step takes it.
using ThirdPersonInputTest = CharacterTest;

TEST_F(ThirdPersonInputTest, TheRequestFollowsTheCameraAndTheJumpIsLatched) {
    CharacterTest& t = *this;
    t.ground();
    Player& p = t.player();
    t.camera->transform().setPosition({0, 5, -5});
    // Pitch 35 makes the camera's forward point downwards. Flattening alone would leave a length
    // of cos 35°, about 0.82, so the expected x of 1 shows that the result is normalised again and
    // looking down does not slow the player.
    t.camera->transform().setEulerAngles({35, 90, 0});  // looking along +x, down
    t.frames(2);
    auto input = p.getComponent<ThirdPersonInput>();
    ASSERT_TRUE(input->m_Cam);
    VirtualInput::setAxis("Vertical", 1);
    t.frame();
    EXPECT_NEAR(input->m_CamForward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(input->m_CamForward.y, 0.0f, 1e-6f);
    EXPECT_NEAR(input->m_Move.x, 1.0f, 1e-4f);
    VirtualInput::setAxis("Vertical", 0);
    VirtualInput::setAxis("Horizontal", 1);
    t.frame();
    EXPECT_NEAR(input->m_Move.z, -1.0f, 1e-4f) << "right of a camera looking along +x is -z";
    VirtualInput::setAxis("Horizontal", 0);

    // Pressed in a frame: latched, then taken by the next physics step.
    VirtualInput::setButtonDown("Jump");
    // A frame of 0.02 s does not fill a step of 0.05, so the press is read in the frame but
    // nothing consumes it yet.
    t.world.time().fixedDeltaTime = 0.05f;  // this frame runs no physics step
    t.frame();
    EXPECT_TRUE(input->m_Jump);
    t.world.time().fixedDeltaTime = 0.02f;
    t.frame();
    // The physics step has taken the press and cleared it, and the upward velocity shows that it
    // became a jump.
    EXPECT_FALSE(input->m_Jump);
    EXPECT_GT(p.getComponent<Rigidbody>()->velocity().y, 5.0f);
}

}  // namespace
}  // namespace test
}  // namespace dd
