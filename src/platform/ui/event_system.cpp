#include "platform/ui/event_system.h"

#include <algorithm>
#include <set>

#include "platform/core/guard.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/virtual_controls.h"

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
void hierarchyKey(const GameObject& go, std::vector<std::uint64_t>& key) {
    key.clear();
    const Transform* t = &go.transform();
    for (; t->parent(); t = t->parent()) key.push_back(static_cast<std::uint64_t>(t->siblingIndex()));
    key.push_back(t->gameObject().instanceId());
    std::reverse(key.begin(), key.end());
}

// A child with an enabled canvas that sorts on its own is drawn in its own place.
bool startsOwnSort(const GameObject& go) {
    auto cc = go.getComponent<Canvas>();
    return cc && cc->enabled() && cc->isSortRoot();
}

}  // namespace

GameObject* findPointerTarget(GameObject* go, unsigned events) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (handles(t->gameObject(), events)) return &t->gameObject();
    return nullptr;
}

void UISystem::buildTree() const {
    ++treeBuilds_;
    nodes_.clear();
    groups_.clear();
    controls_.clear();
    graphics_.clear();
    playControls_.clear();
    canvases_.clear();
    // The canvases as findObjectsOfType<Canvas>() lists them, without a list of its own;
    // the roots' keys keep their room from one build to the next.
    std::size_t rootCount = 0;
    for (auto& o : World::current().objects()) {
        if (o->destroyPending() || !o->activeInHierarchy()) continue;
        for (auto& comp : o->components()) {
            if (comp->destroyPending() || !comp->is<Canvas>()) continue;
            auto* c = static_cast<Canvas*>(comp.get());
            if (!c->enabled()) continue;
            canvases_.push_back({c, c->renderMode, c->sortingOrder, c->overrideSorting});
            if (!c->isActiveAndEnabled() || !c->isSortRoot()) continue;
            if (rootCount == roots_.size()) roots_.emplace_back();
            Root& r = roots_[rootCount++];
            r.canvas = c;
            r.world = c->renderMode == RenderMode::WorldSpace;
            r.order = c->sortingOrder;
            hierarchyKey(c->gameObject(), r.key);
        }
    }
    sortedRoots_.clear();
    for (std::size_t i = 0; i < rootCount; ++i) sortedRoots_.push_back(&roots_[i]);
    // Ties keep the canvases' load order (the roots lie in roots_ in that order); a plain sort
    // with that last rule needs no buffer, unlike a stable one.
    std::sort(sortedRoots_.begin(), sortedRoots_.end(), [](const Root* a, const Root* b) {
        if (a->world != b->world) return a->world;  // world-space canvases lie under the overlays
        if (a->order != b->order) return a->order < b->order;
        if (a->key != b->key) return a->key < b->key;
        return a < b;
    });
    for (const Root* r : sortedRoots_) addSubtree(r->canvas->gameObject(), -1, r->canvas->drawLayer());
    treeVersion_ = World::current().structureVersion();
    treeValid_ = true;
}

void UISystem::addSubtree(GameObject& go, int parent, int layer) const {
    if (!go.activeInHierarchy()) return;
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    {
        Node& n = nodes_.back();
        n.go = &go;
        n.parent = parent;
        n.layer = layer;
        n.rect = go.getComponent<RectTransform>().get();
        if (auto canvas = go.getComponent<Canvas>(); canvas && canvas->enabled() && canvas->isRootCanvas()) n.rootCanvas = canvas.get();
        n.firstGroup = static_cast<std::uint32_t>(groups_.size());
        n.firstControl = static_cast<std::uint32_t>(controls_.size());
        n.firstGraphic = static_cast<std::uint32_t>(graphics_.size());
    }
    // Components that are enabled or disabled later stay listed; the walk reads their flags.
    for (auto& c : go.components()) {
        Component* p = c.get();
        // Groups marked for destruction still count for a control's interactable rule until freed.
        if (p->is<CanvasGroup>()) groups_.push_back(static_cast<CanvasGroup*>(p));
        if (c->destroyPending()) continue;
        const bool slider = p->is<Slider>(), toggle = p->is<Toggle>(), selectable = p->is<Selectable>();
        if (slider || toggle || selectable) controls_.push_back({p, slider, toggle, selectable});
        if (p->is<Graphic>()) graphics_.push_back(static_cast<Graphic*>(p));
        if (p->is<Joystick>() || p->is<TouchPad>()) playControls_.push_back(p);
    }
    {
        Node& n = nodes_.back();
        n.groupCount = static_cast<std::uint32_t>(groups_.size()) - n.firstGroup;
        n.controlCount = static_cast<std::uint32_t>(controls_.size()) - n.firstControl;
        n.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - n.firstGraphic;
    }
    for (Transform* child : go.transform().children()) {
        if (startsOwnSort(child->gameObject())) continue;
        addSubtree(child->gameObject(), index, layer);
    }
    nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(nodes_.size());
}

void UISystem::refreshTree() const {
    bool valid = treeValid_ && World::current().structureVersion() == treeVersion_;
    // Canvas sorting is authored data that code may change at any time.
    for (std::size_t i = 0; valid && i < canvases_.size(); ++i) {
        const CanvasSort& c = canvases_[i];
        valid = c.canvas->renderMode == c.mode && c.canvas->sortingOrder == c.order && c.canvas->overrideSorting == c.overrideSorting;
    }
    if (!valid) buildTree();
}

void UISystem::walk(bool layout) const {
    // A hit test asked for from inside the walk (game code a control wakes) sees the elements
    // as they stand; the walk itself is never re-entered.
    if (walking_) return;
    walking_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{walking_};
    // A control's update may switch objects on or off (its interactable looks) and so change
    // the tree under the walk. The walk goes on, skipping what went inactive, and then runs
    // once more on the new tree; the updates are idempotent, so the second pass settles. If
    // objects were freed under it, it stops at once and starts over.
    for (int attempt = 0; attempt < 4; ++attempt)
        if (walkOnce(layout) == WalkResult::Done) break;
    layoutFresh_ = layout;
}

UISystem::WalkResult UISystem::walkOnce(bool layout) const {
    refreshTree();
    if (layout) elements_.clear();
    World& world = World::current();
    const std::uint64_t version = treeVersion_;
    const std::uint64_t freed = world.freedVersion();
    const std::size_t count = nodes_.size();
    std::size_t i = 0;
    while (i < count) {
        Node& n = nodes_[i];
        if (world.structureVersion() != version && !n.go->activeInHierarchy()) {
            i = static_cast<std::size_t>(n.end);  // switched off by a control earlier in this walk
            continue;
        }
        GroupState gs, controls;
        if (n.parent >= 0) {
            gs = nodes_[static_cast<std::size_t>(n.parent)].group;
            controls = nodes_[static_cast<std::size_t>(n.parent)].controlsGroup;
        } else if (Transform* parent = n.go->transform().parent()) {
            gs = controls = CanvasGroup::effective(parent->gameObject());
        }
        // Drawing folds an object's groups first to last; a control's rule (CanvasGroup::effective)
        // folds them last to first and counts groups marked for destruction. Both are kept.
        for (std::uint32_t g = 0; g < n.groupCount; ++g) {
            const CanvasGroup* cg = groups_[n.firstGroup + g];
            if (cg->enabled() && !cg->destroyPending()) gs = cg->apply(gs);
        }
        for (std::uint32_t g = n.groupCount; g-- > 0;) {
            const CanvasGroup* cg = groups_[n.firstGroup + g];
            if (cg->enabled()) controls = cg->apply(controls);
        }
        n.group = gs;
        n.controlsGroup = controls;
        // Controls first, so that their parts are laid out and tinted for this frame's state.
        for (std::uint32_t k = 0; k < n.controlCount; ++k) {
            const Control& c = controls_[n.firstControl + k];
            if (c.component->destroyPending()) continue;
            if (c.slider) static_cast<Slider*>(c.component)->updateVisuals();
            if (c.toggle) static_cast<Toggle*>(c.component)->updateVisuals();
            if (c.selectable) static_cast<Selectable*>(c.component)->updateTint(controls);
            if (world.freedVersion() != freed) return WalkResult::Freed;  // the kept tree may name freed objects
        }
        if (!layout) {
            ++i;
            continue;
        }
        if (n.rootCanvas) {
            const Canvas::RootLayout root = n.rootCanvas->rootLayout();
            n.layout = UiLayout{root.rect, Vector2{root.unit, root.unit}, root.visible};
        } else if (n.parent >= 0) {
            n.layout = layoutInParent(nodes_[static_cast<std::size_t>(n.parent)].layout, *n.go, n.rect);
        } else {
            n.layout = layoutOf(*n.go);
        }
        bool anyGraphic = false;
        for (std::uint32_t g = 0; g < n.graphicCount && !anyGraphic; ++g) anyGraphic = graphics_[n.firstGraphic + g]->enabled();
        if (anyGraphic) {
            if (!n.layout.visible) {
                i = static_cast<std::size_t>(n.end);  // nothing under it shows either
                continue;
            }
            for (std::uint32_t g = 0; g < n.graphicCount; ++g) {
                Graphic* gr = graphics_[n.firstGraphic + g];
                if (gr->enabled() && !gr->destroyPending())
                    elements_.push_back(UiElement{Ref<Graphic>(gr), n.layout, gs.alpha, gs.blocksRaycasts, n.layer});
            }
        }
        ++i;
    }
    return world.structureVersion() == version ? WalkResult::Done : WalkResult::Changed;
}

void UISystem::ensureLayout() const {
    if (!layoutFresh_) walk(true);
}

void UISystem::rebuild() {
    treeValid_ = false;
    walk(true);
}

const std::vector<UiElement>& UISystem::elements() const {
    ensureLayout();
    return elements_;
}

GameObject* UISystem::raycast(Vector2 p) const {
    ensureLayout();
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (!g || !g->raycastTarget || !it->blocksRaycasts || !it->layout.visible) continue;
        if (!g->isActiveAndEnabled()) continue;
        if (it->layout.rect.contains(p)) return &g->gameObject();
    }
    return nullptr;
}

bool UISystem::isPointerOverUI(int pointerId) const {
    return std::find(overUi_.begin(), overUi_.end(), pointerId) != overUi_.end();
}

void UISystem::beginFrame() {
    pointersFrame();
    navigator_.update(*this);
}

std::vector<Selectable*> UISystem::selectables() const {
    refreshTree();
    std::vector<Selectable*> out;
    for (const Control& c : controls_)
        if (c.selectable && !c.component->destroyPending()) out.push_back(static_cast<Selectable*>(c.component));
    return out;
}

bool UISystem::gameplayControlsLive() const {
    refreshTree();
    for (Component* c : playControls_) {
        auto* b = static_cast<Behaviour*>(c);
        if (c->destroyPending() || !b->isActiveAndEnabled()) continue;
        const UiLayout l = layoutOf(c->gameObject());
        if (!l.visible || l.rect.width <= 0 || l.rect.height <= 0) continue;
        GameObject* hit = raycast(l.rect.center());
        if (hit && hit->transform().isChildOf(c->gameObject().transform())) return true;
    }
    return false;
}

void UISystem::tap(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    PointerEventData e;
    e.pointerId = kMousePointerId;
    e.position = e.pressPosition = layoutOf(go).rect.center();
    e.pointerPress = Ref<GameObject>(&go);
    e.hovered = Ref<GameObject>(&go);
    Ref<GameObject> keep(&go);
    send(&go, PointerDownUp, &PointerHandler::pointerDown, "onPointerDown", e);
    if (keep) send(keep.get(), PointerDownUp, &PointerHandler::pointerUp, "onPointerUp", e);
    if (keep) send(keep.get(), PointerClick, &PointerHandler::pointerClick, "onPointerClick", e);
}

void UISystem::pointersFrame() {
    // Pointers need this frame's layout for their hit tests; with none, the walk after
    // LateUpdate is the frame's only one.
    layoutFresh_ = false;
    const auto& pointers = Input::pointers();
    if (pointers.empty() && pointers_.empty()) {
        overUi_.clear();
        return;
    }
    walk(true);
    overUi_.clear();
    present_.clear();
    for (const PointerInfo& p : pointers) {
        present_.push_back(p.id);
        processPointer(p);
    }
    // Pointers that vanished without an up (profile switched, input reset) let go quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(present_.begin(), present_.end(), it->first) != present_.end()) {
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
    if (hit) overUi_.push_back(p.id);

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
    // Without anything gathering draws (headless runs) only the controls' own state is kept up.
    if (!Draw2D::gathering()) {
        walk(false);
        return;
    }
    walk(true);
    for (const UiElement& e : elements_) {
        Graphic* g = e.graphic.get();
        if (!g || !e.layout.visible || e.alpha <= 0) continue;
        guarded(g, "draw", [&] { g->draw(e.layout, e.alpha, e.layer); });
    }
    navigator_.draw(*this);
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
