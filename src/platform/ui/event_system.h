// The user-interface system: every frame, right after input, it lays out the canvases,
// finds for every pointer the top-most raycast target under it and sends the pointer
// events (enter, exit, down, up, click, drag); after LateUpdate it emits the Draw2D
// commands of every visible element. The tree of canvases, objects and their interface
// components is kept between frames and built again only when the scene's structure
// changed (World::structureVersion) or a canvas's sorting changed; each frame walks the
// kept tree once for layout (twice when pointers need hit tests at the frame's start), and
// not at all for layout when nothing reads it (no pointer, nothing drawn). The top-most element is decided by the canvases'
// sortingOrder (world-space canvases under every overlay), then by hierarchy order (later
// siblings on top). Only active objects take part; a canvas group's blocksRaycasts decides
// whether its subtree catches the pointer, its alpha only changes the drawing.
// EventSystem is the static face game code queries. Depends on dd_core, dd_input, dd_render.
#pragma once
#include <map>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/navigation.h"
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
    /// The elements of the current layout, bottom first (laid out now when no pass has this frame).
    const std::vector<UiElement>& elements() const;
    /// Times the interface tree was built from the scene (tests, the profiler).
    long long treeBuilds() const { return treeBuilds_; }
    /// The top-most raycast target at a screen point, or null.
    GameObject* raycast(Vector2 screen) const;
    /// True when the pointer's last position was over a raycast target.
    bool isPointerOverUI(int pointerId) const;
    /// Pixels a pointer must move before a drag starts.
    float dragThreshold = 5;

    /// The keyboard and pad navigation with its focus ring.
    UiNavigator& navigator() { return navigator_; }
    /// The live selectables of the interface, in hierarchy order.
    std::vector<Selectable*> selectables() const;
    /// True while a joystick or a look pad is on screen and no panel covers it: the player plays.
    bool gameplayControlsLive() const;
    /// A press, a release and a click at the object, as a tap on it would send them.
    void tap(GameObject& go);

private:
    struct PointerRecord {
        Ref<GameObject> hover;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Vector2 pressPosition;
        bool dragging = false;
    };
    /// The pointers' events of this frame.
    void pointersFrame();
    void processPointer(const PointerInfo& p);
    void release(int id, PointerRecord& rec, const PointerEventData& e, GameObject* hit, bool click);

    // The kept tree: sort roots bottom first, each followed by its objects depth first.
    struct Node {
        GameObject* go = nullptr;
        const RectTransform* rect = nullptr;
        const Canvas* rootCanvas = nullptr;  // lays the node out from the screen
        int parent = -1;                     // index of the parent node; -1 for a sort root
        int end = 0;                         // one past the node's subtree
        int layer = 0;
        std::uint32_t firstGroup = 0, groupCount = 0;
        std::uint32_t firstControl = 0, controlCount = 0;
        std::uint32_t firstGraphic = 0, graphicCount = 0;
        // Filled by each layout pass.
        GroupState group;
        GroupState controlsGroup;  // as CanvasGroup::effective gives it, for the controls' rule
        UiLayout layout;
    };
    struct Control {
        Component* component;
        bool slider, toggle, selectable;
    };
    UiNavigator navigator_;
    struct CanvasSort {
        const Canvas* canvas;
        RenderMode mode;
        int order;
        bool overrideSorting;
    };
    /// Builds the tree again when the scene's structure or a canvas's sorting moved.
    void refreshTree() const;
    void buildTree() const;
    void addSubtree(GameObject& go, int parent, int layer) const;
    /// The per-frame walk: controls' visuals and tints, then (with layout) rectangles and elements.
    void walk(bool layout) const;
    enum class WalkResult { Done, Changed, Freed };
    /// One pass: Done, Changed (finished, but the scene's structure changed under it) or
    /// Freed (stopped: objects were freed under it).
    WalkResult walkOnce(bool layout) const;
    void ensureLayout() const;

    mutable std::vector<Node> nodes_;
    mutable std::vector<CanvasGroup*> groups_;
    mutable std::vector<Control> controls_;
    mutable std::vector<Graphic*> graphics_;
    mutable std::vector<Component*> playControls_;  // joysticks and look pads of the tree
    mutable std::vector<CanvasSort> canvases_;
    struct Root {
        Canvas* canvas = nullptr;
        bool world = false;
        int order = 0;
        std::vector<std::uint64_t> key;
    };
    mutable std::vector<Root> roots_;  // the first of them are this build's
    mutable std::vector<Root*> sortedRoots_;
    mutable std::uint64_t treeVersion_ = 0;
    mutable bool treeValid_ = false;
    mutable bool layoutFresh_ = false;
    mutable bool walking_ = false;
    mutable long long treeBuilds_ = 0;
    mutable std::vector<UiElement> elements_;
    std::map<int, PointerRecord> pointers_;
    std::vector<int> overUi_;   // pointers over the interface this frame (room kept from frame to frame)
    std::vector<int> present_;  // pointers seen this frame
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
