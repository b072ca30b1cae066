// Physics benchmark: 200 balls and crates dropped into a pile on a floor, three seconds of
// fixed 20 ms steps. Ours runs PhysicsWorld::physicsStep (component sync, Bullet step, pose
// write-back, contact pair tracking); the baseline is a plain Bullet world holding the same
// bodies with the same settings. The ratio ours / baseline is printed at the end.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

// Eight layers of 25 bodies; a count that is not a multiple of 25 leaves the top layer partly
// filled.
constexpr int kBodies = 200;
constexpr int kSteps = 150;
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.25f;
// Half the edge of a crate, so crates are 0.5 m wide, the same as a ball's diameter.
constexpr float kHalf = 0.25f;

struct Spawn {
    float x, y, z;
    bool sphere;
};

std::vector<Spawn> spawns() {
    std::vector<Spawn> out;
    for (int i = 0; i < kBodies; ++i) {
        const int layer = i / 25, cell = i % 25;
        // Staggered a little so the pile tumbles instead of stacking.
        out.push_back({(cell % 5 - 2) * 0.6f + (layer % 2) * 0.15f, 1.0f + layer * 0.7f,
                       (cell / 5 - 2) * 0.6f + (layer % 3) * 0.1f, i % 2 == 0});
    }
    return out;
}

// Each iteration needs a fresh world, because a pile that has already settled would cost less to
// step. Building and destroying it happen with the timer paused.
void BM_PhysicsWorldPile(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<dd::World>();
        dd::PhysicsWorld& physics = dd::PhysicsWorld::install(*world);
        dd::GameObject& floor = dd::GameObject::create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        // One metre thick and centred at -0.5, so the top face lies at y = 0.
        floor.addComponent<dd::BoxCollider>().size = {40, 1, 40};
        for (const Spawn& s : spawns()) {
            dd::GameObject& g = dd::GameObject::create("Body");
            g.transform().setPosition({s.x, s.y, s.z});
            if (s.sphere) g.addComponent<dd::SphereCollider>().radius = kRadius;
            else g.addComponent<dd::BoxCollider>().size = {2 * kHalf, 2 * kHalf, 2 * kHalf};
            g.addComponent<dd::Rigidbody>();
        }
        // Syncing the new objects here keeps that first pass out of the timed steps.
        physics.syncTransforms();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) physics.physicsStep(kDt);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhysicsWorldPile)->Unit(benchmark::kMillisecond);

// The same scene in raw Bullet, configured as PhysicsWorld configures its bodies.
struct PlainBullet {
    // Member order matters: the world points to the members above it, and bodies, declared last,
    // are destroyed before the shapes they point to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    PlainBullet() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.setApplySpeculativeContactRestitution(true);
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        // PhysicsWorld averages friction 0.6 with 0.6; Bullet multiplies, so sqrt(0.6) each.
        const btScalar friction = std::sqrt(0.6f);
        // Zero mass makes the floor static.
        btRigidBody::btRigidBodyConstructionInfo fci(0, nullptr, &floorShape);
        auto floor = std::make_unique<btRigidBody>(fci);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setFriction(friction);
        floor->setRestitution(0);
        world.addRigidBody(floor.get(), 1, -1);
        bodies.push_back(std::move(floor));
        // Bullet scales spin by (1 - damping)^dt each step. Solving for a factor of 1 - 0.05 *
        // 0.02 = 0.999 a step gives 1 - 0.999^50, about 0.0488.
        const btScalar angularDamping = 1 - std::pow(1 - 0.05f * kDt, 1 / kDt);
        for (const Spawn& s : spawns()) {
            std::unique_ptr<btCollisionShape> shape;
            if (s.sphere) shape = std::make_unique<btSphereShape>(kRadius);
            else shape = std::make_unique<btBoxShape>(btVector3(kHalf, kHalf, kHalf));
            btVector3 inertia;
            // With zero inertia Bullet would not let contacts turn the body.
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(ci);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.x, s.y, s.z)));
            // setWorldTransform leaves the interpolation pose at the origin, where the body was
            // constructed.
            body->setInterpolationWorldTransform(body->getWorldTransform());
            body->setFriction(friction);
            body->setRestitution(0);
            body->setDamping(0, angularDamping);
            body->setSleepingThresholds(0.1f, 0.15f);
            // Continuous collision starts only when a body moves over 0.5 m in one step, which is
            // 25 m/s here.
            body->setCcdMotionThreshold(kHalf * 2);
            body->setCcdSweptSphereRadius(kHalf * 0.9f);
            // With this flag addRigidBody does not assign the world's gravity, so the setGravity
            // call below is what makes the body fall.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            world.addRigidBody(body.get(), 1, -1);
            body->setGravity(btVector3(0, -9.81f, 0));
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
    }
    // The bodies die before the world, so they must leave it first or its destructor would reach
    // freed objects.
    ~PlainBullet() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_PlainBulletPile(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<PlainBullet>();
        state.ResumeTiming();
        // Zero substeps makes Bullet advance once by exactly kDt, without accumulating or
        // interpolating time.
        for (int i = 0; i < kSteps; ++i) scene->world.stepSimulation(kDt, 0, kDt);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainBulletPile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    dd::log::setEcho(false);
    // These strings must match the names of the registered functions above, the engine's run first
    // and the baseline second.
    return dd::bench::runBenchmarksWithRatios(argc, argv, {{"BM_PhysicsWorldPile", "BM_PlainBulletPile"}});
}
