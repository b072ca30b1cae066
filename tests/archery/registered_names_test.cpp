// Scene data, animation hooks and the scenario runner reach the open world's components by the
// names the game gives them: every field and operation of the characters, arrows, the mission
// hub, the map and the world helpers must be registered under exactly that name (misspellings
// included), or a scene's value silently never arrives.
#include <string>
#include <vector>

#include "archery_fixture.h"
#include "platform/core/reflection.h"

namespace dd::test {
namespace {

// One row of the table: a type and the names that must resolve on it. The strings are literals, so
// the bare pointers stay valid for the whole run.
struct Names {
    const char* type;
    // A row may repeat names that its base type also lists. Enemy, for instance, names Detect,
    // LockBtn and currentStates, which the AI row has too, so the lookup is checked on the derived
    // type itself.
    std::vector<const char*> fields;
    // Bare operation names, without parentheses or parameters. When both lists are empty, as for
    // Trails or AngryState, the row checks only that the type is registered.
    std::vector<const char*> ops;
};

// Supplies the table that the first test walks. The check runs one way: a listed name must be
// registered, but a registered name that is not listed goes unnoticed, so a new field or operation
// is covered only once it is added here.
const std::vector<Names>& openWorldNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The spellings are part of the contract and case matters: battleMode and BattleMode
    // are two separate entries, and weaponName stands beside weoponOriginPoint. Tidying a spelling
    // here makes the test look for a name that scene data does not use.
    static const std::vector<Names> names = {
        {"ThirdPersonMovementController",
         {"m_MovingTurnSpeed", "m_StationaryTurnSpeed", "m_JumpPower", "m_GravityMultiplier", "m_RunCycleLegOffset",
          "m_MoveSpeedMultiplier", "m_AnimSpeedMultiplier", "m_GroundCheckDistance", "battleMode", "BattleMode",
          "archerMode", "ArcherMode", "m_Rigidbody", "m_Animator", "m_Capsule", "m_IsGrounded", "m_OrigGroundCheckDistance",
          "m_TurnAmount", "m_ForwardAmount", "m_GroundNormal", "m_CapsuleHeight", "m_CapsuleCenter", "m_Crouching", "k_Half"},
         {"Move", "archerModeStatus"}},
        {"ThirdPersonInput", {"m_Character", "m_Cam", "m_CamForward", "m_Move", "m_Jump", "h", "v"}, {}},
        {"Humanoid",
         {"health", "Health", "maxhealth", "isDead", "healthBar", "m_Animator", "attackDamageValue", "damageCoolDown",
          "EnemyLayers", "Attacking", "Damaged", "OnDeath", "Controller"},
         {"GetRefferences", "Gethealth", "Attack", "AttackDamage", "Damage", "AutoDodge"}},
        {"SoundManagerNew", {"Instance", "Detect", "Hurt", "Kill", "Coins", "Win", "Fail", "audio"}, {"AudioPlayOneShot"}},
        {"Weapons", {"weaponName", "weoponOriginPoint", "weoponHitRadius"}, {}},
        {"WeaponState", {"name"}, {}},
        {"AI",
         {"currentStates", "PatrollingOrigin", "patrollingRadius", "patrollIdleStateTime", "Waypoints", "CurrentPoint",
          "currentPointIndex", "Staying", "target", "agent", "character", "RandomMove", "Detect", "LockBtn",
          // inherited from the fighter base
          "health", "maxhealth", "isDead", "OnDeath"},
         {"FollowWaypoints", "RandomMovement", "RandomNavmeshLocation", "SetTarget", "Damage"}},
        {"WayPointGenerator", {"type", "waypoints", "target"}, {}},
        {"Enemy",
         {"enemyType", "CanAttack", "ChasingTime", "RayCastOffSet", "viewRadius", "viewAngle", "targetMask", "obstacleMask",
          "meshResolution", "viewMeshFilter", "viewMesh", "visibleTargets", "Lost", "PlayerTarget", "AttackCoolDown",
          "currentStates", "Detect", "LockBtn", "health"},
         {"Combat", "Attack", "Damage", "Undetect", "DirFromAngel", "FindVisibleTargets", "DrawFieldOfView", "ViewCast",
          "FollowWaypoints"}},
        {"ViewCastinfo", {"hit", "point", "dst", "angle"}, {}},
        {"Attack", {"attackRadius", "attackOrigin", "enemies", "origin"}, {"EnemyCoolDownReset"}},
        {"DamageCoolDown", {}, {}},
        {"AngryState", {}, {}},
        {"HappyState", {}, {}},
        {"CameraLockOn",
         {"RunTimePerSecond", "RayCastOffSet", "viewRadius", "viewAngle", "targetMask", "obstacleMask", "visibleTargets",
          "cam", "player", "manager"},
         {"BattleModeOn", "BattleModeOnAuto", "BattleModeOff", "FindVisibleTargets"}},
        {"FreeLookCam",
         {"m_Target", "m_AutoTargetPlayer", "m_UpdateType", "m_MoveSpeed", "m_TurnSpeed", "m_TurnSmoothing", "m_TiltMax",
          "m_TiltMin", "m_LockCursor", "m_VerticalAutoReturn", "m_LookAngle", "m_TiltAngle", "k_LookDistance",
          "m_PivotEulers", "m_PivotTargetRot", "m_TransformTargetRot", "x", "y", "Mobile", "Archery", "PlayerLock",
          "PlayerLockSpeed", "focus", "focusTarget", "xRotationAngle", "PlayerOffset", "Distance", "Height", "Side", "m_Cam",
          "m_Pivot"},
         {"HandleRotationMovement", "FollowTarget"}},
        {"Player",
         {"Detect", "AimPoint", "BowAimPoint", "ShowBow", "ShowSword", "ShowArrow", "HandBow", "HandSword", "ArrowPrefab",
          "ArrowForce", "CameraZoom", "distance", "height", "side", "archerMode", "AimIk", "CanShoot", "DefaultCameraZoom",
          "ArcherEnemy", "StealthRadius", "StealthLayerMask", "StealthTarget", "health", "maxhealth", "isDead"},
         {"WeoaponInt", "ArcherMode", "StealthKill", "ArrowDrawStart", "ArrowDraw", "ArrowDrawEnd", "AttackHandler",
          "ArcheryHandler", "StealthHandler", "LunchArrow", "Attack", "Damage", "Gethealth", "GetRefferences"}},
        {"PlayerDamage",
         {"instance", "player", "colors", "hitSound", "attack", "anim", "bloodImages", "bloodImage", "sightDistance",
          "heightMultiplier", "decal1", "decak2", "DecalSize"},
         {"playerDie"}},
        {"Arrows", {"DamageValue", "slowdownFactor", "slowdownLength", "slowmotion", "Used", "rb", "comments"}, {"DoSlowmotion"}},
        {"ArcheryController", {"PlayerAnimator", "ShootButton", "ShootButtonEventTrigger"}, {"ArcheryMode", "Shoot", "ReleaseArrow"}},
        {"ArcheryManagerNew", {"instance", "ShootButton", "ShootButtonEventTrigger"}, {}},
        {"Bow",
         {"ArrowPrefab", "GrapThreshold", "m_Start", "m_End", "m_Socket", "m_PullingHand", "m_CurrentArrow", "m_Animator",
          "m_PullValue"},
         {}},
        {"ArcheryManagerUpdated",
         {"Instance", "UIManager", "ParticlesManager", "saveManager", "Indicator", "Player", "Players", "MainCamera", "Fx",
          "CameraProtector", "CameraPivot", "cameraLockOn", "Animating", "LoadSceneAtRuntime", "LevelSceneName", "operation",
          "detect", "Detect", "DetectColor", "CoolColor", "Eye", "EyesSpires", "detectedEnemy"},
         {"SetStates", "Coins", "Hide", "UnHide", "Adds", "TimeScale", "NextLevel", "Restart", "MainMenu", "GoogleAnalytic",
          "GetClosestTranfrom"}},
        {"MiniMapUI", {"instPlayerIcon", "panels", "mapUI", "player", "mainCamera", "camera", "curPosBigMap"},
         {"ShowMiniMapUI", "MapSize", "ShowBigMap"}},
        {"MapMarker2", {"targetIcon", "instTargetIcon", "mapUi", "player", "isStandingObj"}, {"DestroyMarker"}},
        {"ObjectiveIndicator",
         {"Target", "speed", "yOffset", "ClampOffeSet", "WidthClamp", "HeightClamp", "Arrow", "Rect", "FacingTowardsTarget"},
         {"onScreen"}},
        {"FloatingText", {"anim", "FloatText", "target"}, {"SetTextInfo", "Deactive"}},
        {"FaceToCamera", {"m_Camera"}, {}},
        {"LookAtPlayer", {"Target"}, {}},
        {"Optimizer", {"OptimizerRadius", "Timer"}, {}},
        {"ParticlesManager", {"BloodParticle", "Hit"}, {"ParticleInstantiate"}},
        {"ExplosionDestruction", {}, {}},
        {"Trails", {}, {}},
        {"FootSteps", {"audioSource", "clip"}, {"Step"}},
        {"AnimationEvents", {"FootStepClip", "SwordSlashClip", "BowReadyClip", "audio"},
         {"FootStep", "SwordSlash", "BowReady", "GetRefferences"}},
        {"PlayCeilingFanAnimation", {"TurnFanOn"}, {}},
        {"cameraMove", {"trasitionSpeed", "currentview"}, {}},
    };
    return names;
}

// Goes through the registry by string, as scene data does, rather than through the C++ classes.
// Only the presence of a name is checked; a field's type, its default value and what an operation
// does are left to other tests.
TEST(RegisteredNames, EveryFieldAndOperationOfTheOpenWorldIsReachableByItsName) {
    for (const Names& n : openWorldNames()) {
        // Adds the type's name to any failure inside this pass of the loop and is dropped when the
        // pass ends.
        SCOPED_TRACE(n.type);
        const TypeInfo* t = TypeRegistry::instance().find(n.type);
        // Must be fatal, because the lines below dereference t. The price is that the first
        // unregistered type ends the test, so the rows after it are not checked in that run.
        ASSERT_NE(t, nullptr) << "type " << n.type;
        // Non-fatal, so a single run reports all the absent fields of a type. A failure prints the
        // type and field together, for example Arrows.rb.
        for (const char* f : n.fields) EXPECT_NE(t->field(f), nullptr) << n.type << "." << f;
        // Operations are looked up apart from fields, and the message adds parentheses to tell
        // them apart: FootSteps.Step() is an operation, FootSteps.clip a field.
        for (const char* op : n.ops) EXPECT_TRUE(t->hasOp(op)) << n.type << "." << op << "()";
    }
}

// Checks the inheritance recorded in the registry, not that of the C++ classes. A type registered
// with the wrong base could still have all its own names and pass the test above.
TEST(RegisteredNames, TheFightersLineageIsHumanoidThenAIThenEnemy) {
    const TypeInfo* humanoid = TypeRegistry::instance().find("Humanoid");
    const TypeInfo* ai = TypeRegistry::instance().find("AI");
    const TypeInfo* enemy = TypeRegistry::instance().find("Enemy");
    const TypeInfo* player = TypeRegistry::instance().find("Player");
    // Guards the dereferences below. The four pointers are tested as one condition, so a failure
    // says that at least one type is absent but not which.
    ASSERT_TRUE(humanoid && ai && enemy && player);
    // isA() is asked of the derived type and takes the possible base as its argument. This line
    // and the next pin the two links of the chain, Enemy to AI and AI to Humanoid.
    EXPECT_TRUE(enemy->isA(*ai));
    EXPECT_TRUE(ai->isA(*humanoid));
    // The player shares the fighter base but sits on its own branch, so a lookup by Humanoid
    // covers it while the next line makes sure that a lookup by AI does not.
    EXPECT_TRUE(player->isA(*humanoid));
    EXPECT_FALSE(player->isA(*ai));
    // Fixes the direction of the relation. An isA() that answered true for any related pair would
    // pass the positive checks above and fail here.
    EXPECT_FALSE(ai->isA(*enemy));
}

}  // namespace
}  // namespace dd::test
