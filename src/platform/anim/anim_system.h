// AnimSystem: the animation pass of the frame loop. Once a frame, after Update and the timed
// sequences, it advances every playing cutscene (PlayableDirector), then every enabled
// Animator (state machines, transitions, events, root motion, IK pass, state hooks,
// recorder); after LateUpdate it updates the off-screen indicators. Install it once per
// World with AnimSystem::install(world). Depends on core (world).
#pragma once
#include <vector>

#include "platform/core/world.h"

namespace dd {

class Animator;
class PlayableDirector;

/// One off-screen indicator: a target, its style, and where it was last shown.
struct IndicatorEntry {
    Ref<Transform> target;
    int style = 0;  // 0 destination, 1 target
    bool onScreen = false;
    bool behindCamera = false;
    Vector2 screenPosition;  // pixels, origin bottom-left; clamped to the edge margin when off screen
    float edgeAngle = 0;     // degrees, direction of the edge arrow (0 = right, 90 = up)
    float distance = 0;      // metres from the camera
};

/// Enabled components of one kind that a system drives; removal while driving is safe.
template <class T>
class DrivenList {
public:
    void add(T& c) {
        if (c.systemSlot >= 0) return;
        c.systemSlot = static_cast<int>(items_.size());
        items_.push_back(Ref<T>(c));
    }
    void remove(T& c) {
        if (c.systemSlot < 0) return;
        if (c.systemSlot < static_cast<int>(items_.size())) items_[static_cast<std::size_t>(c.systemSlot)] = nullptr;
        c.systemSlot = -1;
        dirty_ = true;
    }
    /// Drops removed entries; call outside iteration.
    void compact() {
        if (!dirty_) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < items_.size(); ++r) {
            if (T* p = items_[r].get(); p && p->systemSlot == static_cast<int>(r)) {
                p->systemSlot = static_cast<int>(w);
                items_[w++] = items_[r];
            }
        }
        items_.resize(w);
        dirty_ = false;
    }
    std::size_t size() const { return items_.size(); }
    /// Entry i (null when removed or destroyed).
    T* at(std::size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    void markDirty() { dirty_ = true; }

private:
    std::vector<Ref<T>> items_;
    bool dirty_ = false;
};

class AnimSystem final : public WorldSystem {
public:
    AnimSystem();
    ~AnimSystem() override;
    /// The world's animation system, added on first call. Call at start-up, outside the frame loop.
    static AnimSystem& install(World& world);
    /// The current world's animation system, or nullptr when none is installed.
    static AnimSystem* current();

    void animate(float dt) override;
    void render() override;
    void onDestroyed(GameObject& go) override;
    int order() const override { return 50; }

    void addAnimator(Animator& a);
    void removeAnimator(Animator& a);
    void addDirector(PlayableDirector& d);
    void removeDirector(PlayableDirector& d);
    std::vector<IndicatorEntry>& indicators() { return indicators_; }
    std::size_t animatorCount() const { return animators_.size(); }

private:
    DrivenList<Animator> animators_;
    DrivenList<PlayableDirector> directors_;
    std::vector<IndicatorEntry> indicators_;
    bool animating_ = false;
};

}  // namespace dd
