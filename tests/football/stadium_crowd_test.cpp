// The stands behind the goal: one instanced batch of fans facing the pitch on their seats; on a
// goal they jump, with their arms up, and after the cheer sit back where they were.
#include <gtest/gtest.h>

#include <cmath>

#include "football/goal_determine.h"
#include "football/stadium_crowd.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace dd {
namespace {

TEST(StadiumCrowdTest, FansFaceThePitchJumpOnAGoalAndSitBackOnTheirSeats) {
    log::setEcho(false);
    World world;
    GameObject& g = GameObject::create("Crowd");
    g.transform().setPosition({0, 0.7f, 12.6f});
    StadiumCrowd& crowd = g.addComponent<StadiumCrowd>();  // seats laid out as it wakes
    crowd.jumpHeight = 0.4f;
    crowd.cheerTime = 1;
    world.stepFrames(2);
    auto& batch = *g.getComponent<InstancedMeshRenderer>();
    ASSERT_EQ(crowd.count(), crowd.rows * crowd.perRow);
    const std::size_t row2 = static_cast<std::size_t>(2 * crowd.perRow);
    const std::vector<MeshInstance> seated = batch.instances();
    const Ref<Mesh> sitting = g.getComponent<MeshFilter>()->sharedMesh;
    for (const MeshInstance& m : seated) {
        // Facing -z (the pitch), upright, unscaled; seats rise row by row.
        const Vector3 fwd = m.model.multiplyVector({0, 0, 1});
        EXPECT_NEAR(fwd.z, -1, 1e-4f);
        EXPECT_NEAR(m.model.multiplyVector({0, 1, 0}).y, 1, 1e-4f);
    }
    EXPECT_NEAR(seated[row2].model.getPosition().y - seated[0].model.getPosition().y, 2 * crowd.rowRise, 1e-4f);
    EXPECT_NEAR(seated[row2].model.getPosition().z - seated[0].model.getPosition().z, 2 * crowd.rowDepth, 1e-4f);

    GoalDetermine::EventFinishShoot(false, Area::None);
    world.stepFrames(5);
    EXPECT_FALSE(crowd.cheering());
    GoalDetermine::EventFinishShoot(true, Area::None);
    EXPECT_TRUE(crowd.cheering());
    EXPECT_NE(g.getComponent<MeshFilter>()->sharedMesh.get(), sitting.get());  // arms up
    float highest = 0;
    for (int f = 0; f < 20; ++f) {
        world.stepFrames(1);
        for (std::size_t i = 0; i < seated.size(); ++i) {
            const Vector3 at = batch.instances()[i].model.getPosition(), seat = seated[i].model.getPosition();
            EXPECT_NEAR(at.x, seat.x, 1e-5f);
            EXPECT_NEAR(at.z, seat.z, 1e-5f);
            EXPECT_GE(at.y, seat.y - 1e-5f);
            EXPECT_LE(at.y, seat.y + crowd.jumpHeight + 1e-4f);
            highest = std::max(highest, at.y - seat.y);
            EXPECT_NEAR(batch.instances()[i].model.multiplyVector({0, 0, 1}).z, -1, 1e-4f);
        }
    }
    EXPECT_GT(highest, crowd.jumpHeight * 0.5f);
    world.stepFrames(60);  // past the cheer
    EXPECT_FALSE(crowd.cheering());
    EXPECT_EQ(g.getComponent<MeshFilter>()->sharedMesh.get(), sitting.get());
    for (std::size_t i = 0; i < seated.size(); ++i)
        EXPECT_NEAR(batch.instances()[i].model.getPosition().y, seated[i].model.getPosition().y, 1e-5f);
}

}  // namespace
}  // namespace dd
