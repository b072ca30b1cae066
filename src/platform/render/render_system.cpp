#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/profiler.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/post_effect.h"
#include "platform/render/screen.h"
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

void addEffects(CameraView& view, const Camera& cam, RendererComponent& r) {
    Material* mat = r.sharedMaterial().get();
    EffectBatch batch;
    const Vector3 camPos = cam.transform().position();
    if (auto* trail = dynamic_cast<TrailRenderer*>(&r)) {
        if (!trail->buildRibbon(camPos, batch.vertices, batch.indices)) return;
        batch.texture = mat ? mat->mainTexture().get() : nullptr;
        batch.blend = mat && mat->blendMode() == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
    } else if (auto* burst = dynamic_cast<ParticleBurst*>(&r)) {
        if (burst->particleCount() == 0) return;
        burst->buildQuads(cam.transform().right(), cam.transform().up(), batch.vertices, batch.indices);
        batch.texture = mat && mat->mainTexture() ? mat->mainTexture().get() : Textures::get("Default-Particle").get();
        batch.blend = burst->additive || (mat && mat->blendMode() == BlendMode::Additive) ? BlendMode::Additive : BlendMode::Alpha;
    } else {
        return;
    }
    if (mat) tintBatch(batch, 0, mat->tint());
    batch.distance = Vector3::distance(camPos, r.bounds().center);
    view.effects.push_back(std::move(batch));
}

}  // namespace

FrameData RenderSystem::buildFrame() const {
    FrameData f;
    f.width = Screen::width();
    f.height = Screen::height();
    SceneLighting& L = f.lighting;
    if (Light* sun = Light::sun().get()) {
        L.hasLight = true;
        L.lightDirection = sun->transform().forward().normalized();
        L.lightColor = sun->color;
        L.lightIntensity = sun->intensity;
    }
    L.ambient = RenderSettings::ambientLight();
    L.fog = RenderSettings::fog();
    L.fogMode = static_cast<int>(RenderSettings::fogMode());
    L.fogColor = RenderSettings::fogColor();
    L.fogDensity = RenderSettings::fogDensity();
    L.fogStart = RenderSettings::fogStartDistance();
    L.fogEnd = RenderSettings::fogEndDistance();
    L.sky = RenderSettings::skyColor();
    L.horizon = RenderSettings::horizonColor();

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
        if (Ref<PostEffect> pe = cam->getComponent<PostEffect>(); pe && pe->isActiveAndEnabled()) {
            v.post = PostSettings{true, pe->vignette, pe->saturation, pe->contrast, pe->brightness, pe->tint};
        }
        for (RendererComponent* r : RendererComponent::all()) {
            if (!r->drawn()) continue;
            if (!(cam->cullingMask & (1 << r->gameObject().layer()))) continue;
            auto* mr = dynamic_cast<MeshRenderer*>(r);
            if (!mr) {
                addEffects(v, *cam, *r);
                continue;
            }
            Mesh* mesh = mr->mesh().get();
            if (!mesh || mesh->vertexCount() == 0) continue;
            const Bounds b = mr->bounds();
            if (!cam->maySee(b.center, b.extents.magnitude())) continue;
            const Matrix4x4 model = mr->transform().localToWorldMatrix();
            const float dist = Vector3::distance(v.position, b.center);
            const int subs = mesh->subMeshCount();
            for (std::size_t i = 0; i < mr->sharedMaterials.size(); ++i) {
                Material* m = mr->sharedMaterials[i].get();
                if (!m) continue;
                MeshDraw d{mesh, std::min(static_cast<int>(i), subs - 1), m, model, dist, mr->instanceId()};
                (m->renderQueue() >= 3000 ? v.transparent : v.opaque).push_back(d);
            }
        }
        std::stable_sort(v.opaque.begin(), v.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
        std::stable_sort(v.transparent.begin(), v.transparent.end(),
                         [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
        std::stable_sort(v.effects.begin(), v.effects.end(),
                         [](const EffectBatch& a, const EffectBatch& b) { return a.distance > b.distance; });
        f.cameras.push_back(std::move(v));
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
    {
        ProfileScope submit(ProfileSection::GpuSubmit);
        renderer_->drawScene(frame_);
    }
    if (World::exists()) World::current().runGuiHooks();
    overlay_ = Draw2D::commands();
    std::stable_sort(overlay_.begin(), overlay_.end(), [](const DrawCommand& a, const DrawCommand& b) { return a.layer < b.layer; });
    ProfileScope submit(ProfileSection::GpuSubmit);
    renderer_->drawOverlay(overlay_);
    renderer_->present();
}

}  // namespace dd
