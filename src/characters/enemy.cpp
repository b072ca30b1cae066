#include "characters/enemy.h"

#include <optional>

#include "characters/camera_lock_on.h"
#include "characters/character_hub.h"
#include "characters/detection.h"
#include "characters/player.h"
#include "characters/sound_manager_new.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/render/draw2d.h"

namespace dd {

DD_REGISTER(ViewCastinfo) {
    t.field("hit", &ViewCastinfo::hit);
    t.field("point", &ViewCastinfo::point);
    t.field("dst", &ViewCastinfo::dst);
    t.field("angle", &ViewCastinfo::angle);
}

DD_REGISTER(Enemy) {
    t.field("enemyType", &Enemy::enemyType);
    t.staticProperty<bool>("CanAttack", [] { return Enemy::CanAttack; }, [](bool v) { Enemy::CanAttack = v; });
    t.field("ChasingTime", &Enemy::ChasingTime);
    t.field("RayCastOffSet", &Enemy::RayCastOffSet);
    t.field("viewRadius", &Enemy::viewRadius);
    t.field("viewAngle", &Enemy::viewAngle);
    t.field("targetMask", &Enemy::targetMask);
    t.field("obstacleMask", &Enemy::obstacleMask);
    t.field("meshResolution", &Enemy::meshResolution);
    t.field("viewMeshFilter", &Enemy::viewMeshFilter);
    t.field("viewMesh", &Enemy::viewMesh, false);
    t.field("visibleTargets", &Enemy::visibleTargets, false);
    t.field("Lost", &Enemy::Lost);
    t.field("PlayerTarget", &Enemy::PlayerTarget);
    t.field("AttackCoolDown", &Enemy::AttackCoolDown);
    t.op("Combat", &Enemy::Combat);
    t.op("Undetect", &Enemy::Undetect);
    t.op("DirFromAngel", &Enemy::DirFromAngel);
    t.op("FindVisibleTargets", &Enemy::FindVisibleTargets);
    t.op("DrawFieldOfView", &Enemy::DrawFieldOfView);
    t.op("ViewCast", &Enemy::ViewCast);
    t.property("inPlayersView", &Enemy::inPlayersView, nullptr);
    t.property("coneReach", &Enemy::coneReach, nullptr);
    t.property("searching", &Enemy::searching, nullptr);
}

float Enemy::maxHealthOf(EnemyType type) {
    switch (type) {
        case EnemyType::Warrior: return 100;
        case EnemyType::Knight: return 120;
        case EnemyType::Brute: return 150;
        case EnemyType::BruteKnight: return 200;
        default: return 5;
    }
}

void Enemy::OnEnable() {
    AI::OnEnable();
    StartCoroutine(visionLoop());
}

void Enemy::Start() {
    maxhealth = maxHealthOf(enemyType);
    AI::Start();
    GetRefferences();
    viewMesh = Mesh::create("View Mesh");
    viewMesh->freeWith(gameObject().instanceId());  // each guard's own, gone with the guard
    if (viewMeshFilter) viewMeshFilter->setMesh(viewMesh);
    applyOverhead();
}

void Enemy::GetRefferences() {
    Humanoid::GetRefferences();
    LockBtn = getComponentInChildren<Button>(true);
}

void Enemy::Gethealth() {
    healthBar = getComponentInChildren<Slider>(true);
    // The bar's range is set before the base Gethealth runs, so that it works with a bar already
    // scaled to maxhealth.
    if (healthBar) healthBar->maxValue = maxhealth;
    Humanoid::Gethealth();
}

void Enemy::Update() {
    AI::Update();
    if (isDead || !PlayerTarget) return;
    if (currentStates == CurrentStates::Battle && agent && agent->remainingDistance() <= agent->stoppingDistance)
        Combat(PlayerTarget->getComponent<Collider>());
    else if (currentStates == CurrentStates::Attacking)
        holdGround();
}

namespace {
// Beyond its reach by this much, a guard standing to strike gives chase again (a little more
// than the reach itself, so a player at its edge does not make it start and stop).
constexpr float kReachSlack = 0.5f;
// How fast a guard standing to strike turns to keep the player in front, degrees a second.
constexpr float kGuardTurnRate = 360;
}  // namespace

void Enemy::holdGround() {
    // Vision only brings a guard back to battle stance when it sees the player: one who steps
    // behind it would leave it standing there, stopped, neither turning nor striking.
    Transform& me = transform();
    const Vector3 to = PlayerTarget->position() - me.position();
    const Vector3 flat(to.x, 0, to.z);
    const float reach = agent ? agent->stoppingDistance : 1.5f;
    if (flat.magnitude() > reach + kReachSlack) {
        currentStates = CurrentStates::Battle;
        return;
    }
    if (flat.sqrMagnitude() > 1e-6f) {
        const Quaternion facing = Quaternion::lookRotation(flat.normalized(), Vector3::up());
        me.setRotation(Quaternion::rotateTowards(me.rotation(), facing, kGuardTurnRate * Time::deltaTime()));
    }
    if (CanAttack) Combat(PlayerTarget->getComponent<Collider>());
}

// Guards do not stand still when the player comes close: that is the townsfolk's manners.
void Enemy::OnTriggerStay(Collider&) {}

void Enemy::OnDisable() {
    // A guard switched off while holding the token would keep every guard from attacking.
    if (holdsToken_) {
        holdsToken_ = false;
        CanAttack = true;
    }
}

void Enemy::Combat(Ref<Collider> other) {
    if (!other || isDead) return;
    Ref<Humanoid> victim = other->getComponentInParent<Humanoid>();
    if (!victim || victim->isDead) return;
    // Set even when another guard holds the token: the state table then stops this guard in battle
    // stance while it waits for its turn.
    currentStates = CurrentStates::Attacking;
    if (CanAttack) Attack(other);
}

void Enemy::Attack(Ref<Collider> other) {
    Humanoid::Attack(other);
    CanAttack = false;
    // Records which guard must return the token, since CanAttack alone does not tell who took it.
    holdsToken_ = true;
    StartCoroutine(attackTokenRelease());
}

Co Enemy::attackTokenRelease() {
    co_await Seconds{AttackCoolDown};
    CanAttack = true;
    holdsToken_ = false;
}

void Enemy::Damage(float damage, Ref<Transform> enemy, std::string comment, bool stealth) {
    // The base class goes first because isDead is read below. Taking the attacker as target makes
    // a guard go after someone it has not seen.
    Humanoid::Damage(damage, enemy, std::move(comment), stealth);
    target = enemy;
    AutoDodge();
    if (isDead) currentStates = CurrentStates::Dead;
}

Vector3 Enemy::DirFromAngel(float angleInDegrees, bool angleIsGlobal) {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * mathf::Deg2Rad;
    // Angles run from +z towards +x, hence sine for x and cosine for z. A local angle of 60 on a
    // guard with yaw 30 becomes 90 and gives (1, 0, 0).
    return Vector3(mathf::sin(a), 0, mathf::cos(a));
}

Co Enemy::visionLoop() {
    co_await Seconds{0.1f};
    while (true) {
        if (isDead) {
            DrawFieldOfView();
            Detection::forgotten(*this);
            co_return;
        }
        FindVisibleTargets();
        DrawFieldOfView();
        co_await Seconds{0.1f};
    }
}

void Enemy::FindVisibleTargets() {
    visibleTargets.clear();
    const Vector3 me = transform().position();
    // The look changes nothing the physics sees until its rays are all cast.
    std::optional<Physics::QueryBatch> batch(std::in_place);
    const List<Ref<Collider>> around = Physics::overlapSphere(me, viewRadius, targetMask.value);
    for (const Ref<Collider>& c : around) {
        if (!c) continue;
        Transform& t = c->transform();
        const Vector3 dir = (t.position() - me).normalized();
        if (!(Vector3::angle(transform().forward(), dir) < viewAngle * 0.5f)) continue;
        const float dist = Vector3::distance(me, t.position());
        if (Physics::raycast(me + Vector3::up() * RayCastOffSet, dir, dist, obstacleMask.value)) continue;
        batch.reset();  // what follows tells the world it was seen
        visibleTargets.push_back(Ref<Transform>(t));
        target = Ref<Transform>(t);
        PlayerTarget = Ref<Transform>(t);
        Ref<Player> seenPlayer = t.getComponent<Player>();
        if (Detection::seen(*this, seenPlayer.get()))
            if (Ref<SoundManagerNew> s = SoundManagerNew::Instance) s->AudioPlayOneShot(s->Detect);
        currentStates = CurrentStates::Battle;
    }
    if (PlayerTarget && Vector3::distance(PlayerTarget->position(), me) > viewRadius * 0.25f)
        currentStates = CurrentStates::Chasing;
    if (Detect && !Lost && currentStates == CurrentStates::Chasing) {
        Lost = true;
        StartCoroutine(lostTargetTimer());
    }
}

Co Enemy::lostTargetTimer() {
    const int arming = ++lostArming_;
    while (inFight()) co_await NextFrame{};
    co_await Seconds{ChasingTime};
    if (arming != lostArming_ || !Detect) co_return;
    if (inFight() || !visibleTargets.empty()) {
        // Back in the fight, or looking right at him, when the time is up: he is not
        // forgotten, and the timer is armed again the next time he gets away.
        Lost = false;
        co_return;
    }
    forgetPlayer();
    // It gives up where it stands and goes back to its beat, rather than running on to
    // wherever he was when it forgot him.
    if (agent && agent->isOnNavMesh()) agent->resetPath();
}

void Enemy::forgetPlayer() {
    ++lostArming_;
    Detection::forgotten(*this);
    PlayerTarget = nullptr;
    target = nullptr;
    Lost = false;
}

void Enemy::Undetect() {
    forgetPlayer();
    currentStates = CurrentStates::Patrolling;
    // Sends the guard to the first waypoint at once; currentPointIndex is untouched, so later
    // decisions go on from where the route was left.
    if (Waypoints && !Waypoints->waypoints.empty()) target = Waypoints->waypoints[0];
}

bool Enemy::searching() const { return !isDead && Detect && Lost && visibleTargets.empty(); }

// ---- what floats over its head ------------------------------------------------------------

bool Enemy::inPlayersView() const {
    CharacterHub* hub = CharacterHub::live();
    Ref<CameraLockOn> lock = hub ? hub->lockOn() : Ref<CameraLockOn>();
    // Without a lock-on there is no view to go by: the state table alone decides. One whose
    // rig is switched off (a mission's fly-over has the view) sees nobody.
    if (!lock) return true;
    if (!lock->gameObject().activeInHierarchy()) return false;
    if (!lock->enabled()) return true;
    return inView_;
}

void Enemy::setInPlayersView(bool seen) {
    if (inView_ == seen) return;
    inView_ = seen;
    applyOverhead();
}

void Enemy::showOverhead(bool lockButton, bool bar) {
    lockAllowed_ = lockButton;
    barAllowed_ = bar;
    applyOverhead();
}

void Enemy::applyOverhead() {
    // A ring or bar over a guard behind a wall would give it away (they are drawn over the
    // world), and a ring the lock-on never wired would do nothing when tapped.
    const bool shown = inPlayersView();
    if (LockBtn) LockBtn->gameObject().setActive(lockAllowed_ && shown);
    if (healthBar) healthBar->gameObject().setActive(barAllowed_ && shown);
}

// ---- the cone ---------------------------------------------------------------------------

void Enemy::DrawFieldOfView() {
    GameObject* cone = viewMeshFilter ? &viewMeshFilter->gameObject() : nullptr;
    const bool unaware = currentStates == CurrentStates::Patrolling || (currentStates == CurrentStates::Idle && !isDead);
    if (cone) cone->setActive(unaware);
    if (!unaware || !viewMesh) return;
    // Headless nothing draws the frame: the cone's rays would be cast for no one.
    if (!Draw2D::gathering()) return;
    const int n = mathf::roundToInt(viewAngle * meshResolution);
    if (n < 1) return;
    const float step = viewAngle / static_cast<float>(n);
    const float yaw = transform().eulerAngles().y;
    const Vector3 eye = Vector3::up() * RayCastOffSet;
    std::vector<Vector3> vertices(static_cast<std::size_t>(n) + 2);
    std::vector<int> triangles(static_cast<std::size_t>(n) * 3);
    // Strong at the guard's feet, fading towards the far edge.
    std::vector<Color> shades(vertices.size(), Color(1, 1, 1, 0.25f));
    shades[0] = Color::white();
    vertices[0] = Vector3::zero();
    const Physics::QueryBatch batch;  // one sync for the cone's rays
    for (int i = 0; i <= n; ++i) {
        const ViewCastinfo v = ViewCast(yaw - viewAngle / 2 + step * static_cast<float>(i));
        // The ray ran level at sight height; the cone lies on the ground under it.
        vertices[static_cast<std::size_t>(i) + 1] = transform().inverseTransformPoint(v.point - eye);
    }
    for (int i = 0; i < n; ++i) {
        triangles[static_cast<std::size_t>(i) * 3] = 0;
        triangles[static_cast<std::size_t>(i) * 3 + 1] = i + 1;
        triangles[static_cast<std::size_t>(i) * 3 + 2] = i + 2;
    }
    viewMesh->clear();
    viewMesh->setVertices(std::move(vertices));
    viewMesh->setTriangles(std::move(triangles));
    viewMesh->setColors(std::move(shades));
    viewMesh->recalculateNormals();
}

float Enemy::coneReach() { return ViewCast(transform().eulerAngles().y).dst; }

ViewCastinfo Enemy::ViewCast(float globalAngle) {
    const Vector3 dir = DirFromAngel(globalAngle, true);
    const Vector3 from = transform().position() + Vector3::up() * RayCastOffSet;
    RaycastHit hit;
    if (Physics::raycast(from, dir, hit, viewRadius, obstacleMask.value)) return {true, hit.point, hit.distance, globalAngle};
    return {false, from + dir * viewRadius, viewRadius, globalAngle};
}

}  // namespace dd
