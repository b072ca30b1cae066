// The GPU copies of meshes and textures, made on first use, refreshed when the mesh or
// texture changes (its version), and freed a few seconds after their last use. Private to
// the window back end; depends on libepoxy, mesh, texture.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/backends/gl_common.h"

namespace dd {
class Mesh;
class Texture;
}  // namespace dd

namespace dd::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<GLsizei, GLsizei>> submeshes;  // first index, count
    std::uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint tex = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    bool opaque = true;  // every pixel's alpha is 255
};

class GpuCache {
public:
    explicit GpuCache(Shared& shared) : shared_(shared) {}
    /// The mesh's buffers, uploaded when new or changed. Its vertex array also takes the
    /// per-instance attributes 6..12 (see the mesh batches).
    GpuMesh& mesh(const Mesh& m);
    /// The texture's copy, uploaded when new or changed.
    GpuTexture& texture(const Texture& t);
    GLuint textureId(const Texture& t) { return texture(t).tex; }
    /// Every 120 frames, frees what went unused for 240.
    void prune();
    /// Frees every copy (the context must still be current).
    void release();

private:
    static void freeMesh(GpuMesh& m);
    Shared& shared_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
};

}  // namespace dd::gl
