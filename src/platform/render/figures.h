// Figures: the game's people built from primitives — capsule torso, sphere head, two-part
// arms and legs — under named empty points that the animation code poses by name
// ("Spine", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand", "LeftFoot", ...; the whole
// tree is in docs/figures.md). The root stands on its feet at y = 0 and faces +z; a figure is
// about 1.85 units tall. Depends on core, renderers.
#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

struct Figure {
    Ref<MeshRenderer> torso;
    Ref<MeshRenderer> head;
    std::vector<Ref<MeshRenderer>> renderers;  // every part, torso first
    Ref<Material> bodyMaterial, skinMaterial, legMaterial;
};

class Figures {
public:
    /// Builds a figure under root: torso and upper arms in body, head and hands in skin,
    /// legs a darker body colour, dark shoes. Returns the parts.
    static Figure buildCharacter(GameObject& root, Color body, Color skin);
    /// A footballer: like buildCharacter, but the torso renderer has three materials —
    /// [0] the back number, [1] the front number, [2] the kit — as the free-kick wall expects.
    static Figure buildFootballer(GameObject& root, const std::string& kitTexture, const std::string& backNumber,
                                  const std::string& frontNumber, Color skin);
    /// The names of the posable points, parents before children.
    static const std::vector<std::string>& pointNames();
};

}  // namespace dd
