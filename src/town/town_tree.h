// TownTree: a tree or bush of the town — a tapering trunk under a canopy of low-poly blobs
// (broadleaf), stacked cones (conifer), one tall blob (poplar) or a cluster of blobs on the
// ground (bush, a place to hide in). `variant` picks one of a few shapes, so a street of trees
// shares a handful of meshes. Local space: trunk foot at the origin. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class TreeKind { Broadleaf, Conifer, Poplar, Bush };
DD_ENUM(TreeKind, {"Broadleaf", 0}, {"Conifer", 1}, {"Poplar", 2}, {"Bush", 3})

/// What a tree's shape depends on.
struct TreeShape {
    TreeKind kind = TreeKind::Broadleaf;
    float height = 7, canopy = 2.6f;
    Color trunkColor, leafColor;
    int variant = 0;
};
/// Fills b with the tree in full and in its lighter shape seen from afar.
void buildTree(MeshBuilder& b, const TreeShape& t);
void buildLightTree(MeshBuilder& b, const TreeShape& t);

class TownTree : public TownMesh {
    DD_OBJECT(TownTree, TownMesh)
public:
    TreeKind kind = TreeKind::Broadleaf;
    /// Overall height and canopy radius, metres.
    float height = 7;
    float canopy = 2.6f;
    Color trunkColor{0.45f, 0.32f, 0.22f, 1};
    Color leafColor{0.33f, 0.58f, 0.25f, 1};
    int variant = 0;

    bool drawsAsInstances() const override { return true; }
    TreeShape shape() const;
    bool farCard(TownCard& card) const override;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
};

}  // namespace dd
