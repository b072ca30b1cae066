// Shoot: turns a finger swipe into a football kick and owns the ball between turns — places
// the ball for each turn, aims the ball's parent frame at the goal, kicks on the first long
// enough upward finger move, bends the ball while the finger keeps moving (after-touch),
// holds the forward speed while the turn is live and damps the ball in the net. It sits on
// the ball and publishes the football event bus. Depends on core, physics, render, input,
// the camera manager, the goalkeeper and the goal judge.
#pragma once
#include <string>

#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/trail_renderer.h"

namespace dd {

class Shoot : public Behaviour {
    DD_OBJECT(Shoot, Behaviour)
public:
    Shoot();
    ~Shoot() override;

    // ---- the football event bus -----------------------------------------------------
    /// The live shot component (the last one created).
    inline static Ref<Shoot> share;
    /// The ball has been kicked.
    inline static Signal<> EventShoot;
    /// Forward speed chosen for the new turn (m/s).
    inline static Signal<float> EventChangeSpeedZ;
    /// New ball z / x of a turn (m).
    inline static Signal<float> EventChangeBallZ;
    inline static Signal<float> EventChangeBallX;
    /// `_ballControlLimit`, raised once before the first tick.
    inline static Signal<float> EventChangeBallLimit;
    /// Any contact of the ball.
    inline static Signal<const Collision&> EventBallContact;
    /// The ball has been placed for a new turn.
    inline static Signal<> EventDidPrepareNewTurn;

    // ---- authored and state fields --------------------------------------------------
    float _ballControlLimit = 0;
    Ref<Transform> _ballTarget;
    Vector3 beginPos;
    bool _isShoot = false;
    float minDistance = 100;
    Ref<Rigidbody> _ball;
    float factorUp = 0.012f;
    float factorDown = 0.003f;
    float factorLeftRight = 0.025f;
    float factorLeftRightMultiply = 0.8f;
    float _zVelocity = 24;
    Ref<Camera> _mainCam;
    float factorUpConstant = 16.32f;
    float factorDownConstant = 5.76f;
    float factorLeftRightConstant = 15.04f;
    Ref<Transform> _ballShadow;
    float _speedMin = 18;
    float _speedMax = 30;
    float _distanceMinZ = 16.5f;
    float _distanceMaxZ = 30;
    float _distanceMinX = -15;
    float _distanceMaxX = 15;
    bool _isShooting = true;
    bool _canControlBall = false;
    Ref<Transform> _cachedTrans;
    bool _enableTouch = false;
    float screenWidth = 0;
    float screenHeight = 0;
    Vector3 _prePos;
    Vector3 _curPos;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    Ref<Transform> _ballParent;
    RaycastHit _hit;
    bool _isInTutorial = false;
    float _ballPostitionZ = -22;
    float _ballPostitionX = 0;
    Ref<TrailRenderer> _effect;

    // ---- lifecycle (overridable slots, in order) ------------------------------------
    void Awake() override;
    void Start() override;
    /// Goal judge's decision: the turn ends.
    virtual void goalEvent(bool isGoal, Area area);
    void Update() override;
    /// New turn at a random spot in the placement ranges.
    virtual void reset();
    /// New turn with the ball at (x, z) in metres.
    virtual void reset(float x, float z);

    void LateUpdate() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDestroy() override;

    // ---- operations -----------------------------------------------------------------
    /// Lets swipes kick from now on.
    void enableTouch();
    /// Stops reading swipes at the end of this frame.
    void disableTouch();
    /// The finger went down at pos (screen pixels).
    void mouseBegin(Vector3 pos);
    /// The finger moved to pos (screen pixels): kick or after-touch.
    void mouseMove(Vector3 pos);
    /// The finger lifted; nothing happens.
    void mouseEnd();
    /// Recomputes the per-pixel factors and the minimum swipe from the screen size.
    void calculateFactors();
    /// Turns the ball's trail back on (1 s long).
    void enableEffect();

    float BallPositionX() const { return _ballPostitionX; }
    void setBallPositionX(float v) { _ballPostitionX = v; }
    float BallPositionZ() const { return _ballPostitionZ; }
    void setBallPositionZ(float v) { _ballPostitionZ = v; }

protected:
    /// The base per-frame step, for the AI shooter to run when the player shoots.
    void shootUpdate();
    /// Heading (degrees about y) from (x, 0, z) to the origin.
    static float headingToOrigin(float x, float z);

private:
    Co disableTouchAtEndOfFrame();
    Connection goalConnection_;
};

}  // namespace dd
