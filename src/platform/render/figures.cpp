#include "platform/render/figures.h"

namespace dd {

namespace {

Transform& point(Transform& parent, const char* name, Vector3 local) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent, false);
    g.transform().setLocalPosition(local);
    return g.transform();
}

Ref<MeshRenderer> part(Transform& parent, const std::string& name, PrimitiveType type, Vector3 local, Vector3 scale,
                       const Ref<Material>& m, Figure& f) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent, false);
    g.transform().setLocalPosition(local);
    g.transform().setLocalScale(scale);
    g.addComponent<MeshFilter>().sharedMesh = Mesh::primitive(type);
    auto& r = g.addComponent<MeshRenderer>();
    r.setSharedMaterial(m);
    f.renderers.push_back(Ref<MeshRenderer>(r));
    return Ref<MeshRenderer>(r);
}

// Torso with the two number patches as their own submeshes: 0 back, 1 front, 2 the body.
Ref<Mesh> kitTorsoMesh() {
    static Ref<Mesh> mesh;
    if (mesh) return mesh;
    Ref<Mesh> cap = Mesh::primitive(PrimitiveType::Capsule);
    std::vector<Vector3> v(cap->vertices().begin(), cap->vertices().end());
    std::vector<Vector3> n(cap->normals().begin(), cap->normals().end());
    std::vector<Vector2> uv(cap->uv().begin(), cap->uv().end());
    const List<int> capTriangles = cap->triangles();
    std::vector<int> body(capTriangles.begin(), capTriangles.end());
    std::vector<int> patches[2];
    for (int side = 0; side < 2; ++side) {
        // Just outside the capsule surface (radius 0.5 in mesh space), centred on the chest / back.
        const float z = side == 0 ? -0.51f : 0.51f;
        const Vector3 nrm{0, 0, side == 0 ? -1.0f : 1.0f};
        const int b = static_cast<int>(v.size());
        const float hw = 0.28f, y0 = -0.05f, y1 = 0.55f;
        const float sx = side == 0 ? 1.0f : -1.0f;  // both patches read left to right from outside
        v.insert(v.end(), {{-hw * sx, y0, z}, {-hw * sx, y1, z}, {hw * sx, y1, z}, {hw * sx, y0, z}});
        n.insert(n.end(), 4, nrm);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Clockwise seen from outside.
        Vector3 face = Vector3::cross(v[b + 1] - v[b], v[b + 2] - v[b]);
        if (Vector3::dot(face, nrm) > 0) patches[side] = {b, b + 1, b + 2, b, b + 2, b + 3};
        else patches[side] = {b, b + 2, b + 1, b, b + 3, b + 2};
    }
    mesh = Mesh::create("KitTorso");
    mesh->setVertices(v);
    mesh->setNormals(n);
    mesh->setUV(uv);
    mesh->setSubMeshCount(3);
    mesh->setTriangles(patches[0], 0);
    mesh->setTriangles(patches[1], 1);
    mesh->setTriangles(body, 2);
    mesh->recalculateBounds();
    return mesh;
}

Figure build(GameObject& root, const Ref<Material>& bodyMat, const Ref<Material>& skinMat, const Ref<Material>& legMat) {
    static Ref<Material> shoes;
    if (!shoes) shoes = makeColorMaterial({0.12f, 0.12f, 0.14f, 1});
    Figure f;
    f.bodyMaterial = bodyMat;
    f.skinMaterial = skinMat;
    f.legMaterial = legMat;
    Transform& r = root.transform();
    Transform& hips = point(r, "Hips", {0, 0.95f, 0});
    Transform& spine = point(hips, "Spine", {0, 0.08f, 0});
    f.torso = part(spine, "Torso", PrimitiveType::Capsule, {0, 0.2f, 0}, {0.42f, 0.3f, 0.26f}, bodyMat, f);
    Transform& head = point(spine, "Head", {0, 0.5f, 0});
    f.head = part(head, "HeadMesh", PrimitiveType::Sphere, {0, 0.14f, 0}, {0.26f, 0.28f, 0.26f}, skinMat, f);
    for (int s = 0; s < 2; ++s) {
        const bool left = s == 0;
        const float x = left ? -1.0f : 1.0f;
        const std::string side = left ? "Left" : "Right";
        Transform& upper = point(spine, (side + "UpperArm").c_str(), {0.27f * x, 0.4f, 0});
        part(upper, side + "UpperArmMesh", PrimitiveType::Capsule, {0, -0.15f, 0}, {0.11f, 0.16f, 0.11f}, bodyMat, f);
        Transform& lower = point(upper, (side + "LowerArm").c_str(), {0, -0.3f, 0});
        part(lower, side + "LowerArmMesh", PrimitiveType::Capsule, {0, -0.14f, 0}, {0.09f, 0.15f, 0.09f}, skinMat, f);
        Transform& hand = point(lower, (side + "Hand").c_str(), {0, -0.3f, 0});
        part(hand, side + "HandMesh", PrimitiveType::Sphere, {0, -0.02f, 0}, {0.1f, 0.1f, 0.1f}, skinMat, f);
        Transform& thigh = point(hips, (side + "UpperLeg").c_str(), {0.11f * x, -0.02f, 0});
        part(thigh, side + "UpperLegMesh", PrimitiveType::Capsule, {0, -0.22f, 0}, {0.15f, 0.24f, 0.15f}, legMat, f);
        Transform& shin = point(thigh, (side + "LowerLeg").c_str(), {0, -0.45f, 0});
        part(shin, side + "LowerLegMesh", PrimitiveType::Capsule, {0, -0.21f, 0}, {0.12f, 0.22f, 0.12f}, legMat, f);
        Transform& foot = point(shin, (side + "Foot").c_str(), {0, -0.41f, 0});
        part(foot, side + "FootMesh", PrimitiveType::Cube, {0, -0.03f, 0.05f}, {0.12f, 0.08f, 0.26f}, shoes, f);
    }
    return f;
}

}  // namespace

const std::vector<std::string>& Figures::pointNames() {
    static const std::vector<std::string> n = {
        "Hips",          "Spine",         "Head",          "LeftUpperArm", "LeftLowerArm", "LeftHand",
        "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",
        "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    return n;
}

Figure Figures::buildCharacter(GameObject& root, Color body, Color skin) {
    Color leg = body * 0.55f;
    leg.a = 1;
    // The figure's materials are its own: they go when the figure's object does.
    return build(root, makeColorMaterial(body, root), makeColorMaterial(skin, root), makeColorMaterial(leg, root));
}

Figure Figures::buildFootballer(GameObject& root, const std::string& kitTexture, const std::string& backNumber,
                                const std::string& frontNumber, Color skin) {
    Ref<Material> kit = Material::create("Kit");
    kit->freeWith(root.instanceId());
    kit->setMainTexture(kitTexture);
    Figure f = build(root, kit, makeColorMaterial(skin, root), makeColorMaterial({0.95f, 0.95f, 0.95f, 1}, root));
    f.torso->getComponent<MeshFilter>()->sharedMesh = kitTorsoMesh();
    Ref<Material> back = Material::create("Number");
    back->freeWith(root.instanceId());
    back->setMainTexture(backNumber);
    Ref<Material> front = Material::create("Number");
    front->freeWith(root.instanceId());
    front->setMainTexture(frontNumber);
    f.torso->sharedMaterials = {back, front, kit};
    return f;
}

}  // namespace dd
