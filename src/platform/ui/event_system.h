// The user-interface system: every frame, right after input, it lays out the canvases,
// finds for every pointer the top-most raycast target under it and sends the pointer
// events (enter, exit, down, up, click, drag); after LateUpdate it emits the Draw2D
// commands of every visible element. The top-most element is decided by the canvases'
// sortingOrder (world-space canvases under every overlay), then by hierarchy order (later
// siblings on top). Only active objects take part; a canvas group's blocksRaycasts decides
// whether its subtree catches the pointer, its alpha only changes the drawing.
// EventSystem is the static face game code queries. Depends on dd_core, dd_input, dd_render.
#pragma once
#include <map>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace dd {

/// One graphic as laid out this frame, in drawing order.
struct UiElement {
    Ref<Graphic> graphic;
    UiLayout layout;
    float alpha = 1;
    bool blocksRaycasts = true;
    int layer = 0;
};

class UISystem : public WorldSystem {
public:
    void beginFrame() override;
    void render() override;
    int order() const override { return -50; }

    /// Lays out every canvas again from the current scene state.
    void rebuild();
    /// The elements of the last layout, bottom first.
    const std::vector<UiElement>& elements() const { return elements_; }
    /// The top-most raycast target at a screen point, or null.
    GameObject* raycast(Vector2 screen) const;
    /// True when the pointer's last position was over a raycast target.
    bool isPointerOverUI(int pointerId) const;
    /// Pixels a pointer must move before a drag starts.
    float dragThreshold = 5;

private:
    struct PointerRecord {
        Ref<GameObject> hover;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Vector2 pressPosition;
        bool dragging = false;
    };
    void processPointer(const PointerInfo& p);
    void release(int id, PointerRecord& rec, const PointerEventData& e, GameObject* hit, bool click);
    std::vector<UiElement> elements_;
    std::map<int, PointerRecord> pointers_;
    std::map<int, bool> overUi_;
};

class EventSystem {
public:
    /// The running world's user-interface system, or nullptr.
    static UISystem* current();
    /// True when the primary pointer is over a user-interface element.
    static bool isPointerOverUI();
    /// True when this pointer (a finger id, or kMousePointerId) is over a user-interface element.
    static bool isPointerOverUI(int pointerId);
    /// The top-most raycast target at a screen point, or null.
    static GameObject* raycast(Vector2 screen);
};

/// The nearest object at or above go with an enabled handler for any of these events, or null.
GameObject* findPointerTarget(GameObject* go, unsigned events);

}  // namespace dd
