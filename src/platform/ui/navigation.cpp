#include "platform/ui/navigation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace dd {
namespace {

// How a held direction repeats: the first step at once, the next after a pause, then steadily.
constexpr float kRepeatDelay = 0.45f;
constexpr float kRepeatEvery = 0.12f;
// The stick counts as pushed past this.
constexpr float kStickPush = 0.55f;

// The screen's main button, in order: what Enter should do first on a screen or panel.
constexpr std::array<const char*, 11> kPrimary = {"PlayButton", "Play", "Resume", "Next", "NextLevel", "Continue",
                                                  "Restart", "OkButton", "Ok", "OK", "No"};
// The way back, in order: leave the panel, else pause the game, else go home.
constexpr std::array<const char*, 11> kBack = {"BackButton", "Back", "CloseButton", "Close", "No", "Resume",
                                               "Cancel", "OkButton", "Ok", "OK", "Continue"};
// A mission has no pause of its own: its card (mission, Ok, Main Menu) is the nearest thing.
constexpr std::array<const char*, 3> kPause = {"PauseButton", "Pause", "MissionButton"};
constexpr std::array<const char*, 3> kHome = {"HomeButton", "Home", "MainMenu"};

template <std::size_t N>
int rankIn(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

bool isBackName(const std::string& n) { return rankIn(kBack, n) >= 0 || rankIn(kHome, n) >= 0; }

Rect rectOf(const Selectable& s) { return layoutOf(s.gameObject()).rect; }

// Reading order: rows from the top, left to right within a row.
bool readsBefore(const Rect& a, const Rect& b) {
    const Vector2 ca = a.center(), cb = b.center();
    const float rowTolerance = std::min(a.height, b.height) * 0.5f;
    if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
}

bool keyDown(const char* k) { return Input::getKeyDown(k); }
bool padDown(const char* b) { return Input::getGamepadButtonDown(b); }

float cornerOf(const Selectable& s) {
    if (auto img = s.getComponent<Image>()) return img->cornerRadius;
    return 0;
}

}  // namespace

std::vector<Selectable*> UiNavigator::reachable(UISystem& ui) const {
    std::vector<Selectable*> out;
    std::vector<Rect> rects;
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (Selectable* s : ui.selectables()) {
        if (!s->isInteractable() || !s->gameObject().activeInHierarchy()) continue;
        const UiLayout l = layoutOf(s->gameObject());
        if (!l.visible || l.rect.width < 2 || l.rect.height < 2) continue;
        const Vector2 c = l.rect.center();
        if (!screen.contains(c)) continue;
        // Only what a tap at its centre would reach: nothing covers it.
        GameObject* hit = ui.raycast(c);
        if (!hit || findPointerTarget(hit, PointerDownUp | PointerClick) != &s->gameObject()) continue;
        out.push_back(s);
        rects.push_back(l.rect);
    }
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return readsBefore(rects[a], rects[b]); });
    std::vector<Selectable*> sorted;
    for (std::size_t i : order) sorted.push_back(out[i]);
    return sorted;
}

Selectable* UiNavigator::pickDefault(const std::vector<Selectable*>& c) const {
    if (c.empty()) return nullptr;
    Selectable* best = nullptr;
    int bestRank = 1 << 20;
    for (Selectable* s : c) {
        const int r = rankIn(kPrimary, s->gameObject().name());
        if (r >= 0 && r < bestRank) best = s, bestRank = r;
    }
    if (best) return best;
    // Else the first in reading order among the screen's own buttons: not the way back, and
    // not the small icons of a top bar next to the screen's big buttons.
    float largest = 0;
    for (Selectable* s : c) largest = std::max(largest, rectOf(*s).width * rectOf(*s).height);
    for (Selectable* s : c) {
        const Rect r = rectOf(*s);
        if (!isBackName(s->gameObject().name()) && r.width * r.height >= 0.25f * largest) return s;
    }
    return c.front();
}

Selectable* UiNavigator::neighbour(const std::vector<Selectable*>& c, Dir d) const {
    Selectable* from = focus_.get();
    if (!from) return nullptr;
    const Rect fr = rectOf(*from);
    const Vector2 o = fr.center();
    const Vector2 dir = d == Dir::Up ? Vector2{0, 1} : d == Dir::Down ? Vector2{0, -1} : d == Dir::Left ? Vector2{-1, 0} : Vector2{1, 0};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : c) {
        if (s == from) continue;
        const Rect r = rectOf(*s);
        const Vector2 delta = r.center() - o;
        const float along = delta.x * dir.x + delta.y * dir.y;
        if (along <= 1) continue;
        // Straight on beats diagonal: the sideways offset counts double, less the part of it
        // the two rectangles share (a wide button below two small ones is straight below both).
        const float side = std::fabs(delta.x * dir.y - delta.y * dir.x);
        const float overlap = dir.x != 0 ? std::max(0.0f, std::min(fr.yMax(), r.yMax()) - std::max(fr.y, r.y))
                                         : std::max(0.0f, std::min(fr.xMax(), r.xMax()) - std::max(fr.x, r.x));
        const float off = std::max(0.0f, side - overlap);
        // Within 45 degrees of the way asked: right from a top corner never lands on a button
        // far below.
        if (off > along) continue;
        const float score = along + 2 * off;
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    return best;
}

void UiNavigator::setFocus(Selectable* s) {
    if (focus_.get() == s) return;
    if (Selectable* old = focus_.get()) old->setFocused(false);
    focus_ = Ref<Selectable>(s);
    if (s) s->setFocused(true);
}

UiNavigator::Dir UiNavigator::heldDirection(bool& fresh) {
    fresh = false;
    Dir d = Dir::None;
    const float sx = Input::getGamepadStick("leftx"), sy = Input::getGamepadStick("lefty");
    if (Input::getKey("up") || Input::getGamepadButton("dpup") || sy > kStickPush) d = Dir::Up;
    else if (Input::getKey("down") || Input::getGamepadButton("dpdown") || sy < -kStickPush) d = Dir::Down;
    else if (Input::getKey("left") || Input::getGamepadButton("dpleft") || sx < -kStickPush) d = Dir::Left;
    else if (Input::getKey("right") || Input::getGamepadButton("dpright") || sx > kStickPush) d = Dir::Right;
    const float dt = Time::unscaledDeltaTime();
    if (d != held_) {
        held_ = d;
        heldFor_ = 0;
        nextRepeat_ = kRepeatDelay;
        fresh = d != Dir::None;
        return d;
    }
    if (d == Dir::None) return d;
    heldFor_ += dt;
    if (heldFor_ >= nextRepeat_) {
        nextRepeat_ += kRepeatEvery;
        fresh = true;
    }
    return d;
}

bool UiNavigator::goBack(UISystem& ui, bool startButton) {
    const std::vector<Selectable*> c = reachable(ui);
    Selectable* pick = nullptr;
    int best = 1 << 20;
    for (Selectable* s : c) {
        const std::string& n = s->gameObject().name();
        int r = -1;
        const int p = rankIn(kPause, n), b = rankIn(kBack, n), h = rankIn(kHome, n);
        if (startButton) {
            // Start pauses, or resumes a paused game, before anything else.
            if (p >= 0) r = p;
            else if (n == "Resume") r = 10;
            else if (b >= 0) r = 20 + b;
            else if (h >= 0) r = 40 + h;
        } else {
            if (b >= 0) r = b;
            else if (p >= 0) r = 20 + p;
            else if (h >= 0) r = 40 + h;
        }
        if (r >= 0 && r < best) pick = s, best = r;
    }
    if (!pick) return false;
    ui.tap(pick->gameObject());
    return true;
}

void UiNavigator::update(UISystem& ui) {
    // A touch or a click is the player choosing the pointer: the ring goes until the next key.
    for (const PointerInfo& p : Input::pointers())
        if (p.down) shown_ = false;

    const bool back = keyDown("escape") || keyDown("backspace") || padDown("b") || padDown("back");
    const bool start = padDown("start");
    if (back || start) {
        goBack(ui, start && !back);
        return;
    }
    // On-screen gameplay controls in play: the arrows, Space and the pad's buttons move and
    // jump the player, not the focus.
    if (ui.gameplayControlsLive()) {
        held_ = Dir::None;
        return;
    }
    bool fresh = false;
    const Dir dir = heldDirection(fresh);
    const bool shift = Input::getKey("left shift") || Input::getKey("right shift");
    const bool tab = keyDown("tab");
    const bool confirm = keyDown("return") || keyDown("keypad enter") || keyDown("space") || padDown("a");
    const bool moved = (dir != Dir::None && fresh) || tab;
    if (!moved && !confirm && !shown_) return;

    const std::vector<Selectable*> c = reachable(ui);
    Selectable* f = focus_.get();
    const bool focusLive = f && std::find(c.begin(), c.end(), f) != c.end();
    if (!moved && !confirm) {
        // The ring follows the screen: a panel that opens over the focus takes it.
        if (!focusLive) setFocus(pickDefault(c));
        return;
    }
    if (!shown_ || !focusLive) {
        // The first key shows where the focus is; it does not act yet.
        shown_ = !c.empty();
        setFocus(pickDefault(c));
        return;
    }
    if (confirm) {
        ui.tap(f->gameObject());
        return;
    }
    if (tab) {
        auto it = std::find(c.begin(), c.end(), f);
        const std::size_t i = static_cast<std::size_t>(it - c.begin());
        setFocus(c[(shift ? i + c.size() - 1 : i + 1) % c.size()]);
        return;
    }
    // A focused slider takes left and right as its own.
    if (auto* slider = dynamic_cast<Slider*>(f); slider && (dir == Dir::Left || dir == Dir::Right)) {
        const float step = (slider->maxValue - slider->minValue) / (slider->wholeNumbers ? std::max(1.0f, slider->maxValue - slider->minValue) : 20.0f);
        slider->setValue(slider->value + (dir == Dir::Right ? step : -step));
        return;
    }
    if (Selectable* n = neighbour(c, dir)) setFocus(n);
}

GameObject* UiNavigator::focused() const {
    Selectable* s = focus_.get();
    return shown_ && s ? &s->gameObject() : nullptr;
}

std::string UiNavigator::focusedPath() const {
    GameObject* go = focused();
    if (!go) return "";
    std::string path;
    for (Transform* t = &go->transform(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
    return path;
}

void UiNavigator::draw(UISystem& ui) {
    Selectable* s = focus_.get();
    if (!shown_ || !s || !s->isInteractable() || !s->gameObject().activeInHierarchy()) return;
    // The element's own layer, so panels above it still cover the ring.
    int layer = 0;
    bool found = false;
    for (const UiElement& e : ui.elements()) {
        Graphic* g = e.graphic.get();
        if (g && g->gameObject().transform().isChildOf(s->transform())) {
            layer = e.layer;
            found = true;
            break;
        }
    }
    if (!found) return;
    const UiLayout l = layoutOf(s->gameObject());
    const float u = std::max(0.5f, l.unit.y);
    const float gap = 8 * u, width = 7 * u;
    const Rect r{l.rect.x - gap, l.rect.y - gap, l.rect.width + 2 * gap, l.rect.height + 2 * gap};
    const float radius = std::min(cornerOf(*s) * u + gap, std::min(r.width, r.height) / 2);
    // A gentle breath on unscaled time, so the eye finds it.
    const float pulse = 0.85f + 0.15f * std::sin(Time::unscaledTime() * 5.0f);
    DrawCommand rim;
    rim.type = DrawCommand::Type::Rect;
    rim.rect = {r.x - 2 * u, r.y - 2 * u, r.width + 4 * u, r.height + 4 * u};
    rim.color = Color{0, 0, 0, 0};
    rim.radius = radius + 2 * u;
    rim.borderWidth = width + 4 * u;
    rim.borderColor = Color{0.07f, 0.12f, 0.22f, 0.55f * pulse};
    rim.softness = 2 * u;
    rim.layer = layer;
    Draw2D::submit(rim);
    DrawCommand ring = rim;
    ring.rect = r;
    ring.radius = radius;
    ring.borderWidth = width;
    ring.borderColor = Color{1.0f, 0.824f, 0.247f, pulse};
    ring.softness = 0;
    Draw2D::submit(ring);
    // A white line inside the yellow, so the ring shows on orange and yellow buttons too.
    DrawCommand inner = ring;
    inner.rect = {r.x + width, r.y + width, r.width - 2 * width, r.height - 2 * width};
    inner.radius = std::max(0.0f, radius - width);
    inner.borderWidth = 2.5f * u;
    inner.borderColor = Color{1, 1, 1, 0.95f * pulse};
    Draw2D::submit(inner);
}

}  // namespace dd
