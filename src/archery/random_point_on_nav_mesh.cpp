/*
 * Spawns fruit on a repeating timer while the count of living ones is below the level's limit.
 * SpawnAI picks a template index and checks the limit, then spawnSequence waits a frame, finds a
 * point with RandomPoint and clones the template there. AICount goes up here and is lowered by the
 * fruit themselves through instance, so the two sides must stay in step.
 */
#include "archery/random_point_on_nav_mesh.h"

#include "archery/archery_manager.h"
#include "flow/flow_util.h"
#include "flow/prefs_manager.h"
#include "platform/core/content_error.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/nav/nav_mesh.h"

namespace dd {

void RandomPointOnNavMesh::Start() {
    InvokeRepeating("SpawnAI", 1, 2);
    instance = Ref<RandomPointOnNavMesh>(this);
    healthSlider = ArcheryManager::instance->HealthSlider;
}

void RandomPointOnNavMesh::OnDestroy() {
    // Clears the reference only if it still points here, so a spawner that has since registered
    // itself is kept.
    if (instance.get() == this) instance = {};
}

void RandomPointOnNavMesh::Update() {
    if (healthSlider->value <= 0) {
        // Also drops a spawnSequence still waiting for its next frame, so no fruit appears after
        // the defeat.
        StopAllCoroutines();
        gameObject().setActive(false);
    }
}

void RandomPointOnNavMesh::SpawnAI() {
    // Starts at 1, which is what keeps template 0 from being chosen.
    const int n = Random::range(1, AI.count());
    // The repeating call outlives the object being switched off; an off spawner spawns nothing.
    if (!gameObject().activeInHierarchy()) return;
    const int level = storedIndex(keys::ArcheryActivity, std::max(LevelsAI.count(), 1));
    // With a limit of 3, a count of 2 starts one more spawn and a count of 3 starts none.
    if (AICount < LevelsAI[level]) StartCoroutine(spawnSequence(n));
}

Co RandomPointOnNavMesh::spawnSequence(int n) {
    co_await NextFrame{};
    Vector3 point;
    if (!RandomPoint(transform().position(), range, point)) {
        contentError(*this, "range", "no point of the navigation mesh within range: no fruit comes");
        co_return;
    }
    GameObject* tmpl = n < AI.count() ? AI[n].get() : nullptr;
    if (!tmpl) {
        contentError(*this, "AI", "no fruit template at index " + std::to_string(n));
        co_return;
    }
    GameObject& fruit = instantiate(*tmpl, point, Quaternion::identity());
    fruit.setActive(true);
    // Counted only once the fruit exists; the failed exits above leave the count untouched.
    AICount += 1;
    if (Transform* player = PlayerPosition.get()) {
        const Vector3 p = player->position();
        // Aims at the player's x and z but at the fruit's own height, so the fruit turns without
        // tilting up or down.
        fruit.transform().lookAt({p.x, fruit.transform().position().y, p.z});
    }
}

bool RandomPointOnNavMesh::RandomPoint(Vector3 center, float range, Vector3& result) {
    for (int i = 0; i < 30; ++i) {
        // The offset is taken in a sphere, so candidates also land above and below the centre. One
        // 5 units over flat ground is too far from the mesh for the 1 unit search below and costs
        // a try.
        const Vector3 candidate = center + Random::insideUnitSphere() * range;
        NavMeshHit hit;
        if (NavMesh::samplePosition(candidate, hit, 1.0f, NavMesh::allAreas)) {
            // Kept as a field because RandomPointAt drops its local result and returns only
            // success or failure.
            GrannyPosition = hit.position;
            result = hit.position;
            return true;
        }
    }
    result = Vector3::zero();
    return false;
}

bool RandomPointOnNavMesh::RandomPointAt(Vector3 center, float r) {
    Vector3 p;
    return RandomPoint(center, r, p);
}

DD_REGISTER(RandomPointOnNavMesh) {
    t.staticProperty<Ref<RandomPointOnNavMesh>>("instance", [] { return RandomPointOnNavMesh::instance; }, nullptr);
    t.field("AI", &RandomPointOnNavMesh::AI);
    t.field("range", &RandomPointOnNavMesh::range);
    t.field("GrannyPosition", &RandomPointOnNavMesh::GrannyPosition);
    t.field("LevelsAI", &RandomPointOnNavMesh::LevelsAI);
    t.field("CurrentAI", &RandomPointOnNavMesh::CurrentAI);
    t.field("AICount", &RandomPointOnNavMesh::AICount);
    t.field("PlayerPosition", &RandomPointOnNavMesh::PlayerPosition);
    t.field("healthSlider", &RandomPointOnNavMesh::healthSlider);
    t.op("SpawnAI", &RandomPointOnNavMesh::SpawnAI);
    t.op("RandomPoint", &RandomPointOnNavMesh::RandomPointAt);
}

}  // namespace dd
