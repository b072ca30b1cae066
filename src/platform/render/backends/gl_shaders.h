// GLSL 3.30 sources of the window back end: lit meshes (instanced, skinned on the GPU, with
// the sun's shadow map, sky-and-ground ambient, highlights and fog), the shadow-map pass,
// the sky with clouds, camera-facing effects, the interface pass (signed-distance rounded
// boxes, borders and soft shadows in the same batch as text) and the full-screen grading.
// Only gl_renderer.cpp includes it.
#pragma once

namespace dd::glsl {

// Per vertex: position, normal, uv, colour, bone indices and weights. Per instance: the model
// matrix, the material's tint, the paint colour for vertices whose colour alpha is 0 (its
// alpha: how metallic the highlights are), and (first bone or -1, glossiness, highlight
// strength, receives shadows).
inline const char* kMeshVs = R"(#version 330 core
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
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
out vec4 vTint;
out vec4 vPaint;
out vec4 vParams;
out vec3 vShadow;
out float vDepth;
uniform mat4 uView;
mat4 bone(float i) {
    int b = int(i) * 3;
    vec4 r0 = texelFetch(uBones, b), r1 = texelFetch(uBones, b + 1), r2 = texelFetch(uBones, b + 2);
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
void main() {
    vec4 w;
    vec3 n;
    if (iParams.x >= 0.0) {
        mat4 skin = bone(iParams.x + aBones.x) * aWeights.x;
        if (aWeights.y > 0.0) skin += bone(iParams.x + aBones.y) * aWeights.y;
        if (aWeights.z > 0.0) skin += bone(iParams.x + aBones.z) * aWeights.z;
        if (aWeights.w > 0.0) skin += bone(iParams.x + aBones.w) * aWeights.w;
        w = skin * vec4(aPos, 1.0);
        n = mat3(skin) * aNormal;
    } else {
        mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
        w = model * vec4(aPos, 1.0);
        mat3 m = mat3(model);
        // Inverse transpose of a scaled rotation: the rotation with the scale divided out twice.
        vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
        n = m * (aNormal / max(s2, vec3(1e-12)));
    }
    vWorld = w.xyz;
    vNormal = n;
    vUV = aUV * uST.xy + uST.zw;
    vColor = aColor;
    vTint = iTint;
    vPaint = iPaint;
    vParams = iParams;
    float len = length(n);
    vec3 nn = len > 1e-6 ? n / len : vec3(0.0);
    // The light's projection is orthographic: no divide, and texture space at once. Beyond
    // the map the border reads as lit; beyond its far end too.
    vec3 sp = (uShadowVP * vec4(w.xyz + nn * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    vShadow = vec3(sp.xy, min(sp.z, 1.0));
    vDepth = (uView * w).z;
    gl_Position = uViewProj * w;
})";

// Per batch (uniforms, so the branches are taken or skipped for a whole batch): textured or
// not, cutout, lit, highlight strength, glossiness and how metallic the highlight is.
inline const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
in vec4 vTint;
in vec4 vPaint;
in vec4 vParams;
in vec3 vShadow;
in float vDepth;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform int uTextured;
uniform int uLit;
uniform int uCutout;
uniform float uSpecular;
uniform float uGloss;
uniform float uMetallic;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uFog;
uniform vec4 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
out vec4 frag;
void main() {
    vec4 vc = vColor.a < 0.01 ? vec4(vPaint.rgb, 1.0) : vColor;
    vec4 c = vTint * vc;
    if (uTextured == 1) c *= texture(uTex, vUV);
    if (uCutout == 1) {
        if (c.a < 0.5) discard;
        c.a = vTint.a;
    }
    if (uLit == 1) {
        float len = length(vNormal);
        vec3 N = len > 1e-5 ? vNormal / len : vec3(0.0, 1.0, 0.0);
        if (!gl_FrontFacing) N = -N;
        vec3 L = -uLightDir;
        float ndl = dot(N, L);
        float lit = 1.0;
        // One comparison with bilinear filtering: a soft edge a texel wide.
        if (uShadowOn == 1 && ndl > 0.0 && vParams.w > 0.5) lit = texture(uShadowMap, vShadow);
        lit = 1.0 - uShadowStrength * (1.0 - lit);
        vec3 amb = mix(uAmbientGround, uAmbientSky, N.y * 0.5 + 0.5);
        vec3 col = c.rgb * (amb + uLightColor * (max(ndl, 0.0) * lit));
        if (uSpecular > 0.0 && ndl > 0.0) {
            vec3 V = normalize(uCamPos - vWorld);
            vec3 H = normalize(V + L);
            float power = exp2(2.0 + 10.0 * uGloss);
            float spec = pow(max(dot(N, H), 0.0), power) * (power + 8.0) / 40.0;
            float fres = 0.6 + 0.4 * pow(1.0 - max(dot(N, V), 0.0), 5.0);
            vec3 sc = mix(vec3(1.0), c.rgb * 1.6, uMetallic);
            col += uLightColor * sc * (spec * uSpecular * fres * lit * min(1.0, ndl * 4.0));
        }
        c.rgb = col;
    }
    if (uFog == 1) {
        float d = vDepth;  // along the view: no square root per pixel
        float f;
        if (uFogParams.x < 1.5) f = clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-4), 0.0, 1.0);
        else if (uFogParams.x < 2.5) f = exp(-uFogParams.y * d);
        else f = exp(-(uFogParams.y * d) * (uFogParams.y * d));
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    frag = c;
})";

// The shadow map: depth only; cutout materials make holes.
inline const char* kShadowFs = R"(#version 330 core
in vec2 vUV;
in vec4 vTint;
uniform sampler2D uTex;
uniform int uCutout;
void main() {
    if (uCutout == 1 && texture(uTex, vUV).a * vTint.a < 0.5) discard;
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

inline const char* kSkyFs = R"(#version 330 core
in vec2 vUV;
uniform mat4 uInvViewProj;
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
    vec4 far = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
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

inline const char* kOverlayFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in vec4 vLocal;
in vec4 vShape;
in vec4 vBorder;
uniform sampler2D uTex;
out vec4 frag;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    // Glyphs and plain quads carry a huge half size: no edge to cut.
    if (vLocal.z > 1e5) {
        frag = c;
        return;
    }
    // Signed distance to the rounded rectangle (negative inside), in pixels.
    float r = vShape.x;
    vec2 q = abs(vLocal.xy) - vLocal.zw + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float soft = vShape.z;
    float cover = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
    if (vShape.y > 0.0) c = mix(vBorder, c, clamp(0.5 - (d + vShape.y), 0.0, 1.0));
    frag = vec4(c.rgb, c.a * cover);
})";

}  // namespace dd::glsl
