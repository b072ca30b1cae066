// Templates: reusable object trees in assets/templates/<name>.json, built by name at run
// time (the game's prefabs and resources loaded by name). Depends on the scene loader.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class Templates {
public:
    /// Builds an instance of the named template into the active scene (awake on return);
    /// nullptr, with one error line, when the template is missing or broken.
    static GameObject* load(const std::string& name);
    /// Same, as a child of parent (local placement from the template).
    static GameObject* load(const std::string& name, Transform* parent);
    /// Same, placed at a world position and rotation.
    static GameObject* load(const std::string& name, const Vector3& position, const Quaternion& rotation);
};

}  // namespace dd
