/*
 * Marks renderers with their group and detail levels, and picks a level for a viewer from its
 * distance to the group's box. Enabling a group lists it and runs refresh, which writes the marks
 * and measures the box that levelAt reads. Disabling or destroying it unlists it and takes the
 * marks back.
 */
#include "platform/render/lod_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(LodLevel) {
    t.field("distance", &LodLevel::distance);
    t.field("renderers", &LodLevel::renderers);
}

DD_REGISTER(LodGroup) {
    t.field("levels", &LodGroup::levels);
    t.field("cullDistance", &LodGroup::cullDistance);
    t.field("shadowLevel", &LodGroup::shadowLevel);
    t.op("refresh", &LodGroup::refresh);
}

namespace {
std::vector<LodGroup*>& registry() {
    static auto* r = new std::vector<LodGroup*>();  // lives for the whole run
    return *r;
}
}  // namespace

LodGroup::LodGroup() = default;

LodGroup::~LodGroup() {
    std::erase(registry(), this);
    release();
}

const std::vector<LodGroup*>& LodGroup::enabled() { return registry(); }

void LodGroup::OnEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
    refresh();
}

void LodGroup::OnDisable() {
    std::erase(registry(), this);
    release();
}

// Clears only marks that carry this group's id, so a renderer another group has since claimed
// keeps that group's marks.
void LodGroup::release() {
    for (const LodLevel& l : levels)
        for (const Ref<RendererComponent>& r : l.renderers)
            if (RendererComponent* p = r.get(); p && p->lodGroup_ == id()) {
                p->lodGroup_ = ObjectId{};
                p->lodLevels_ = 0;
            }
}

void LodGroup::refresh() {
    release();
    hasBounds_ = false;
    for (std::size_t i = 0; i < levels.size() && i < 32; ++i)
        for (const Ref<RendererComponent>& r : levels[i].renderers) {
            RendererComponent* p = r.get();
            if (!p) continue;
            // Drops bits left by another group before the first mark; later levels add theirs, so
            // a renderer in levels 0 and 2 ends with 1 | 4 = 5.
            if (p->lodGroup_ != id()) p->lodLevels_ = 0;
            p->lodGroup_ = id();
            p->lodLevels_ |= 1u << i;
            const Bounds b = p->bounds();
            if (!hasBounds_) bounds_ = b;
            else bounds_.encapsulate(b);
            hasBounds_ = true;
        }
    if (!hasBounds_) bounds_ = Bounds{transform().position(), Vector3::zero()};
}

int LodGroup::levelAt(const Vector3& eye, float zoom) const {
    if (levels.empty()) return -1;
    // Distance from the eye to the nearest point of the box (0 inside it).
    const Vector3 c = bounds_.center, e = bounds_.extents;
    const float dx = std::max(0.0f, std::fabs(eye.x - c.x) - e.x), dy = std::max(0.0f, std::fabs(eye.y - c.y) - e.y),
                dz = std::max(0.0f, std::fabs(eye.z - c.z) - e.z);
    // An eye 11 m from the centre along x, with an extent of 1, is 10 m off; zoom 2 makes that 5.
    // The floor on zoom avoids dividing by zero.
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz) / std::max(zoom, 1e-3f);
    if (cullDistance > 0 && d >= cullDistance) return -1;
    int level = 0;
    // The last level whose distance is reached wins, so distances must rise: 0, 20, 60 at d = 30
    // give level 1.
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (d >= levels[i].distance) level = static_cast<int>(i);
    return level;
}

}  // namespace dd
