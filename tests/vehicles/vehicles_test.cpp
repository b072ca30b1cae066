// The player's car (pedals, steering, crashes, getting in and out), its controls and chase
// camera, and the traffic (lanes, junctions, stopping for the player, keeping its distance,
// staying round the player). Each case builds a flat road and the few objects it needs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "vehicles/car.h"
#include "vehicles/car_camera.h"
#include "vehicles/car_controls.h"
#include "vehicles/traffic_spawner.h"

namespace dd {
namespace {

struct VehiclesTest : ::testing::Test {
    VehiclesTest() {
        log::setEcho(false);
        world.addSystem(std::make_unique<InputSystem>());
        PhysicsWorld::install(world);
        world.setHeadlessFrameTime(0.02f);
        Random::setSeed(7);
        GameObject& ground = GameObject::create("Road");
        auto& box = ground.addComponent<BoxCollider>();
        box.size = {600, 1, 600};
        box.center = {0, -0.5f, 0};
    }
    ~VehiclesTest() override {
        VirtualInput::reset();
        log::setEcho(true);
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) world.stepFrames(1);
    }
    Car& car(Vector3 at = {0, 0.05f, 0}, float yaw = 0) {
        GameObject& go = GameObject::create("PlayerCar");
        go.transform().setPosition(at);
        go.transform().setRotation(Quaternion::euler(0, yaw, 0));
        auto& box = go.addComponent<BoxCollider>();
        box.size = {1.8f, 1.4f, 4.6f};
        box.center = {0, 0.7f, 0};
        auto& rb = go.addComponent<Rigidbody>();
        rb.mass = 1200;
        Car& c = go.addComponent<Car>();
        c.driving = true;
        return c;
    }
    GameObject& wall(Vector3 at, Vector3 size) {
        GameObject& go = GameObject::create("Wall");
        go.transform().setPosition(at);
        go.addComponent<BoxCollider>().size = size;
        return go;
    }
    static float yawOf(const Transform& t) {
        const Vector3 f = t.forward();
        return std::atan2(f.x, f.z) * mathf::Rad2Deg;
    }
    World world;
};

TEST_F(VehiclesTest, ThrottleBrakeAndReverseFollowThePedalsUpToTheirLimits) {
    Car& c = car();
    c.throttle = 1;
    run(1.0f);
    const float after1s = c.speed();
    EXPECT_GT(after1s, 3.5f);
    EXPECT_LT(after1s, 5.5f);
    run(20);
    EXPECT_NEAR(c.speed(), c.maxSpeed, 0.05f);
    EXPECT_GT(c.transform().position().z, 100);
    EXPECT_NEAR(c.transform().position().x, 0, 0.05f);  // straight with the wheels straight
    c.throttle = 0;
    c.brake = 1;
    run(1.4f);
    EXPECT_NEAR(c.speed(), 0, 0.5f);
    run(3);
    EXPECT_LT(c.speed(), -1);  // held at a standstill it backs up
    EXPECT_GE(c.speed(), -c.reverseSpeed - 1e-3f);
}

TEST_F(VehiclesTest, SteeringTurnsTheCarOnlyWhileItMovesAndTheOtherWayBackingUp) {
    Car& c = car();
    c.steer = 1;
    run(1);
    EXPECT_NEAR(yawOf(c.transform()), 0, 0.01f);
    c.throttle = 1;
    run(2.5f);
    const float turned = yawOf(c.transform());
    EXPECT_GT(turned, 20);  // right lock turns towards +x
    c.throttle = 0;
    c.brake = 1;
    run(5);  // stop, then back up with the wheels still right
    EXPECT_LT(c.speed(), 0);
    EXPECT_LT(yawOf(c.transform()), turned - 3);
}

TEST_F(VehiclesTest, AHardHitIsACrashThatStopsTheCarOnceAndAKnockIsNot) {
    Car& c = car();
    int crashes = 0;
    c.OnCrash.addListener([&] { ++crashes; });
    wall({0, 1, 6}, {10, 2, 1});
    c.throttle = 1;
    run(1.2f);  // about 5 m/s at the wall: a knock
    run(1.0f);
    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(c.crashes, 0);
    Car& fast = car({40, 0.05f, -60});
    fast.OnCrash.addListener([&] { ++crashes; });
    wall({40, 1, 40}, {10, 2, 1});
    fast.throttle = 1;
    run(9);
    EXPECT_EQ(crashes, 1);
    EXPECT_EQ(fast.crashes, 1);
    EXPECT_LT(std::fabs(fast.speed()), 2.0f);
    EXPECT_LT(fast.transform().position().z, 38);
}

TEST_F(VehiclesTest, TheDriverGetsInHiddenAndOutAtTheDoorWithTheCarStopped) {
    Car& c = car();
    c.driving = false;
    GameObject& dad = GameObject::create("Dad");
    GameObject& door = GameObject::create("Door");
    door.transform().setParent(&c.transform(), false);
    door.transform().setLocalPosition({-1.6f, 0, 0});
    c.driver = &dad;
    c.exitPoint = &door.transform();
    c.throttle = 1;
    run(0.5f);
    EXPECT_NEAR(c.speed(), 0, 1e-4f);  // not driven: the pedals do nothing
    c.GetIn();
    EXPECT_FALSE(dad.activeSelf());
    EXPECT_TRUE(c.driving);
    run(2);
    EXPECT_GT(c.speed(), 5);
    // He rides along: where he is, the car is.
    EXPECT_LT((dad.transform().position() - c.transform().position()).magnitude(), 1.0f);
    c.GetOut();
    EXPECT_TRUE(dad.activeSelf());
    EXPECT_TRUE(dad.transform().parent() == nullptr);
    EXPECT_FALSE(c.driving);
    EXPECT_EQ(c.speed(), 0);
    EXPECT_LT((dad.transform().position() - door.transform().position()).magnitude(), 1e-3f);
    const float z = c.transform().position().z;
    run(1);
    EXPECT_NEAR(c.transform().position().z, z, 0.05f);
}

TEST_F(VehiclesTest, TheControlsPassHeldButtonsToTheCarAndEaseTheSteering) {
    Car& c = car();
    GameObject& ui = GameObject::create("CarControls");
    auto& controls = ui.addComponent<CarControls>();
    controls.car = &c;
    VirtualInput::setButtonDown("Accelerate");
    VirtualInput::setButtonDown("SteerRight");
    run(0.1f);
    EXPECT_EQ(c.throttle, 1);
    EXPECT_GT(c.steer, 0.1f);
    EXPECT_LT(c.steer, 0.5f);  // eased, not snapped
    run(0.5f);
    EXPECT_EQ(c.steer, 1);
    VirtualInput::setButtonUp("SteerRight");
    VirtualInput::setButtonUp("Accelerate");
    VirtualInput::setButtonDown("Brake");
    run(0.3f);
    EXPECT_EQ(c.steer, 0);
    EXPECT_EQ(c.throttle, 0);
    EXPECT_EQ(c.brake, 1);
    VirtualInput::setButtonUp("Brake");
    c.driving = false;
    VirtualInput::setButtonDown("Accelerate");
    run(0.1f);
    EXPECT_EQ(c.throttle, 0);
}

TEST_F(VehiclesTest, TheChaseCameraStartsBehindTheCarAndSwingsRoundAfterItsTurn) {
    Car& c = car();
    GameObject& camObj = GameObject::create("CarCamera");
    auto& cam = camObj.addComponent<CarCamera>();
    cam.target = &c.transform();
    run(0.05f);
    const Vector3 p = camObj.transform().position();
    EXPECT_NEAR(p.z, -cam.distance, 0.1f);
    EXPECT_NEAR(p.y, cam.height + 0.05f, 0.1f);
    EXPECT_GT(camObj.transform().forward().z, 0.8f);
    c.transform().setRotation(Quaternion::euler(0, 90, 0));
    run(0.05f);
    EXPECT_LT(camObj.transform().position().x, -0.0f + 1.5f);  // not yet round
    run(3);
    EXPECT_NEAR(camObj.transform().position().x, -cam.distance, 0.5f);
}

// ---------------------------------------------------------------- traffic
struct TrafficTest : VehiclesTest {
    TrafficSpawner& spawner(int count) {
        GameObject& go = GameObject::create("Traffic");
        auto& s = go.addComponent<TrafficSpawner>();
        s.count = count;
        s.spawnMin = 0;
        s.spawnMax = 1000;
        s.despawnDistance = 1000;
        return s;
    }
    /// Which lane of which street a car is on: its offset from the nearest centre line.
    static float laneOffsetOf(const TrafficCar& c, const TrafficSpawner& s) {
        const Vector3 p = c.transform().position();
        const Vector3 h = c.heading();
        const Vector3 right{h.z, 0, -h.x};
        // Heading along z it is on a street at some x, and the other way round.
        const bool alongZ = std::fabs(h.z) > std::fabs(h.x);
        float best = 1e9f;
        for (float c : alongZ ? s.streetsX : s.streetsZ) {
            const float d = alongZ ? (p.x - c) * right.x : (p.z - c) * right.z;
            if (std::fabs(d) < std::fabs(best)) best = d;
        }
        return best;
    }
};

TEST_F(TrafficTest, CarsKeepToTheRightHandLaneThroughJunctionsAndStayInsideTheGrid) {
    TrafficSpawner& s = spawner(16);
    run(0.1f);
    ASSERT_EQ(s.cars().size(), 16u);
    int straightChecks = 0;
    float closest = 1e9f;
    std::vector<float> travelled(s.cars().size(), 0);
    std::vector<Vector3> last;
    for (const Ref<TrafficCar>& c : s.cars()) last.push_back(c->transform().position());
    for (int second = 0; second < 90; ++second) {
        run(1);
        for (std::size_t i = 0; i < s.cars().size(); ++i) {
            travelled[i] += (s.cars()[i]->transform().position() - last[i]).magnitude();
            last[i] = s.cars()[i]->transform().position();
        }
        for (const Ref<TrafficCar>& a : s.cars())
            for (const Ref<TrafficCar>& b : s.cars())
                if (a.get() != b.get()) closest = std::min(closest, (a->transform().position() - b->transform().position()).magnitude());
        for (const Ref<TrafficCar>& rc : s.cars()) {
            const TrafficCar& c = *rc;
            const Vector3 p = c.transform().position();
            EXPECT_LE(std::fabs(p.x), 125);
            EXPECT_LE(std::fabs(p.z), 125);
            // Off the junctions a car runs along its lane, on the driver's right of the centre.
            bool nearJunction = false;
            for (float x : s.streetsX)
                for (float z : s.streetsZ) nearJunction = nearJunction || (std::fabs(p.x - x) < 6 && std::fabs(p.z - z) < 6);
            if (!nearJunction) {
                EXPECT_NEAR(laneOffsetOf(c, s), s.laneOffset, 0.05f) << c.gameObject().name() << " at " << p.x << ", " << p.z;
                ++straightChecks;
            }
        }
    }
    EXPECT_GT(straightChecks, 300);
    // Nobody drives into anybody (two cars never come closer than a car's width), and nobody
    // waits for ever: every car covers most of what it would on empty streets.
    EXPECT_GT(closest, 2.0f);
    for (float d : travelled) EXPECT_GT(d, 300);
}

TEST_F(TrafficTest, ACarStopsForThePlayerInItsLaneButNotForOneOnThePavement) {
    TrafficSpawner& s = spawner(1);
    GameObject& dad = GameObject::create("Dad");
    dad.transform().setPosition({500, 0, 500});
    s.player = &dad.transform();
    run(0.1f);
    TrafficCar& c = *s.cars()[0];
    // Put it heading +z on the street at x = 40, with the player in its lane 30 m ahead.
    c.place(s, 0, 40, -100);
    dad.transform().setPosition({41, 0, -70});
    run(8);
    EXPECT_TRUE(c.blocked());
    EXPECT_NEAR(c.speed(), 0, 0.01f);
    // Its bumper (2.3 m ahead of its middle) stops its gap short of him.
    const float gapLeft = -70 - 0.4f - (c.transform().position().z + 2.3f);
    EXPECT_NEAR(gapLeft, c.gap, 0.6f);
    // Long after, it still waits: it never pushes through the player.
    const float stoppedAt = c.transform().position().z;
    run(10);
    EXPECT_NEAR(c.transform().position().z, stoppedAt, 0.01f);
    // On the pavement (4.5 m from the centre line) he holds nobody up.
    dad.transform().setPosition({44.6f, 0, -60});
    run(3);
    EXPECT_FALSE(c.blocked());
    EXPECT_GT(c.transform().position().z, stoppedAt + 8);
}

TEST_F(TrafficTest, AFollowingCarKeepsItsDistanceBehindAStoppedOne) {
    TrafficSpawner& s = spawner(2);
    GameObject& dad = GameObject::create("Dad");
    dad.transform().setPosition({41, 0, -60});
    s.player = &dad.transform();
    run(0.1f);
    TrafficCar& front = *s.cars()[0];
    TrafficCar& back = *s.cars()[1];
    front.place(s, 0, 40, -80);
    back.place(s, 0, 40, -105);
    run(12);
    const float gap = front.transform().position().z - back.transform().position().z - 4.6f;
    EXPECT_NEAR(back.speed(), 0, 0.01f);
    EXPECT_NEAR(gap, back.gap, 0.6f);
}

TEST_F(TrafficTest, CarsThatFallFarBehindThePlayerComeBackAroundHim) {
    TrafficSpawner& s = spawner(4);
    s.spawnMin = 30;
    s.spawnMax = 80;
    s.despawnDistance = 100;
    GameObject& dad = GameObject::create("Dad");
    dad.transform().setPosition({-80, 0, -80});
    s.player = &dad.transform();
    run(0.1f);
    for (const Ref<TrafficCar>& c : s.cars()) {
        const Vector3 d = c->transform().position() - dad.transform().position();
        EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), 81);
    }
    dad.transform().setPosition({80, 0, 80});
    run(0.1f);
    for (const Ref<TrafficCar>& c : s.cars()) {
        const Vector3 d = c->transform().position() - dad.transform().position();
        EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), 100);
    }
}

}  // namespace
}  // namespace dd
