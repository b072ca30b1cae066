/*
 * Assembles a whole figure under a root object from a FigureDef. Figures::build first drops
 * unknown textures, then works out proportions and skeleton, creates the points, hangs the skinned
 * body on them and fills its material slots. Bone index and slot index are the two shared orders:
 * the name list, the skeleton arrays and the renderer's bones follow the first, the material list
 * the second. The returned Figure only refers to objects that now sit under the root.
 */
#include "cast/figures.h"

#include <algorithm>

#include "cast/body_parts.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"

namespace dd {

// Scene data finds the fields by these strings, so renaming one breaks the data that uses it.
DD_REGISTER(FigureDef) {
    t.field("shape", &FigureDef::shape);
    t.field("heightScale", &FigureDef::heightScale);
    t.field("girth", &FigureDef::girth);
    t.field("skin", &FigureDef::skin);
    t.field("hair", &FigureDef::hair);
    t.field("hairStyle", &FigureDef::hairStyle);
    t.field("eyes", &FigureDef::eyes);
    t.field("top", &FigureDef::top);
    t.field("sleeves", &FigureDef::sleeves);
    t.field("bottom", &FigureDef::bottom);
    t.field("legwear", &FigureDef::legwear);
    t.field("shoes", &FigureDef::shoes);
    t.field("gloves", &FigureDef::gloves);
    t.field("beard", &FigureDef::beard);
    t.field("helmet", &FigureDef::helmet);
    t.field("breastplate", &FigureDef::breastplate);
    t.field("shoulderPads", &FigureDef::shoulderPads);
    t.field("armour", &FigureDef::armour);
    t.field("cape", &FigureDef::cape);
    t.field("capeColor", &FigureDef::capeColor);
    t.field("kitTexture", &FigureDef::kitTexture);
    t.field("backNumber", &FigureDef::backNumber);
    t.field("frontNumber", &FigureDef::frontNumber);
    t.field("kitSocks", &FigureDef::kitSocks);
    t.field("blink", &FigureDef::blink);
}

namespace {

using namespace cast;

// The position is set after parenting, so `local` is measured in the parent's space.
Transform& point(Transform& parent, const std::string& name, Vector3 local) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent, false);
    g.transform().setLocalPosition(local);
    return g.transform();
}

// One material made on first use and shared by all figures, so it is not tied to any owner's
// lifetime and is not handed out in Figure; tinting it would change every face.
Ref<Material> faceMaterial() {
    static Ref<Material> m;
    if (!m) {
        m = Material::create("FigureFace", "Specular");
        m->setFloat("_Glossiness", 0.8f);
    }
    return m;
}

// A figure's materials are its own: they go when the figure's object does.
Ref<Material> colorMaterial(const GameObject& owner, const char* name, Color c, const char* shader = "Diffuse") {
    Ref<Material> m = Material::create(name, shader);
    m->freeWith(owner.instanceId());
    m->setColor(c);
    return m;
}

// A kit or shirt number naming no texture is bad content: one line naming the figure and the
// field, and the figure wears a plain shirt of its top colour (or no number) instead of the
// placeholder checker.
FigureDef withKnownTextures(const FigureDef& def, const std::string& who) {
    FigureDef d = def;
    // The pairs hold pointers into the copy d, so clearing a name changes what gets built and
    // leaves the caller's def alone.
    for (auto [field, name] : {std::pair{"kitTexture", &d.kitTexture}, std::pair{"backNumber", &d.backNumber},
                               std::pair{"frontNumber", &d.frontNumber}}) {
        if (name->empty() || Textures::exists(*name)) continue;
        log::error("Figure '" + who + "': " + field + " '" + *name + "' is not a texture; drawn without it");
        name->clear();
    }
    return d;
}

}  // namespace

// The order is the bone index: build gives point i the name at i and the parent and offset at i of
// the skeleton. Reordering this list alone would put names on the wrong joints.
const std::vector<std::string>& Figures::pointNames() {
    static const std::vector<std::string> n = {
        "Hips",          "Spine",         "Head",          "LeftUpperArm", "LeftLowerArm", "LeftHand",
        "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",
        "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    return n;
}

// build spells these names out itself when it creates the points, so a change here must be made
// there too.
const std::vector<std::string>& Figures::socketNames() {
    static const std::vector<std::string> n = {"LeftGrip", "RightGrip", "BackSocket"};
    return n;
}

Figure Figures::build(GameObject& root, const FigureDef& asked) {
    const FigureDef def = withKnownTextures(asked, root.name());
    // Keeps a zero or wild scale from collapsing or exploding the skeleton: 0 becomes 0.2, 9
    // becomes 5.
    const float s = std::clamp(def.heightScale, 0.2f, 5.0f);
    const Proportions p = proportionsFor(def);
    const Skeleton k = skeletonFor(p, s);
    Figure f;
    Transform* pts[BoneCount] = {};
    const auto& names = pointNames();
    // A negative parent means the point hangs on the root. Any other parent must have a lower
    // index, because its entry in pts is read here and has to be filled already.
    for (int i = 0; i < BoneCount; ++i)
        pts[i] = &point(k.parent[i] < 0 ? root.transform() : *pts[k.parent[i]], names[i], k.local[i]);
    for (int side = 0; side < 2; ++side) {
        Transform& grip = point(*pts[side == 0 ? LHand : RHand], side == 0 ? "LeftGrip" : "RightGrip",
                                Vector3{0, -0.075f, 0.012f} * s);
        (void)grip;
    }
    // The height follows the shoulders: shoulderY 0.4 puts the socket 0.26 above Spine, 0.3 puts
    // it at 0.195. Negative z is behind the back, as figures face +z.
    Transform& socket = point(*pts[Spine], "BackSocket", Vector3{0, 0.26f * (p.shoulderY / 0.4f), -0.16f * p.torso} * s);
    socket.setLocalEulerAngles({0, 0, 0});

    GameObject& body = GameObject::create("Body");
    body.transform().setParent(&root.transform(), false);
    // The second argument is the level of detail: 0 here, then 1 and 2 for the distant meshes.
    body.addComponent<MeshFilter>().sharedMesh = skinnedMesh(def, 0);
    auto& r = body.addComponent<SkinnedMeshRenderer>();
    r.farMesh = skinnedMesh(def, 1);
    r.farthestMesh = skinnedMesh(def, 2);
    // Pushed in bone order, because the vertex weights refer to bones by index.
    for (int i = 0; i < BoneCount; ++i) r.bones.push_back(Ref<Transform>(*pts[i]));
    if (def.blink) {
        r.blinkBone = Head;
        const float R = p.headR * s;
        // The centre lies up from the head point and forward to the face. With headR 0.135 at
        // scale 1 that is 0.14 up and 0.012 + 0.108 = 0.12 forward.
        r.blinkCenter = k.at[Head] + Vector3{0, 0.14f * s * (p.headR / 0.135f), 0.012f * s} + Vector3{0, 0, R * 0.8f};
    }
    r.boundsPadding = (def.cape ? 0.4f : 0.28f) * s;

    const bool kit = !def.kitTexture.empty();
    // A kit is tinted white so its texture shows in its own colours.
    Ref<Material> top = colorMaterial(root, kit ? "Kit" : "Shirt", kit ? Color::white() : def.top);
    if (kit) top->setMainTexture(def.kitTexture);
    const Color bottomColor = def.bottom.a > 0 ? def.bottom : darker(def.top, 0.55f);
    Ref<Material> skin = colorMaterial(root, "Skin", def.skin);
    Ref<Material> bottom = colorMaterial(root, "Legs", bottomColor);
    Ref<Material> shoes = colorMaterial(root, "Shoes", def.shoes, "Specular");
    shoes->setFloat("_Glossiness", 0.45f);
    Ref<Material> hair = colorMaterial(root, "Hair", def.hair, "Specular");
    hair->setFloat("_Glossiness", 0.35f);
    // Without gloves this is the skin material itself, so recolouring handMaterial then recolours
    // all the skin.
    Ref<Material> hands = def.gloves.a > 0 ? colorMaterial(root, "Gloves", def.gloves) : skin;
    Ref<Material> armour = colorMaterial(root, "Armour", def.armour, "Specular");
    armour->setFloat("_Glossiness", 0.75f);
    armour->setFloat("_Metallic", 0.8f);
    Ref<Material> cape = colorMaterial(root, "Cape", def.capeColor);
    // With no number, both number slots wear the shirt's material and blend into it.
    Ref<Material> back = top, front = top;
    if (!def.backNumber.empty()) {
        back = Material::create("Number", "Transparent/Cutout/Diffuse");
        back->freeWith(root.instanceId());
        back->setMainTexture(def.backNumber);
    }
    if (!def.frontNumber.empty()) {
        front = Material::create("Number", "Transparent/Cutout/Diffuse");
        front->freeWith(root.instanceId());
        front->setMainTexture(def.frontNumber);
    }
    // Must list one material per Figures::Slot, in that order, since triangles pick theirs by slot
    // index. Armour and cape are filled in even when not worn, so the later slots never shift.
    r.sharedMaterials = {back, front, top, skin, bottom, shoes, hair, faceMaterial(), hands, armour, cape};

    // body, torso, head and renderers all refer to the same renderer, so switching off the "head"
    // hides the whole figure.
    f.body = Ref<SkinnedMeshRenderer>(r);
    f.torso = Ref<MeshRenderer>(r);
    f.head = Ref<MeshRenderer>(r);
    f.renderers = {Ref<MeshRenderer>(r)};
    f.bodyMaterial = top;
    f.skinMaterial = skin;
    f.legMaterial = bottom;
    f.shoeMaterial = shoes;
    f.hairMaterial = hair;
    f.handMaterial = hands;
    f.armourMaterial = armour;
    f.capeMaterial = cape;
    f.headPoint = Ref<Transform>(*pts[Head]);
    f.leftHand = Ref<Transform>(*pts[LHand]);
    f.rightHand = Ref<Transform>(*pts[RHand]);
    f.backSocket = Ref<Transform>(socket);
    return f;
}

// The default bottom has alpha 0, which is what makes build derive the trousers from the shirt
// colour.
Figure Figures::buildCharacter(GameObject& root, Color body, Color skin) {
    FigureDef d;
    d.top = body;
    d.skin = skin;
    return build(root, d);
}

}  // namespace dd
