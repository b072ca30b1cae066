// What the memory soak and the memory tests share: the process's resident memory, the live
// counts of the run-long libraries (objects, meshes, materials), and a scene load through the
// engine as the scenario runner's "load" makes it (frames until the scene has started).
// Depends on the launch engine, core objects and render's libraries.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace dd::bench {

/// Resident memory of this process in bytes (0 where /proc cannot be read).
inline std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return n == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

/// How much the run keeps: every live object (game objects, components, meshes, materials
/// and the rest), and the meshes and materials of the libraries among them.
struct Holdings {
    std::size_t objects = 0, meshes = 0, materials = 0;
    bool operator==(const Holdings&) const = default;
};
inline Holdings holdings() { return {Object::liveCount(), Mesh::liveCount(), Material::liveCount()}; }
inline std::string describe(const Holdings& h) {
    return std::to_string(h.objects) + " objects, " + std::to_string(h.meshes) + " meshes, " + std::to_string(h.materials) +
           " materials";
}

/// A replacing load of the scene, then frames until it has started (at most 60 s of them).
inline bool loadScene(Engine& e, const std::string& scene) {
    std::string error;
    if (!e.startLoad(scene, error)) return false;
    World& w = e.world();
    const double end = w.time().unscaledTime + 60;
    do {
        e.stepFrame(w.headlessFrameTime());
    } while (!e.loadFinished() && !e.loadFailed() && w.time().unscaledTime < end);
    return e.loadFinished() && !e.loadFailed();
}

}  // namespace dd::bench
