// The keeper's dive as it plays on the pitch: a figure with its measuring copy, a computer
// shot at a corner, and how close the keeper's hands come to the ball by level.
#include "football/footballer_figure.h"
#include "football/goal_keeper_clone.h"
#include "mechanics_fixture.h"
#include "cast/figures.h"

namespace dd::test {

namespace {

// Builds a keeper on the pitch beside a measuring copy of the same figure, fires straight shots at
// chosen points on the goal plane, and records how near either hand gets to the ball. Set-up runs
// once per test, while the shot helper can run several times in one test on the same world, keeper
// and ball. Each run therefore picks the level first, resets ball and keeper, and puts back the
// ball state it changed before returning.
class KeeperReachTest : public MechanicsTest {
protected:
    void SetUp() override {
        pitch();
        judge();
        // Must follow pitch(), because the target takes its ball from the shoot reference set
        // there.
        ballTarget();
        GameObject& clone = GameObject::create("KeeperClone");
        // Thirty metres down puts the copy well below the ground box, out of the ball's path.
        clone.transform().setPosition({0, -30, 0});
        clone.transform().setEulerAngles({0, 180, 0});
        buildFootballer(clone, "Uniform/UniformFootball_Italy", "Numbers/number2", "Numbers/number2", Color::white());
        GameObject& k = GameObject::create("Keeper");
        k.transform().setEulerAngles({0, 180, 0});
        buildFootballer(k, "Uniform/UniformFootball_Italy", "Numbers/number1", "Numbers/number1", Color::white());
        world.beginBatch();
        clone.addComponent<Animator>().controller = "GoalKeeperClone";
        GoalKeeperClone& gc = clone.addComponent<GoalKeeperClone>();
        gc._pointLeft = Ref<Transform>(clone.transform().find("Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand"));
        gc._pointRight = Ref<Transform>(clone.transform().find("Hips/Spine/RightUpperArm/RightLowerArm/RightHand"));
        k.addComponent<Animator>().controller = "GoalKeeper_L0";
        gk = Ref<GoalKeeper>(k.addComponent<GoalKeeper>());
        // Rises to full weight by 0.5, holds it until 1.6 and falls to zero at 2.2.
        gk->baseFreeHitWeight = AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1.6f, 1, 0, 0}, {2.2f, 0, 0, 0}};
        gk->distanceWeight = AnimationCurve{{0, 1, 0, 0}, {6, 1, 0, 0}, {10, 0, 0, 0}};
        fly = Ref<GoalKeeperHorizontalFly>(k.addComponent<GoalKeeperHorizontalFly>());
        fly->_curve = AnimationCurve{{0, 0, 0, 0}, {0.85f, 1, 0, 0}};
        fly->_postSaveMoveDuration = 0.3f;
        level = Ref<GoalKeeperLevel>(k.addComponent<GoalKeeperLevel>());
        // Entry i names the controller numbered i, so levels 0 and 12 used below both lie within
        // the list.
        for (int i = 0; i < 14; ++i) level->_animatorControllers.push_back("GoalKeeper_L" + std::to_string(i));
        world.endBatch();
        world.stepFrames(2);
        ASSERT_TRUE(gc._pointLeft && gc._pointRight);
    }
    /// Closest approach of either hand to the ball for a straight shot from (0, -20) at end.
    float closestHand(int lvl, Vector3 end) {
        level->setLevel(lvl);
        shoot->reset(0, -20);
        gk->reset();
        fly->reset();
        world.stepFrames(3);
        // Read after the settling frames, so the aim starts from where the ball really is.
        const Vector3 start = shoot->transform().position();
        const float speed = shoot->_zVelocity;
        // From z = -20 the speed is about 21.1, giving some 0.95 s of flight; a target at x = 3.3
        // then needs about 3.5 m/s sideways.
        const float time = (end.z - start.z) / speed;
        // A straight, gravity-free flight makes the arrival point exact.
        body->useGravity = false;
        body->setVelocity({(end.x - start.x) / time, (end.y - start.y) / time, speed});
        // Raised by hand because the velocity was set directly, without the swipe that normally
        // announces a kick.
        Shoot::EventShoot();
        Transform* lh = gk->transform().find("Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand");
        Transform* rh = gk->transform().find("Hips/Spine/RightUpperArm/RightLowerArm/RightHand");
        float best = 1e9f;
        // Stops just past the goal plane; the 90-frame cap (1.5 s) ends the loop if the ball never
        // gets there.
        for (int i = 0; i < 90 && shoot->transform().position().z < 0.2f; ++i) {
            world.step(1.0f / 60);
            const Vector3 b = shoot->transform().position();
            best = mathf::min(best, mathf::min(Vector3::distance(lh->position(), b), Vector3::distance(rh->position(), b)));
        }
        // Ends the turn as a miss, so the next call does not begin with this shot still live.
        GoalDetermine::EventFinishShoot(false, Area::None);
        body->useGravity = true;
        return best;
    }
    Ref<GoalKeeper> gk;
    Ref<GoalKeeperHorizontalFly> fly;
    Ref<GoalKeeperLevel> level;
};

}  // namespace

TEST_F(KeeperReachTest, TopLevelsMeetBallsWithinReachLowLevelsMissWideCorners) {
    const Vector3 within(1.9f, 1.0f, 0);
    // The posts stand at 3.66 m, so this ball is on target, 0.36 m inside.
    const Vector3 corner(3.3f, 0.6f, 0);
    const float high = closestHand(12, within);
    const float low = closestHand(0, corner);
    const float highCorner = closestHand(12, corner);
    EXPECT_LT(high, 0.35f) << "a top keeper gets a hand to a ball 1.9 m to its side";
    EXPECT_GT(low, 0.8f) << "the weakest keeper is beaten by a low corner";
    EXPECT_LT(highCorner, low) << "a better keeper always gets closer";
}

}  // namespace dd::test
