/*
 * Forwards the static Physics calls to the current PhysicsWorld and supplies a fallback answer
 * when there is none. Overloads taking a Ray or a segment reduce to the origin-and-direction
 * forms, which time themselves while counting is on. Layer names, query statistics and the batch
 * counter are process-wide, so they outlive any single world.
 */
#include "platform/physics/physics.h"

#include <array>
#include <chrono>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace dd {

DD_REGISTER_AS(RaycastHit, "RaycastHit") {
    t.field("point", &RaycastHit::point, false);
    t.field("normal", &RaycastHit::normal, false);
    t.field("distance", &RaycastHit::distance, false);
    t.field("collider", &RaycastHit::collider, false);
    t.field("rigidbody", &RaycastHit::rigidbody, false);
    t.field("transform", &RaycastHit::transform, false);
    t.field("triangleIndex", &RaycastHit::triangleIndex, false);
}

DD_REGISTER_AS(LayerMask, "LayerMask") { t.field("value", &LayerMask::value); }

namespace {

std::array<std::string, 32>& layerNames() {
    // Built on the first call, so it is ready however early it is needed. Slots 3, 6 and 7 stay
    // empty, as do 8..31 until setLayerName fills them.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

// Queries without a physics world answer "nothing there" and say why once per world.
PhysicsWorld* physics() {
    PhysicsWorld* p = PhysicsWorld::current();
    if (!p) {
        // Remembers only the last world reported, by address and without dereferencing it. A null
        // w, when no world exists, equals the initial value and logs nothing until some world has
        // been reported.
        static const void* warned = nullptr;
        const void* w = World::exists() ? static_cast<const void*>(&World::current()) : nullptr;
        if (warned != w) {
            warned = w;
            log::error("Physics used without a PhysicsWorld in the running world (PhysicsWorld::install)");
        }
    }
    return p;
}

}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
    // Unnamed slots are empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& n = layerNames();
    // The lowest layer wins when two share a name; setLayerName does not refuse duplicates.
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return layerNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::getMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // "Default" and "Water" give bits 0 and 4, so 1 | 16 = 17. An unknown name comes back as -1
    // and has to be skipped, because a shift by -1 is undefined.
    for (std::string_view n : names)
        if (int l = nameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

bool LayerMask::setLayerName(int layer, std::string_view name) {
    if (layer < 8 || layer > 31) {
        log::error("Only user layers 8..31 can be named (got " + std::to_string(layer) + ")");
        return false;
    }
    // Masks built earlier keep their bits, since they store layer numbers and not names.
    layerNames()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

Vector3 Physics::gravity() {
    auto* p = physics();
    return p ? p->gravity() : Vector3(0, -9.81f, 0);
}
// Without a world the value is dropped, not kept for later, and gravity() goes on returning its
// default.
void Physics::setGravity(const Vector3& g) {
    if (auto* p = physics()) p->setGravity(g);
}
bool Physics::queriesHitTriggers() {
    auto* p = physics();
    return p ? p->queriesHitTriggers() : true;
}
void Physics::setQueriesHitTriggers(bool on) {
    if (auto* p = physics()) p->setQueriesHitTriggers(on);
}
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (auto* p = physics()) p->ignoreLayerCollision(a, b, ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    auto* p = physics();
    return p && p->getIgnoreLayerCollision(a, b);
}

namespace {
bool g_queryStatsOn = false;
PhysicsQueryStats g_queryStats;
// Times one query into the stats while counting is on; nothing else otherwise.
struct QueryTimer {
    std::chrono::steady_clock::time_point began;
    QueryTimer() {
        if (g_queryStatsOn) began = std::chrono::steady_clock::now();
    }
    ~QueryTimer() {
        // The flag is read again here, so it has to stay the same while a query runs: switched on
        // midway, began would still be the clock's epoch and the total would jump.
        if (!g_queryStatsOn) return;
        ++g_queryStats.queries;
        g_queryStats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
};
}  // namespace

// Switching leaves the totals as they are; call resetQueryStats() to begin a fresh measurement.
void Physics::setQueryStatsEnabled(bool on) { g_queryStatsOn = on; }
PhysicsQueryStats Physics::queryStats() { return g_queryStats; }
void Physics::resetQueryStats() { g_queryStats = {}; }

bool Physics::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Declared first so that it is destroyed last: the time covers the world lookup and the whole
    // query.
    QueryTimer timer;
    auto* p = physics();
    return p && p->raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    QueryTimer timer;
    auto* p = physics();
    // The null hit tells the world that the caller wants only a yes or no.
    return p && p->raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}
bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // No timer here: the overload called has its own, and a second one would count the query
    // twice.
    return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}
List<RaycastHit> Physics::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers) {
    QueryTimer timer;
    auto* p = physics();
    return p ? p->raycastAll(origin, direction, maxDistance, layerMask, triggers) : List<RaycastHit>{};
}
List<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return raycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}
bool Physics::linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // d is passed on unnormalised, with its length as the range: from (0, 0, 1) to (0, 0, 6) it is
    // (0, 0, 5) with a maxDistance of 5. The world must therefore take it as a direction only.
    // Equal end points give a zero direction and a range of 0.
    const Vector3 d = end - start;
    return raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}
bool Physics::linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    return raycast(start, d, d.magnitude(), layerMask, triggers);
}
bool Physics::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    QueryTimer timer;
    auto* p = physics();
    return p && p->sphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return sphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}
List<Ref<Collider>> Physics::overlapSphere(const Vector3& center, float radius, int layerMask,
                                           QueryTriggerInteraction triggers) {
    QueryTimer timer;
    auto* p = physics();
    return p ? p->overlapSphere(center, radius, layerMask, triggers, false) : List<Ref<Collider>>{};
}
bool Physics::checkSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    QueryTimer timer;
    auto* p = physics();
    // Only whether the list is empty matters, so the answer holds even if the world returns fewer
    // colliders than touch the sphere.
    return p && !p->overlapSphere(center, radius, layerMask, triggers, true).empty();
}
namespace {
// The depth counts the QueryBatch objects alive now; the number identifies the outermost one.
int g_batchDepth = 0;
std::uint64_t g_batchNo = 0;
}  // namespace

bool detail::queryStatsOn() { return g_queryStatsOn; }
// Adds without testing the flag, unlike QueryTimer, as does countBulletStep; queryStatsOn() lets a
// caller ask first.
void detail::countQuerySync(double seconds) {
    ++g_queryStats.syncs;
    g_queryStats.syncSeconds += seconds;
}
void detail::countBulletStep(double seconds) {
    ++g_queryStats.steps;
    g_queryStats.bulletStepSeconds += seconds;
}

// Batch numbers start at 1, so 0 can mean that none is open. A caller that keeps the number it
// last synced for can tell whether this batch has had its sync.
std::uint64_t detail::openQueryBatch() { return g_batchDepth > 0 ? g_batchNo : 0; }

Physics::QueryBatch::QueryBatch() {
    // Only the outermost batch takes a new number. With batch 5 open, a nested one raises the
    // depth to 2 and the number stays 5; once both have ended, the next batch is 6, so a sync made
    // for 5 is not mistaken for its own.
    if (g_batchDepth++ == 0) ++g_batchNo;
}
// The number is left alone: the batch closes when the depth is back at 0, so an inner batch ending
// does not close the outer one.
Physics::QueryBatch::~QueryBatch() { --g_batchDepth; }

void Physics::syncTransforms() {
    if (auto* p = physics()) p->syncTransforms();
}

}  // namespace dd
