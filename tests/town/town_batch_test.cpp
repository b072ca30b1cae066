// The block batches: a block's merged geometry belongs to the block and goes with it, so
// loading a scene that holds the town again and again keeps the same meshes and materials
// alive instead of piling up a town's worth of merged blocks a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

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

    world.stepFrames(1);
    TownBatch& batch = *block.getComponent<TownBatch>();
    Ref<Mesh> merged = batch.mergedMesh();
    ASSERT_TRUE(merged && batch.lightMesh() && batch.farMesh());
    EXPECT_EQ(merged->triangles().count() / 3, a.triangleCount() + b.triangleCount()) << "both buildings, not the tree";
    EXPECT_FALSE(a.getComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(treeObject.getComponent<MeshRenderer>()->enabled()) << "trees draw as copies of their shared mesh";
    // The block's own looks: everything its renderers draw that no piece shares.
    std::vector<Ref<Mesh>> own;
    for (const Ref<MeshFilter>& f : block.getComponentsInChildren<MeshFilter>())
        if (f->sharedMesh && f->sharedMesh->name().rfind("Block", 0) == 0) own.push_back(f->sharedMesh);
    EXPECT_GE(own.size(), 4u) << "near, light, far and at least one shadow";
    const std::size_t withBlock = Mesh::liveCount();

    destroy(&block);
    world.stepFrames(1);
    for (const Ref<Mesh>& m : own) EXPECT_FALSE(m) << "the merged meshes went with their block";
    EXPECT_EQ(Mesh::liveCount(), withBlock - own.size()) << "the pieces' shared meshes stay for the next load";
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
