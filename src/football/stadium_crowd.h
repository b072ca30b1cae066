// StadiumCrowd: the fans on the terraces behind the goal, drawn as one instanced batch of cut-out
// fan cards (Figures::crowdCards) in shirts of the given colours. On a goal they jump with their arms up for a few
// seconds, then sit back. Rows run along x and climb back in +z from this object. Depends on
// core, render (figures, instancing) and the goal judge.
#pragma once
#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/render/instanced_mesh_renderer.h"

namespace dd {

class StadiumCrowd : public Behaviour {
    DD_OBJECT(StadiumCrowd, Behaviour)
public:
    int rows = 4;
    int perRow = 40;
    /// Metres between neighbours, between rows (back) and each row's rise.
    float spacing = 1.25f;
    float rowDepth = 0.9f;
    float rowRise = 0.55f;
    List<Color> shirts;
    float cheerTime = 3;
    float jumpHeight = 0.35f;
    int seed = 11;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnFinishShoot(bool isGoal, Area area);
    bool cheering() const { return cheer_ >= 0; }
    int count() const;

private:
    void place(float time);
    Connection finish_;
    Ref<InstancedMeshRenderer> batch_;
    Ref<Mesh> sitting_, cheering_;
    std::vector<Vector3> seats_;
    std::vector<float> phase_;
    std::vector<Color> colours_;
    float cheer_ = -1;
};

}  // namespace dd
