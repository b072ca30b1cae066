// NPC behaviour: the patrol pause, routes walked cyclically from the waypoint nearest the
// player, one-point routes, no decisions while detecting, stopping for the player, wandering
// and the state table.
#include "character_fixture.h"
#include "platform/nav/nav_mesh.h"

namespace dd::test {
namespace {

class AITest : public CharacterTest {
public:
    // The ground is laid before each test body runs, because the tests place their characters on
    // it straight away.
    AITest() { ground(true); }
    /// Runs until pred holds or seconds have passed; true when it held.
    template <class P>
    bool until(P pred, float seconds) {
        // The deadline is an absolute time taken once, so the limit covers the whole wait and does
        // not restart with each frame.
        const double end = now() + seconds;
        while (now() < end) {
            // Tested before a frame is stepped: a condition that already holds returns at once
            // without advancing the world. The check after the loop catches one that came true in
            // the last frame.
            if (pred()) return true;
            frame();
        }
        return pred();
    }
};

TEST_F(AITest, AtAReachedPointTheNPCIdlesForExactlyItsPauseAndNeverAtTimeScaleZero) {
    AI& npc = townsperson("Walker", {0, 0, 0});
    npc.patrollIdleStateTime = 1.5f;
    route(npc, {{0, 0, 4}, {4, 0, 4}});
    ASSERT_TRUE(until([&] { return npc.Staying; }, 15)) << "it reaches its point";
    EXPECT_LT(Vector3::distance(npc.transform().position(), {0, 0, 4}), 1.0f);
    EXPECT_EQ(npc.currentStates, CurrentStates::Idle);
    const double start = now();
    ASSERT_TRUE(until([&] { return !npc.Staying; }, 5));
    // Both times are read on frame boundaries, so the tolerance leaves room for the measured pause
    // to be slightly off: 1.479 to 1.521 s passes.
    EXPECT_NEAR(now() - start, 1.5, 0.021);

    // Arriving again with the game paused: the pause never ends.
    ASSERT_TRUE(until([&] { return npc.Staying; }, 15));
    Time::setTimeScale(0);
    // Counts frames rather than waiting for a moment in time, since time is what has been halted.
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_TRUE(npc.Staying);
    EXPECT_EQ(npc.currentStates, CurrentStates::Idle);
    // The scale is a global setting, so it is put back before the test ends.
    Time::setTimeScale(1);
}

TEST_F(AITest, ARouteStartsNearestThePlayerAndIsWalkedCyclically) {
    // The player stands 2 units from Point1 at (0, 0, 7) and about 10.8 from the other two, so the
    // route has to begin at Point1.
    Player& p = player({0, 0, 9});
    (void)p;
    AI& npc = townsperson("Walker", {0, 0, 2});
    npc.patrollIdleStateTime = 0.2f;
    route(npc, {{6, 0, 0}, {0, 0, 7}, {-6, 0, 0}});
    std::vector<std::string> taken;
    // Stops at five recorded points, enough to see the route wrap round, or after 3000 frames if
    // the NPC gets stuck.
    for (int i = 0; i < 3000 && taken.size() < 5; ++i) {
        frame();
        // A point is recorded only when its name differs from the last one, so the many frames
        // spent walking to one point give one entry.
        if (npc.CurrentPoint && (taken.empty() || taken.back() != npc.CurrentPoint->gameObject().name()))
            taken.push_back(npc.CurrentPoint->gameObject().name());
    }
    // From index 1 the walk goes to 2, wraps to 0 and carries on: the order of the list, not the
    // nearest point each time.
    const std::vector<std::string> expected = {"Point1", "Point2", "Point0", "Point1", "Point2"};
    EXPECT_EQ(taken, expected);
    Transform* routeObject = npc.Waypoints ? &npc.Waypoints->transform() : nullptr;
    ASSERT_NE(routeObject, nullptr);
    EXPECT_EQ(routeObject->parent(), nullptr) << "the route is detached so it stays put";
    EXPECT_EQ(routeObject->gameObject().name(), "Walker Waypoints");
}

TEST_F(AITest, AOnePointRouteKeepsRetakingItsPoint) {
    AI& npc = townsperson("Walker", {0, 0, 0});
    npc.patrollIdleStateTime = 0.3f;
    route(npc, {{3, 0, 3}});
    int pauses = 0, retakes = 0;
    bool was = false;
    CurrentStates last = npc.currentStates;
    for (int i = 0; i < 750; ++i) {
        frame();
        // Counts the moments when Staying turns on, not the frames it lasts; retakes below does
        // the same for entering Patrolling.
        if (npc.Staying && !was) ++pauses;
        was = npc.Staying;
        if (npc.currentStates == CurrentStates::Patrolling && last != CurrentStates::Patrolling) ++retakes;
        last = npc.currentStates;
        if (npc.CurrentPoint) {
            EXPECT_EQ(npc.CurrentPoint->gameObject().name(), "Point0");
        }
        // With a single point the next index wraps straight back to 0.
        EXPECT_EQ(npc.currentPointIndex, 0);
    }
    // It walks there and pauses; standing at its only point it then takes it again and again.
    EXPECT_EQ(pauses, 1);
    // One entry into Patrolling is the setting out and the other follows the only pause. After
    // that the state stays Patrolling, so taking the point again changes nothing that this counter
    // sees.
    EXPECT_EQ(retakes, 2);
    EXPECT_EQ(npc.currentStates, CurrentStates::Patrolling);
    EXPECT_LT(Vector3::distance(npc.transform().position(), {3, 0, 3}), 1.0f);
}

TEST_F(AITest, NoPatrolDecisionsWhileDetecting) {
    AI& npc = townsperson("Walker", {0, 0, 0});
    route(npc, {{3, 0, 3}});
    npc.Detect = true;
    run(2);
    EXPECT_FALSE(npc.CurrentPoint);
    EXPECT_FALSE(npc.target);
    EXPECT_EQ(npc.currentStates, CurrentStates::Idle);
    // Clearing the flag is enough to resume: within half a second the NPC has chosen a point,
    // which shows that the flag alone was holding it back.
    npc.Detect = false;
    run(0.5f);
    EXPECT_TRUE(npc.CurrentPoint);
    EXPECT_EQ(npc.currentStates, CurrentStates::Patrolling);
}

TEST_F(AITest, ThePlayerInTheNPCsVolumeStopsItWithinATick) {
    AI& npc = townsperson("Walker", {0, 0, 0});
    // The point is 20 units off so that the NPC is still walking when the player appears.
    route(npc, {{0, 0, 20}});
    run(1.5f);
    ASSERT_EQ(npc.currentStates, CurrentStates::Patrolling);
    // Without this the wait for speed 0 below could succeed at once and prove nothing.
    ASSERT_GT(npc.agent->speed, 0);
    Player& p = player(npc.transform().position() + npc.transform().forward() * 1.0f);
    (void)p;
    const double start = now();
    ASSERT_TRUE(until([&] { return npc.agent->speed == 0; }, 1));
    // Allows one decision tick of 0.2 s plus a small margin for frame steps.
    EXPECT_LE(now() - start, 0.2 + 0.021);
    EXPECT_EQ(npc.currentStates, CurrentStates::Idle);
    // A speed limit of 0 does not by itself show that the agent has halted, so its actual velocity
    // is checked too.
    EXPECT_EQ(npc.agent->velocity(), Vector3::zero());
}

TEST_F(AITest, WanderingPicksReachablePointsAroundItsOrigin) {
    AI& npc = townsperson("Wanderer", {0, 0, 0});
    GameObject& centre = GameObject::create("Square");
    centre.transform().setPosition({10, 0, 10});
    // The origin lies about 14.1 units from the NPC, so points picked around the NPC itself would
    // be at least 10.1 away and break the bound of 8 below.
    npc.PatrollingOrigin = Ref<Transform>(centre.transform());
    npc.patrollingRadius = 4;
    frames(2);
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = npc.RandomNavmeshLocation(4);
        // Height is left out of the distance and checked separately. The bound is twice the radius
        // of 4, and a fallback to the world origin would fail it as well.
        EXPECT_LE(Vector3::distance(Vector3(p.x, 0, p.z), {10, 0, 10}), 8.0f);
        EXPECT_NEAR(p.y, 0.0f, 0.3f) << "on the mesh";
    }
    NavMesh::clear();
    EXPECT_EQ(npc.RandomNavmeshLocation(4), Vector3::zero()) << "no mesh: the world origin";
}

TEST_F(AITest, TheStateTableSetsSpeedStopButtonBarAndStance) {
    FreeLookCam& r = rig();
    AI& npc = townsperson("Npc", {0, 0, 0});
    GameObject& lock = GameObject::create("Lock");
    lock.transform().setParent(&npc.transform(), false);
    npc.LockBtn = Ref<Button>(lock.addComponent<Button>());
    GameObject& bar = GameObject::create("Bar");
    bar.transform().setParent(&npc.transform(), false);
    npc.healthBar = Ref<Slider>(bar.addComponent<Slider>());
    frames(2);
    // -1: the row leaves that column as it was; each row runs from both presets so that a
    // column left alone cannot pass for one that is written.
    struct Row {
        CurrentStates state;
        float speed;  // < 0: unchanged
        int stopped, lock, bar, battle;
    };
    const Row rows[] = {
        {CurrentStates::Idle, 0, -1, 1, 0, 0},
        {CurrentStates::Patrolling, 0.5f, 0, 1, 0, 0},
        {CurrentStates::Chasing, 1, 0, 1, 0, 0},
        {CurrentStates::Attacking, 1, 1, 1, 1, 1},
        {CurrentStates::Battle, 0.5f, 0, 1, 1, 1},
        {static_cast<CurrentStates>(7), 0.5f, 0, -1, -1, -1},  // anything else: speed and stop only
    };
    for (const Row& row : rows) {
        // With a single preset, a row that leaves a column alone could look the same as one that
        // writes that value.
        for (bool preset : {false, true}) {
            const std::string what = std::to_string(static_cast<int>(row.state)) + (preset ? " from all on" : " from all off");
            npc.currentStates = row.state;
            // No row uses 0.7, so a speed that was never written shows up.
            npc.agent->speed = 0.7f;
            npc.agent->isStopped = preset;
            npc.agent->setVelocity({0.3f, 0, 0.3f});
            lock.setActive(preset);
            bar.setActive(preset);
            npc.character->setBattleMode(preset);
            npc.applyStateTable();
            // Turns a column into the expected flag: -1 gives the preset, 1 true and 0 false. For
            // Idle, stopped is -1, so isStopped must still equal the preset.
            auto expect = [&](int v) { return v < 0 ? preset : v == 1; };
            EXPECT_FLOAT_EQ(npc.agent->speed, row.speed) << what;
            EXPECT_EQ(npc.agent->isStopped, expect(row.stopped)) << what;
            EXPECT_EQ(lock.activeSelf(), expect(row.lock)) << what;
            EXPECT_EQ(bar.activeSelf(), expect(row.bar)) << what;
            EXPECT_EQ(npc.character->BattleMode(), expect(row.battle)) << what;
            if (row.state == CurrentStates::Idle) {
                EXPECT_EQ(npc.agent->velocity(), Vector3::zero()) << "idle stands still at once";
            }
        }
    }
    // Dead: stopped, button and bar hidden, stance off, and the camera lock released.
    r.focus = true;
    r.PlayerLock = true;
    npc.currentStates = CurrentStates::Dead;
    npc.agent->speed = 0.7f;
    npc.agent->isStopped = false;
    // The last pass of the loop left button, bar and stance on, because its row writes none of
    // them and its preset was true. The false results below therefore come from the Dead state
    // itself.
    npc.applyStateTable();
    EXPECT_FLOAT_EQ(npc.agent->speed, 0.7f);
    EXPECT_TRUE(npc.agent->isStopped);
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_FALSE(npc.character->BattleMode());
    EXPECT_FALSE(r.focus);
    EXPECT_FALSE(r.PlayerLock);
}

}  // namespace
}  // namespace dd::test
