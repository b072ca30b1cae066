// Content errors: what a component says when the scene data it was given does not hold what
// it needs (a reference left empty, a child, template, clip or state that is not there). One
// error line names the scene file, the object and the key, the first time only for that
// component and key, and the caller goes on with a safe value:
//   scenes/ArcheryGamePlay.json: /PlayerSpot/Dad: ArcherAim.ArrowPrefab: no arrow template to shoot
// Depends on game_object, world, log.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/game_object.h"

namespace dd {

/// The object's place in its scene: "/Root/Child/Name".
std::string hierarchyPath(const GameObject& go);
/// The file the object's scene was loaded from ("scenes/NAME.json"), or how it came to be.
std::string sceneFileOf(const GameObject& go);
/// Reports bad content met by c under key (a field name, or "Field/child"); once per
/// component and key. Returns false, so that `return contentError(...)` reads as a refusal.
bool contentError(const Component& c, std::string_view key, std::string_view what);

}  // namespace dd
