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
#include "platform/render/impostor.h"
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

/// A piece seen from the farthest off as a cut-out card: two crossed planes through its
/// origin, one showing it from the front (in the piece's x-y plane), one from the side (z-y),
/// each frame's extent multiplied by scale (across, up).
struct TownCard {
    ImpostorFrame front, side;
    Vector2 scale{1, 1};
};

/// A mesh builder for town pieces: vertex colours divided by their surface's texture mean.
MeshBuilder townBuilder();
/// The surfaces of a town builder's submeshes, in order.
std::vector<Surface> townSurfaces(const MeshBuilder& b);

class TownMesh : public Behaviour {
    DD_OBJECT(TownMesh, Behaviour)
public:
    /// Lets a TownBatch on a parent merge this piece into its block's mesh (false keeps the
    /// piece drawn on its own, for scenery that a story moves or hides).
    bool batch = true;
    /// Draws itself; false for a big piece drawn in parts by TownPatch pieces (the street grid,
    /// the land), which keeps its shape for them and its collision.
    bool drawn = true;

    void Awake() override;
    /// Builds (or takes the shared copy of) the mesh and hands it to the renderer again.
    void Rebuild();
    /// The mesh in use, or null before it woke.
    Ref<Mesh> builtMesh() const { return mesh_; }
    /// What the mesh in use was shared by (its kind and fields), "" before it woke.
    const std::string& sharedKey() const { return key_; }
    /// Triangles of the mesh in use.
    int triangleCount() const;
    /// The surface of each submesh of the mesh in use.
    const std::vector<Surface>& surfaces() const { return surfaces_; }
    /// The lighter shape seen from afar (and cast into the shadow map), shared like the mesh
    /// and made on first use; the mesh itself for kinds that have no lighter shape, null
    /// before it woke. Its surfaces come with it.
    Ref<Mesh> lightMesh(const std::vector<Surface>** surfaces = nullptr) const;
    /// The lightest shape, for the farthest views: made by buildFarMesh, or the lighter shape
    /// for kinds that have no lightest one.
    Ref<Mesh> farMesh(const std::vector<Surface>** surfaces = nullptr) const;
    /// Whether the piece casts shadows (flat ground and the map only receive them).
    bool castsShadow() const { return castsShadows(); }
    /// Fills card and returns true for kinds drawn as a card in the farthest views (trees).
    virtual bool farCard(TownCard& card) const { return false; }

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
    /// Fills b with the lighter shape for far views — the same outline, small parts left out
    /// or flattened onto the faces they stand on — and returns true; false (the default) when
    /// the kind is light enough as it is.
    virtual bool buildLightMesh(MeshBuilder& b) const { return false; }
    /// Fills b with the lightest shape for the farthest views and returns true; false (the
    /// default) when the lighter shape will do.
    virtual bool buildFarMesh(MeshBuilder& b) const { return false; }
    /// Makes the mesh named name and the surface of each submesh; by default through buildMesh.
    virtual Ref<Mesh> makeMesh(const std::string& name, std::vector<Surface>& surfaces) const;
    /// Makes the lighter mesh the same way, or returns null when the kind has none; by
    /// default through buildLightMesh.
    virtual Ref<Mesh> makeLightMesh(const std::string& name, std::vector<Surface>& surfaces) const;
    /// Flat ground and the map only receive shadows.
    virtual bool castsShadows() const { return true; }

private:
    std::string key_;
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
