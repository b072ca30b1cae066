// Shared fixture of the story tests: a world with input, interface, animation and physics,
// an 800x600 screen, and builders for labels, buttons, panels, trigger volumes and a
// movable player body. A probe behaviour gives authored event entries something to call.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_automation.h"
#include "story/activity.h"

namespace dd {

/// Records the calls authored entries and listeners make, in order.
struct StoryProbe : Behaviour {
    DD_OBJECT(StoryProbe, Behaviour)
public:
    static inline std::vector<std::string>* trace = nullptr;
    int hits = 0;
    std::string label = "probe";
    void Hit() {
        ++hits;
        if (trace) trace->push_back(label);
    }
};

/// The stand-in activity: counts its results and stays switched on.
struct TestActivity : Activity {
    DD_OBJECT(TestActivity, Activity)
public:
    void Awake() override {}
    int completed = 0;
    int failed = 0;
    std::vector<double> failedAt;
    using Activity::ActivityComplete;
    void ActivityComplete() override { ++completed; }
    void ActivityFailed() override {
        ++failed;
        failedAt.push_back(Time::state().time);
    }
};

namespace test {

class StoryTest : public ::testing::Test {
public:
    StoryTest() {
        log::setEcho(false);
        Screen::setSize(800, 600);
        world.addSystem(std::make_unique<InputSystem>());
        world.addSystem(std::make_unique<UISystem>());
        AnimSystem::install(world);
        physics = &PhysicsWorld::install(world);
        world.setHeadlessFrameTime(0.02f);
        StoryProbe::trace = &trace;
    }
    ~StoryTest() override {
        StoryProbe::trace = nullptr;
        log::setEcho(true);
    }

    /// One frame of the headless frame time.
    void frame() { world.stepFrames(1); }
    /// Scaled seconds since the world started.
    double now() const { return const_cast<World&>(world).time().time; }

    GameObject& canvas() {
        if (!canvas_) {
            GameObject& go = GameObject::create("Canvas");
            go.addComponent<Canvas>();
            canvas_ = &go;
        }
        return *canvas_;
    }
    GameObject& uiObject(const std::string& name, Vector2 offset = {0, 0}, Vector2 size = {160, 40}) {
        GameObject& go = GameObject::create(name);
        go.transform().setParent(&canvas().transform(), false);
        go.addComponent<RectTransform>().place({0.5f, 0.5f}, offset, size);
        return go;
    }
    Text& label(const std::string& name, bool active = true) {
        GameObject& go = uiObject(name);
        Text& t = go.addComponent<Text>();
        go.setActive(active);
        return t;
    }
    Button& button(const std::string& name, Vector2 offset = {0, 0}) {
        GameObject& go = uiObject(name, offset);
        go.addComponent<Image>();
        return go.addComponent<Button>();
    }
    /// An object with an animation controller that has the "Open" and "show" parameters.
    GameObject& panel(const std::string& name) {
        GameObject& go = uiObject(name);
        go.addComponent<Animator>().setController("StoryPanel");
        return go;
    }
    StoryProbe& probe(const std::string& name = "Probe") {
        StoryProbe& p = GameObject::create(name).addComponent<StoryProbe>();
        p.label = name;
        return p;
    }
    /// A static trigger box of half-size 1 at pos.
    GameObject& volume(const std::string& name, Vector3 pos) {
        GameObject& go = GameObject::create(name);
        go.transform().setPosition(pos);
        auto& box = go.addComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        return go;
    }
    /// A kinematic body with a small box, far from every volume.
    GameObject& body(const std::string& name, const std::string& tag = "Player") {
        GameObject& go = GameObject::create(name);
        go.setTag(tag);
        go.transform().setPosition(away);
        go.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        auto& rb = go.addComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        return go;
    }
    /// Moves a body to pos and lets a few physics steps report it.
    void moveTo(GameObject& go, Vector3 pos) {
        go.transform().setPosition(pos);
        for (int i = 0; i < 3; ++i) frame();
    }

    const Vector3 away{50, 0, 50};
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<std::string> trace;

private:
    GameObject* canvas_ = nullptr;
};

}  // namespace test
}  // namespace dd
