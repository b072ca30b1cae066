/*
 * Builds a person under the object when it wakes and wires it to other components. Awake turns the
 * fields into a FigureDef, has Figures build it, then hides it or adds limb colliders if asked,
 * rebinds the Animator and applies the bindings. The order matters: colliders and bindings find
 * their targets through part, which needs the finished body. buildFootballer gives code without
 * this component the same kit definition.
 */
#include "football/footballer_figure.h"

#include "football/football_textures.h"
#include "platform/anim/animator.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
// Awake and buildFootballer both start from this definition, so a change here reaches both.
FigureDef footballerDef(const std::string& kit, const std::string& backNumber, const std::string& frontNumber, Color skin) {
    FigureDef d;
    d.kitTexture = kit;
    d.backNumber = backNumber;
    d.frontNumber = frontNumber;
    d.skin = skin;
    d.top = Color::white();
    d.sleeves = Sleeves::Short;
    d.legwear = Legwear::Shorts;
    d.kitSocks = true;
    d.bottom = {0.95f, 0.95f, 0.95f, 1};
    d.shoes = {0.1f, 0.1f, 0.12f, 1};
    return d;
}
}  // namespace

Figure buildFootballer(GameObject& root, const std::string& kitTexture, const std::string& backNumber,
                       const std::string& frontNumber, Color skin) {
    ensureFootballTextures();
    return Figures::build(root, footballerDef(kitTexture, backNumber, frontNumber, skin));
}

void FootballerFigure::Awake() {
    GameObject& go = gameObject();
    // A clone copies the built parts, so it must not build a second body.
    if (!built_ && !go.transform().find("Hips")) {
        // Without a kit the default definition is used, and the shirt numbers have no effect;
        // bodyColor counts only in that case. Shape and hair are set afterwards for both kinds.
        FigureDef d = kit.empty() ? FigureDef{} : footballerDef(kit, backNumber, frontNumber, skinColor);
        if (kit.empty()) {
            d.top = bodyColor;
            d.skin = skinColor;
        }
        d.shape = shape;
        d.hairStyle = hairStyle;
        d.hair = hairColor;
        if (handColor.a > 0) d.gloves = handColor;
        figure_ = Figures::build(go, d);
        if (hidden)
            for (auto& r : figure_.renderers)
                if (r) r->setEnabled(false);
        // Added only along with a newly built body, so an object that already has its points gets
        // no second set. A point that is not found is skipped.
        if (limbColliders) {
            for (const char* hand : {"LeftHand", "RightHand"})
                if (auto* t = dynamic_cast<Transform*>(part(hand))) {
                    auto& c = t->gameObject().addComponent<SphereCollider>();
                    // In the hand's own space the sphere reaches from y = -0.19 to 0.07, so it
                    // extends mostly below the point.
                    c.radius = 0.13f;
                    c.center = {0, -0.06f, 0};
                }
            for (const char* arm : {"LeftLowerArm", "RightLowerArm"})
                if (auto* t = dynamic_cast<Transform*>(part(arm))) {
                    auto& c = t->gameObject().addComponent<CapsuleCollider>();
                    c.radius = 0.09f;
                    c.height = 0.4f;
                    c.center = {0, -0.15f, 0};
                }
        }
    }
    // Set even when the build was skipped, so a repeated call goes straight to the rebind and
    // bindings.
    built_ = true;
    if (auto anim = go.getComponent<Animator>()) anim->rebind();
    for (const FieldBinding& b : bindings) {
        // One binding entry is applied once per renderer here, while other names yield a single
        // target.
        if (b.part == "renderers") {
            for (auto& r : figure_.renderers) applyBinding(b, r.get(), "FootballerFigure on '" + go.name() + "'");
            continue;
        }
        applyBinding(b, part(b.part), "FootballerFigure on '" + go.name() + "'");
    }
}

// Fixed names are tested first, so a point called "legs" or "kit" could not be reached by name.
Object* FootballerFigure::part(const std::string& name) {
    if (name == "torso" || name == "body") return figure_.torso.get();
    if (name == "skin") return figure_.skinMaterial.get();
    if (name == "legs") return figure_.legMaterial.get();
    if (name == "kit" || name == "back" || name == "front") {
        if (!figure_.torso) return nullptr;
        const auto& mats = figure_.torso->sharedMaterials;
        // Picks the material slot on the torso renderer; "kit" falls through to the Top slot. A
        // renderer with too few materials gives null.
        const std::size_t i = name == "back" ? Figures::BackNumber : name == "front" ? Figures::FrontNumber : Figures::Top;
        return mats.size() > i ? mats[i].get() : nullptr;
    }
    // A posable point, searched by name anywhere under the figure.
    std::vector<Transform*> open{&transform()};
    // Depth-first with a stack, starting at the figure's own object. The last child pushed is
    // visited first, so among equal names under different children the later child's branch wins.
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (t->gameObject().name() == name) return t;
        for (Transform* c : t->children()) open.push_back(c);
    }
    return nullptr;
}

DD_REGISTER(FootballerFigure) {
    t.field("kit", &FootballerFigure::kit);
    t.field("backNumber", &FootballerFigure::backNumber);
    t.field("frontNumber", &FootballerFigure::frontNumber);
    t.field("bodyColor", &FootballerFigure::bodyColor);
    t.field("skinColor", &FootballerFigure::skinColor);
    t.field("handColor", &FootballerFigure::handColor);
    t.field("hidden", &FootballerFigure::hidden);
    t.field("limbColliders", &FootballerFigure::limbColliders);
    t.field("shape", &FootballerFigure::shape);
    t.field("hairStyle", &FootballerFigure::hairStyle);
    t.field("hairColor", &FootballerFigure::hairColor);
    t.field("bindings", &FootballerFigure::bindings);
}

}  // namespace dd
