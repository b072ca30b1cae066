/*
 * Keeps GPU copies of meshes and textures, keyed by instance id, and uploads them on first use or
 * when the source's version has changed. Each lookup stamps the entry with the shared frame
 * number, whether or not it uploads. prune relies on that stamp to drop entries that have gone
 * unused, and release drops everything. A dropped entry is simply rebuilt at its next lookup. The
 * calls that create, upload or delete need a current OpenGL context.
 */
#include "platform/render/backends/gl_gpu_cache.h"

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace dd::gl {

// Clearing the struct also zeroes vao, which is what mesh() tests to decide whether buffers must
// be created.
void GpuCache::freeMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = GpuMesh{};
}

GpuMesh& GpuCache::mesh(const Mesh& m) {
    GpuMesh& g = meshes_[m.instanceId()];
    g.lastUsed = shared_.frameNo;
    // The version alone is not enough: a new entry has no buffers yet, whatever its version says.
    if (g.vao && g.version == m.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        // One vertex is 20 floats, 80 bytes: position 3, normal 3, UV 2, colour 4, bone indices 4,
        // bone weights 4. This must match the order of the insert below.
        const GLsizei s = 20 * sizeof(float);
        // Component count and offset in floats per attribute; the UV entry {2, 6} starts at byte
        // 24.
        const int parts[6][2] = {{3, 0}, {3, 3}, {2, 6}, {4, 8}, {4, 12}, {4, 16}};
        for (int i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, parts[i][0], GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(parts[i][1] * sizeof(float)));
        }
        for (int i = 6; i <= 12; ++i) {
            glEnableVertexAttribArray(i);
            // Divisor 1 advances these attributes once per instance instead of once per vertex.
            // Only the divisor and the enabling are set here, not where their data comes from.
            glVertexAttribDivisor(i, 1);
        }
    }
    const int n = m.vertexCount();
    // An optional array counts only if it has exactly one entry per vertex; otherwise the defaults
    // below fill its place, so the layout never varies.
    const bool hasN = m.normals().count() == n, hasUV = m.uv().count() == n, hasC = m.colors().count() == n;
    const bool hasW = m.boneWeights().count() == n;
    std::vector<float> data;
    data.reserve(static_cast<std::size_t>(n) * 20);
    for (int i = 0; i < n; ++i) {
        const Vector3 p = m.vertices()[i];
        const Vector3 nr = hasN ? m.normals()[i] : Vector3::zero();
        const Vector2 t = hasUV ? m.uv()[i] : Vector2::zero();
        const Color c = hasC ? m.colors()[i] : Color::white();
        const BoneWeight w = hasW ? m.boneWeights()[i] : BoneWeight{};
        data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, t.x, t.y, c.r, c.g, c.b, c.a,
                                 float(w.index[0]), float(w.index[1]), float(w.index[2]), float(w.index[3]),
                                 w.weight[0], w.weight[1], w.weight[2], w.weight[3]});
    }
    std::vector<std::uint32_t> idx;
    g.submeshes.clear();
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& tri = m.getTriangles(s);
        // Start and length are counted in indices, not bytes. Submeshes of 6 and 3 indices become
        // {0, 6} and {6, 3} in the one shared buffer.
        g.submeshes.push_back({static_cast<GLsizei>(idx.size()), static_cast<GLsizei>(tri.size())});
        idx.insert(idx.end(), tri.begin(), tri.end());
    }
    // The element buffer binding belongs to the vertex array, so this one must be bound first, or
    // the binding below would alter another mesh's array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(std::uint32_t), idx.data(), GL_STATIC_DRAW);
    // Recorded after the upload, so the next lookup with the same version returns early.
    g.version = m.version();
    return g;
}

GpuTexture& GpuCache::texture(const Texture& t) {
    GpuTexture& g = textures_[t.instanceId()];
    g.lastUsed = shared_.frameNo;
    if (g.tex && g.version == t.version()) return g;
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    const bool point = t.filterMode == FilterMode::Point;
    // Has to follow the upload of level 0, from which the smaller levels are computed.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Trilinear filtering reads twice the texels; a software rasteriser takes the nearer mip level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : shared_.software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrapMode == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.opaque = true;
    const auto& px = t.pixels();
    // Alpha is the fourth byte of each RGBA pixel, hence the start at 3 and the step of 4. One
    // value below 255 settles it, so the scan stops there.
    for (std::size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 255) {
            g.opaque = false;
            break;
        }
    g.version = t.version();
    return g;
}

void GpuCache::prune() {
    // Meshes and textures unused for a few seconds are gone or hidden; free their GPU copies.
    const std::uint64_t frame = shared_.frameNo;
    // Sweeps run every 120 frames and drop what has been idle for more than 240, so an entry goes
    // 241 to 360 frames after its last use.
    if (frame % 120 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsed > 240) {
            freeMesh(it->second);
            // Erasing invalidates the iterator, so the loop continues from the one erase returns.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > 240) {
            glDeleteTextures(1, &it->second.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// The GL names are deleted before the maps are cleared, since the maps hold the only record of
// them here.
void GpuCache::release() {
    for (auto& [id, m] : meshes_) freeMesh(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
    meshes_.clear();
    textures_.clear();
}

}  // namespace dd::gl
