#include "characters/enemy.h"

#include <optional>

#include "characters/character_hub.h"
#include "characters/player.h"
#include "characters/sound_manager_new.h"
#include "platform/core/type_builder.h"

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
}

void Enemy::GetRefferences() {
    Humanoid::GetRefferences();
    LockBtn = getComponentInChildren<Button>(true);
}

void Enemy::Gethealth() {
    healthBar = getComponentInChildren<Slider>(true);
    if (healthBar) healthBar->maxValue = maxhealth;
    Humanoid::Gethealth();
}

void Enemy::Update() {
    AI::Update();
    if (currentStates == CurrentStates::Battle && agent && agent->remainingDistance() <= agent->stoppingDistance &&
        PlayerTarget)
        Combat(PlayerTarget->getComponent<Collider>());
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
    currentStates = CurrentStates::Attacking;
    if (CanAttack) Attack(other);
}

void Enemy::Attack(Ref<Collider> other) {
    Humanoid::Attack(other);
    CanAttack = false;
    holdsToken_ = true;
    StartCoroutine(attackTokenRelease());
}

Co Enemy::attackTokenRelease() {
    co_await Seconds{AttackCoolDown};
    CanAttack = true;
    holdsToken_ = false;
}

void Enemy::Damage(float damage, Ref<Transform> enemy, std::string comment, bool stealth) {
    Humanoid::Damage(damage, enemy, std::move(comment), stealth);
    target = enemy;
    AutoDodge();
    if (isDead) currentStates = CurrentStates::Dead;
}

Player* Enemy::playerOf() const {
    if (PlayerTarget)
        if (Ref<Player> p = PlayerTarget->getComponent<Player>()) return p.get();
    if (Ref<GameObject> g = hubPlayer())
        if (Ref<Player> p = g->getComponent<Player>()) return p.get();
    return nullptr;
}

Vector3 Enemy::DirFromAngel(float angleInDegrees, bool angleIsGlobal) {
    if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
    const float a = angleInDegrees * mathf::Deg2Rad;
    return Vector3(mathf::sin(a), 0, mathf::cos(a));
}

Co Enemy::visionLoop() {
    co_await Seconds{0.1f};
    while (true) {
        if (isDead) {
            DrawFieldOfView();
            if (Player* p = playerOf()) p->Detect = false;
            if (MissionHub* hub = MissionHub::live()) hub->setDetect(false);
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
        if (!Detect) {
            if (Ref<SoundManagerNew> s = SoundManagerNew::Instance) s->AudioPlayOneShot(s->Detect);
        }
        Detect = true;
        target = Ref<Transform>(t);
        PlayerTarget = Ref<Transform>(t);
        if (Ref<Player> p = t.getComponent<Player>()) p->Detect = true;
        CharacterHub* hub = CharacterHub::live();
        if (hub) hub->setDetect(true);
        currentStates = CurrentStates::Battle;
        if (hub) {
            List<Ref<Enemy>>& list = hub->detectedEnemies();
            bool listed = false;
            for (const Ref<Enemy>& e : list) listed = listed || e == this;
            if (!listed) list.push_back(Ref<Enemy>(this));
        }
    }
    if (PlayerTarget && Vector3::distance(PlayerTarget->position(), me) > viewRadius * 0.25f)
        currentStates = CurrentStates::Chasing;
    if (Detect && !Lost && currentStates == CurrentStates::Chasing) {
        Lost = true;
        StartCoroutine(lostTargetTimer());
    }
}

Co Enemy::lostTargetTimer() {
    while (currentStates == CurrentStates::Battle) co_await NextFrame{};
    co_await Seconds{ChasingTime};
    if (currentStates == CurrentStates::Battle || !Detect) co_return;
    forgetPlayer();
}

void Enemy::forgetPlayer() {
    if (Player* p = playerOf()) p->Detect = false;
    PlayerTarget = nullptr;
    target = nullptr;
    Lost = false;
    if (CharacterHub* hub = CharacterHub::live()) {
        hub->setDetect(false);
        std::erase_if(hub->detectedEnemies(), [this](const Ref<Enemy>& e) { return e == this || !e; });
    }
    Detect = false;
}

void Enemy::Undetect() {
    forgetPlayer();
    currentStates = CurrentStates::Patrolling;
    if (Waypoints && !Waypoints->waypoints.empty()) target = Waypoints->waypoints[0];
}

void Enemy::DrawFieldOfView() {
    GameObject* cone = viewMeshFilter ? &viewMeshFilter->gameObject() : nullptr;
    const bool unaware = currentStates == CurrentStates::Patrolling || (currentStates == CurrentStates::Idle && !isDead);
    if (cone) cone->setActive(unaware);
    if (!unaware || !viewMesh) return;
    const int n = mathf::roundToInt(viewAngle * meshResolution);
    if (n < 1) return;
    const float step = viewAngle / static_cast<float>(n);
    const float yaw = transform().eulerAngles().y;
    std::vector<Vector3> vertices(static_cast<std::size_t>(n) + 2);
    std::vector<int> triangles(static_cast<std::size_t>(n) * 3);
    // Strong at the guard's feet, fading towards the far edge.
    std::vector<Color> shades(vertices.size(), Color(1, 1, 1, 0.25f));
    shades[0] = Color::white();
    vertices[0] = Vector3::zero();
    const Physics::QueryBatch batch;  // one sync for the cone's rays
    for (int i = 0; i <= n; ++i) {
        const ViewCastinfo v = ViewCast(yaw - viewAngle / 2 + step * static_cast<float>(i));
        vertices[static_cast<std::size_t>(i) + 1] = transform().inverseTransformPoint(v.point);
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

ViewCastinfo Enemy::ViewCast(float globalAngle) {
    const Vector3 dir = DirFromAngel(globalAngle, true);
    const Vector3 me = transform().position();
    RaycastHit hit;
    if (Physics::raycast(me, dir, hit, viewRadius, obstacleMask.value)) return {true, hit.point, hit.distance, globalAngle};
    return {false, me + dir * viewRadius, viewRadius, globalAngle};
}

}  // namespace dd
