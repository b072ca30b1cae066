// TownMesh: the base of the town's parametric scenery (buildings, trees, lamps, fences,
// benches, stalls, cars, props, paving). When it wakes it gives the MeshFilter and
// MeshRenderer on its object a mesh built from its fields and the shared materials of the
// surfaces it uses (made when it wakes because scene data cannot name library assets).
// Pieces with the same fields share one mesh, so repeated trees, lamps and cars draw the
// same geometry. Depends on core, render, mesh_builder.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "town/town_surfaces.h"

namespace dd {

/// c with its brightness scaled by k (alpha kept).
inline Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
/// c blended towards d by t.
inline Color mix(Color c, Color d, float t) {
    return {c.r + (d.r - c.r) * t, c.g + (d.g - c.g) * t, c.b + (d.b - c.b) * t, c.a + (d.a - c.a) * t};
}

class TownMesh : public Behaviour {
    DD_OBJECT(TownMesh, Behaviour)
public:
    /// Lets a TownBatch on a parent merge this piece into its block's mesh (false keeps the
    /// piece drawn on its own, for scenery that a story moves or hides).
    bool batch = true;

    void Awake() override;
    /// Builds (or takes the shared copy of) the mesh and hands it to the renderer again.
    void Rebuild();
    /// The mesh in use, or null before it woke.
    Ref<Mesh> builtMesh() const { return mesh_; }
    /// Triangles of the mesh in use.
    int triangleCount() const;
    /// The surface of each submesh of the mesh in use.
    const std::vector<Surface>& surfaces() const { return surfaces_; }

    /// Meshes built so far in this run and shared between pieces.
    static int sharedMeshCount();
    /// Kinds repeated all over town with a handful of shapes (trees, lamps, benches, cars,
    /// stalls) draw best as instances of their shared meshes: a TownBatch leaves them alone.
    virtual bool drawsAsInstances() const { return false; }

protected:
    /// Everything the shape depends on, as text: equal keys share a mesh.
    virtual std::string meshKey() const = 0;
    /// Fills b with the shape, in the object's local space (y up, ground at 0).
    virtual void buildMesh(MeshBuilder& b) const = 0;
    /// Flat ground and the map only receive shadows.
    virtual bool castsShadows() const { return true; }

private:
    Ref<Mesh> mesh_;
    std::vector<Surface> surfaces_;
};

/// Writes numbers, colours and text into a mesh key.
class MeshKey {
public:
    explicit MeshKey(const char* kind) { s_ << kind; }
    MeshKey& operator<<(float v) {
        s_ << '|' << v;
        return *this;
    }
    MeshKey& operator<<(int v) {
        s_ << '|' << v;
        return *this;
    }
    MeshKey& operator<<(bool v) {
        s_ << '|' << (v ? 1 : 0);
        return *this;
    }
    MeshKey& operator<<(const Color& c) {
        s_ << '|' << c.r << ',' << c.g << ',' << c.b;
        return *this;
    }
    MeshKey& operator<<(const Vector3& v) {
        s_ << '|' << v.x << ',' << v.y << ',' << v.z;
        return *this;
    }
    MeshKey& operator<<(const std::string& t) {
        s_ << '|' << t;
        return *this;
    }
    std::string str() const { return s_.str(); }

private:
    std::ostringstream s_;
};

}  // namespace dd
