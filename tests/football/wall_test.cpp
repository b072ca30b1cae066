// The free-kick wall: players by shot angle, line-up on the ball-to-near-post line 11 m up
// the pitch, hiding, and the see-through switch.
#include "mechanics_fixture.h"

namespace dd::test {

namespace {

// Checks a free-kick wall built in a small scene of seven tagged capsule figures and two goal
// posts. Each test switches the wall on or off, hands it a ball position, then reads back which
// figures are active and where they stand. Figures are shared between the editor list and the
// line-up list, and the tests count both to see that the total stays seven. Building needs the
// switch turned on first, because a ball given to a switched-off wall shows nobody.
class WallTest : public MechanicsTest {
protected:
    void SetUp() override {
        GameObject& go = GameObject::create("Wall");
        // The batch stays open until the figures and both posts are assigned, so the wall is fully
        // wired by the time it closes.
        world.beginBatch();
        wall = Ref<Wall>(go.addComponent<Wall>());
        for (int i = 0; i < 7; ++i) {
            GameObject& p = createPrimitive(PrimitiveType::Capsule, "Player" + std::to_string(i));
            p.setTag("Wall");
            wall->_bodiesEditor.push_back(Ref<GameObject>(p));
        }
        GameObject& l = GameObject::create("PoleLeft");
        l.transform().setPosition({-3.66f, 0, 0});
        GameObject& r = GameObject::create("PoleRight");
        r.transform().setPosition({3.66f, 0, 0});
        wall->_poleLeft = Ref<Transform>(l.transform());
        wall->_poleRight = Ref<Transform>(r.transform());
        world.endBatch();
    }
    // Counts active figures across both lists, since building a wall moves figures between them
    // and one list alone would miss some.
    int shown() const {
        int n = 0;
        for (auto* list : {&wall->_bodies, &wall->_bodiesEditor})
            for (auto& b : *list) n += b->activeSelf() ? 1 : 0;
        return n;
    }
    Ref<Wall> wall;
};

struct WallCase {
    float yaw;
    int players;
};

class WallSizeTest : public WallTest, public ::testing::WithParamInterface<WallCase> {};

}  // namespace

// The expected size drops by one at 10, 20, 30 and 40 degrees, ignores the sign of the yaw and
// stops at two: 9.9 gives 6, -10 gives 5, -60 gives 2.
TEST_P(WallSizeTest, PlayersByShotAngle) {
    const WallCase c = GetParam();
    EXPECT_EQ(Wall::playersForYaw(c.yaw), c.players);
    // The same through a ball 22 m out at that heading.
    // Nudged off the boundary so that rounding in the heading cannot cross it.
    const float nudged = c.yaw + 0.01f * mathf::sign(c.yaw);
    const float a = nudged * mathf::Deg2Rad;
    // Positive yaw puts the ball at negative x, as the heading runs from the ball to the goal
    // centre: 30.01 degrees gives roughly (-11, 0.16, -19.05).
    const Vector3 ball(-22 * mathf::sin(a), 0.16f, -22 * mathf::cos(a));
    EXPECT_NEAR(Wall::yawFor(ball), nudged, 1e-3f);
    wall->setIsWall(true);
    wall->setWall(ball);
    EXPECT_EQ(wall->_bodies.count(), c.players);
    EXPECT_EQ(wall->_bodies.count() + wall->_bodiesEditor.count(), 7);
    EXPECT_EQ(shown(), c.players);
}

INSTANTIATE_TEST_SUITE_P(Table, WallSizeTest,
                         ::testing::Values(WallCase{0, 6}, WallCase{9.9f, 6}, WallCase{-10, 5}, WallCase{15, 5},
                                           WallCase{20, 4}, WallCase{-29, 4}, WallCase{30, 3}, WallCase{39, 3},
                                           WallCase{40, 2}, WallCase{45, 2}, WallCase{-60, 2}));

TEST_F(WallTest, LinesUpHalfAMetreApartFromTheNearPostLineTowardsTheMiddle) {
    struct Case {
        Vector3 ball;
        const char* near;
    };
    for (Case c : {Case{{-8, 0.16f, -20}, "PoleLeft"}, Case{{8, 0.16f, -20}, "PoleRight"}}) {
        wall->setIsWall(true);
        wall->setWall(c.ball);
        const float yaw = Wall::yawFor(c.ball);
        const Vector3 post = std::string(c.near) == "PoleLeft" ? Vector3(-3.66f, 0, 0) : Vector3(3.66f, 0, 0);
        // Where the ball-to-post line crosses z = ball z + 11.
        const float t = 11 / (post.z - c.ball.z);
        const Vector3 p = c.ball + (post - c.ball) * t;
        // Players step from the near post towards the middle, so the sign follows the yaw. For the
        // ball at (-8, -20), t is 0.55 and the line crosses at x = -5.613; the four players stand
        // at -6.113, -5.613, -5.113 and -4.613, the first one step outside the line.
        const float step = 0.5f * mathf::sign(yaw);
        for (int i = 0; i < wall->_bodies.count(); ++i) {
            const Vector3 at = wall->_bodies[i]->transform().position();
            EXPECT_NEAR(at.x, p.x - step + i * step, 1e-3f) << c.near << " " << i;
            EXPECT_NEAR(at.z, c.ball.z + 11, 1e-3f);
            EXPECT_NEAR(at.y, 0, 1e-4f);
        }
        // A second build at the same ball: same spots, maybe other figures.
        std::vector<Vector3> spots;
        for (auto& b : wall->_bodies) spots.push_back(b->transform().position());
        wall->setWall(c.ball);
        for (int i = 0; i < wall->_bodies.count(); ++i) EXPECT_EQ(wall->_bodies[i]->transform().position(), spots[i]);
    }
}

TEST_F(WallTest, AnUnusedWallOnlyHides) {
    EXPECT_EQ(shown(), 0) << "hidden when created";
    wall->setIsWall(true);
    wall->setWall({0, 0.16f, -20});
    EXPECT_EQ(shown(), 6);
    wall->setIsWall(false);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(wall->_bodies.count(), 6) << "hiding keeps the lists";
    wall->setWall({0, 0.16f, -20});
    EXPECT_EQ(shown(), 0);
    // The toggle shows the figures of both lists, hence seven and not the six lined up, and leaves
    // the wall switched off.
    wall->OnToggle_Wall(true);
    EXPECT_EQ(shown(), 7);
    EXPECT_FALSE(wall->IsWall());
}

TEST_F(WallTest, SeeThroughAndKits) {
    GameObject& fig = createPrimitive(PrimitiveType::Capsule, "Torso");
    auto r = fig.getComponent<MeshRenderer>();
    r->setMaterials({makeColorMaterial(Color::white()), makeColorMaterial(Color::white()), makeColorMaterial(Color::white())});
    wall->_renderers.push_back(Ref<RendererComponent>(r.get()));
    wall->setWallAlpha(false);
    // These references are taken once and read after each later call, so the checks pass only if
    // the wall edits the same materials in place.
    List<Ref<Material>> m = r->materials();
    EXPECT_EQ(m[2]->shader(), "Transparent/Diffuse");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[i]->color().a, 0.4f, 1e-5f);
    wall->setWallAlpha(true);
    EXPECT_EQ(m[2]->shader(), "Diffuse");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[i]->color().a, 1, 1e-5f);
    wall->setWallUniform(Country::Brazil);
    EXPECT_EQ(m[2]->mainTextureName(), "Uniform/UniformFootball_Brazil");
    for (int i = 0; i < 2; ++i) {
        const std::string n = m[i]->mainTextureName();
        ASSERT_EQ(n.rfind("Numbers/number", 0), 0u) << n;
        // The prefix is 14 characters long, so "Numbers/number17" yields 17. The assertion above
        // stops the test before a differently named texture reaches the conversion, which throws
        // on text without digits.
        const int number = std::stoi(n.substr(14));
        EXPECT_GE(number, 2);
        EXPECT_LE(number, 21);
    }
}

}  // namespace dd::test
