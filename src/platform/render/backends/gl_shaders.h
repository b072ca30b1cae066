// GLSL 3.30 sources of the window back end: lit meshes (instanced, skinned on the GPU, with
// the sun's shadow map, sky-and-ground ambient, highlights and fog), the shadow-map pass,
// the sky with clouds, camera-facing effects, the interface pass (signed-distance rounded
// boxes, borders and soft shadows in the same batch as text) and the full-screen grading.
// Only the pass files of the window back end include it.
#pragma once

namespace dd::glsl {

// The mesh shaders come in variants, one per combination of what a batch needs, chosen by
// defines put after the version line: SKINNED, LIT, TEXTURED, CUTOUT, SPECULAR, SHADOWS
// (receives the sun's shadow map), FOG_MODE (1 linear, 2 exponential, 3 squared), and
// SHADOW_PASS (depth only). A software rasteriser runs every instruction of a shader for
// every pixel whatever a uniform says, so what a batch does not use is not compiled in, and
// only what a variant reads is passed from vertex to pixel.
//
// Per vertex: position, normal, uv, colour, bone indices and weights. Per instance: the model
// matrix, the material's tint, the paint colour for vertices whose colour alpha is 0, and
// (first bone or -1, glossiness, highlight strength, receives shadows).
inline const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in vec4 iModel0;
layout(location = 7) in vec4 iModel1;
layout(location = 8) in vec4 iModel2;
layout(location = 9) in vec4 iModel3;
layout(location = 10) in vec4 iTint;
layout(location = 11) in vec4 iPaint;
layout(location = 12) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec4 uST;
uniform samplerBuffer uBones;
uniform mat4 uShadowVP;
uniform float uShadowNormalOffset;
uniform mat4 uView;
uniform vec3 uCamPos;
#if defined(TEXTURED) || defined(CUTOUT)
out vec2 vUV;
#endif
#ifdef CUTOUT
out float vTintA;
#endif
#ifndef SHADOW_PASS
out vec4 vColor;
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef SHADOWS
out vec3 vShadow;
#endif
#ifdef SPECULAR
out vec3 vView;
#endif
#ifdef FOG_MODE
out float vDepth;
#endif
#ifdef SKINNED
mat4 bone(float i) {
    int b = int(i) * 3;
    vec4 r0 = texelFetch(uBones, b), r1 = texelFetch(uBones, b + 1), r2 = texelFetch(uBones, b + 2);
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
#endif
void main() {
    vec4 w;
    vec3 n;
#ifdef SKINNED
    mat4 skin = bone(iParams.x + aBones.x) * aWeights.x;
    if (aWeights.y > 0.0) skin += bone(iParams.x + aBones.y) * aWeights.y;
    if (aWeights.z > 0.0) skin += bone(iParams.x + aBones.z) * aWeights.z;
    if (aWeights.w > 0.0) skin += bone(iParams.x + aBones.w) * aWeights.w;
    w = skin * vec4(aPos, 1.0);
    n = mat3(skin) * aNormal;
#else
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    w = model * vec4(aPos, 1.0);
    mat3 m = mat3(model);
    // Inverse transpose of a scaled rotation: the rotation with the scale divided out twice.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    n = m * (aNormal / max(s2, vec3(1e-12)));
#endif
#if defined(TEXTURED) || defined(CUTOUT)
    vUV = aUV * uST.xy + uST.zw;
#endif
#ifdef CUTOUT
    vTintA = iTint.a;
#endif
#ifndef SHADOW_PASS
    // Vertices whose colour alpha is 0 take the instance's paint.
    vColor = iTint * (aColor.a < 0.01 ? vec4(iPaint.rgb, 1.0) : aColor);
#endif
#ifdef LIT
    vNormal = n;
#endif
#ifdef SHADOWS
    float len = length(n);
    vec3 nn = len > 1e-6 ? n / len : vec3(0.0);
    // The light's projection is orthographic: no divide, and texture space at once. Beyond
    // the map the border reads as lit; beyond its far end too; so does what receives none.
    vec3 sp = (uShadowVP * vec4(w.xyz + nn * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    vShadow = vec3(sp.xy, iParams.w > 0.5 ? min(sp.z, 1.0) : 0.0);
#endif
#ifdef SPECULAR
    vView = uCamPos - w.xyz;
#endif
#ifdef FOG_MODE
    vDepth = (uView * w).z;
#endif
    gl_Position = uViewProj * w;
})";

inline const char* kMeshFs = R"(
#if defined(TEXTURED) || defined(CUTOUT)
in vec2 vUV;
#endif
#ifdef CUTOUT
in float vTintA;
#endif
in vec4 vColor;
#ifdef LIT
in vec3 vNormal;
#endif
#ifdef SHADOWS
in vec3 vShadow;
#endif
#ifdef SPECULAR
in vec3 vView;
#endif
#ifdef FOG_MODE
in float vDepth;
#endif
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uSpecular;
uniform float uPower;      // highlight exponent, from the glossiness
uniform float uPowerNorm;  // (power + 8) / 40: tight highlights are brighter
uniform float uMetallic;
uniform float uShadowStrength;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogParams;
uniform vec3 uFogColor;
out vec4 frag;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTex, vUV);
#endif
#ifdef CUTOUT
    if (c.a < 0.5) discard;
    c.a = vTintA;
#endif
#ifdef LIT
    float len = length(vNormal);
    vec3 N = len > 1e-5 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    if (!gl_FrontFacing) N = -N;
    vec3 L = -uLightDir;
    float ndl = dot(N, L);
    float lit = 1.0;
#ifdef SHADOWS
    // One comparison with bilinear filtering: a soft edge a texel wide.
    lit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow));
#endif
    vec3 amb = mix(uAmbientGround, uAmbientSky, N.y * 0.5 + 0.5);
    vec3 col = c.rgb * (amb + uLightColor * (max(ndl, 0.0) * lit));
#ifdef SPECULAR
    vec3 V = normalize(vView);
    vec3 H = normalize(V + L);
    float shine = pow(max(dot(N, H), 0.0), uPower) * uPowerNorm;
    float t = 1.0 - max(dot(N, V), 0.0);
    float t2 = t * t;
    float fres = 0.6 + 0.4 * (t2 * t2 * t);
    vec3 sc = mix(vec3(1.0), c.rgb * 1.6, uMetallic);
    // Faces turned from the sun have none.
    col += uLightColor * sc * (shine * uSpecular * fres * lit * clamp(ndl * 4.0, 0.0, 1.0));
#endif
    c.rgb = col;
#endif
#ifdef FOG_MODE
    float d = vDepth;  // along the view: no square root per pixel
#if FOG_MODE == 1
    float f = clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-uFogParams.y * d);
#else
    float f = exp(-(uFogParams.y * d) * (uFogParams.y * d));
#endif
    c.rgb = mix(uFogColor, c.rgb, f);
#endif
    frag = c;
})";

// The shadow map: depth only; cutout materials make holes.
inline const char* kShadowFs = R"(
#ifdef CUTOUT
in vec2 vUV;
in float vTintA;
uniform sampler2D uTex;
#endif
void main() {
#ifdef CUTOUT
    if (texture(uTex, vUV).a * vTintA < 0.5) discard;
#endif
})";

// Full-screen passes: a triangle pair from the vertex id, no buffers, at the far plane.
inline const char* kQuadVs = R"(#version 330 core
out vec2 vUV;
uniform float uDepth;
void main() {
    vec2 p = vec2((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1.0 : 0.0,
                  (gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1.0 : 0.0);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, uDepth, 1.0);
})";

// The sky's quad carries the far plane's point under each corner: it is linear across the
// screen, so the pixels need no matrix of their own.
inline const char* kSkyVs = R"(#version 330 core
out vec4 vFar;
uniform float uDepth;
uniform mat4 uInvViewProj;
void main() {
    vec2 p = vec2((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1.0 : 0.0,
                  (gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1.0 : 0.0);
    vFar = uInvViewProj * vec4(p * 2.0 - 1.0, 1.0, 1.0);
    gl_Position = vec4(p * 2.0 - 1.0, uDepth, 1.0);
})";

inline const char* kSkyFs = R"(#version 330 core
in vec4 vFar;
uniform vec3 uCamPos;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uClouds;
uniform float uTime;
uniform sampler2D uCloudTex;
out vec4 frag;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCamPos);
    float up = dir.y;
    // Below the horizon the haze goes on (the ground's far edge fades into it).
    vec3 c = up >= 0.0 ? mix(uHorizon, uSky, pow(clamp(up, 0.0, 1.0), 0.55))
                       : mix(uHorizon, uGround, clamp(-up * 1.5, 0.0, 0.35));
    float sun = max(dot(dir, -uSunDir), 0.0);
    float s2 = sun * sun, s4 = s2 * s2;
    c += uSunColor * (s4 * s4 * 0.18 + smoothstep(0.9994, 0.9998, sun) * 1.2);
    if (up > 0.0 && uClouds > 0.0) {
        // A cloud layer: the view ray meets a plane far above, faded towards the horizon.
        vec2 uv = dir.xz / (up + 0.12) * 0.22 + vec2(uTime * 0.004, uTime * 0.0015);
        float n = texture(uCloudTex, uv).r;
        float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.28, n);
        float fade = smoothstep(0.0, 0.18, up);
        vec3 cloud = mix(vec3(0.78, 0.8, 0.84), vec3(1.0), smoothstep(0.35, 0.9, n)) * (0.9 + 0.1 * uSunColor);
        c = mix(c, cloud, cover * fade * 0.92);
    }
    frag = vec4(c, 1.0);
})";

inline const char* kPostFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform float uVignette;
uniform float uSaturation;
uniform float uContrast;
uniform float uBrightness;
uniform vec3 uTint;
out vec4 frag;
void main() {
    vec3 c = texture(uTex, vUV).rgb * uBrightness;
    c = (c - 0.5) * uContrast + 0.5;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, uSaturation) * uTint;
    float d = distance(vUV, vec2(0.5)) * 1.41421;
    c *= 1.0 - uVignette * smoothstep(0.45, 1.0, d);
    frag = vec4(clamp(c, 0.0, 1.0), 1.0);
})";

// The 3D pass drawn at a lower size, stretched over the screen.
inline const char* kCopyFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = texture(uTex, vUV); })";

// The stretch with the interface layer laid over it in the same pass: the layer holds the
// interface's colours already multiplied by their cover, and its cover in alpha.
inline const char* kCopyUnderLayerFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform sampler2D uLayer;
out vec4 frag;
void main() {
    vec4 l = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
    frag = vec4(l.rgb + texture(uTex, vUV).rgb * (1.0 - l.a), 1.0);
})";

// The interface layer blended over the frame, pixel for pixel, on the tiles it covers.
inline const char* kLayerVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform vec2 uScreen;
void main() { gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0); })";

inline const char* kLayerFs = R"(#version 330 core
uniform sampler2D uLayer;
out vec4 frag;
void main() { frag = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0); })";

inline const char* kEffectVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

inline const char* kEffectFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = texture(uTex, vUV) * vColor; })";

// The interface: every quad carries its rectangle's centre-relative pixel position, half
// size, corner radius, border width, edge softness and border colour, so boxes, rounded
// cards, their borders and soft shadows, images and text all go in one batch.
inline const char* kOverlayVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aBorder;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec4 vLocal;
out vec4 vShape;
out vec4 vBorder;
void main() {
    vUV = aUV;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vBorder = aBorder;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, aShape.w, 1.0);
})";

// Variants by define: TEXTURED (glyphs, images: the texture times the colour) and SHAPED
// (rounded, bordered or soft boxes: the signed-distance edge). Plain boxes need neither.
inline const char* kOverlayFs = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vLocal;
in vec4 vShape;
in vec4 vBorder;
uniform sampler2D uTex;
out vec4 frag;
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTex, vUV) * vColor;
#else
    vec4 c = vColor;
#endif
#ifdef SHAPED
    // Signed distance to the rounded rectangle (negative inside), in pixels.
    float r = vShape.x;
    vec2 q = abs(vLocal.xy) - vLocal.zw + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float soft = vShape.z;
    float cover = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
    if (vShape.y > 0.0) c = mix(vBorder, c, clamp(0.5 - (d + vShape.y), 0.0, 1.0));
    frag = vec4(c.rgb, c.a * cover);
#else
    frag = c;
#endif
})";

}  // namespace dd::glsl
