// The render module's two builders for content made in code: the mesh builder (surfaces and
// their submeshes, placement, faces turned outward, the channels a mesh gets) and the painter
// (soft-edged shapes in pixels and in icon space, painted over each other, as texture bytes).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"

namespace dd {
namespace {

enum class Kind { Wall, Roof, Glass };

// Every triangle's front (clockwise winding, the renderer's rule) faces away from `inside`.
void expectFacesOut(const Mesh& m, Vector3 inside) {
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.getTriangles(s);
        for (int i = 0; i + 2 < t.count(); i += 3) {
            const Vector3 a = m.vertices()[t[i]], b = m.vertices()[t[i + 1]], c = m.vertices()[t[i + 2]];
            const Vector3 front = Vector3::cross(b - a, c - a);
            EXPECT_GT(Vector3::dot(front, (a + b + c) * (1.0f / 3) - inside), 0) << "submesh " << s << " triangle " << i / 3;
        }
    }
}

TEST(MeshBuilder, SurfacesPlacementFacingAndChannels) {
    log::setEcho(false);
    // Flat pieces: submeshes in the order their surfaces first come, placed, tinted, with uvs.
    MeshBuilder flat;
    flat.tint = [](int surface, const Color& c) { return surface == static_cast<int>(Kind::Glass) ? c.withAlpha(0.5f) : c; };
    flat.surface = Kind::Roof;
    flat.push({10, 0, 0}, 90);
    flat.boxAt({0, 1, 0}, {2, 2, 2});
    flat.pop();
    flat.surface = Kind::Glass;
    flat.quad({-1, 0, 3}, {1, 0, 3}, {1, 1, 3}, {-1, 1, 3}, {0, 0, 1});
    flat.surface = Kind::Roof;
    flat.tri({0, 5, 0}, {1, 5, 0}, {0, 5, 1}, {0, 1, 0});
    ASSERT_EQ(flat.surfaces(), (std::vector<int>{static_cast<int>(Kind::Roof), static_cast<int>(Kind::Glass)}));
    Ref<Mesh> m = flat.build("flat");
    ASSERT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->getTriangles(0).count(), 6 * 2 * 3 + 3);  // the box and the later triangle share the roof's submesh
    EXPECT_EQ(m->getTriangles(1).count(), 2 * 3);
    EXPECT_EQ(m->uv().count(), m->vertexCount());
    EXPECT_EQ(m->boneWeights().count(), 0);
    for (int k = 0; k < 36; ++k) {  // the box's corners went where the push put them
        const Vector3 v = m->vertices()[m->getTriangles(0)[k]];
        EXPECT_NEAR(std::fabs(v.x - 10), 1, 1e-4f);
        EXPECT_NEAR(std::fabs(v.z), 1, 1e-4f);
    }
    expectFacesOut(*m, {10, 1, 0});
    for (int i : m->getTriangles(1)) EXPECT_FLOAT_EQ(m->colors()[i].a, 0.5f);
    for (int i : m->getTriangles(0)) EXPECT_FLOAT_EQ(m->colors()[i].a, 1.0f);

    // Smooth pieces under a placement: normals turned with it, no uvs; faces outward.
    MeshBuilder smooth;
    smooth.place = Matrix4x4::trs({0, 2, 0}, Quaternion::euler(0, 0, 90), Vector3::one());
    smooth.ellipsoid({0, 0, 0}, {1, 0.5f, 0.5f}, Color::red(), 12, 8);
    Ref<Mesh> e = smooth.build("egg");
    EXPECT_EQ(e->uv().count(), 0);
    EXPECT_EQ(e->normals().count(), e->vertexCount());
    EXPECT_NEAR(e->bounds().size().y, 2, 1e-3f);  // its long axis now stands up
    expectFacesOut(*e, {0, 2, 0});

    // Raw vertices into fixed surfaces: empty ones keep their place, normals made smooth.
    MeshBuilder raw;
    raw.fixSurfaces(3);
    BoneWeight w;
    w.index[0] = 2;
    const int a = raw.vertex({0, 0, 0}, {0, 0}, w), b = raw.vertex({1, 0, 0}, {1, 0}, w), c = raw.vertex({0, 0, 1}, {0, 1}, w);
    raw.triangle(2, a, b, c, {0, -1, 0});
    Ref<Mesh> r = raw.build("raw");
    ASSERT_EQ(r->subMeshCount(), 3);
    EXPECT_EQ(r->getTriangles(0).count(), 0);
    EXPECT_EQ(r->getTriangles(2).count(), 3);
    EXPECT_EQ(r->boneWeights()[0].index[0], 2);
    for (const Vector3& n : r->normals()) EXPECT_NEAR(n.y, -1, 1e-5f);
    expectFacesOut(*r, {0.3f, 1, 0.3f});
}

TEST(Painter, ShapesInPixelsAndIconSpacePaintOverEachOtherWithASoftEdge) {
    Painter p(16, 16, Color::clear());
    p.box(0, 0, 16, 8, 0, Color::red());                // the lower half, in pixels
    p.fill(sdf::circle({0, 0}, 0.5f), Color::blue());   // a disc of a quarter of the width, in icon space
    p.cut(sdf::box({0.75f, 0.75f}, {0.25f, 0.25f}, 0));  // the top right corner cleared
    EXPECT_EQ(p.at(8, 8), Color::blue());
    EXPECT_EQ(p.at(1, 1), Color::red());
    EXPECT_EQ(p.at(1, 14).a, 0.0f);
    EXPECT_EQ(p.at(15, 15).a, 0.0f);
    // A texel the edge of a disc runs through is half covered: half green over the red.
    p.disc(4.5f, 4.5f, 2, Color::green());
    EXPECT_EQ(p.at(4, 4), Color::green());
    const Color edge = p.at(4, 2);
    EXPECT_NEAR(edge.r, 0.5f, 1e-5f);
    EXPECT_NEAR(edge.g, 0.5f, 1e-5f);
    EXPECT_NEAR(edge.a, 1.0f, 1e-5f);
    const std::vector<std::uint8_t> bytes = p.bytes();
    ASSERT_EQ(bytes.size(), 16u * 16 * 4);
    EXPECT_EQ(bytes[(8 * 16 + 8) * 4 + 2], 255);
    Ref<Texture> t = p.add("Test/Painted");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixel(1, 1), Color::red());
    // The default clear is a transparent white: icons never darken at their edges.
    EXPECT_EQ(Painter(4).at(0, 0), Color(1, 1, 1, 0));
}

}  // namespace
}  // namespace dd
