/*
 * Registers the renderer types' fields and properties and implements their shared workings: a list
 * of live renderers, per-renderer material copies and world bounds. A renderer joins the list in
 * its constructor and leaves it in its destructor, which also destroys the copies it made. Bounds
 * come from the MeshFilter's mesh, carried through the object's matrix, and the screenRect
 * property projects them through the main camera.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/type_builder.h"
#include "platform/render/camera.h"

namespace dd {

namespace {
// The renderer's world box as the main camera shows it: a screen rectangle in pixels (x, y,
// width, height; origin bottom-left) round the corners in front of the camera, or an empty
// one far off screen when the box is behind it or there is no camera. For layout checks
// that keep interface clear of a person on screen.
Vector4 screenRectOf(const RendererComponent& r) {
    const Ref<Camera> cam = Camera::main();
    if (!cam || !r.drawn()) return {-1e6f, -1e6f, 0, 0};
    const Bounds b = r.bounds();
    const Vector3 lo = b.min(), hi = b.max();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the high or low x, y and z, so i = 5 gives hi.x, lo.y, hi.z.
        const Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const Vector3 s = cam->worldToScreenPoint(corner);
        // A corner at or behind the camera has no meaningful screen position and would distort the
        // rectangle.
        if (s.z <= 0) continue;
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    // If no corner was in front, the starting extremes are still there and x1 lies below x0.
    if (x1 < x0) return {-1e6f, -1e6f, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

DD_REGISTER(RendererComponent) {
    t.field("sharedMaterials", &RendererComponent::sharedMaterials);
    t.field("castShadows", &RendererComponent::castShadows);
    t.field("receiveShadows", &RendererComponent::receiveShadows);
    t.field("shadowsOnly", &RendererComponent::shadowsOnly);
    t.property("sharedMaterial", &RendererComponent::sharedMaterial, &RendererComponent::setSharedMaterial);
    t.property("material", &RendererComponent::material, &RendererComponent::setMaterial);
    t.property("screenRect", [](RendererComponent& r) { return screenRectOf(r); }, nullptr);
}
DD_REGISTER(MeshFilter) {
    t.field("sharedMesh", &MeshFilter::sharedMesh);
    t.property("mesh", &MeshFilter::mesh, &MeshFilter::setMesh);
}
DD_REGISTER(MeshRenderer) {
    t.field("farMesh", &MeshRenderer::farMesh);
    t.field("farBelow", &MeshRenderer::farBelow);
    t.field("farthestMesh", &MeshRenderer::farthestMesh);
    t.field("farthestBelow", &MeshRenderer::farthestBelow);
    t.field("cullBelow", &MeshRenderer::cullBelow);
}

namespace {
std::vector<RendererComponent*>& registry() {
    // Never freed, so a renderer destroyed during static teardown can still remove itself.
    static auto* r = new std::vector<RendererComponent*>();  // lives for the whole run
    return *r;
}
// World box around a transformed local box. Extents (2, 1, 1) after a quarter turn about z become
// (1, 2, 1); at angles in between the result is looser than the turned box but still encloses it.
Bounds transformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.multiplyPoint3x4(local.center);
    Vector3 e;
    // Extents of a transformed box: |M| times the local extents.
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m.at(r, 0)) * local.extents.x + std::fabs(m.at(r, 1)) * local.extents.y +
               std::fabs(m.at(r, 2)) * local.extents.z;
    return Bounds{c, e};
}
}  // namespace

RendererComponent::RendererComponent() { registry().push_back(this); }

RendererComponent::~RendererComponent() {
    // Erasing shifts the later entries, and construction may reallocate the vector, so a loop over
    // all() must not create or destroy renderers.
    std::erase(registry(), this);
    for (auto& m : instanced_) Material::destroyAsset(m);
}

const std::vector<RendererComponent*>& RendererComponent::all() { return registry(); }

Ref<Material> RendererComponent::sharedMaterial() const {
    return sharedMaterials.empty() ? Ref<Material>() : sharedMaterials[0];
}

void RendererComponent::setSharedMaterial(const Ref<Material>& m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(m);
    else sharedMaterials[0] = m;
}

// Puts the copy into the slot it was cloned from, so the next call finds it in instanced_ and
// returns it instead of cloning again. Two slots holding the same shared material get a copy each.
// Assigning another material to the slot leads to a fresh copy on the next call, while the earlier
// one stays in instanced_ until the destructor.
Ref<Material> RendererComponent::instanceFor(std::size_t i) {
    if (i >= sharedMaterials.size()) return {};
    Material* cur = sharedMaterials[i].get();
    if (!cur) return {};
    for (auto& own : instanced_)
        if (own.get() == cur) return own;  // already this renderer's copy
    Ref<Material> copy = Material::clone(*cur);
    copy->freeWith(gameObject().instanceId());  // the renderer's own copy goes with it
    instanced_.push_back(copy);
    sharedMaterials[i] = copy;
    return copy;
}

Ref<Material> RendererComponent::material() { return instanceFor(0); }

List<Ref<Material>> RendererComponent::materials() {
    List<Ref<Material>> out;
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(instanceFor(i));
    return out;
}

// With no geometry known here, the box is a point at the object's position; MeshRenderer falls
// back to it when it has no mesh.
Bounds RendererComponent::bounds() const { return Bounds{transform().position(), Vector3::zero()}; }

Ref<Mesh> MeshRenderer::mesh() const {
    Ref<MeshFilter> f = getComponent<MeshFilter>();
    return f ? f->sharedMesh : Ref<Mesh>();
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = mesh().get();
    if (!m) return RendererComponent::bounds();
    return transformBounds(m->bounds(), transform().localToWorldMatrix());
}

GameObject& createPrimitive(PrimitiveType type, const std::string& name) {
    // Indexed by the enum's value, so the order must match PrimitiveType.
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject& go = GameObject::create(name.empty() ? names[static_cast<int>(type)] : name);
    go.addComponent<MeshFilter>().sharedMesh = Mesh::primitive(type);
    // Shared by the primitives made here: recolouring it through sharedMaterial() changes them
    // all, while material() gives one object its own copy.
    static Ref<Material> standard;
    if (!standard) {
        standard = Material::create("Default-Material");
        standard->setColor({0.8f, 0.8f, 0.8f, 1});
    }
    go.addComponent<MeshRenderer>().setSharedMaterial(standard);
    return go;
}

Ref<Material> makeColorMaterial(const Color& c, const std::string& shader) {
    Ref<Material> m = Material::create("Color " + c.toHex(), shader);
    m->setColor(c);
    return m;
}

Ref<Material> makeColorMaterial(const Color& c, const GameObject& owner, const std::string& shader) {
    Ref<Material> m = makeColorMaterial(c, shader);
    m->freeWith(owner.instanceId());
    return m;
}

}  // namespace dd
