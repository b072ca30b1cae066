// Small scene builders shared by the physics tests: a world with physics, static boxes,
// balls, and a behaviour that records every contact and trigger callback.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace dd {

// Gives a physics test its own world and a component that turns callbacks into counts and names to
// assert on. GoogleTest builds a new fixture for each test, and its constructor turns log echo off
// and installs physics before the test body runs. The builders position an object and set its
// layer before adding the collider, and a test then advances the world with steps. ContactLog
// counts first and calls its optional hooks last, so a hook sees counts that already include the
// current enter.
struct ContactLog : Behaviour {
    DD_OBJECT(ContactLog, Behaviour)
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<std::string> enteredBy;
    Collision first;
    std::function<void(const Collision&)> onCollisionEnter;
    std::function<void(Collider&)> onTriggerEnter;

    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        enteredBy.push_back(other.gameObject().name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
    void OnCollisionEnter(const Collision& c) override {
        // The old count is tested, so only the first collision is kept; later ones raise the count
        // and leave first alone.
        if (collisionEnter++ == 0) first = c;
        // A collision may carry no game object; "?" still adds an entry, keeping one name per
        // enter.
        enteredBy.push_back(c.gameObject ? c.gameObject->name() : "?");
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        log::setEcho(false);
        physics = &PhysicsWorld::install(world);
    }

    float dt() const { return const_cast<World&>(world).time().fixedDeltaTime; }
    /// Runs n physics steps, one per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(dt());
    }
    /// A static box.
    GameObject& box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(pos);
        g.setLayer(layer);
        g.addComponent<BoxCollider>().size = size;
        return g;
    }
    /// A dynamic ball.
    GameObject& ball(const std::string& name, Vector3 pos, float radius, float mass = 0.43f, int layer = 0) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(pos);
        g.setLayer(layer);
        g.addComponent<SphereCollider>().radius = radius;
        g.addComponent<Rigidbody>().mass = mass;
        return g;
    }
    GameObject& floor(float bounciness = 0) {
        // Centred at y -0.5 and 1 thick, so the top lies at y = 0 and a resting ball's centre sits
        // at its radius.
        GameObject& g = box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        g.getComponent<BoxCollider>()->material.bounciness = bounciness;
        return g;
    }

    World world;
    PhysicsWorld* physics = nullptr;
};

}  // namespace dd
