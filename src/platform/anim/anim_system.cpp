/*
 * Drives cutscenes and animators from two lists and refreshes the off-screen indicators in the
 * render step. Installing adds the system to a world and collects components already enabled;
 * others come and go through the add and remove calls. Removal leaves an empty slot, skipped
 * during a pass and squeezed out before a later one.
 */
#include "platform/anim/anim_system.h"

#include "platform/anim/animator.h"
#include "platform/anim/off_screen_indicator.h"
#include "platform/anim/playable_director.h"
#include "platform/core/guard.h"

namespace dd {

AnimSystem::AnimSystem() = default;
AnimSystem::~AnimSystem() = default;

AnimSystem& AnimSystem::install(World& world) {
    if (AnimSystem* s = world.system<AnimSystem>()) return *s;
    AnimSystem& s = world.addSystem(std::make_unique<AnimSystem>());
    // Components enabled before the system existed join now.
    for (auto& o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (auto* a = dynamic_cast<Animator*>(c.get()); a && a->enabled()) s.addAnimator(*a);
            if (auto* d = dynamic_cast<PlayableDirector*>(c.get()); d && d->enabled()) s.addDirector(*d);
        }
    }
    return s;
}

AnimSystem* AnimSystem::current() { return World::exists() ? World::current().system<AnimSystem>() : nullptr; }

void AnimSystem::addAnimator(Animator& a) { animators_.add(a); }
void AnimSystem::removeAnimator(Animator& a) { animators_.remove(a); }
void AnimSystem::addDirector(PlayableDirector& d) { directors_.add(d); }
void AnimSystem::removeDirector(PlayableDirector& d) { directors_.remove(d); }

void AnimSystem::animate(float dt) {
    directors_.compact();
    // Timelines first, so that the states they play this frame are animated this frame.
    const std::size_t nd = directors_.size();
    for (std::size_t i = 0; i < nd; ++i)
        if (PlayableDirector* d = directors_.at(i)) guarded(d, "timeline", [&] { d->tick(dt); });
    animators_.compact();
    // Counted after the timelines ran, so an animator they add is still animated this frame.
    const std::size_t na = animators_.size();
    for (std::size_t i = 0; i < na; ++i)
        if (Animator* a = animators_.at(i)) guarded(a, "animate", [&] { a->animate(dt); });
}

void AnimSystem::render() { OffScreenIndicator::updateAll(); }

void AnimSystem::onDestroyed(GameObject& go) {
    // The entry stays in the list; only its link to the dying object is cut.
    for (IndicatorEntry& e : indicators_)
        if (e.target && &e.target->gameObject() == &go) e.target = nullptr;
}

}  // namespace dd
