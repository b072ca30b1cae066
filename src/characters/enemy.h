// Enemy: the patrolling sword guard of the stealth missions. An NPC (AI) with a type that sets
// its health, a vision cone checked ten times a second (range, angle, walls in the way), a
// cone mesh drawn flat at its feet while it is unaware (only when something draws it), its
// part of the detection record (Detection), chasing with a lost-target timer, and melee
// attacks gated by one attack token that every guard shares. What floats over its head (the
// lock-on ring, the health bar) shows only while the player can see it. Depends on core,
// physics, render (the cone mesh), the NPC behaviour, the player, the character hub.
#pragma once
#include "characters/ai.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

enum class EnemyType { Warrior = 0, Knight = 1, Brute = 2, BruteKnight = 3, other = 4 };
DD_ENUM(EnemyType, {"Warrior", 0}, {"Knight", 1}, {"Brute", 2}, {"BruteKnight", 3}, {"other", 4})

/// What one ray of the vision cone found.
struct ViewCastinfo {
    DD_STRUCT(ViewCastinfo)
    bool hit = false;
    Vector3 point;
    float dst = 0;
    float angle = 0;
    ViewCastinfo() = default;
    ViewCastinfo(bool h, Vector3 p, float d, float a) : hit(h), point(p), dst(d), angle(a) {}
};

class Player;

class Enemy : public AI {
    DD_OBJECT(Enemy, AI)
public:
    EnemyType enemyType = EnemyType::Warrior;
    /// The attack token: while false no guard anywhere starts an attack.
    inline static bool CanAttack = true;
    float ChasingTime = 10;
    float RayCastOffSet = 2;
    float viewRadius = 10;
    float viewAngle = 90;
    LayerMask targetMask;
    LayerMask obstacleMask;
    float meshResolution = 1;
    Ref<MeshFilter> viewMeshFilter;
    Ref<Mesh> viewMesh;
    List<Ref<Transform>> visibleTargets;
    bool Lost = false;
    Ref<Transform> PlayerTarget;
    float AttackCoolDown = 2;

    /// Maximum health of a guard of this type.
    static float maxHealthOf(EnemyType type);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnDisable() override;
    void GetRefferences() override;
    void Gethealth() override;
    void Attack(Ref<Collider> other) override;
    using Humanoid::Attack;
    void Damage(float damage, Ref<Transform> enemy, std::string comment, bool stealth) override;

    /// Stands in reach of other and attacks it when the token is free.
    void Combat(Ref<Collider> other);
    /// Forgets the player at once and resumes the patrol (the player hid).
    void Undetect();
    /// The ground direction at an angle in degrees (the guard's own yaw added unless global).
    Vector3 DirFromAngel(float angleInDegrees, bool angleIsGlobal);
    /// One vision check.
    void FindVisibleTargets();
    /// Rebuilds the cone mesh (or hides it once the guard is aware or dead).
    void DrawFieldOfView();
    /// One ray of the cone, cast at the height sight is tested from, so the cone drawn at the
    /// feet ends where sight ends (a wall lower than that does not cut it).
    ViewCastinfo ViewCast(float globalAngle);
    /// How far the cone reaches straight ahead (its middle ray), metres.
    float coneReach();

    /// Whether the player can see this guard: the lock-on camera's last search found it
    /// (always, without a lock-on). Its ring and bar show only then.
    bool inPlayersView() const;
    /// Set by the lock-on camera's search.
    void setInPlayersView(bool seen);
    /// Hunting the player without seeing him while the lost-target timer runs.
    bool searching() const;
    /// In a sword fight with the player: in battle stance or attacking.
    bool inFight() const { return currentStates == CurrentStates::Battle || currentStates == CurrentStates::Attacking; }

protected:
    void showOverhead(bool lockButton, bool bar) override;

private:
    Co visionLoop();
    Co lostTargetTimer();
    Co attackTokenRelease();
    /// Forgetting shared by the lost-target timer and Undetect.
    void forgetPlayer();
    /// The fight while standing in reach: keep facing him, strike when the token is free,
    /// follow once he steps out of reach.
    void holdGround();
    void applyOverhead();
    bool holdsToken_ = false;
    // Each arming of the lost-target timer; a forget or a new arming leaves an older timer nothing to do.
    int lostArming_ = 0;
    bool lockAllowed_ = true, barAllowed_ = false;
    bool inView_ = false;
};

}  // namespace dd
