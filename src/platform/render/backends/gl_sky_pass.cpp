/*
 * Paints the sky as one full-screen quad at the far depth, coloured per pixel from the view
 * direction. init() builds the program and a cloud noise texture computed on the CPU; draw() uses
 * both for a camera, and release() frees them. The sky fills only pixels whose depth is still at
 * the far value, so opaque draws made earlier hide it. draw() leaves blending and culling off.
 */
#include "platform/render/backends/gl_sky_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/backends/gl_shaders.h"

namespace dd::gl {
namespace {

// Tileable value noise for the clouds.
std::vector<std::uint8_t> cloudNoise(int n) {
    // Maps a lattice point to a repeatable value from 0 to 1; unsigned arithmetic lets the
    // products wrap.
    auto hash = [](int x, int y) {
        unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    std::vector<float> acc(static_cast<std::size_t>(n) * n, 0);
    float total = 0;
    // Five layers with 4, 8, 16, 32 and 64 cells, each 0.55 times as strong as the one before; the
    // weights sum to about 2.11.
    for (int oct = 0, cells = 4; oct < 5; ++oct, cells *= 2) {
        const float amp = std::pow(0.55f, static_cast<float>(oct));
        total += amp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // For n = 128 and 4 cells, x = 40 gives fx = 1.25: cell 1, a quarter across.
                // Smoothing turns 0.25 into 0.15625 and flattens the slope at cell edges, which
                // hides creases.
                const float fx = static_cast<float>(x) * cells / n, fy = static_cast<float>(y) * cells / n;
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                float tx = fx - x0, ty = fy - y0;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                // The modulo makes the last cell blend into the first (with 4 cells, 4 becomes 0),
                // so the texture tiles. The octave offsets give each layer its own values.
                auto h = [&](int i, int j) { return hash((i % cells) + oct * 1000, (j % cells) + oct * 7000); };
                const float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
                acc[static_cast<std::size_t>(y) * n + x] += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty);
            }
    }
    std::vector<std::uint8_t> out(acc.size());
    for (std::size_t i = 0; i < acc.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp(acc[i] / total, 0.0f, 1.0f) * 255.0f);
    return out;
}

}  // namespace

bool SkyPass::init(std::string& err) {
    prog_ = program(glsl::kSkyVs, glsl::kSkyFs, err);
    if (!prog_) return false;
    const std::vector<std::uint8_t> noise = cloudNoise(128);
    glGenTextures(1, &cloud_);
    glBindTexture(GL_TEXTURE_2D, cloud_);
    // Rows are tightly packed single bytes; the default of 4 is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 128, 128, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // A software rasteriser gets one mip level per sample instead of a blend of two. Wrapping
    // stays at GL's default repeat, which the drifting cloud coordinates rely on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shared_.software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

void SkyPass::release() {
    if (cloud_) glDeleteTextures(1, &cloud_);
    if (prog_) glDeleteProgram(prog_);
    cloud_ = prog_ = 0;
}

void SkyPass::draw(const FrameData& frame, const CameraView& v, const Matrix4x4& viewProj) {
    glDepthMask(GL_FALSE);
    // The quad's depth of 1 equals the cleared depth, so GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(prog_);
    glUniform1f(glGetUniformLocation(prog_, "uDepth"), 1.0f);
    uniformMatrix(glGetUniformLocation(prog_, "uInvViewProj"), viewProj.inverse());
    glUniform3f(glGetUniformLocation(prog_, "uCamPos"), v.position.x, v.position.y, v.position.z);
    const SceneLighting& L = frame.lighting;
    uniformRgb(glGetUniformLocation(prog_, "uSky"), L.sky);
    uniformRgb(glGetUniformLocation(prog_, "uHorizon"), L.horizon);
    uniformRgb(glGetUniformLocation(prog_, "uGround"), L.hemisphere ? L.ambientGround : L.horizon * 0.55f);
    // Without a light the direction still needs a valid value, while the black colour below
    // removes the sun and its glow.
    const Vector3 ld = L.hasLight ? L.lightDirection : Vector3{0, -1, 0};
    glUniform3f(glGetUniformLocation(prog_, "uSunDir"), ld.x, ld.y, ld.z);
    uniformRgb(glGetUniformLocation(prog_, "uSunColor"), L.hasLight ? L.lightColor * L.lightIntensity : Color::black());
    glUniform1f(glGetUniformLocation(prog_, "uClouds"), mathf::clamp01(L.clouds));
    glUniform1f(glGetUniformLocation(prog_, "uTime"), L.time);
    glUniform1i(glGetUniformLocation(prog_, "uCloudTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cloud_);
    // The vertices come from gl_VertexID, but the core profile still needs a vertex array bound.
    glBindVertexArray(shared_.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Depth writes go back on, or later depth clears would have no effect.
    glDepthMask(GL_TRUE);
}

}  // namespace dd::gl
