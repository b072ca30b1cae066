// Wall: the defensive wall of a free kick. For each turn it picks as many players as the
// shot's angle calls for from a pool of figures, lines them up half a metre apart on the line
// from the ball to the near post 11 m up the pitch, and shows them; it can also make the
// wall see-through and dress it in a national kit. Depends on core, render, tween geometry.
#pragma once
#include "football/football_types.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

class Wall : public Behaviour {
    DD_OBJECT(Wall, Behaviour)
public:
    Wall();
    ~Wall() override;

    /// The live wall.
    inline static Ref<Wall> share;

    List<Ref<GameObject>> _bodiesEditor;
    List<Ref<GameObject>> _bodies;
    Ref<Transform> _poleLeft;
    Ref<Transform> _poleRight;
    bool _isWall = false;
    List<Ref<RendererComponent>> _renderers;

    void Awake() override;

    bool IsWall() const { return _isWall; }
    /// Uses the wall in this match (or not) and shows / hides it.
    void setIsWall(bool value);
    /// Shows or hides every figure of the wall and of the pool.
    void SetActiveWall(bool active);
    /// SetActiveWall for an on-screen toggle.
    void OnToggle_Wall(bool value);
    /// Builds the wall for a ball at ballPosition.
    void setWall(Vector3 ballPosition);
    /// Opaque (true) or see-through (false).
    void setWallAlpha(bool isFront);
    /// National kit and random shirt numbers 2..21.
    void setWallUniform(Country country);

    /// Players in a wall for a shot heading yaw degrees off straight.
    static int playersForYaw(float yawDegrees);
    /// Heading (degrees) of a ball at p towards the goal centre.
    static float yawFor(Vector3 ballPosition);
};

}  // namespace dd
