/*
 * Turns a template name into a GameObject through SceneLoader::instantiateTemplate() and returns
 * the first root, or nullptr when the load failed or gave no roots.
 */
#include "platform/scene/templates.h"

#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"

namespace dd {

GameObject* Templates::load(const std::string& name) { return load(name, nullptr); }

GameObject* Templates::load(const std::string& name, Transform* parent) {
    World& w = World::current();
    // A child joins its parent's scene, which need not be the active one.
    const int scene = parent ? parent->gameObject().sceneHandle() : w.activeScene();
    LoadResult r = SceneLoader::instantiateTemplate(name, scene, parent);
    return r.ok && !r.roots.empty() ? r.roots.front().get() : nullptr;
}

GameObject* Templates::load(const std::string& name, const Vector3& position, const Quaternion& rotation) {
    World& w = World::current();
    // Placed before anything wakes, so Awake already sees the final pose.
    w.beginBatch();
    LoadResult r = SceneLoader::instantiateTemplate(name, w.activeScene(), nullptr);
    GameObject* g = r.ok && !r.roots.empty() ? r.roots.front().get() : nullptr;
    if (g) {
        g->transform().setPosition(position);
        g->transform().setRotation(rotation);
    }
    // Reached after a failed load too, so each beginBatch() has its endBatch().
    w.endBatch();
    return g;
}

}  // namespace dd
