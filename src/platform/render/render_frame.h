// The frame as the render system hands it to a back end: per camera, its matrices, what to
// clear, the opaque and blended mesh draws (already culled and sorted) and the camera-facing
// effect geometry of trails and particles. Back ends only read it; headless runs keep it so
// tests can see what would be drawn. Depends on core math, material, mesh, texture.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace dd {

struct EffectVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    float distance = 0;  // from the camera, for sorting blended draws
    std::uint64_t owner = 0;  // instance id of the renderer
    int bones = -1;           // skinned: first of its matrices in FrameData::bones (model is then unused); -1 rigid
    int firstInstance = 0;    // instanced: its copies in FrameData::instances, each placed by model * instance
    int instanceCount = 0;    // 0: one plain draw
    bool receiveShadows = true;
};

/// One copy of an instanced mesh: where it stands (relative to its renderer) and its colour.
struct MeshInstance {
    Matrix4x4 model;
    Color color = Color::white();
};

/// The sun's shadow map for the frame: the light's view of a box fitted round what the main
/// camera sees near it, and the opaque casters inside that box.
struct ShadowPass {
    bool enabled = false;
    Matrix4x4 viewProj;        // world to the shadow map's clip space
    Vector3 direction;         // the way the light travels
    float strength = 0.8f;     // 0: no darkening, 1: shadowed surfaces get ambient light only
    float texelWorld = 0.02f;  // metres a shadow-map texel covers (for the depth bias)
    int resolution = 2048;
    Vector3 centre;    // the sphere the map is fitted round (world): what it shades lies inside
    float radius = 0;
    float floor = 0;   // the lowest level that receives (the foot of the casters in view)
    std::vector<MeshDraw> casters;
};

/// Triangles of trails or particles in one texture and blend mode.
struct EffectBatch {
    const Texture* texture = nullptr;  // null: plain colour
    BlendMode blend = BlendMode::Alpha;
    float distance = 0;
    std::vector<EffectVertex> vertices;
    std::vector<std::uint32_t> indices;
};

struct PostSettings {
    bool enabled = false;
    float vignette = 0;
    float saturation = 1;
    float contrast = 1;
    float brightness = 1;
    Color tint = Color::white();
};

struct CameraView {
    std::uint64_t camera = 0;  // instance id
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    float farClip = 1000;
    std::vector<MeshDraw> opaque;       // front to back
    std::vector<MeshDraw> transparent;  // back to front
    std::vector<EffectBatch> effects;   // back to front, after the transparent draws
    PostSettings post;
    bool fog = true;  // the camera takes the scene's fog
};

struct SceneLighting {
    Vector3 lightDirection{0.3f, -1, 0.4f};  // the way the light travels (unit length)
    Color lightColor = Color::white();
    float lightIntensity = 1;
    bool hasLight = false;
    Color ambient;                     // flat ambient (when the sky and ground colours are not used)
    bool hemisphere = true;            // ambient from the sky above and the ground below
    Color ambientSky, ambientGround;
    float clouds = 0.5f;               // cloud cover of the sky, 0..1
    float time = 0;                    // seconds, for drifting clouds
    bool fog = false;
    int fogMode = 3;
    Color fogColor;
    float fogDensity = 0.01f, fogStart = 0, fogEnd = 300;
    Color sky, horizon;
};

struct FrameData {
    int width = 0, height = 0;
    SceneLighting lighting;
    std::vector<CameraView> cameras;  // lowest depth first
    std::vector<Matrix4x4> bones;     // skinning matrices of every skinned draw, world space
    std::vector<MeshInstance> instances;
    ShadowPass shadow;
    /// Screen rectangles the interface covers with opaque panels: the 3D pass skips them.
    std::vector<Rect> overlayOccluders;
};

}  // namespace dd
