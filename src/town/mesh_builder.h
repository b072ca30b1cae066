// MeshBuilder: the kit the town's scenery components build their meshes with — quads, boxes,
// cylinders, cones, low-poly blobs and gables, flat-shaded, with planar UVs in metres (so
// tiling textures line up from wall to wall), vertex colours (each piece's own colour, with a
// soft darkening towards the ground that stands in for contact shade) and one submesh per
// surface kind. Geometry goes through a placement stack (offset and turn about y) so a part
// can be built in its own frame. Depends on core math and render/mesh.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "town/town_surfaces.h"

namespace dd {

class MeshBuilder {
public:
    /// Box faces, for leaving out the ones nobody sees.
    enum Face : unsigned { Left = 1, Right = 2, Bottom = 4, Top = 8, Back = 16, Front = 32, AllFaces = 63, Sides = 51 };

    /// Surface of the geometry that follows (picks its submesh and material).
    Surface surface = Surface::Plaster;
    /// Vertex colour of the geometry that follows.
    Color color = Color::white();
    /// Below this local height (metres, in the builder's root frame) vertices darken towards
    /// `groundShade` at height 0; 0 switches the darkening off.
    float shadeHeight = 0;
    float groundShade = 0.7f;

    /// Moves the frame of what follows by offset (in the current frame) and turns it about y.
    void push(Vector3 offset, float yawDeg = 0);
    /// Same with a full rotation and a scale.
    void push(Vector3 offset, Quaternion rotation, Vector3 scale = Vector3::one());
    void pop();

    /// A flat quad; a, b, c, d run clockwise seen from its front, or in either order when
    /// `outward` (in the current frame) says which way the front faces.
    void quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward = Vector3::zero());
    /// A flat triangle, the same way.
    void tri(Vector3 a, Vector3 b, Vector3 c, Vector3 outward = Vector3::zero());
    /// A quad with its own texture coordinates (for cut-out textures that span a whole part).
    void quadUV(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc, Vector2 ud,
                Vector3 outward = Vector3::zero());
    /// An axis-aligned box from mn to mx (in the current frame), with the chosen faces.
    void box(Vector3 mn, Vector3 mx, unsigned faces = AllFaces);
    /// Same from its centre and full size.
    void boxAt(Vector3 center, Vector3 size, unsigned faces = AllFaces) {
        box(center - size * 0.5f, center + size * 0.5f, faces);
    }
    /// An upright prism of n sides from base centre, radius r at the bottom and rTop at the top.
    void cylinder(Vector3 base, float r, float h, int sides, bool top = true, bool bottom = false, float rTop = -1);
    /// An upright cone.
    void cone(Vector3 base, float r, float h, int sides, bool bottom = true);
    /// A low-poly ellipsoid with its vertices pushed in and out by up to `jitter` (a fraction
    /// of the radius), the same for the same seed.
    void blob(Vector3 center, Vector3 radii, int rings, int segments, float jitter, std::uint32_t seed, bool bottom = true);
    /// A horizontal disc facing up.
    void disc(Vector3 center, float r, int sides);
    /// A triangular prism along x from x0 to x1: ridge at height h above y0, eaves z0..z1.
    void gable(float x0, float x1, float y0, float z0, float z1, float h, bool ends = true);

    int vertexCount() const { return static_cast<int>(pos_.size()); }
    int triangleCount() const;
    /// The surfaces in submesh order.
    const std::vector<Surface>& surfaces() const { return order_; }
    /// Fills a new library mesh and returns it.
    Ref<Mesh> build(const std::string& name) const;

private:
    struct Frame {
        Matrix4x4 m;
        Quaternion r;
    };
    int submesh();
    void emit(const Vector3* p, int n, Vector3 normal, const Vector2* uvs = nullptr);
    Vector3 place(Vector3 p) const;
    Vector3 turn(Vector3 v) const;

    std::vector<Frame> stack_;
    std::vector<Vector3> pos_, nrm_;
    std::vector<Vector2> uv_;
    std::vector<Color> col_;
    std::vector<std::vector<int>> tris_;
    std::vector<Surface> order_;
};

/// A small deterministic random source for shape variation (same seed, same shapes).
class ShapeRandom {
public:
    explicit ShapeRandom(std::uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
    /// Uniform in [0, 1).
    float next();
    /// Uniform in [a, b).
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    std::uint32_t s_;
};

/// c with its brightness scaled by k (alpha kept).
inline Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
/// c blended towards d by t.
inline Color mix(Color c, Color d, float t) {
    return {c.r + (d.r - c.r) * t, c.g + (d.g - c.g) * t, c.b + (d.b - c.b) * t, c.a + (d.a - c.a) * t};
}

}  // namespace dd
