// PropMesh: builds the archery scene's parametric models (fruit bodies and faces, bows,
// arrows, targets, trees, fences) as vertex-coloured triangle meshes, shape by shape, under
// a current placement. One white lit material, shared by every prop, shows the colours.
// Depends on core math, render (Mesh, Material).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace dd {

class PropMesh {
public:
    using Matrix = Matrix4x4;
    /// A colour for a point of the ground: colour(x, z).
    using VertexColour = std::function<Color(float, float)>;

    /// Placement applied to every shape added from now on (local to the mesh).
    Matrix4x4 place = Matrix4x4::identity();

    /// An ellipsoid; bump(u, v) (u around 0..1, v from top 0 to bottom 1) scales its radius.
    void ellipsoid(Vector3 center, Vector3 radii, Color color, int around = 18, int rings = 12,
                   const std::function<float(float, float)>& bump = {});
    /// The same with a colour per point: paint(u, v).
    void ellipsoid(Vector3 center, Vector3 radii, const std::function<Color(float, float)>& paint, int around,
                   int rings, const std::function<float(float, float)>& bump = {});
    /// A tube from a to b with radii ra at a and rb at b, closed at both ends.
    void tube(Vector3 a, Vector3 b, float ra, float rb, Color color, int around = 10);
    /// A box of full size around center, turned by rot.
    void box(Vector3 center, Vector3 size, Color color, Quaternion rot = Quaternion::identity());
    /// A flat ring (r0 = 0 gives a disc) in the plane through center with this normal, both sides.
    void ring(Vector3 center, Vector3 normal, float r0, float r1, Color color, int around = 32);
    /// A cone from base (radius r) to tip.
    void cone(Vector3 base, Vector3 tip, float r, Color color, int around = 10);
    /// A flat, upward-facing grid of nx by nz cells between two corners (y from the first).
    void grid(Vector3 from, Vector3 to, int nx, int nz, const VertexColour& colour);
    /// A tube bent along the points, radius r all along.
    void curve(const std::vector<Vector3>& points, float r, Color color, int around = 8);

    bool empty() const { return v_.empty(); }
    /// The mesh made of everything added so far.
    Ref<Mesh> finish(const std::string& name) const;

    /// The shared white material that shows vertex colours, lit.
    static Ref<Material> material();

private:
    int vertex(Vector3 p, Vector3 n, Color c);
    void triangle(int a, int b, int c);
    std::vector<Vector3> v_, n_;
    std::vector<Color> c_;
    std::vector<int> tri_;
};

}  // namespace dd
