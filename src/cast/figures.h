// Figures: the game's people. One smooth body mesh per build — torso, limbs, hands, shoes, a
// head with eyes that blink, brows, nose, mouth and ears, hair, clothes and optional armour
// or a cape — skinned to named empty points that the animation code poses by name
// ("Hips", "Spine", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand", ..., "RightFoot";
// the tree is in docs/figures.md). The GPU bends the mesh with the points, so whatever
// posed them before poses the body now. The root stands on its feet at y = 0 and faces +z.
// Bodies come in a few shapes (man, woman, granny, child, guard) described by a FigureDef;
// meshes are shared by every figure of the same shape and cut, colours live in per-figure
// materials. Also the stands' crowds (rigid posed copies and cut-out cards). Part of dd_cast,
// the game's people above the platform; depends on core, render (meshes, renderers, textures).
#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace dd {

enum class BodyShape { Man, Woman, Granny, Child, Guard };
DD_ENUM(BodyShape, {"Man", 0}, {"Woman", 1}, {"Granny", 2}, {"Child", 3}, {"Guard", 4})
enum class HairStyle { Bald, Short, Side, Spiky, Long, Ponytail, Bun, Curly };
DD_ENUM(HairStyle, {"Bald", 0}, {"Short", 1}, {"Side", 2}, {"Spiky", 3}, {"Long", 4}, {"Ponytail", 5}, {"Bun", 6},
        {"Curly", 7})
enum class Sleeves { Short, Long, None };
DD_ENUM(Sleeves, {"Short", 0}, {"Long", 1}, {"None", 2})
enum class Legwear { Trousers, Shorts, Skirt };
DD_ENUM(Legwear, {"Trousers", 0}, {"Shorts", 1}, {"Skirt", 2})

/// What a person looks like. Every field has a default, so `FigureDef d; d.shape =
/// BodyShape::Woman;` is a whole person. Scene data sets the same fields by name.
struct FigureDef {
    DD_STRUCT(FigureDef)
    BodyShape shape = BodyShape::Man;
    /// Scales the whole figure, points included (1: the shape's own height; a man is 1.81 m).
    float heightScale = 1;
    /// Broader (above 1) or slimmer (below 1) about the middle and the limbs; the points stay.
    float girth = 1;
    Color skin{0.96f, 0.78f, 0.64f, 1};
    Color hair{0.28f, 0.18f, 0.1f, 1};
    HairStyle hairStyle = HairStyle::Short;
    Color eyes{0.3f, 0.42f, 0.55f, 1};
    /// Shirt, jacket or kit.
    Color top{0.2f, 0.4f, 0.8f, 1};
    Sleeves sleeves = Sleeves::Short;
    /// Trousers, shorts or skirt; alpha 0: a darker shade of the top.
    Color bottom{0, 0, 0, 0};
    Legwear legwear = Legwear::Trousers;
    Color shoes{0.12f, 0.12f, 0.14f, 1};
    /// Alpha above 0: gloves in this colour (a keeper's, a guard's gauntlets).
    Color gloves{1, 1, 1, 0};
    bool beard = false;
    // Armour for guards (any shape may wear it).
    bool helmet = false;
    bool breastplate = false;
    bool shoulderPads = false;
    Color armour{0.5f, 0.53f, 0.58f, 1};
    bool cape = false;
    Color capeColor{0.55f, 0.1f, 0.12f, 1};
    /// Football kit: the top's texture ("Uniform/UniformFootball_Brazil") and the shirt
    /// numbers' textures on the back and the chest ("Numbers/number7"); empty for none.
    std::string kitTexture;
    std::string backNumber;
    std::string frontNumber;
    /// Socks of a kit, shorts of a kit: the bottom colour covers the shorts and the socks.
    bool kitSocks = false;
    bool blink = true;
};

/// The parts of a built figure. `body` is the one renderer; its material slots are fixed
/// (see Figures::Slot) so game code can recolour or swap any of them.
struct Figure {
    Ref<SkinnedMeshRenderer> body;
    /// The body renderer again, under the names older callers use.
    Ref<MeshRenderer> torso;
    Ref<MeshRenderer> head;
    /// Every renderer of the figure (the body; hide a figure by switching these off).
    std::vector<Ref<MeshRenderer>> renderers;
    /// The figure's own materials, shared by nothing else.
    Ref<Material> bodyMaterial, skinMaterial, legMaterial, shoeMaterial, hairMaterial, handMaterial, armourMaterial,
        capeMaterial;
    Ref<Transform> headPoint, leftHand, rightHand, backSocket;
};

class Figures {
public:
    /// Material slots of the body renderer, in order.
    enum Slot { BackNumber, FrontNumber, Top, Skin, Bottom, Shoes, Hair, Face, Hands, Armour, Cape, SlotCount };

    /// Builds the person def describes under root: the named points, the grip and back
    /// socket points, and the body renderer on root's child "Body". Returns the parts. A kit or
    /// number that names no texture logs one line and is left off.
    static Figure build(GameObject& root, const FigureDef& def);
    /// A man in a shirt of colour body with trousers a darker shade of it.
    static Figure buildCharacter(GameObject& root, Color body, Color skin);
    /// The names of the posable points, parents before children.
    static const std::vector<std::string>& pointNames();
    /// Extra points every figure has: "LeftGrip" and "RightGrip" (palm centres under the
    /// hands: a held sword's handle goes here, blade along the grip's +z) and "BackSocket"
    /// (between the shoulder blades under "Spine": a sheathed sword or a quiver hangs here).
    static const std::vector<std::string>& socketNames();

    /// A rigid copy of def's body in one pose, for crowds drawn by InstancedMeshRenderer:
    /// vertex colours carry the clothes and skin (alpha 0 where the per-instance colour
    /// replaces the shirt), `armsUp` raises both arms in a cheer. Shared per shape and pose.
    static Ref<Mesh> crowdMesh(const FigureDef& def, bool armsUp);

    /// The same crowd as flat cut-out cards, for stands seen from afar: each pose of
    /// crowdMesh drawn once into a texture, and per fan a card for the shirt (per-instance
    /// colour) just in front of a card for the whole body, each cut into bands that hug the
    /// figure, with a back face so the fan still casts a shadow against the light. Draw them
    /// with the "Transparent/Cutout/Diffuse" shader and the texture. A fan costs 27 to 42
    /// triangles instead of over a hundred.
    struct CrowdCards {
        Ref<Mesh> sitting, cheering;
        Ref<Texture> texture;
    };
    static CrowdCards crowdCards(const FigureDef& def);
};

}  // namespace dd
