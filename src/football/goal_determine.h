// GoalDetermine: the goal judge. Watches the ball from the kick until it decides, once per
// shot, goal or no goal and the scoring area, publishes that as EventFinishShoot, counts the
// goal with the football activity, shows the goal icon and flashes the high-score areas.
// Depends on core, render, tween, the shot and the football activity manager.
#pragma once
#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace dd {

class GoalDetermine : public Behaviour {
    DD_OBJECT(GoalDetermine, Behaviour)
public:
    GoalDetermine();
    ~GoalDetermine() override;

    /// The live judge.
    inline static Ref<GoalDetermine> share;
    /// Once per watched shot: (isGoal, area).
    inline static Signal<bool, Area> EventFinishShoot;

    Ref<GameObject> _iconGoalSuccess;
    bool _goalCheck = false;
    Ref<Transform> _ball;
    Ref<Transform> _pointLeft;
    Ref<Transform> _pointRight;
    Ref<Transform> _pointUp;
    Ref<Transform> _pointDown;
    Ref<Transform> _pointBack;
    Ref<RendererComponent> _areaTop;
    Ref<RendererComponent> _areaCornerLeft;
    Ref<RendererComponent> _areaCornerRight;
    Ref<RendererComponent> _areaLeft;
    Ref<RendererComponent> _areaRight;
    Ref<RendererComponent> _effectTop;
    Ref<RendererComponent> _effectLeft;
    Ref<RendererComponent> _effectCornerLeft;
    Ref<RendererComponent> _effectCornerRight;
    Ref<RendererComponent> _effectRight;
    Ref<Transform> _poleLeft;
    Ref<Transform> _poleRight;
    Ref<Material> _matCenter;
    std::string _centerNormal;    // texture resource of an ordinary goal's icon centre
    std::string _centerCritical;  // texture resource of a high-score goal's icon centre
    Area _poleArea = Area::None;
    Vector3 _contactPointWithPole;
    Vector3 _posPrev;
    Vector3 _posCur;
    float _count1 = 0;
    float _count2 = 0;
    float _count3 = 0;
    float _distance = 10;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Stops watching the current shot.
    void reset();
    /// The ball touched a post: remembered while a shot is watched.
    void hitPole(Area poleArea, Vector3 contactPoint);
    /// A shot started: watch it.
    void eventShoot();
    /// The goal celebration at position.
    void setGoalSuccesIcon(Area area, Vector3 position);
    /// Flashes the five high-score area overlays.
    void flashingHighScoreAreas();
    /// The high-score area whose box holds p, first of Top, Left, Right, CornerLeft, CornerRight; else Normal.
    Area areaAt(Vector3 p) const;

    void animationFinished();
    void onUpdateColor(float alpha);
    void complete1();
    void onUpdateFlashing(float alpha);
    void completeFlashing();

private:
    void decide(bool isGoal, Area area);
    void setEffectsEnabled(bool on);
    Connection shootConnection_;
};

}  // namespace dd
