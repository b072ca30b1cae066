/*
 * Drives the interface as a mouse would, by queueing input events and stepping the world so that
 * they are handled. click first checks that the object can be reached and then hands its centre to
 * clickAt; drag spreads its movement over several frames. Each step runs a whole frame, so game
 * code runs too and the scene may have changed on return.
 */
#include "platform/ui/ui_automation.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace dd {
namespace {

AutomationResult fail(std::string why) { return {false, std::move(why)}; }

std::string where(Vector2 p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " + std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// The systems a pointer needs to reach the interface.
AutomationResult ready() {
    // The world is tested first because the later checks go through World::current().
    if (!World::exists()) return fail("no world is running");
    if (!World::current().system<InputSystem>()) return fail("the world has no InputSystem");
    if (!World::current().system<UISystem>()) return fail("the world has no UISystem");
    return {true, {}};
}

void step() {
    World& w = World::current();
    w.step(w.headlessFrameTime());
}

}  // namespace

Vector2 UiAutomation::centreOf(const GameObject& go) { return layoutOf(go).rect.center(); }

// Success means that the events were sent, not that anything reacted to them.
AutomationResult UiAutomation::clickAt(Vector2 p) {
    if (auto r = ready(); !r) return r;
    InputEvents::mouseMove(p.x, p.y);
    InputEvents::mouseButton(0, true, p.x, p.y);
    // Press and release each get a frame of their own, so the press is handled before the release
    // arrives.
    step();
    InputEvents::mouseButton(0, false, p.x, p.y);
    step();
    return {true, {}};
}

AutomationResult UiAutomation::click(GameObject& go) {
    if (auto r = ready(); !r) return r;
    if (!go.activeInHierarchy()) return fail("'" + go.name() + "' is not active");
    if (!go.getComponent<RectTransform>()) return fail("'" + go.name() + "' has no RectTransform");
    const UiLayout l = layoutOf(go);
    if (!l.visible) return fail("'" + go.name() + "' is on a canvas the camera does not see");
    if (l.rect.width <= 0 || l.rect.height <= 0) return fail("'" + go.name() + "' has an empty rectangle");
    const Vector2 p = l.rect.center();
    UISystem* ui = World::current().system<UISystem>();
    ui->rebuild();  // the scene may have changed since the last frame's layout
    GameObject* hit = ui->raycast(p);
    // An object that is visible can still receive nothing at this point, so the ray's result is
    // checked before any event is sent.
    if (!hit) return fail("nothing under the pointer at " + where(p) + " for '" + go.name() + "'");
    // go takes the press when the top target is go or one of its parts.
    if (!hit->transform().isChildOf(go.transform()))
        return fail("'" + go.name() + "' is covered by '" + hit->name() + "' at " + where(p));
    return clickAt(p);
}

AutomationResult UiAutomation::drag(Vector2 from, Vector2 to, float seconds) {
    if (auto r = ready(); !r) return r;
    World& w = World::current();
    // The fallback keeps the division below valid when the world reports no frame time.
    const float dt = w.headlessFrameTime() > 0 ? w.headlessFrameTime() : 1.0f / 60.0f;
    // Half a second at 60 frames a second makes 30 moves. Zero or negative seconds still make one,
    // so the pointer reaches the end before the release.
    const int moves = std::max(1, static_cast<int>(std::lround(std::max(0.0f, seconds) / dt)));
    InputEvents::mouseMove(from.x, from.y);
    InputEvents::mouseButton(0, true, from.x, from.y);
    step();
    for (int i = 1; i <= moves; ++i) {
        // i starts at 1 because the press already happened at from; the last move lands on to.
        const Vector2 p = Vector2::lerp(from, to, static_cast<float>(i) / static_cast<float>(moves));
        InputEvents::mouseMove(p.x, p.y);
        step();
    }
    InputEvents::mouseButton(0, false, to.x, to.y);
    step();
    return {true, {}};
}

}  // namespace dd
