// MeshBuilder: how the game makes its meshes in code — the town's scenery, the archery props,
// the cast's people. Geometry goes under a placement (a matrix; push and pop keep the earlier
// ones) into the submesh of its surface (surfaces are numbered in the order they are first
// used, or fixed up front), and build() turns it into a library mesh with the channels the
// geometry gave (normals, uvs, colours, bone weights; normals made smooth when none were given).
// Three families of shapes share it:
// - flat-shaded pieces in the builder's `color` with planar uvs in metres (so tiling textures
//   line up from wall to wall) and a soft darkening near the ground: quads, boxes, prisms,
//   cones, jittered blobs, discs and gables;
// - smooth pieces in a colour of their own: ellipsoids (with bumps and painted colours),
//   tubes, cones, turned boxes, flat rings, grids and curves;
// - raw vertices (with uvs and bone weights) and triangles facing a given way, for callers
//   with their own shapes (the cast's lofts).
// Depends on core math and render/mesh.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace dd {

class MeshBuilder {
public:
    /// Box faces, for leaving out the ones nobody sees.
    enum Face : unsigned { Left = 1, Right = 2, Bottom = 4, Top = 8, Back = 16, Front = 32, AllFaces = 63, Sides = 51 };

    /// A surface: which submesh (and so which material) geometry goes into. Any enum of the
    /// caller's or an int.
    class SurfaceId {
    public:
        constexpr SurfaceId(int id = 0) : id_(id) {}
        template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
        constexpr SurfaceId(E e) : id_(static_cast<int>(e)) {}
        constexpr int value() const { return id_; }
        constexpr bool operator==(SurfaceId o) const { return id_ == o.id_; }

    private:
        int id_;
    };

    /// Surface of the geometry that follows.
    SurfaceId surface;
    /// Colour of the flat pieces that follow.
    Color color = Color::white();
    /// Below this local height (metres, in the mesh's frame) flat pieces darken towards
    /// `groundShade` at height 0; 0 switches the darkening off.
    float shadeHeight = 0;
    float groundShade = 0.7f;
    /// When set, every flat piece's vertex colour goes through it with its surface (a
    /// per-surface colour correction, such as dividing out a texture's mean).
    std::function<Color(int surface, const Color& c)> tint;
    /// Placement of everything added from now on, local to the mesh.
    Matrix4x4 place = Matrix4x4::identity();

    /// Moves the frame of what follows by offset (in the current frame) and turns it about y.
    void push(Vector3 offset, float yawDeg = 0);
    /// Same with a full rotation and a scale.
    void push(Vector3 offset, Quaternion rotation, Vector3 scale = Vector3::one());
    /// Back to the placement before the last push.
    void pop();
    /// Surfaces 0..count-1 are submeshes 0..count-1 (even when left empty); call before any geometry.
    void fixSurfaces(int count);

    // ---- flat-shaded pieces, in `color` ---------------------------------------------------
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
    void boxAt(Vector3 center, Vector3 size, unsigned faces = AllFaces) { box(center - size * 0.5f, center + size * 0.5f, faces); }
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

    // ---- smooth pieces, each in its own colour -------------------------------------------
    /// An ellipsoid; bump(u, v) (u around 0..1, v from top 0 to bottom 1) scales its radius.
    void ellipsoid(Vector3 center, Vector3 radii, Color c, int around = 18, int rings = 12,
                   const std::function<float(float, float)>& bump = {});
    /// The same with a colour per point: paint(u, v).
    void ellipsoid(Vector3 center, Vector3 radii, const std::function<Color(float, float)>& paint, int around, int rings,
                   const std::function<float(float, float)>& bump = {});
    /// A tube from a to b with radii ra at a and rb at b, closed at both ends.
    void tube(Vector3 a, Vector3 b, float ra, float rb, Color c, int around = 10);
    /// A cone from base (radius r) to tip.
    void cone(Vector3 base, Vector3 tip, float r, Color c, int around = 10);
    /// A box of full size round center, turned by rot.
    void turnedBox(Vector3 center, Vector3 size, Color c, Quaternion rot = Quaternion::identity());
    /// A flat ring (r0 = 0 gives a disc) in the plane through center with this normal, both sides.
    void ring(Vector3 center, Vector3 normal, float r0, float r1, Color c, int around = 32);
    /// A flat, upward-facing grid of nx by nz cells between two corners (y from the first),
    /// coloured by colour(x, z).
    void grid(Vector3 from, Vector3 to, int nx, int nz, const std::function<Color(float, float)>& colour);
    /// A tube bent along the points, radius r all along.
    void curve(const std::vector<Vector3>& points, float r, Color c, int around = 8);

    // ---- raw vertices and triangles ------------------------------------------------------
    /// A placed vertex with its normal (turned with it).
    int vertex(Vector3 p, Vector3 n, Color c);
    /// A vertex as given (not placed), with texture coordinates and the bones that move it;
    /// the mesh's normals are then made smooth.
    int vertex(Vector3 p, Vector2 uv, const BoneWeight& w, Color c = Color::white());
    /// A copy of vertex i (every channel); returns the copy's index.
    int duplicate(int i);
    /// A triangle of the current surface turned to face its vertices' normals; slivers are dropped.
    void triangle(int a, int b, int c);
    /// A triangle of surface s whose front faces along `out`.
    void triangle(SurfaceId s, int a, int b, int c, Vector3 out);

    /// The vertex channels so far, for callers that rework them (bend weights, recolour, pose).
    std::vector<Vector3>& positions() { return pos_; }
    const std::vector<Vector3>& positions() const { return pos_; }
    std::vector<Vector2>& uvs() { return uv_; }
    std::vector<Color>& colors() { return col_; }
    std::vector<BoneWeight>& weights() { return w_; }
    /// The triangle list of surface s (made empty if it has none yet).
    std::vector<int>& triangles(SurfaceId s) { return tris_[static_cast<std::size_t>(submesh(s))]; }
    /// Every submesh's triangles, in submesh order.
    const std::vector<std::vector<int>>& submeshes() const { return tris_; }

    bool empty() const { return pos_.empty(); }
    int vertexCount() const { return static_cast<int>(pos_.size()); }
    int triangleCount() const;
    /// The surfaces in submesh order.
    const std::vector<int>& surfaces() const { return order_; }
    /// Normals summed over every vertex at the same position from the faces round it, so seams
    /// and hems do not show.
    std::vector<Vector3> smoothNormals() const;
    /// Fills a new library mesh and returns it.
    Ref<Mesh> build(const std::string& name) const;

private:
    int submesh(SurfaceId s);
    void emit(const Vector3* p, int n, Vector3 normal, const Vector2* uvs = nullptr);
    Vector3 placed(Vector3 p) const { return place.multiplyPoint3x4(p); }
    Vector3 turned(Vector3 v) const { return place.multiplyVector(v); }

    std::vector<Matrix4x4> saved_;
    std::vector<Vector3> pos_, nrm_;
    std::vector<Vector2> uv_;
    std::vector<Color> col_;
    std::vector<BoneWeight> w_;
    bool normals_ = false, uvs_ = false, weights_ = false;  // channels some vertex gave
    std::vector<std::vector<int>> tris_;
    std::vector<int> order_;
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

}  // namespace dd
