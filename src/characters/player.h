// Player: the player's fighter. A humanoid with three handlers that run every physics step
// (the melee button, bow aiming and shooting, the stealth-kill chance), the archer-mode
// switch with its camera and weapon-model changes, and the stealth kill with its close-up.
// Depends on core, physics, anim (AimIK), render (the main camera), the humanoid, the hub.
#pragma once
#include "characters/humanoid.h"
#include "platform/anim/aim_ik.h"
#include "platform/physics/rigidbody.h"

namespace dd {

class Camera;
class Enemy;

class Player : public Humanoid {
    DD_OBJECT(Player, Humanoid)
public:
    bool Detect = false;
    Ref<Transform> AimPoint;
    Ref<Transform> BowAimPoint;
    Ref<GameObject> ShowBow;
    Ref<GameObject> ShowSword;
    Ref<GameObject> ShowArrow;
    Ref<GameObject> HandBow;
    Ref<GameObject> HandSword;
    Ref<Rigidbody> ArrowPrefab;
    float ArrowForce = 5000;
    float CameraZoom = 20;
    float distance = 1.5f;
    float height = 0.2f;
    float side = 0.45f;
    Ref<AimIK> AimIk;
    bool CanShoot = true;
    float DefaultCameraZoom = 60;
    LayerMask ArcherEnemy;
    float StealthRadius = 20;
    LayerMask StealthLayerMask;
    Ref<Transform> StealthTarget;
    /// How close to a guard's back a take-down reaches, metres.
    float StealthReach = 2.0f;
    /// How far round its back: the cosine of the largest angle from straight behind (0.5: 60 degrees).
    float StealthBehind = 0.5f;

    void Start() override;
    void GetRefferences() override;
    void Gethealth() override;
    void Attack(Ref<Collider> other) override;
    using Humanoid::Attack;

    void Update() override;
    void FixedUpdate() override;
    /// Hides the hand weapons, the sword on the back and the nocked arrow; shows the bow on the back.
    void WeoaponInt();
    /// Switches archer mode on or off.
    void ArcherMode();
    /// Kills the eligible guard from behind with a close-up.
    void StealthKill();
    /// Animation events of drawing an arrow: aiming off, arrow on the string, aiming on.
    void ArrowDrawStart();
    void ArrowDraw();
    void ArrowDrawEnd();
    /// Launches an arrow along the camera's view when one may be shot.
    void LunchArrow();
    bool archerModeOn() const { return archerMode; }

    void AttackHandler();
    void ArcheryHandler();
    void StealthHandler();

private:
    Co stealthKillCamera();
    /// The nearest guard a take-down can reach now, or null.
    Ref<Transform> stealthTargetNear();
    /// Whether guard can be taken down from where the player stands.
    bool canTakeDown(Enemy& guard) const;
    Ref<Camera> camera() const;
    void snapBehind(Transform& guard);
    bool archerMode = false;
    // Whether this step's aim ray found something: the arrow then flies at it.
    bool aimHit_ = false;
    // A press or release is taken by exactly one physics step: a frame may run no step (a tap
    // would be lost) or several (one release would shoot twice).
    struct Latch {
        long long takenFrame = -1;
        bool pending = false;
        /// After the frame's steps: an edge no step took waits for the next one.
        void frameEnd(bool edgeThisFrame);
        /// In a physics step: true once per edge.
        bool take(bool edgeThisFrame);
    };
    Latch attack_, fireUp_;
    bool attackPressed_ = false;
    bool fireReleased_ = false;
};

}  // namespace dd
