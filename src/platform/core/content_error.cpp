/*
 * Turns an object's scene and parent chain into the text of an error line, and remembers reported
 * pairs for the whole run so repeats stop early.
 */
#include "platform/core/content_error.h"

#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace dd {

std::string hierarchyPath(const GameObject& go) {
    std::string path = "/" + go.name();
    // Prepends each parent in turn, so the root ends up first: /Dad becomes /PlayerSpot/Dad.
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
    return path;
}

std::string sceneFileOf(const GameObject& go) {
    const int handle = go.sceneHandle();
    if (handle == World::kDontDestroyScene) return "(kept across scenes)";
    if (const SceneRecord* s = World::current().scene(handle)) {
        // Index 0 counts as a file; a negative one yields only the scene's name.
        if (s->buildIndex >= 0) return "scenes/" + s->name + ".json";
        return "scene '" + s->name + "'";
    }
    return "(no scene)";
}

bool contentError(const Component& c, std::string_view key, std::string_view what) {
    // Per frame code meets the same gap every frame: the line is worth writing once.
    static std::set<std::pair<std::uint64_t, std::string>> told;
    // The message is not part of the pair, so a different problem under the same key stays silent.
    if (!told.emplace(c.instanceId(), std::string(key)).second) return false;
    const GameObject& go = c.gameObject();
    log::error(sceneFileOf(go) + ": " + hierarchyPath(go) + ": " + c.type().name + "." + std::string(key) + ": " +
               std::string(what));
    return false;
}

}  // namespace dd
