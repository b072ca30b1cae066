// TownStreets: the town's street grid in one piece — asphalt carriageways running out into
// the country, centre dashes, edge lines and zebra crossings at every junction, and between
// the streets the blocks: raised to kerb height, grassed, ringed with slab pavements and kerb
// stones where they meet a street. It also gives its object the blocks' collision (whose kerb
// edges slope so that walkers step up without catching) and their walkable navigation
// surface. Local space: the town centred on the origin, road level at y 0. Depends on
// town_mesh, physics (MeshCollider) and nav (NavMeshSource).
#pragma once
#include <vector>

#include "platform/core/list.h"
#include "town/town_mesh.h"

namespace dd {

class TownStreets : public TownMesh {
    DD_OBJECT(TownStreets, TownMesh)
public:
    /// Centre lines of the streets running along z (their x) and along x (their z).
    List<float> streetsX;
    List<float> streetsZ;
    /// Half the size of the town: blocks and pavements end there.
    float extent = 160;
    /// Half the length the carriageways run, out past the town's edge.
    float roadLength = 400;
    float roadWidth = 8;
    float pavementWidth = 3;
    float kerbHeight = 0.12f;
    Color asphaltColor{0.30f, 0.31f, 0.33f, 1};
    Color markingColor{0.95f, 0.95f, 0.92f, 1};
    Color pavementColor{0.64f, 0.62f, 0.58f, 1};
    Color kerbColor{0.78f, 0.77f, 0.74f, 1};
    Color grassColor{0.42f, 0.62f, 0.30f, 1};

    void Awake() override;

    /// A block between streets (or between a street and the town's edge), in local space.
    struct Block {
        float x0, x1, z0, z1;
        /// Which sides meet a street: x0, x1, z0, z1.
        bool street[4];
    };
    std::vector<Block> blocks() const;
    /// Ground height at a local point: the top of a block (kerb height and slabs), 0 on the road.
    float heightAt(float x, float z) const;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
    bool castsShadows() const override { return false; }

private:
    void build(MeshBuilder& b, bool light) const;
};

}  // namespace dd
