// Guards: health by type, the vision cone (half angle excluded, walls, the raised sight ray),
// detection bookkeeping with the player and the hub, one detection sound per detection, the
// shared attack token, the lost-target timer, forced forgetting, the cone mesh and death.
#include "character_fixture.h"

namespace dd::test {
namespace {

// The constructor lays the ground, and gtest builds a new fixture object for each test, so every
// case starts on its own floor. Tests either step frames and let the guards' own loops run, or
// call FindVisibleTargets directly when one scan has to be judged on its own.
class EnemyTest : public CharacterTest {
public:
    EnemyTest() { ground(); }
    // Steps frames until the predicate holds or the simulated time runs out. The predicate is
    // tested before each frame, so a condition that is already true costs no frame, and now() read
    // right after a success is the moment it was first observed, to within one frame. On a timeout
    // it gets one last test.
    template <class P>
    bool until(P pred, float seconds) {
        const double end = now() + seconds;
        while (now() < end) {
            if (pred()) return true;
            frame();
        }
        return pred();
    }
    /// The player at a bearing (degrees from the guard's forward) and distance from a guard at the origin.
    Vector3 at(float bearing, float distance) {
        // Yaw is measured from +z towards +x, hence sine for x and cosine for z: at(0, 6) is (0,
        // 0, 6) and at(90, 6) is (6, 0, 0), straight to the guard's right.
        const float a = bearing * mathf::Deg2Rad;
        return {mathf::sin(a) * distance, 0, mathf::cos(a) * distance};
    }
};

TEST_F(EnemyTest, EachTypeHasItsHealthAndEveryTypeDiesToOneArrow) {
    struct Case {
        EnemyType type;
        float max;
    };
    // The last row casts a bare 11 to the enum and expects the same 5 as EnemyType::other.
    const Case cases[] = {{EnemyType::Warrior, 100}, {EnemyType::Knight, 120}, {EnemyType::Brute, 150},
                          {EnemyType::BruteKnight, 200}, {EnemyType::other, 5}, {static_cast<EnemyType>(11), 5}};
    std::vector<Enemy*> guards;
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        guards.push_back(&guard("G" + std::to_string(i), {4.0f * static_cast<float>(i), 0, 20}, 180, c.type));
    }
    frames(2);
    for (std::size_t k = 0; k < guards.size(); ++k) {
        EXPECT_FLOAT_EQ(guards[k]->maxhealth, cases[k].max);
        EXPECT_FLOAT_EQ(guards[k]->health, cases[k].max);
        ASSERT_TRUE(guards[k]->healthBar);
        EXPECT_FLOAT_EQ(guards[k]->healthBar->maxValue, cases[k].max);
        // 1000 exceeds the largest maximum in the table, 200, so a single call must be enough for
        // every row.
        guards[k]->Damage(1000, nullptr, "", false);
        EXPECT_TRUE(guards[k]->isDead);
        EXPECT_EQ(guards[k]->currentStates, CurrentStates::Dead);
    }
    Enemy& big = guard("Big", {-10, 0, 20}, 180, EnemyType::BruteKnight);
    frames(2);
    big.Damage(150, nullptr, "", false);
    EXPECT_FALSE(big.isDead) << "a brute knight survives 150";
    // A victim that is still reacting ignores further hits, so the flag is cleared by hand.
    // Otherwise the next 50 would not count and the guard would stay at 50 health. With it, 150 +
    // 50 uses up exactly 200, and zero health left is death.
    big.Damaged = false;
    big.Damage(50, nullptr, "", false);
    EXPECT_TRUE(big.isDead) << "and dies at 200";
}

TEST_F(EnemyTest, ATargetExactlyAtHalfTheViewAngleIsNotSeen) {
    Player& p = player(at(90, 6));
    Enemy& g = guard("Guard", {0, 0, 0});
    g.viewAngle = 180;  // half angle 90: straight to the side is the edge
    frames(2);
    // The scan is called directly, so the result belongs to this position and does not depend on
    // when the vision loop next ticks.
    g.FindVisibleTargets();
    EXPECT_TRUE(g.visibleTargets.empty()) << "at the edge: not seen";
    EXPECT_FALSE(g.Detect);
    p.transform().setPosition(at(89, 6));
    // No frame runs between the move and the scan, so the new position has to be pushed to the
    // physics scene by hand before it is queried.
    Physics::syncTransforms();
    g.FindVisibleTargets();
    EXPECT_EQ(g.visibleTargets.count(), 1) << "just inside";
    EXPECT_TRUE(g.Detect);
    EXPECT_TRUE(p.Detect);
    EXPECT_TRUE(hub->detect);
    // The cone test below measures a reach of 12 with the default radius, so a quarter is 3 and
    // the player at 6 lies beyond it. Closer than that, the guard goes to Battle instead.
    EXPECT_EQ(g.currentStates, CurrentStates::Chasing) << "farther than a quarter of the view radius";
    ASSERT_EQ(hub->detected.count(), 1);
    EXPECT_EQ(hub->detected[0].get(), &g);
    // A repeated scan of the same player must not add the guard to the hub's list a second time.
    g.FindVisibleTargets();
    EXPECT_EQ(hub->detected.count(), 1) << "listed once";
}

TEST_F(EnemyTest, WallsBlockSightAlongARayRaisedTwoUnits) {
    player({0, 0, 6});
    Enemy& g = guard("Guard", {0, 0, 0});
    frames(2);
    // Centre 0.75 and height 1.5 put the wall's top at 1.5, below the default sight ray at 2 but
    // above the 0.5 ray tried next.
    GameObject& low = box("LowWall", {0, 0.75f, 3}, {4, 1.5f, 0.3f});
    Physics::syncTransforms();
    g.FindVisibleTargets();
    EXPECT_EQ(g.visibleTargets.count(), 1) << "the raised ray passes over a wall lower than 2 units";
    g.RayCastOffSet = 0.5f;
    g.FindVisibleTargets();
    EXPECT_TRUE(g.visibleTargets.empty()) << "a ray at 0.5 units meets it";
    destroyImmediate(&low);
    g.RayCastOffSet = 2;
    // This wall stands in the same place but spans 0 to 3, so the ray put back to 2 now meets it.
    box("HighWall", {0, 1.5f, 3}, {4, 3, 0.3f});
    Physics::syncTransforms();
    g.FindVisibleTargets();
    EXPECT_TRUE(g.visibleTargets.empty()) << "a wall blocks sight even inside the cone";
}

TEST_F(EnemyTest, TheDetectionSoundPlaysOncePerDetection) {
    SoundManagerNew& sm = sounds();
    player({0, 0, 6});
    Enemy& g = guard("Guard", {0, 0, 0});
    run(1.0f);  // ten vision ticks in view
    ASSERT_TRUE(g.Detect);
    EXPECT_EQ(sm.audio->oneShotCount(), 1);
    // The player has not moved and is still in view, so the loop finds him again within its next
    // ticks. That counts as a new detection because the old one was ended here.
    g.Undetect();
    run(0.3f);
    EXPECT_TRUE(g.Detect);
    EXPECT_EQ(sm.audio->oneShotCount(), 2) << "a new detection, a new sound";
}

TEST_F(EnemyTest, GuardsInReachShareOneAttackTokenForTwoSeconds) {
    Player& p = player({0, 0, 0});
    p.maxhealth = 10000;
    // Both guards stand about 1.34 units from the player and are turned 180 degrees to face him,
    // so either could swing whenever the token is free.
    Enemy& a = guard("A", {-0.6f, 0, 1.2f}, 180);
    Enemy& b = guard("B", {0.6f, 0, 1.2f}, 180);
    std::vector<std::pair<double, std::string>> takes;
    // Holds the token's state from the previous frame. A take is the change from free to taken, so
    // it is recorded once and not on every frame the token is held.
    bool was = Enemy::CanAttack;
    Enemy* holder = nullptr;
    int bothSwinging = 0, bothInReach = 0;
    // The run has to be long enough for the three takes demanded below, which means at least two
    // full gaps of 2 seconds.
    for (int i = 0; i < 350; ++i) {
        frame();
        if (a.Attacking && b.Attacking) ++bothSwinging;
        if (a.currentStates == CurrentStates::Attacking && b.currentStates == CurrentStates::Attacking) ++bothInReach;
        if (was && !Enemy::CanAttack) {
            // Whose swing took it: the one whose animator just started its attack.
            holder = a.Attacking || a.m_Animator->getNextAnimatorStateInfo(0).isName("Punch") ? &a : &b;
            takes.push_back({now(), holder->gameObject().name()});
        }
        was = Enemy::CanAttack;
    }
    // Three takes give two gaps to measure. With fewer than two takes the loop below would check
    // nothing and still pass.
    ASSERT_GE(takes.size(), 3u);
    for (std::size_t k = 1; k < takes.size(); ++k) {
        // The small allowance absorbs rounding in the summed frame times.
        EXPECT_GE(takes[k].first - takes[k - 1].first, 2.0 - 1e-6);
        EXPECT_LT(takes[k].first - takes[k - 1].first, 2.3) << "a guard in reach takes the token soon after it is free";
    }
    EXPECT_EQ(bothSwinging, 0) << "never two swings at once";
    EXPECT_GT(bothInReach, 0) << "the guard without the token stands in Attacking";
    EXPECT_EQ(a.currentStates == CurrentStates::Attacking || b.currentStates == CurrentStates::Attacking, true);
    EXPECT_LT(p.health, 10000) << "the swings land";
}

TEST_F(EnemyTest, ALostTargetIsForgottenOnlyAfterTheChaseTime) {
    Player& p = player({0, 0, 8});
    Enemy& g = guard("Guard", {0, 0, 0});
    g.ChasingTime = 3;
    ASSERT_TRUE(until([&] { return g.Lost; }, 1)) << "seen far away: chasing, timer armed";
    const double armed = now();
    // At 15 units he is also beyond the 12 unit reach, so even a guard that turns round on the
    // spot would not see him.
    p.transform().setPosition({0, 0, -15});  // out of sight behind the guard
    ASSERT_TRUE(until([&] { return !g.Detect; }, 5));
    EXPECT_NEAR(now() - armed, 3.0, 0.03);
    EXPECT_FALSE(p.Detect);
    EXPECT_FALSE(g.PlayerTarget);
    // This guard has no route, so forgetting leaves it without any target. In
    // UndetectForgetsAtOnceAndReturnsToTheRoute a guard with a route gets its first point instead.
    EXPECT_FALSE(g.target);
    EXPECT_FALSE(g.Lost);
    EXPECT_FALSE(hub->detect);
    EXPECT_TRUE(hub->detected.empty());
}

TEST_F(EnemyTest, AfterACloseFightTheTimerIsArmedAgainAndTheGuardForgets) {
    Player& p = player({0, 0, 8});
    Enemy& g = guard("Guard", {0, 0, 0});
    g.ChasingTime = 3;
    ASSERT_TRUE(until([&] { return g.Lost; }, 1));
    // In battle stance when the time is up: he is not forgotten then...
    g.agent->stoppingDistance = -1;  // never in reach: it stays in battle stance, not attacking
    p.transform().setPosition({0, 0, 2});
    // Four seconds outlast the 3 second ChasingTime, so the timer runs out while the guard is in
    // battle stance. The player at 2 units is inside the quarter radius of 3, which keeps it out
    // of Chasing.
    run(4);
    EXPECT_EQ(g.currentStates, CurrentStates::Battle);
    EXPECT_TRUE(g.Detect);
    EXPECT_FALSE(g.Lost) << "the timer lets go, to be armed at the next chase";
    // ...but once he gets away and out of sight, the next chase forgets him on time.
    p.transform().setPosition({0, 0, -15});
    ASSERT_TRUE(until([&] { return g.Lost; }, 1)) << "armed again";
    const double armed = now();
    ASSERT_TRUE(until([&] { return !g.Detect; }, 5));
    EXPECT_NEAR(now() - armed, 3.0, 0.05);
    EXPECT_FALSE(hub->detect);

    // A guard still looking right at him when the time is up does not forget him.
    p.transform().setPosition({0, 0, 8});
    ASSERT_TRUE(until([&] { return g.Lost; }, 1));
    // Longer than ChasingTime, so the timer must have expired with the player in view.
    run(3.5f);
    EXPECT_TRUE(g.Detect) << "chased in plain sight";
    EXPECT_FALSE(hub->detected.empty());
}

TEST_F(EnemyTest, UndetectForgetsAtOnceAndReturnsToTheRoute) {
    ground(true);
    Player& p = player({0, 0, 6});
    Enemy& g = guard("Guard", {0, 0, 0});
    route(g, {{-5, 0, 0}, {5, 0, 0}});
    ASSERT_TRUE(until([&] { return g.Detect; }, 1));
    g.Undetect();
    // No frame runs between Undetect and these checks, so all of it has to happen inside the call.
    // After another vision tick the guard could notice the player again, who is still 6 units
    // ahead.
    EXPECT_FALSE(g.Detect);
    EXPECT_FALSE(p.Detect);
    EXPECT_FALSE(g.PlayerTarget);
    EXPECT_EQ(g.currentStates, CurrentStates::Patrolling);
    ASSERT_TRUE(g.target);
    EXPECT_EQ(g.target->gameObject().name(), "Point0");
    EXPECT_TRUE(hub->detected.empty());
}

TEST_F(EnemyTest, TheConeIsAFanAtTheFeetWhileUnawareAndStopsAtWalls) {
    Enemy& g = guard("Guard", {0, 0, 0});
    g.viewAngle = 90;
    g.meshResolution = 0.2f;  // 18 rays over 90 degrees
    box("Wall", {0, 1.5f, 5}, {2, 3, 0.3f});
    run(0.5f);
    ASSERT_TRUE(g.viewMesh);
    EXPECT_EQ(g.viewMesh->name(), "View Mesh");
    EXPECT_EQ(g.viewMeshFilter->mesh().get(), g.viewMesh.get());
    // 90 degrees × 0.2 rays per degree gives 18 steps. They have 19 points on the rim, plus one at
    // the centre, hence n + 2 = 20 vertices, and one triangle per step gives 54 indices.
    const int n = 18;
    ASSERT_EQ(g.viewMesh->vertexCount(), n + 2);
    EXPECT_EQ(g.viewMesh->triangles().count(), 3 * n);
    float nearest = 100, farthest = 0;
    for (const Vector3& v : g.viewMesh->vertices()) {
        EXPECT_NEAR(v.y, 0.0f, 1e-4f) << "flat at the feet";
        const float d = v.magnitude();
        // The fan's centre vertex lies at distance zero and would otherwise always be the nearest.
        if (d > 0.01f) nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_NEAR(farthest, 12.0f, 1e-3f);
    // The wall is centred at 5 and 0.3 thick, so its near face is at 5 - 0.15 = 4.85, where the
    // ray straight ahead ends.
    EXPECT_NEAR(nearest, 4.85f, 0.05f) << "the middle rays stop at the wall";
    EXPECT_TRUE(g.viewMeshFilter->gameObject().activeSelf());

    player({0, 0, 2});
    run(0.3f);
    EXPECT_TRUE(g.currentStates == CurrentStates::Battle || g.currentStates == CurrentStates::Attacking);
    EXPECT_FALSE(g.viewMeshFilter->gameObject().activeSelf()) << "hidden once it is aware";
    // With true the angle is taken as a world angle: 90 gives +x whatever way the guard faces.
    // With false its yaw is added, so after the turn below 90 + 90 = 180 points along -z.
    EXPECT_NEAR(g.DirFromAngel(90, true).x, 1.0f, 1e-6f);
    g.transform().setEulerAngles({0, 90, 0});
    EXPECT_NEAR(g.DirFromAngel(90, false).z, -1.0f, 1e-5f) << "local angles add the guard's yaw";
}

TEST_F(EnemyTest, TheDrawnConeEndsWhereSightEnds) {
    // Behind a wall lower than the guard's eye the player is seen, so the cone runs over it;
    // a wall above the eye hides him, and the cone stops at it.
    struct Case {
        const char* wall;
        float height;
        bool seen;
    };
    for (Case c : {Case{"low", 0.6f, true}, Case{"high", 3.2f, false}}) {
        SCOPED_TRACE(c.wall);
        Enemy& g = guard(std::string("Guard_") + c.wall, {0, 0, 0});
        g.meshResolution = 0.2f;
        GameObject& wall = box("Wall", {0, c.height / 2, 4}, {3, c.height, 0.3f});
        // The cone is measured before the player exists, because a guard that has noticed him
        // hides it.
        run(0.3f);
        float middle = 0;  // the cone's reach straight ahead
        for (const Vector3& v : g.viewMesh->vertices())
            if (std::fabs(v.x) < 0.01f && v.z > middle) middle = v.z;
        Player& p = player({0, 0, 6});
        run(0.3f);
        EXPECT_EQ(g.Detect, c.seen);
        EXPECT_EQ(middle > 6, c.seen) << "the cone reaches him exactly when sight does (it ends at " << middle << ")";
        // Everything from this case is removed at once, so the second case does not start with the
        // first one's wall, guard or player, or with its entry in the hub's list.
        destroyImmediate(&p.gameObject());
        destroyImmediate(&wall);
        destroyImmediate(&g.gameObject());
        hub->detected.clear();
    }
}

TEST_F(EnemyTest, AStealthKilledGuardClearsDetectionAndReleasesTheLock) {
    FreeLookCam& r = rig();
    Player& p = player({0, 0, -2});
    Enemy& other = guard("Other", {20, 0, 0});
    Enemy& g = guard("Guard", {0, 0, 0});  // facing away from the player
    frames(3);
    // The player stands behind the guard and is never seen, so detection is set by hand to give
    // the death something to clear. The lock is put on the other guard to show that it is released
    // even when the dead one was not its target.
    hub->setDetect(true);
    p.Detect = true;
    r.focus = true;
    r.focusTarget = Ref<Transform>(other.transform());
    g.Damage(1000, nullptr, "stealth", true);
    EXPECT_FALSE(g.target) << "no attacker";
    EXPECT_EQ(g.currentStates, CurrentStates::Dead);
    // Just over one 0.1 s vision tick.
    run(0.12f);
    EXPECT_FALSE(hub->detect) << "its vision loop clears the eye within 0.1 s";
    EXPECT_FALSE(p.Detect);
    run(0.3f);
    EXPECT_FALSE(r.focus) << "any guard's death releases the lock";
    EXPECT_FALSE(g.LockBtn->gameObject().activeSelf());
    EXPECT_FALSE(g.healthBar->gameObject().activeSelf());
    EXPECT_FALSE(g.viewMeshFilter->gameObject().activeSelf());
}

TEST_F(EnemyTest, AGuardStandingToStrikeTurnsAndFollowsAPlayerWhoStepsBehindIt) {
    ground(true);
    Player& p = player({0, 0, 1.2f});
    p.maxhealth = 10000;
    p.Gethealth();
    Enemy& g = guard("Guard", {0, 0, 0});
    ASSERT_TRUE(until([&] { return g.currentStates == CurrentStates::Attacking; }, 2));
    // Round its back, still in reach: it turns to him and keeps striking.
    ASSERT_TRUE(until([&] { return !g.Attacking && Enemy::CanAttack; }, 4));
    p.transform().setPosition({0, 0, -1.2f});
    // Read once no swing is under way and the token is free, so any loss after this comes from a
    // new strike made after the player moved.
    const float before = p.health;
    ASSERT_TRUE(until([&] { return p.health < before; }, 4)) << "it strikes the player behind it";
    // A dot product above 0.9 allows about 26 degrees off the exact direction.
    EXPECT_GT(Vector3::dot(g.transform().forward(), Vector3(0, 0, -1)), 0.9f) << "facing him";
    // Out of its reach behind it: it gives chase instead of standing there.
    p.transform().setPosition({0, 0, -5});
    ASSERT_TRUE(until([&] { return g.currentStates != CurrentStates::Attacking; }, 0.1f));
    const float gap = Vector3::distance(g.transform().position(), p.transform().position());
    run(2);
    // The player stays where he was put, so the gap can only shrink because the guard walks.
    EXPECT_LT(Vector3::distance(g.transform().position(), p.transform().position()), gap - 0.5f) << "it follows";
    EXPECT_TRUE(g.Detect);
}

TEST_F(EnemyTest, OneRecordOfWhoHuntsThePlayer) {
    Player& p = player({0, 0, 0});
    Enemy& a = guard("A", {-2, 0, 6}, 180);
    Enemy& b = guard("B", {2, 0, 6}, 180);
    ASSERT_TRUE(until([&] { return a.Detect && b.Detect; }, 1));
    EXPECT_EQ(hub->detected.count(), 2);
    EXPECT_TRUE(p.Detect);
    EXPECT_TRUE(hub->detect);
    a.Undetect();
    EXPECT_FALSE(a.Detect);
    EXPECT_TRUE(p.Detect) << "one guard forgetting him leaves him hunted by the other";
    EXPECT_TRUE(hub->detect);
    ASSERT_EQ(hub->detected.count(), 1);
    EXPECT_EQ(hub->detected[0].get(), &b);
    // The player is about 6 units away, so with this radius A cannot pick him up again. Otherwise
    // its next tick would put it back on the list and the checks after B's death would fail.
    a.viewRadius = 0.5f;  // it stays forgotten
    b.Damage(1000, nullptr, "stealth", true);
    run(0.12f);
    EXPECT_FALSE(b.Detect) << "the dead are off the record";
    EXPECT_FALSE(p.Detect);
    EXPECT_FALSE(hub->detect);
    EXPECT_TRUE(hub->detected.empty());
}

TEST_F(EnemyTest, AGuardSwitchedOffWithTheTokenHandsItBack) {
    player({0, 0, 0});
    Enemy& g = guard("Guard", {0, 0, 1.2f}, 180);
    ASSERT_TRUE(until([&] { return !Enemy::CanAttack; }, 3));
    // No frame runs before the check, so the token must come back as part of the deactivation.
    // CanAttack is shared by all guards, and one that kept it while switched off would leave the
    // others unable to strike.
    g.gameObject().setActive(false);
    EXPECT_TRUE(Enemy::CanAttack);
}

}  // namespace
}  // namespace dd::test
