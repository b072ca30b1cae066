// The block batches: a block's merged geometry belongs to the block and goes with it, so
// loading a scene that holds the town again and again keeps the same meshes and materials
// alive instead of piling up a town's worth of merged blocks a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "town/town_batch.h"
#include "town/town_building.h"
#include "town/town_tree.h"

namespace dd {
namespace {

struct QuietLog {
    QuietLog() { log::setEcho(false); }
    ~QuietLog() { log::setEcho(true); }
};

TEST(TownBatchTest, ABlocksMergedMeshIsFreedWithTheBlock) {
    QuietLog quiet;
    World world;
    world.addSystem(std::make_unique<RenderSystem>());
    GameObject& block = GameObject::create("Block");
    block.addComponent<TownBatch>();
    auto building = [&](float x, float width) -> TownBuilding& {
        GameObject& go = GameObject::create("House");
        go.transform().setParent(&block.transform());
        go.transform().setLocalPosition({x, 0, 0});
        go.setActive(false);
        TownBuilding& b = go.addComponent<TownBuilding>();
        b.width = width;
        go.setActive(true);
        return b;
    };
    TownBuilding& a = building(-10, 8);
    TownBuilding& b = building(10, 9);
    GameObject& treeObject = GameObject::create("Tree");
    treeObject.transform().setParent(&block.transform());
    treeObject.addComponent<TownTree>();
    const std::size_t piecesOnly = Mesh::liveCount();

    world.stepFrames(1);
    Ref<Mesh> merged = block.getComponent<TownBatch>()->mergedMesh();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->triangles().count() / 3, a.triangleCount() + b.triangleCount()) << "both buildings, not the tree";
    EXPECT_FALSE(a.getComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(treeObject.getComponent<MeshRenderer>()->enabled()) << "trees draw as copies of their shared mesh";
    EXPECT_EQ(Mesh::liveCount(), piecesOnly + 1);

    destroy(&block);
    world.stepFrames(1);
    EXPECT_FALSE(merged) << "the merged mesh went with its block";
    EXPECT_EQ(Mesh::liveCount(), piecesOnly) << "the pieces' shared meshes stay for the next load";
}

// The whole town, loaded, drawn once and left for the menu three times: from the second load
// on, every load ends with the same meshes and materials alive as the one before.
TEST(TownBatchTest, LoadingTheTownAgainKeepsTheSameMeshesAndMaterialsAlive) {
    QuietLog quiet;
    Screen::setSize(1280, 720);
    const auto cache = std::filesystem::temp_directory_path() / ("dd-town-batch-test-" + std::to_string(::getpid()));
    NavMesh::setCacheDir(cache.string());
    {
        World world;
        PhysicsWorld::install(world);
        world.addSystem(std::make_unique<RenderSystem>());
        world.setHeadlessFrameTime(1.0f / 60);
        std::size_t meshes[3] = {}, materials[3] = {};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(SceneManager::loadSceneNow("TownEnvironment").isValid());
            world.stepFrames(2);  // the blocks merge before the first frame
            ASSERT_TRUE(SceneManager::loadSceneNow("MainMenu").isValid());
            world.stepFrames(2);
            meshes[i] = Mesh::liveCount();
            materials[i] = Material::liveCount();
        }
        EXPECT_EQ(meshes[2], meshes[1]);
        EXPECT_EQ(materials[2], materials[1]);
    }
    std::filesystem::remove_all(cache);
}

}  // namespace
}  // namespace dd
