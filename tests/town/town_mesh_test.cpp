// The town's parametric scenery: every kind builds a closed, consistently wound mesh whose
// normals face the way its triangles do; walls face outwards; UVs run in metres; pieces with
// the same fields share one mesh; the streets give blocks their height, collision and
// walkable surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "town/town_building.h"
#include "town/town_car.h"
#include "town/town_fence.h"
#include "town/town_ground.h"
#include "town/town_lamp.h"
#include "town/town_map.h"
#include "town/town_bench.h"
#include "town/town_patch.h"
#include "town/town_paving.h"
#include "town/town_prop.h"
#include "town/town_stall.h"
#include "town/town_streets.h"
#include "town/town_tree.h"

namespace dd {
namespace {

class TownMeshTest : public ::testing::Test {
protected:
    TownMeshTest() { log::setEcho(false); }
    ~TownMeshTest() override { log::setEcho(true); }

    // Adds the component to an inactive object, because the mesh is built on waking from the
    // fields as they stand then. Setup must therefore run before the object is switched on; fields
    // changed later are not covered by this helper. An empty setup leaves the defaults and is
    // skipped, since calling an empty std::function throws.
    template <class T>
    T& piece(const std::function<void(T&)>& setup = {}) {
        GameObject& go = GameObject::create(T::staticType().name);
        go.setActive(false);
        T& t = go.addComponent<T>();
        if (setup) setup(t);
        go.setActive(true);  // wakes: builds the mesh
        return t;
    }

    World world;
};

// Triangles of m wound against their stored normals (clockwise seen from the front).
int woundAgainstNormals(const Mesh& m) {
    int bad = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& tri = m.getTriangles(s);
        for (int i = 0; i + 2 < tri.count(); i += 3) {
            const Vector3 a = m.vertices()[tri[i]], b = m.vertices()[tri[i + 1]], c = m.vertices()[tri[i + 2]];
            // The order of the corners gives the direction: from a, an edge along +z and then one
            // along +x cross to +y, a face seen from above. Swapping b and c would turn it
            // downwards.
            const Vector3 n = Vector3::cross(b - a, c - a).normalized();
            // A dot product of 0.99 allows about 8 degrees between the two directions. Only the
            // first corner's normal is compared, so it has to stand for the whole face.
            if (Vector3::dot(n, m.normals()[tri[i]]) < 0.99f) ++bad;
        }
    }
    return bad;
}

// Every triangle's winding agrees with its stored normal, and its material is one of the
// shared town materials; the lighter shapes for far views are wound the same way, are no
// heavier than the one before and keep within the full shape's outline.
void expectConsistent(const TownMesh& t, const std::string& what) {
    Ref<Mesh> m = t.builtMesh();
    // A failed assertion leaves this helper but not the calling test, so the remaining kinds are
    // still checked.
    ASSERT_TRUE(m) << what;
    ASSERT_GT(t.triangleCount(), 0) << what;
    EXPECT_EQ(woundAgainstNormals(*m), 0) << what << ": triangles wound against their normals";
    Ref<Mesh> light = t.lightMesh(), far = t.farMesh();
    ASSERT_TRUE(light && far) << what;
    EXPECT_EQ(woundAgainstNormals(*light), 0) << what << " from afar";
    EXPECT_EQ(woundAgainstNormals(*far), 0) << what << " from farthest";
    // Index counts stand in for weight: far may equal light and light may equal the full mesh, but
    // neither may be heavier than the one before.
    EXPECT_LE(light->triangles().count(), m->triangles().count()) << what;
    EXPECT_LE(far->triangles().count(), light->triangles().count()) << what;
    for (const Mesh* l : {light.get(), far.get()}) {
        const Bounds full = m->bounds(), lb = l->bounds();
        for (int k = 0; k < 3; ++k) {
            // The lighter shape may shrink freely but may stick out by at most 0.25 m on each
            // side. If the full shape ends at x = 6, the lighter one may reach 6.25.
            EXPECT_GE(lb.min()[k], full.min()[k] - 0.25f) << what << " axis " << k;
            EXPECT_LE(lb.max()[k], full.max()[k] + 0.25f) << what << " axis " << k;
        }
    }
    Ref<MeshRenderer> r = t.getComponent<MeshRenderer>();
    ASSERT_TRUE(r) << what;
    // Materials are matched to surfaces by position, so the two counts have to agree.
    EXPECT_EQ(r->sharedMaterials.count(), m->subMeshCount()) << what << ": one material per surface";
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix.
    for (const Ref<Material>& mat : r->sharedMaterials) EXPECT_EQ(mat->name().rfind("Town/", 0), 0u) << what;
}

TEST_F(TownMeshTest, EveryKindBuildsAConsistentlyWoundMesh) {
    // Holds functions rather than finished pieces, so each piece is built just before it is
    // checked. The return type is spelled out because a deduced one would drop the reference.
    const struct {
        const char* name;
        std::function<TownMesh&()> make;
    } cases[] = {
        {"house, gabled", [&]() -> TownMesh& { return piece<TownBuilding>([](auto& b) { b.porch = true; b.shutters = true; }); }},
        {"terrace, hipped", [&]() -> TownMesh& { return piece<TownBuilding>([](auto& b) { b.kind = BuildingKind::Terrace; b.roof = RoofKind::Hipped; b.depth = 12; }); }},
        {"shop", [&]() -> TownMesh& { return piece<TownBuilding>([](auto& b) { b.kind = BuildingKind::Shop; b.roof = RoofKind::Flat; }); }},
        {"flats", [&]() -> TownMesh& { return piece<TownBuilding>([](auto& b) { b.kind = BuildingKind::Apartment; b.roof = RoofKind::Flat; b.storeys = 4; }); }},
        {"office", [&]() -> TownMesh& { return piece<TownBuilding>([](auto& b) { b.kind = BuildingKind::Office; b.roof = RoofKind::Flat; b.storeys = 8; b.width = 28; b.depth = 20; }); }},
        {"school", [&]() -> TownMesh& { return piece<TownBuilding>([](auto& b) { b.kind = BuildingKind::School; b.roof = RoofKind::Hipped; b.width = 40; b.depth = 14; b.storeys = 3; }); }},
        {"garage", [&]() -> TownMesh& { return piece<TownBuilding>([](auto& b) { b.kind = BuildingKind::Garage; b.storeys = 1; b.width = 4; }); }},
        {"broadleaf", [&]() -> TownMesh& { return piece<TownTree>(); }},
        {"conifer", [&]() -> TownMesh& { return piece<TownTree>([](auto& t) { t.kind = TreeKind::Conifer; }); }},
        {"poplar", [&]() -> TownMesh& { return piece<TownTree>([](auto& t) { t.kind = TreeKind::Poplar; }); }},
        {"bush", [&]() -> TownMesh& { return piece<TownTree>([](auto& t) { t.kind = TreeKind::Bush; t.height = 1.3f; }); }},
        {"street lamp", [&]() -> TownMesh& { return piece<TownLamp>(); }},
        {"park lamp", [&]() -> TownMesh& { return piece<TownLamp>([](auto& l) { l.kind = LampKind::Park; l.height = 3.4f; }); }},
        {"bench", [&]() -> TownMesh& { return piece<TownBench>(); }},
        {"stall", [&]() -> TownMesh& { return piece<TownStall>(); }},
        {"van", [&]() -> TownMesh& { return piece<TownCar>([](auto& c) { c.kind = CarKind::Van; }); }},
        {"saloon", [&]() -> TownMesh& { return piece<TownCar>([](auto& c) { c.kind = CarKind::Sedan; }); }},
        {"court", [&]() -> TownMesh& { return piece<TownPaving>([](auto& p) { p.size = {30, 17}; p.markings = PavingMarks::Court; p.edgeWidth = 0.3f; }); }},
        {"car park", [&]() -> TownMesh& { return piece<TownPaving>([](auto& p) { p.size = {12, 60}; p.markings = PavingMarks::Parking; }); }},
        {"round plaza", [&]() -> TownMesh& { return piece<TownPaving>([](auto& p) { p.round = true; p.tile = 1; p.edgeWidth = 0.4f; p.height = 0.1f; }); }},
        {"ground", [&]() -> TownMesh& { return piece<TownGround>([](auto& g) { g.extent = 100; }); }},
    };
    for (const auto& c : cases) expectConsistent(c.make(), c.name);
    // Counts from 0 to Hydrant, which relies on the values running without gaps and Hydrant being
    // the last. A kind added after it needs this bound moved, and the same goes for Hedge in the
    // loop below.
    for (int k = 0; k <= static_cast<int>(TownPropKind::Hydrant); ++k)
        expectConsistent(piece<TownProp>([k](auto& p) {
                             p.kind = static_cast<TownPropKind>(k);
                             p.size = {1.5f, 1.2f, 1.5f};
                         }),
                         std::string("prop ") + EnumNames<TownPropKind>::info().nameOf(k));
    for (int k = 0; k <= static_cast<int>(FenceKind::Hedge); ++k)
        expectConsistent(piece<TownFence>([k](auto& f) { f.kind = static_cast<FenceKind>(k); }),
                         std::string("fence ") + EnumNames<FenceKind>::info().nameOf(k));
}

TEST_F(TownMeshTest, WallsFaceOutwardsAndTheFootprintMatchesTheCollider) {
    for (RoofKind roof : {RoofKind::Flat, RoofKind::Gabled, RoofKind::Hipped}) {
        TownBuilding& b = piece<TownBuilding>([roof](auto& x) {
            x.width = 12;
            x.depth = 9;
            x.roof = roof;
        });
        Ref<Mesh> m = b.builtMesh();
        int walls = 0, inward = 0;
        for (int s = 0; s < m->subMeshCount(); ++s) {
            const auto& tri = m->getTriangles(s);
            for (int i = 0; i + 2 < tri.count(); i += 3) {
                const Vector3 a = m->vertices()[tri[i]], bb = m->vertices()[tri[i + 1]], c = m->vertices()[tri[i + 2]];
                const Vector3 mid = (a + bb + c) / 3.0f, n = m->normals()[tri[i]];
                // With a width of 12 and a depth of 9 centred on the origin, the walls stand at x
                // = ±6 and z = ±4.5. A triangle belongs to a wall if its middle lies within a
                // centimetre of one of these planes.
                const bool onX = std::fabs(std::fabs(mid.x) - 6) < 0.01f, onZ = std::fabs(std::fabs(mid.z) - 4.5f) < 0.01f;
                // Leaves out whatever lies off the wall planes, faces tilted up or down, the
                // lowest half metre and all above the wall height, so that roofs and low details
                // don't count as walls.
                if (!(onX || onZ) || std::fabs(n.y) > 0.1f || mid.y < 0.5f || mid.y > b.wallHeight()) continue;
                ++walls;
                // An outward normal has the same sign as the position of its wall. At x = -6 a
                // normal of -1 gives a product of 6, while an inward normal of 1 gives -6.
                if ((onX && n.x * mid.x < 0) || (onZ && n.z * mid.z < 0)) ++inward;
            }
        }
        // Four plain walls of two triangles each make eight. Without this check a filter that
        // matched nothing would pass the inward test unnoticed.
        EXPECT_GE(walls, 8);
        EXPECT_EQ(inward, 0) << "wall triangles facing into the house";
        // The walls stand on the footprint the generator gives the collider; the roof overhangs
        // a little and rises above the walls.
        const Bounds bounds = m->bounds();
        EXPECT_NEAR(bounds.min().y, 0, 1e-4);
        EXPECT_GT(bounds.max().y, b.wallHeight());
        // The width may exceed 12 by one overhang on each side plus a metre for details, and the
        // next line keeps it from falling short of the footprint.
        EXPECT_LT(bounds.size().x, 12 + 2 * b.roofOverhang + 1.0f);
        EXPECT_GE(bounds.size().x, 12);
        EXPECT_LT(bounds.size().z, 9 + 2 * 1.7f + 1.0f) << "porch and steps stick out at the front only";
    }
}

TEST_F(TownMeshTest, UvsRunInMetresSoTexturesTileEvenly) {
    TownPaving& p = piece<TownPaving>([](auto& x) { x.size = {6, 4}; });
    Ref<Mesh> m = p.builtMesh();
    // Starts the range inside out so that the first UV sets both ends. Only the spread is
    // compared, so the texture may start at any offset.
    float lo = 1e9f, hi = -1e9f;
    for (const Vector2& uv : m->uv()) {
        lo = std::min(lo, uv.x);
        hi = std::max(hi, uv.x);
    }
    EXPECT_NEAR(hi - lo, 6.0f, 1e-4) << "one unit of UV per metre";
}

TEST_F(TownMeshTest, PiecesWithTheSameFieldsShareOneMesh) {
    TownTree& a = piece<TownTree>([](auto& t) { t.variant = 2; });
    TownTree& b = piece<TownTree>([](auto& t) { t.variant = 2; });
    TownTree& c = piece<TownTree>([](auto& t) { t.variant = 3; });
    TownLamp& l = piece<TownLamp>();
    EXPECT_TRUE(a.builtMesh() == b.builtMesh());
    EXPECT_FALSE(a.builtMesh() == c.builtMesh());
    // A tree and a lamp must not meet in one shared mesh either, so the kind of piece counts as
    // well as its fields.
    EXPECT_FALSE(a.builtMesh() == l.builtMesh());
    EXPECT_TRUE(a.getComponent<MeshRenderer>()->sharedMaterial() == b.getComponent<MeshRenderer>()->sharedMaterial());
    // A shared mesh freed by someone is built again rather than handed out dangling.
    Mesh::destroyAsset(a.builtMesh());
    // Has the same fields as a and b, so it asks for the very mesh just freed. Those two shared
    // it, which is why the checks go on with this piece alone.
    TownTree& d = piece<TownTree>([](auto& t) { t.variant = 2; });
    ASSERT_TRUE(d.builtMesh());
    EXPECT_GT(d.triangleCount(), 0);
}

TEST_F(TownMeshTest, StreetsRaiseTheBlocksAndGiveThemCollisionAndWalkableGround) {
    // Two streets at fixed x cut the town into three spans and one at fixed z into two, which
    // gives the six blocks.
    TownStreets& s = piece<TownStreets>([](auto& x) {
        x.streetsX = {-40, 40};
        x.streetsZ = {0};
        x.extent = 80;
        x.roadLength = 120;
    });
    const auto blocks = s.blocks();
    ASSERT_EQ(blocks.size(), 6u) << "three spans across by two";
    EXPECT_FLOAT_EQ(s.heightAt(-40, 10), 0) << "on the carriageway";
    EXPECT_FLOAT_EQ(s.heightAt(0, 0), 0) << "the junction-free street along x";
    EXPECT_FLOAT_EQ(s.heightAt(0, 20), 0.14f) << "on a block";
    // This point is 5.5 m from the street's centre at x = -40 and already raised; the next is 3 m
    // from it and still at road level. The kerb lies between the two.
    EXPECT_FLOAT_EQ(s.heightAt(-34.5f, 20), 0.14f) << "on the pavement";
    EXPECT_FLOAT_EQ(s.heightAt(-37, 20), 0) << "a metre inside the kerb is still road";
    // A block between the two x streets and north of the z street meets those three; the town's edge is no street.
    const auto& mid = *std::find_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.x0 > -40 && b.x1 < 40 && b.z0 > 0; });
    // The first three flags are the sides that meet a street. The last is the side away from the
    // street at z = 0, where the town ends.
    EXPECT_TRUE(mid.street[0] && mid.street[1] && mid.street[2]);
    EXPECT_FALSE(mid.street[3]);
    Ref<MeshCollider> col = s.getComponent<MeshCollider>();
    ASSERT_TRUE(col);
    // Each quad takes two triangles, or six indices, so six blocks of five quads come to 180.
    EXPECT_EQ(col->indices().size(), blocks.size() * 5 * 6) << "a top and four kerb slopes per block";
    Ref<NavMeshSource> nav = s.getComponent<NavMeshSource>();
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->shape, NavShape::Mesh);
    // The walkable surface has only the four top corners of each block, 24 in all, without the
    // kerb slopes that the collider has. That is why every vertex below sits at 0.14.
    EXPECT_EQ(nav->vertices.count(), static_cast<int>(blocks.size()) * 4);
    for (const Vector3& v : nav->vertices) EXPECT_FLOAT_EQ(v.y, 0.14f);
}

// Patches of the streets, side by side, hold the whole grid: every face cut along the patches'
// edges, none outside its patch, none twice (the kerb faces lying in a shared edge too).
TEST_F(TownMeshTest, StreetPatchesSideBySideHoldTheWholeGridOnce) {
    TownStreets& s = piece<TownStreets>([](auto& x) {
        x.streetsX = {-20};
        x.streetsZ = {20};
        x.extent = 40;
        x.roadLength = 60;
    });
    // Adds up the area of all triangles and counts corners lying outside the given rectangle, with
    // 0.1 mm of slack for rounding. The y of mn and mx stands for z in the world. The count runs
    // on from call to call, so a single check at the end covers every patch.
    auto area = [](const Mesh& m, int& outside, Vector2 mn, Vector2 mx) {
        double sum = 0;
        for (int k = 0; k < m.subMeshCount(); ++k) {
            const auto& tri = m.getTriangles(k);
            for (int i = 0; i + 2 < tri.count(); i += 3) {
                const Vector3 a = m.vertices()[tri[i]], b = m.vertices()[tri[i + 1]], c = m.vertices()[tri[i + 2]];
                // Half the length of the cross product is the triangle's area in space, so upright
                // kerb faces count too; an area measured on the ground would miss them.
                sum += Vector3::cross(b - a, c - a).magnitude() / 2;
                for (const Vector3& p : {a, b, c})
                    if (p.x < mn.x - 1e-4f || p.x > mx.x + 1e-4f || p.z < mn.y - 1e-4f || p.z > mx.y + 1e-4f) ++outside;
            }
        }
        return sum;
    };
    int outside = 0;
    // The limits are so wide that no corner of the whole grid counts as outside.
    const double whole = area(*s.builtMesh(), outside, {-1e9f, -1e9f}, {1e9f, 1e9f});
    double parts = 0;
    // The grid runs out to 60 m; the patches meet at a street's centre (-20, 20), in a block (0)
    // and along a block's kerb (-16, 24), where the kerb's face lies in the edge.
    const float cuts[] = {-60, -20, -16, 0, 20, 24, 60};
    // Seven cuts make six spans each way, so 36 patches cover the grid from -60 to 60 without
    // gaps.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            TownPatch& p = piece<TownPatch>([&](auto& x) {
                // The patch takes its faces from the streets piece, which must already be built
                // and must be set before the patch wakes.
                x.source = &s;
                x.min = {cuts[i], cuts[j]};
                x.max = {cuts[i + 1], cuts[j + 1]};
            });
            parts += area(*p.builtMesh(), outside, p.min, p.max);
            EXPECT_EQ(woundAgainstNormals(*p.builtMesh()), 0);
        }
    EXPECT_EQ(outside, 0);
    // A lost face makes the sum too small and a doubled one too large. The grid covers some 14,400
    // square metres, so the tolerance is about 0.14; a kerb face 0.14 m high counted twice would
    // exceed it after little more than a metre of length.
    EXPECT_NEAR(parts, whole, whole * 1e-5);
}

TEST_F(TownMeshTest, MapShapesLieOnTheirLevelsUnlit) {
    TownMap& m = piece<TownMap>([](auto& x) {
        TownMapShape ground, house;
        ground.size = {100, 100};
        house.center = {5, 5};
        house.size = {4, 3};
        // A layer is raised by its number times the step: 5 x 0.02 puts the house at 0.1, the top
        // of the bounds below. The ground keeps its default layer and gives the lower end at 0.
        house.layer = 5;
        house.round = true;
        x.shapes = {ground, house};
        x.step = 0.02f;
    });
    const Bounds b = m.builtMesh()->bounds();
    EXPECT_NEAR(b.min().y, 0, 1e-5);
    EXPECT_NEAR(b.max().y, 0.1f, 1e-5);
    EXPECT_FALSE(m.getComponent<MeshRenderer>()->sharedMaterial()->lit());
}

// Pins the numbers as well as the names, so renumbering a layer fails here even where lookups by
// name would go on working.
TEST_F(TownMeshTest, TheOpenWorldsLayersHaveNames) {
    EXPECT_EQ(LayerMask::nameToLayer("Obstacles"), 8);
    EXPECT_EQ(LayerMask::nameToLayer("Player"), 9);
    EXPECT_EQ(LayerMask::nameToLayer("Enemy"), 10);
    EXPECT_EQ(LayerMask::nameToLayer("Map"), 11);
}

}  // namespace
}  // namespace dd
