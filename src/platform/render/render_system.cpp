#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/profiler.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/post_effect.h"
#include "platform/render/screen.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace dd {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer)
    : renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::beginFrame() {
    // The previous frame's list stays readable until the next frame starts.
    Draw2D::clear();
    renderer_->beginFrame();
}

namespace {

void tintBatch(EffectBatch& b, std::size_t firstVertex, const Color& tint) {
    for (std::size_t i = firstVertex; i < b.vertices.size(); ++i) b.vertices[i].color = b.vertices[i].color * tint;
}

void addEffects(CameraView& view, const Vector3& camPos, const Vector3& camRight, const Vector3& camUp, RendererComponent& r) {
    Material* mat = r.sharedMaterial().get();
    EffectBatch batch;
    if (auto* trail = dynamic_cast<TrailRenderer*>(&r)) {
        if (!trail->buildRibbon(camPos, batch.vertices, batch.indices)) return;
        batch.texture = mat ? mat->mainTexture().get() : nullptr;
        batch.blend = mat && mat->blendMode() == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
    } else if (auto* burst = dynamic_cast<ParticleBurst*>(&r)) {
        if (burst->particleCount() == 0) return;
        burst->buildQuads(camRight, camUp, batch.vertices, batch.indices);
        batch.texture = mat && mat->mainTexture() ? mat->mainTexture().get() : Textures::get("Default-Particle").get();
        batch.blend = burst->additive || (mat && mat->blendMode() == BlendMode::Additive) ? BlendMode::Additive : BlendMode::Alpha;
    } else {
        return;
    }
    if (mat) tintBatch(batch, 0, mat->tint());
    batch.distance = Vector3::distance(camPos, r.bounds().center);
    view.effects.push_back(std::move(batch));
}

// One renderer's mesh, prepared once a frame for every camera and the shadow map.
struct Drawable {
    RendererComponent* renderer = nullptr;
    Mesh* mesh = nullptr;
    Mesh* farMesh = nullptr;  // the lighter mesh for small views and shadows
    Mesh* farthestMesh = nullptr;  // lighter still, for the smallest
    float farBelow = 0, farthestBelow = 0, cullBelow = 0;
    Bounds bounds;
    float radius = 0;
    Matrix4x4 model;
    int bones = -1;
    int firstInstance = 0, instanceCount = 0;
    int firstSphere = -1;  // instanced: where the copies' bounding spheres start
    int layerBit = 0;
    int group = -1;  // its level-of-detail group in the frame's list, and the levels it draws in there
    std::uint32_t levels = 0;
};

// The round primitives' lighter shapes stand in for them when small in a view (a sword's
// pommel, a bow's tips), as any renderer's far mesh does.
struct RoundPrimitives {
    const Mesh* full[3];
    Mesh* far[3];
    RoundPrimitives() {
        const PrimitiveType round[] = {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder};
        for (int i = 0; i < 3; ++i) {
            full[i] = Mesh::primitive(round[i]).get();
            far[i] = Mesh::primitiveFar(round[i]).get();
        }
    }
    Mesh* farOf(const Mesh* m) const {
        for (int i = 0; i < 3; ++i)
            if (m == full[i]) return far[i];
        return nullptr;
    }
};

// Whether a drawable of a group draws at the group's level (-1: none).
bool inLevel(const Drawable& d, int level) { return level >= 0 && level < 32 && ((d.levels >> level) & 1u); }

// A view's zoom against a 60° view (1 for orthographic views), for picking levels of detail.
float zoomOf(const Matrix4x4& projection) {
    return projection.m[15] == 0 ? projection.m[5] * std::tan(30 * mathf::Deg2Rad) : 1.0f;
}

// The six planes of a camera's view, for sphere tests without a matrix per test.
struct Frustum {
    Vector4 planes[6];
    bool ortho = false;
    static Frustum of(const Matrix4x4& viewProj) {
        Frustum f;
        const Vector4 r0 = viewProj.getRow(0), r1 = viewProj.getRow(1), r2 = viewProj.getRow(2), r3 = viewProj.getRow(3);
        const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float len = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
            f.planes[i] = len > 0 ? Vector4{p[i].x / len, p[i].y / len, p[i].z / len, p[i].w / len} : p[i];
        }
        return f;
    }
    bool maySee(const Vector3& c, float radius) const {
        for (const Vector4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
        return true;
    }
    // The box against the planes: tighter than its sphere for long, flat things (a street, a
    // row of houses), which a small view near them then leaves out.
    bool maySee(const Bounds& b) const {
        const Vector3 c = b.center, e = b.extents;
        for (const Vector4& p : planes) {
            const float r = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        }
        return true;
    }
};

// Big flat slabs (the ground, a pitch) only shade what is under them: leave them out of the shadow map.
bool isGroundSlab(const Bounds& b) {
    return b.extents.y < 0.08f && std::max(b.extents.x, b.extents.z) > 4.0f;
}

void fillLighting(SceneLighting& L) {
    if (Light* sun = Light::sun().get()) {
        L.hasLight = true;
        L.lightDirection = sun->transform().forward().normalized();
        L.lightColor = sun->color;
        L.lightIntensity = sun->intensity;
    }
    L.ambient = RenderSettings::ambientLight();
    L.time = Time::unscaledTime();
    if (RenderEnvironment* e = RenderEnvironment::current().get()) {
        L.hemisphere = true;
        L.ambientSky = e->ambientSkyColor;
        L.ambientGround = e->ambientGroundColor;
        L.fog = e->fog;
        L.fogMode = static_cast<int>(FogMode::Linear);
        L.fogColor = e->fogColor;
        L.fogStart = e->fogStart;
        L.fogEnd = e->fogEnd;
        L.sky = e->skyColor;
        L.horizon = e->horizonColor;
        L.clouds = e->clouds;
        return;
    }
    L.hemisphere = RenderSettings::hemisphereAmbient();
    const Color a = L.ambient;
    L.ambientSky = RenderSettings::ambientSkyColor().a > 0 ? RenderSettings::ambientSkyColor()
                                                            : Color{a.r * 1.35f, a.g * 1.38f, a.b * 1.45f, 1};
    L.ambientGround = RenderSettings::ambientGroundColor().a > 0 ? RenderSettings::ambientGroundColor()
                                                                  : Color{a.r * 0.95f, a.g * 0.88f, a.b * 0.78f, 1};
    L.fog = RenderSettings::fog();
    L.fogMode = static_cast<int>(RenderSettings::fogMode());
    L.fogColor = RenderSettings::fogColor();
    L.fogDensity = RenderSettings::fogDensity();
    L.fogStart = RenderSettings::fogStartDistance();
    L.fogEnd = RenderSettings::fogEndDistance();
    L.sky = RenderSettings::skyColor();
    L.horizon = RenderSettings::horizonColor();
    L.clouds = RenderSettings::clouds();
}

// Fits the sun's shadow map round the part of the main camera's view that is nearer than
// the shadow distance: a sphere round that slice of the frustum (its size does not change
// as the camera turns), its centre snapped to whole texels so edges do not crawl.
// When what casts shadows in view (and the ground its shadows reach) is smaller than that
// sphere, the map is fitted round it instead, so a small stage gets sharp shadows.
//
// The box moves in steps of 16 texels (along the light too) and keeps its place and size while
// what it must hold stays inside, so from one frame to the next the map is usually the very
// same view and the back end can keep what the still casters drew into it. The radius is grown
// by the room the steps need, a few per cent.
bool fitShadow(ShadowPass& s, const Camera& cam, const Vector3& lightDir, float distance, const Bounds* casters,
               ShadowFitMemory& memory) {
    const float nearZ = cam.nearClipPlane, farZ = std::min(cam.farClipPlane, std::max(distance, nearZ + 1));
    Vector3 corners[8];
    int n = 0;
    for (float z : {nearZ, farZ})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[n++] = cam.viewportToWorldPoint({x, y, z});
    Vector3 centre = Vector3::zero();
    for (const Vector3& c : corners) centre += c;
    centre = centre * (1.0f / 8);
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::distance(c, centre));
    if (casters) {
        // The casters' box, grown by where their tops' shadows land on the level of their bottoms.
        Bounds reach = *casters;
        const float drop = std::max(0.2f, -lightDir.y);
        const Vector3 mn = casters->min(), mx = casters->max();
        for (float x : {mn.x, mx.x})
            for (float z : {mn.z, mx.z}) reach.encapsulate(Vector3{x, mx.y, z} + lightDir * ((mx.y - mn.y) / drop));
        const float r = reach.extents.magnitude();
        if (r < radius) {
            centre = reach.center;
            radius = r;
        }
    }
    if (!(radius > 0) || !std::isfinite(radius)) return false;
    // Room for the centre to sit up to three quarters of a step off the box's own centre.
    const float res = static_cast<float>(std::max(s.resolution, 256));
    const float needed = radius * (1.0f + 80.0f / res);
    // Sizes in steps of an eighth (at least 1 m) so the texels keep their size as things move;
    // the last size stays while it holds what is needed and is not two steps too big.
    float r = std::max(1.0f, std::pow(1.125f, std::ceil(std::log(std::max(needed, 1.0f)) / std::log(1.125f))));
    const bool sameLight = memory.valid && Vector3::distance(memory.lightDir, lightDir) < 1e-5f && memory.resolution == s.resolution;
    if (sameLight && memory.radius >= needed && memory.radius < r * 1.125f * 1.125f - 1e-4f) r = memory.radius;
    radius = r;
    const Vector3 up = std::fabs(lightDir.y) > 0.95f ? Vector3::forward() : Vector3::up();
    const float back = radius + 60;  // casters up to 60 m beyond the fitted sphere still throw shadows into it
    // The light's view of the world with the box's centre at the origin, moved to the centre
    // in whole steps (a step is whole texels, so edges do not crawl).
    const Matrix4x4 view0 = Matrix4x4::lookAt(lightDir * -back, Vector3::zero(), up);
    const Vector3 rc = view0.multiplyPoint3x4(centre) - view0.multiplyPoint3x4(Vector3::zero());
    const float texel = 2 * radius / s.resolution;
    const float step = 16 * texel;
    Vector3 q{std::round(rc.x / step) * step, std::round(rc.y / step) * step, std::round(rc.z / step) * step};
    if (sameLight && memory.radius == radius) {
        const Vector3 p = memory.offset;
        if (std::fabs(rc.x - p.x) < step * 0.75f && std::fabs(rc.y - p.y) < step * 0.75f && std::fabs(rc.z - p.z) < step * 0.75f) q = p;
    }
    memory = ShadowFitMemory{true, lightDir, radius, q, s.resolution};
    const Matrix4x4 view = Matrix4x4::translate(Vector3{-q.x, -q.y, -q.z}) * view0;
    s.viewProj = Matrix4x4::ortho(-radius, radius, -radius, radius, 0.05f, back + radius + step) * view;
    s.direction = lightDir;
    s.texelWorld = texel;
    s.centre = centre;
    s.radius = radius;
    s.floor = casters ? std::max(casters->min().y, centre.y - radius) : centre.y - radius;
    return true;
}

// Whether anything of b can throw a shadow into the shadow map's sphere: it lies no farther
// along the light than the sphere's far side, and its shadow, falling from its top down to the
// floor of what receives, reaches the sphere's near side. Low casters far up the light (the
// roofs and trees a street away behind the camera) are left out.
bool reachesShadowSphere(const Bounds& b, const ShadowPass& s) {
    const Vector3 L = s.direction;
    const float tc = Vector3::dot(b.center - s.centre, L);
    const float te = std::fabs(b.extents.x * L.x) + std::fabs(b.extents.y * L.y) + std::fabs(b.extents.z * L.z);
    if (tc - te > s.radius) return false;
    const float drop = std::max(0.2f, -L.y);
    const float fall = std::max(0.0f, b.max().y - s.floor) / drop;
    return tc + te + fall >= -s.radius;
}

}  // namespace

FrameData RenderSystem::buildFrame() const {
    FrameData f;
    f.width = Screen::width();
    f.height = Screen::height();
    fillLighting(f.lighting);
    const float seconds = Time::unscaledTime();

    // Level-of-detail groups: each camera picks one level of each, or none when the group's
    // box is out of its view, so a whole block is left out with one test.
    const std::vector<LodGroup*>& groups = LodGroup::enabled();
    std::unordered_map<std::uint32_t, int> groupSlot;
    for (std::size_t g = 0; g < groups.size(); ++g) groupSlot[groups[g]->id().index] = static_cast<int>(g);
    std::vector<int> groupLevel(groups.size());

    // Every drawn mesh once: bounds, model matrix, skin and instances.
    const RoundPrimitives round;
    std::vector<Drawable> drawables;
    std::vector<RendererComponent*> effects;
    std::vector<Vector4> spheres;
    for (RendererComponent* r : RendererComponent::all()) {
        if (!r->drawn()) continue;
        Drawable d;
        d.renderer = r;
        d.layerBit = 1 << r->gameObject().layer();
        if (auto* inst = dynamic_cast<InstancedMeshRenderer*>(r)) {
            d.mesh = inst->mesh().get();
            if (!d.mesh || d.mesh->vertexCount() == 0 || inst->instances().empty()) continue;
            d.model = inst->transform().localToWorldMatrix();
            d.firstInstance = static_cast<int>(f.instances.size());
            d.instanceCount = inst->count();
            f.instances.insert(f.instances.end(), inst->instances().begin(), inst->instances().end());
            // Each copy's sphere, so a view draws only the copies it may see (a crowd round a
            // stadium is mostly behind the camera or outside the shadow map).
            const Bounds mb = d.mesh->bounds();
            const float mr = mb.extents.magnitude();
            d.firstSphere = static_cast<int>(spheres.size());
            for (const MeshInstance& mi : inst->instances()) {
                const Matrix4x4 m = d.model * mi.model;
                const Vector3 c = m.multiplyPoint3x4(mb.center), sc = m.lossyScale();
                spheres.push_back({c.x, c.y, c.z, mr * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)})});
            }
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            d.mesh = mr->mesh().get();
            if (!d.mesh || d.mesh->vertexCount() == 0) continue;
            Mesh* far = mr->farMesh.get();
            if (!far) far = round.farOf(d.mesh);
            if (far && far->vertexCount() > 0 && far->subMeshCount() == d.mesh->subMeshCount()) {
                d.farMesh = far;
                d.farBelow = mr->farBelow;
                Mesh* farthest = mr->farthestMesh.get();
                if (farthest && farthest->vertexCount() > 0 && farthest->subMeshCount() == d.mesh->subMeshCount()) {
                    d.farthestMesh = farthest;
                    d.farthestBelow = std::min(mr->farthestBelow, mr->farBelow);
                }
            }
            d.cullBelow = mr->cullBelow;
            if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(mr); sk && !sk->bones.empty()) {
                d.bones = static_cast<int>(f.bones.size());
                if (!sk->skinMatrices(f.bones, seconds)) continue;
                d.model = Matrix4x4::identity();
            } else {
                d.model = mr->transform().localToWorldMatrix();
            }
        } else {
            effects.push_back(r);
            continue;
        }
        if (const ObjectId gid = r->lodGroupId(); gid.index != 0)
            if (auto it = groupSlot.find(gid.index); it != groupSlot.end() && groups[static_cast<std::size_t>(it->second)]->id() == gid) {
                d.group = it->second;
                d.levels = r->lodLevels();
            }
        d.bounds = r->bounds();
        d.radius = d.bounds.extents.magnitude();
        drawables.push_back(d);
    }
    // The copies of an instanced drawable a view may see, as a drawable of their own (the same
    // one when it sees them all); false when it sees none.
    std::vector<MeshInstance> seenCopies;
    auto cullCopies = [&](const Drawable& d, const Frustum& view, Drawable& out) {
        out = d;
        if (d.firstSphere < 0 || d.instanceCount < 2) return true;
        seenCopies.clear();
        for (int j = 0; j < d.instanceCount; ++j) {
            const Vector4& sp = spheres[static_cast<std::size_t>(d.firstSphere + j)];
            if (view.maySee({sp.x, sp.y, sp.z}, sp.w)) seenCopies.push_back(f.instances[static_cast<std::size_t>(d.firstInstance + j)]);
        }
        if (seenCopies.empty()) return false;
        if (static_cast<int>(seenCopies.size()) == d.instanceCount) return true;
        out.firstInstance = static_cast<int>(f.instances.size());
        out.instanceCount = static_cast<int>(seenCopies.size());
        f.instances.insert(f.instances.end(), seenCopies.begin(), seenCopies.end());
        return true;
    };
    auto draws = [&](const Drawable& d, Mesh* mesh, float dist, auto&& emit) {
        const int subs = mesh->subMeshCount();
        const auto& mats = d.renderer->sharedMaterials;
        for (std::size_t i = 0; i < mats.size(); ++i) {
            Material* m = mats[i].get();
            if (!m) continue;
            MeshDraw md{mesh, std::min(static_cast<int>(i), subs - 1), m, d.model, dist, d.renderer->instanceId()};
            md.bones = d.bones;
            md.firstInstance = d.firstInstance;
            md.instanceCount = d.instanceCount;
            md.receiveShadows = d.renderer->receiveShadows;
            emit(md);
        }
    };

    for (Camera* cam : Camera::allCameras()) {
        CameraView v;
        v.camera = cam->instanceId();
        v.pixelRect = cam->pixelRect();
        if (v.pixelRect.width < 1 || v.pixelRect.height < 1) continue;
        v.clearFlags = cam->clearFlags;
        v.background = cam->backgroundColor;
        v.view = cam->worldToCameraMatrix();
        v.projection = cam->projectionMatrix();
        v.position = cam->transform().position();
        v.farClip = cam->farClipPlane;
        v.fog = cam->allowFog;
        if (Ref<PostEffect> pe = cam->getComponent<PostEffect>(); pe && pe->isActiveAndEnabled()) {
            v.post = PostSettings{true, pe->vignette, pe->saturation, pe->contrast, pe->brightness, pe->tint};
        }
        const Frustum frustum = Frustum::of(v.projection * v.view);
        const Vector3 right = cam->transform().right(), up = cam->transform().up();
        const float zoom = zoomOf(v.projection);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const int level = groups[g]->levelAt(v.position, zoom);
            groupLevel[g] = level >= 0 && frustum.maySee(groups[g]->bounds()) ? level : -1;
        }
        for (const Drawable& whole : drawables) {
            if (!(cam->cullingMask & whole.layerBit) || whole.renderer->shadowsOnly) continue;
            if (whole.group >= 0 && !inLevel(whole, groupLevel[static_cast<std::size_t>(whole.group)])) continue;
            if (!frustum.maySee(whole.bounds)) continue;
            Drawable d;
            if (!cullCopies(whole, frustum, d)) continue;
            const float dist = Vector3::distance(v.position, d.bounds.center);
            // How much of the view's height the box covers: a small figure takes its far mesh.
            Mesh* mesh = d.mesh;
            if (d.farMesh || d.cullBelow > 0) {
                const float share = v.projection.m[15] == 0 ? v.projection.m[5] * d.radius / std::max(dist, 0.01f)
                                                             : v.projection.m[5] * d.radius;
                if (share < d.cullBelow) continue;
                if (d.farMesh && share < d.farBelow) mesh = d.farthestMesh && share < d.farthestBelow ? d.farthestMesh : d.farMesh;
            }
            draws(d, mesh, dist, [&](const MeshDraw& md) { (md.material->renderQueue() >= 3000 ? v.transparent : v.opaque).push_back(md); });
        }
        for (RendererComponent* r : effects)
            if (cam->cullingMask & (1 << r->gameObject().layer())) addEffects(v, v.position, right, up, *r);
        std::stable_sort(v.opaque.begin(), v.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
        std::stable_sort(v.transparent.begin(), v.transparent.end(),
                         [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
        std::stable_sort(v.effects.begin(), v.effects.end(),
                         [](const EffectBatch& a, const EffectBatch& b) { return a.distance > b.distance; });
        f.cameras.push_back(std::move(v));
    }

    // The sun's shadows, fitted to the main camera (the first camera when none is tagged).
    Light* sun = Light::sun().get();
    Camera* main = Camera::main().get();
    if (!main && !Camera::allCameras().empty()) main = Camera::allCameras().front();
    const float shadowDistance = RenderEnvironment::current() ? RenderEnvironment::current()->shadowDistance
                                                              : RenderSettings::shadowDistance();
    if (RenderSettings::shadows() && sun && sun->shadows && sun->shadowStrength > 0 && main && f.lighting.hasLight && shadowDistance > 0) {
        ShadowPass& s = f.shadow;
        s.strength = mathf::clamp01(sun->shadowStrength);
        const int wanted = RenderSettings::shadowResolution();
        s.resolution = std::clamp(wanted > 0 ? wanted : renderer_->preferredShadowResolution(), 256, 4096);
        // Each group casts with its shadow level, or with the level the main camera draws.
        const Vector3 mainEye = main->transform().position();
        const Matrix4x4 mainProj = main->projectionMatrix();
        const float mainZoom = zoomOf(mainProj);
        std::vector<int> seenLevel(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const LodGroup& lod = *groups[g];
            seenLevel[g] = lod.levelAt(mainEye, mainZoom);
            groupLevel[g] = seenLevel[g] >= 0 && lod.shadowLevel >= 0 ? std::min(lod.shadowLevel, lod.levels.count() - 1) : seenLevel[g];
        }
        // The fit goes round what the main camera sees; the map takes each group's shadow level.
        auto seenAtItsLevel = [&](const Drawable& d) {
            return d.group < 0 || inLevel(d, seenLevel[static_cast<std::size_t>(d.group)]);
        };
        auto castsAtItsLevel = [&](const Drawable& d) {
            return d.group < 0 || inLevel(d, groupLevel[static_cast<std::size_t>(d.group)]);
        };
        // What casts shadows where the main camera looks, nearer than the shadow distance.
        const Matrix4x4 mainView = main->worldToCameraMatrix();
        const Frustum seen = Frustum::of(main->projectionMatrix() * mainView);
        Bounds cast;
        bool any = false;
        for (const Drawable& d : drawables) {
            // Walls and stands still cast, but do not widen the fit: people's shadows stay sharp.
            // What a group shows counts whether it casts itself or through a stand-in.
            if ((!d.renderer->castShadows && d.group < 0) || d.renderer->shadowsOnly || isGroundSlab(d.bounds) ||
                !(main->cullingMask & d.layerBit) || d.radius > 8 || !seenAtItsLevel(d))
                continue;
            if (!seen.maySee(d.bounds) || mainView.multiplyPoint3x4(d.bounds.center).z - d.radius > shadowDistance)
                continue;
            if (!any) cast = d.bounds;
            else cast.encapsulate(d.bounds);
            any = true;
        }
        // A group seen in a merged level counts its small pieces as if they were drawn alone.
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (seenLevel[g] <= 0 || !(main->cullingMask & (1 << groups[g]->gameObject().layer()))) continue;
            for (const Bounds& b : groups[g]->pieceBounds()) {
                const float r = b.extents.magnitude();
                if (r > 8 || isGroundSlab(b) || !seen.maySee(b) || mainView.multiplyPoint3x4(b.center).z - r > shadowDistance) continue;
                if (!any) cast = b;
                else cast.encapsulate(b);
                any = true;
            }
        }
        if (fitShadow(s, *main, f.lighting.lightDirection, shadowDistance, any ? &cast : nullptr, shadowFit_)) {
            const Frustum box = Frustum::of(s.viewProj);
            for (const Drawable& whole : drawables) {
                // Ground slabs only receive; things smaller than a couple of texels leave no mark.
                if (!whole.renderer->castShadows || isGroundSlab(whole.bounds) || whole.radius < s.texelWorld * 1.5f ||
                    !castsAtItsLevel(whole))
                    continue;
                if (!box.maySee(whole.bounds) || !reachesShadowSphere(whole.bounds, s)) continue;
                Drawable d;
                if (!cullCopies(whole, box, d)) continue;
                // The far mesh casts; the farthest one for what is small in the main view.
                Mesh* caster = d.farMesh ? d.farMesh : d.mesh;
                if (d.farthestMesh) {
                    const float dist = std::max(Vector3::distance(mainEye, d.bounds.center), 0.01f);
                    if (mainProj.m[5] * d.radius / dist < d.farthestBelow) caster = d.farthestMesh;
                }
                draws(d, caster, 0, [&](const MeshDraw& md) {
                    if (md.material->renderQueue() < 3000) s.casters.push_back(md);
                });
            }
            s.enabled = true;
        }
    }
    return f;
}

void RenderSystem::onDestroyed(GameObject& go) {
    Material::releaseOwnedBy(go.instanceId());
    Mesh::releaseOwnedBy(go.instanceId());
}

void RenderSystem::render() {
    if (renderer_->headless() && !Draw2D::gathering()) {
        // Nothing reads the frame: the overlay hooks still run (they are game code), nothing is gathered.
        if (World::exists()) World::current().runGuiHooks();
        renderer_->present();
        return;
    }
    frame_ = buildFrame();
    // The overlay is known before the 3D pass, so the scene can skip what opaque panels cover.
    if (World::exists()) World::current().runGuiHooks();
    overlay_ = Draw2D::commands();
    std::stable_sort(overlay_.begin(), overlay_.end(), [](const DrawCommand& a, const DrawCommand& b) { return a.layer < b.layer; });
    frame_.overlayOccluders = overlayOccluders(overlay_, frame_.width, frame_.height);
    ProfileScope submit(ProfileSection::GpuSubmit);
    renderer_->drawScene(frame_);
    renderer_->drawOverlay(overlay_);
    renderer_->present();
}

std::vector<Rect> RenderSystem::overlayOccluders(const std::vector<DrawCommand>& commands, int width, int height) {
    // Large, unclipped, fully opaque plain rectangles; small ones are not worth a stencil pass.
    std::vector<Rect> out;
    const float minArea = 0.02f * static_cast<float>(width) * static_cast<float>(height);
    for (const DrawCommand& c : commands) {
        if (c.type != DrawCommand::Type::Rect || c.color.a < 1 || c.radius > 0 || c.softness > 0) continue;
        if (c.gradient && c.colorBottom.a < 1) continue;
        if (c.clip.width > 0 || c.clip.height > 0) continue;
        if (std::fabs(c.rect.width * c.rect.height) < minArea) continue;
        out.push_back(Rect::minMaxRect(c.rect.xMin(), c.rect.yMin(), c.rect.xMax(), c.rect.yMax()));
    }
    return out;
}

}  // namespace dd
