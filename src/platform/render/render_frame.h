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
};

struct SceneLighting {
    Vector3 lightDirection{0.3f, -1, 0.4f};  // the way the light travels (unit length)
    Color lightColor = Color::white();
    float lightIntensity = 1;
    bool hasLight = false;
    Color ambient;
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
};

}  // namespace dd
