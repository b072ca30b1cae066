#include "platform/ui/event_system.h"

#include <algorithm>
#include <set>

#include "platform/core/guard.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace dd {
namespace {

bool isLive(const Component& c) {
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return !c.destroyPending() && (!b || b->isActiveAndEnabled());
}

bool handles(const GameObject& go, unsigned events) {
    for (auto& c : go.components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && (h->pointerEvents() & events) && isLive(*c)) return true;
    }
    return false;
}

using HandlerFn = void (PointerHandler::*)(const PointerEventData&);

// Sends one event to every live handler on go that takes it. Handlers may change the scene
// (destroy, deactivate, add components), so the list is taken first and re-checked per call.
void send(GameObject* go, unsigned bit, HandlerFn fn, const char* hook, const PointerEventData& e) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && (h->pointerEvents() & bit) && isLive(*c)) targets.emplace_back(c.get());
    }
    for (auto& t : targets) {
        Component* c = t.get();
        if (!c || !isLive(*c)) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        guarded(c, hook, [&] { (h->*fn)(e); });
    }
}

// Where an element sits in the scene, for hierarchy order between canvases.
std::vector<std::uint64_t> hierarchyKey(const GameObject& go) {
    std::vector<std::uint64_t> key;
    const Transform* t = &go.transform();
    for (; t->parent(); t = t->parent()) key.push_back(static_cast<std::uint64_t>(t->siblingIndex()));
    key.push_back(t->gameObject().instanceId());
    std::reverse(key.begin(), key.end());
    return key;
}

void visit(GameObject& go, GroupState above, int layer, std::vector<UiElement>& out) {
    if (!go.activeInHierarchy()) return;
    GroupState gs = above;
    for (auto& g : go.getComponents<CanvasGroup>())
        if (g->enabled() && !g->destroyPending()) gs = g->apply(gs);
    // Controls first, so that their parts are laid out and tinted for this frame's state.
    bool anyGraphic = false;
    for (auto& c : go.components()) {
        if (c->destroyPending()) continue;
        if (auto* s = dynamic_cast<Slider*>(c.get())) s->updateVisuals();
        if (auto* t = dynamic_cast<Toggle*>(c.get())) t->updateVisuals();
        if (auto* s = dynamic_cast<Selectable*>(c.get())) s->updateTint();
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) anyGraphic = true;
    }
    if (anyGraphic) {
        const UiLayout l = layoutOf(go);
        if (!l.visible) return;
        for (auto& c : go.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->enabled() && !c->destroyPending()) out.push_back(UiElement{Ref<Graphic>(g), l, gs.alpha, gs.blocksRaycasts, layer});
        }
    }
    const std::vector<Transform*> children = go.transform().children();
    for (Transform* child : children) {
        auto cc = child->gameObject().getComponent<Canvas>();
        if (cc && cc->enabled() && cc->isSortRoot()) continue;  // drawn in its own place
        visit(child->gameObject(), gs, layer, out);
    }
}

}  // namespace

GameObject* findPointerTarget(GameObject* go, unsigned events) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (handles(t->gameObject(), events)) return &t->gameObject();
    return nullptr;
}

void UISystem::rebuild() {
    elements_.clear();
    struct Root {
        Canvas* canvas;
        bool world;
        int order;
        std::vector<std::uint64_t> key;
    };
    std::vector<Root> roots;
    for (auto& c : findObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || c->destroyPending() || !c->isSortRoot()) continue;
        roots.push_back({c.get(), c->renderMode == RenderMode::WorldSpace, c->sortingOrder, hierarchyKey(c->gameObject())});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.world != b.world) return a.world;  // world-space canvases lie under the overlays
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    for (const Root& r : roots) {
        GameObject& go = r.canvas->gameObject();
        Transform* parent = go.transform().parent();
        const GroupState above = parent ? CanvasGroup::effective(parent->gameObject()) : GroupState{};
        visit(go, above, r.canvas->drawLayer(), elements_);
    }
}

GameObject* UISystem::raycast(Vector2 p) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (!g || !g->raycastTarget || !it->blocksRaycasts || !it->layout.visible) continue;
        if (!g->isActiveAndEnabled()) continue;
        if (it->layout.rect.contains(p)) return &g->gameObject();
    }
    return nullptr;
}

bool UISystem::isPointerOverUI(int pointerId) const {
    auto it = overUi_.find(pointerId);
    return it != overUi_.end() && it->second;
}

void UISystem::beginFrame() {
    rebuild();
    overUi_.clear();
    std::set<int> present;
    for (const PointerInfo& p : Input::pointers()) {
        present.insert(p.id);
        processPointer(p);
    }
    // Pointers that vanished without an up (profile switched, input reset) let go quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        PointerEventData e;
        e.pointerId = it->first;
        release(it->first, it->second, e, nullptr, false);
        send(it->second.hover.get(), PointerEnterExit, &PointerHandler::pointerExit, "onPointerExit", e);
        it = pointers_.erase(it);
    }
}

void UISystem::release(int, PointerRecord& rec, const PointerEventData& e, GameObject* hit, bool click) {
    GameObject* press = rec.press.get();
    if (press) send(press, PointerDownUp, &PointerHandler::pointerUp, "onPointerUp", e);
    if (press && click && findPointerTarget(hit, PointerDownUp | PointerClick) == press)
        send(press, PointerClick, &PointerHandler::pointerClick, "onPointerClick", e);
    if (rec.dragging) send(rec.drag.get(), PointerDrag, &PointerHandler::endDrag, "onEndDrag", e);
    rec.press = nullptr;
    rec.drag = nullptr;
    rec.dragging = false;
}

void UISystem::processPointer(const PointerInfo& p) {
    PointerRecord& rec = pointers_[p.id];
    GameObject* hit = raycast(p.position);
    overUi_[p.id] = hit != nullptr;

    PointerEventData e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = p.delta;
    e.pressPosition = rec.pressPosition;
    e.pointerPress = rec.press;
    e.hovered = Ref<GameObject>(hit);
    e.dragging = rec.dragging;

    auto setHover = [&](GameObject* now) {
        if (rec.hover.get() == now) return;
        if (GameObject* old = rec.hover.get()) send(old, PointerEnterExit, &PointerHandler::pointerExit, "onPointerExit", e);
        rec.hover = Ref<GameObject>(now);
        if (now) send(now, PointerEnterExit, &PointerHandler::pointerEnter, "onPointerEnter", e);
    };

    // A finger hovers only while it touches; the mouse always does.
    if (p.isMouse || !p.up) setHover(findPointerTarget(hit, PointerEnterExit));

    if (p.down) {
        GameObject* press = findPointerTarget(hit, PointerDownUp | PointerClick);
        rec.press = Ref<GameObject>(press);
        rec.drag = Ref<GameObject>(findPointerTarget(hit, PointerDrag));
        rec.pressPosition = p.position;
        rec.dragging = false;
        e.pressPosition = p.position;
        e.pointerPress = rec.press;
        send(press, PointerDownUp, &PointerHandler::pointerDown, "onPointerDown", e);
    } else if ((p.held || p.up) && rec.drag) {
        if (!rec.dragging && Vector2::distance(p.position, rec.pressPosition) >= dragThreshold) {
            rec.dragging = true;
            e.dragging = true;
            send(rec.drag.get(), PointerDrag, &PointerHandler::beginDrag, "onBeginDrag", e);
        }
        if (rec.dragging && p.delta != Vector2{0, 0}) send(rec.drag.get(), PointerDrag, &PointerHandler::drag, "onDrag", e);
    }

    if (p.up) {
        release(p.id, rec, e, hit, !p.canceled);
        if (!p.isMouse) {
            setHover(nullptr);
            pointers_.erase(p.id);
        }
    }
}

void UISystem::render() {
    rebuild();
    for (const UiElement& e : elements_) {
        Graphic* g = e.graphic.get();
        if (!g || !e.layout.visible || e.alpha <= 0) continue;
        guarded(g, "draw", [&] { g->draw(e.layout, e.alpha, e.layer); });
    }
}

UISystem* EventSystem::current() { return World::exists() ? World::current().system<UISystem>() : nullptr; }

bool EventSystem::isPointerOverUI() {
    UISystem* s = current();
    return s && s->isPointerOverUI(Input::primaryPointer().id);
}

bool EventSystem::isPointerOverUI(int pointerId) {
    UISystem* s = current();
    return s && s->isPointerOverUI(pointerId);
}

GameObject* EventSystem::raycast(Vector2 screen) {
    UISystem* s = current();
    return s ? s->raycast(screen) : nullptr;
}

}  // namespace dd
