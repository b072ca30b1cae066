#include "football/stadium_crowd.h"

#include <cmath>

#include "football/goal_determine.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "cast/figures.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace dd {

DD_REGISTER(StadiumCrowd) {
    t.field("rows", &StadiumCrowd::rows);
    t.field("perRow", &StadiumCrowd::perRow);
    t.field("spacing", &StadiumCrowd::spacing);
    t.field("rowDepth", &StadiumCrowd::rowDepth);
    t.field("rowRise", &StadiumCrowd::rowRise);
    t.field("shirts", &StadiumCrowd::shirts);
    t.field("cheerTime", &StadiumCrowd::cheerTime);
    t.field("jumpHeight", &StadiumCrowd::jumpHeight);
    t.field("seed", &StadiumCrowd::seed);
    t.property("cheering", [](StadiumCrowd& c) { return c.cheering(); }, nullptr);
    t.property("count", [](StadiumCrowd& c) { return c.count(); }, nullptr);
}

int StadiumCrowd::count() const { return batch_ ? batch_->count() : 0; }

void StadiumCrowd::Awake() {
    // Fans in the stands are seen from afar: cut-out cards of a lit fan, a handful of
    // triangles each instead of a full body.
    FigureDef fan;
    const Figures::CrowdCards cards = Figures::crowdCards(fan);
    sitting_ = cards.sitting;
    cheering_ = cards.cheering;
    gameObject().addComponent<MeshFilter>().sharedMesh = sitting_;
    auto& batch = gameObject().addComponent<InstancedMeshRenderer>();
    Ref<Material> look = Material::create("Crowd", "Transparent/Cutout/Diffuse");
    look->setMainTexture(cards.texture);
    batch.setSharedMaterial(look);
    batch_ = Ref<InstancedMeshRenderer>(&batch);
    // The same seats and shirts every match, from a generator of its own: the game's shared one
    // is left alone so that shots replay the same.
    std::uint32_t state = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    auto next = [&state](float lo, float hi) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return lo + (hi - lo) * static_cast<float>(state % 100000u) / 100000.0f;
    };
    const Color fallback[] = {{0.85f, 0.2f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.2f, 0.4f, 0.85f, 1}, {0.98f, 0.8f, 0.15f, 1}};
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < perRow; ++i) {
            const float x = (i - (perRow - 1) * 0.5f) * spacing + next(-0.25f, 0.25f) + (r % 2) * spacing * 0.5f;
            seats_.push_back({x, r * rowRise, r * rowDepth});
            phase_.push_back(next(0.0f, 6.2831853f));
            const int k = static_cast<int>(next(0.0f, 0.999f) * (shirts.empty() ? 4 : shirts.size()));
            colours_.push_back(shirts.empty() ? fallback[k] : shirts[k]);
        }
    place(0);
}

void StadiumCrowd::Start() {
    finish_ = GoalDetermine::EventFinishShoot.connect([this](bool goal, Area area) { OnFinishShoot(goal, area); });
}

void StadiumCrowd::OnDestroy() { finish_.disconnect(); }

void StadiumCrowd::OnFinishShoot(bool isGoal, Area) {
    if (!isGoal) return;
    cheer_ = 0;
    if (auto f = getComponent<MeshFilter>()) f->sharedMesh = cheering_;
}

void StadiumCrowd::Update() {
    if (cheer_ < 0) return;
    cheer_ += Time::unscaledDeltaTime();
    if (cheer_ >= cheerTime) {
        cheer_ = -1;
        if (auto f = getComponent<MeshFilter>()) f->sharedMesh = sitting_;
        place(0);
        return;
    }
    place(cheer_);
}

void StadiumCrowd::place(float time) {
    if (!batch_) return;
    // Every fan faces the pitch: one rotation for all, only the seats move. Copies are moved in
    // place, so a cheer costs no allocation and no rotation maths a frame.
    static const Matrix4x4 facing = Matrix4x4::trs(Vector3::zero(), Quaternion::euler({0, 180, 0}), Vector3::one());
    const bool fresh = batch_->count() != static_cast<int>(seats_.size());
    if (fresh) {
        std::vector<MeshInstance> all(seats_.size());
        for (std::size_t i = 0; i < seats_.size(); ++i) all[i] = {facing, colours_[i]};
        batch_->setInstances(std::move(all));
    }
    MeshInstance one{facing, Color::white()};
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        Vector3 p = seats_[i];
        if (time > 0) p.y += jumpHeight * std::fabs(std::sin(time * 7.0f + phase_[i]));
        one.model.m[12] = p.x;
        one.model.m[13] = p.y;
        one.model.m[14] = p.z;
        one.color = colours_[i];
        batch_->setInstance(static_cast<int>(i), one);
    }
}

}  // namespace dd
