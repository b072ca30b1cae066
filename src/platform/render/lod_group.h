// LodGroup: levels of detail and culling for a group of renderers that stand together (a
// block of a town, a yard of props). Each level lists the renderers it draws (a renderer may
// be in several) and the distance from which it is used; a camera draws, of a group's renderers, only those of the level its
// distance to the group's box picks (nearest level first, measured as for a 60° view, so a
// narrower view picks finer levels farther out), and none of them when the box is out of its
// view or beyond `cullDistance`. The shadow map takes `shadowLevel` (a lighter level casts
// the same shadows for less), or the main camera's level when it is -1. The group's box is
// measured when it is enabled and by `refresh`; its renderers are meant to stand still.
// Renderers in no group draw as before. Depends on core, renderers.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

struct LodLevel {
    DD_STRUCT(LodLevel)
    /// From this distance between a camera and the group's box (metres) this level is drawn.
    float distance = 0;
    List<Ref<RendererComponent>> renderers;
};

class LodGroup : public Behaviour {
    DD_OBJECT(LodGroup, Behaviour)
public:
    LodGroup();
    ~LodGroup() override;

    /// Nearest first; the first level is drawn from distance 0 whatever its own says. At most
    /// 32 levels count.
    List<LodLevel> levels;
    /// Nothing of the group is drawn from this distance on; 0: no limit but the camera's.
    float cullDistance = 0;
    /// The level that draws into the shadow map; -1: the one the main camera draws.
    int shadowLevel = -1;

    void OnEnable() override;
    void OnDisable() override;
    /// Marks the renderers with their levels and measures the group's box again (after the
    /// levels or their renderers changed).
    void refresh();
    /// The world box round every renderer of every level, as last measured.
    Bounds bounds() const { return bounds_; }
    /// The level a camera at eye draws, its view zoomed by zoom (1 for a 60° view, tan 30° /
    /// tan of half the view's angle otherwise); -1 when it draws none (too far).
    int levelAt(const Vector3& eye, float zoom = 1) const;

    /// The boxes of the small pieces the group's merged levels show (world space): the shadow
    /// map fits round them, where it sees such a level, as it fits round small renderers.
    const std::vector<Bounds>& pieceBounds() const { return pieces_; }
    void setPieceBounds(std::vector<Bounds> pieces) { pieces_ = std::move(pieces); }

    /// Every enabled group, in the order they were enabled.
    static const std::vector<LodGroup*>& enabled();

private:
    void release();
    std::vector<Bounds> pieces_;
    Bounds bounds_;
    bool hasBounds_ = false;
};

}  // namespace dd
