// A small interface scene: a world with input and the interface system, an 800x600 screen,
// and helpers that build canvases, panels and buttons.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_automation.h"

namespace dd {

/// A target for authored event entries.
struct UiProbe : Behaviour {
    DD_OBJECT(UiProbe, Behaviour)
public:
    int hits = 0;
    float lastFloat = -1;
    void Hit() { ++hits; }
    void TakeFloat(float v) { lastFloat = v; }
};

class UiTest : public ::testing::Test {
public:
    UiTest() {
        log::setEcho(false);
        Screen::setSize(800, 600);
        world.addSystem(std::make_unique<InputSystem>());
        world.addSystem(std::make_unique<UISystem>());
        Draw2D::clear();
    }
    ~UiTest() override {
        Canvas::setWorldToScreen(nullptr);
        Draw2D::clear();
    }

    void frame() { world.step(1.0f / 60.0f); }

    GameObject& canvas(const std::string& name = "Canvas", int order = 0) {
        GameObject& go = GameObject::create(name);
        go.addComponent<Canvas>().sortingOrder = order;
        return go;
    }
    /// A child of parent with a rectangle of size at offset from the parent's centre.
    GameObject& panel(GameObject& parent, const std::string& name, Vector2 offset, Vector2 size, bool image = true) {
        GameObject& go = GameObject::create(name);
        go.transform().setParent(&parent.transform(), false);
        go.addComponent<RectTransform>().place({0.5f, 0.5f}, offset, size);
        if (image) go.addComponent<Image>();
        return go;
    }
    Button& button(GameObject& parent, const std::string& name, Vector2 offset = {0, 0}, Vector2 size = {100, 40}) {
        return panel(parent, name, offset, size).addComponent<Button>();
    }
    /// Presses at p in one frame and releases at q in the next.
    void pressRelease(Vector2 p, Vector2 q) {
        InputEvents::mouseButton(0, true, p.x, p.y);
        frame();
        InputEvents::mouseMove(q.x, q.y);
        InputEvents::mouseButton(0, false, q.x, q.y);
        frame();
    }
    const std::vector<DrawCommand>& drawn() const { return Draw2D::commands(); }

    World world;
};

}  // namespace dd
