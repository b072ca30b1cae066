#include "vehicles/traffic_car.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "vehicles/traffic_spawner.h"

namespace dd {

DD_REGISTER(TrafficCar) {
    t.field("cruiseSpeed", &TrafficCar::cruiseSpeed);
    t.field("gap", &TrafficCar::gap);
    t.property("speed", &TrafficCar::speed, nullptr);
    t.property("blocked", &TrafficCar::blocked, nullptr);
}

namespace {
// Headings: 0 +z, 1 +x, 2 -z, 3 -x.
Vector3 dirVec(int d) {
    static const Vector3 v[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return v[d & 3];
}
// The driver's right-hand side of a heading.
Vector3 rightOf(const Vector3& d) { return {d.z, 0, -d.x}; }
bool alongZ(int d) { return (d & 1) == 0; }
// Metres from a junction's centre where a car starts across it (half the carriageway).
constexpr float kTurnIn = 4.0f;
constexpr float kCarLength = 4.6f;
// Metres it looks ahead along its lane, and the braking it plans with (m/s²).
constexpr float kLookAhead = 30.0f;
constexpr float kBrake = 4.0f;

// The junction coordinates along a street, and the next one ahead of `at` going `sign`.
bool nextJunction(const List<float>& coords, float at, float sign, float& out) {
    bool found = false;
    for (float c : coords) {
        const float ahead = (c - at) * sign;
        if (ahead > 0.01f && (!found || ahead < (out - at) * sign)) {
            out = c;
            found = true;
        }
    }
    return found;
}
}  // namespace

Vector3 TrafficCar::heading() const {
    if (turnT_ < 0) return dirVec(dir_);
    // The tangent of the quadratic curve across the junction.
    const float t = turnT_;
    Vector3 d = (leg_.control - leg_.to) * (2 * (1 - t)) + (leg_.exit - leg_.control) * (2 * t);
    d.y = 0;
    return d.sqrMagnitude() > 1e-8f ? d.normalized() : dirVec(dir_);
}

void TrafficCar::place(TrafficSpawner& spawner, int dir, float onStreet, float along) {
    spawner_ = Ref<TrafficSpawner>(spawner);
    body_ = getComponent<Rigidbody>();
    dir_ = dir & 3;
    street_ = onStreet;
    turnT_ = -1;
    speed_ = cruiseSpeed * 0.5f;
    lastJunction_ = {1e6f, 0, 1e6f};
    const float sign = (dir_ == 0 || dir_ == 1) ? 1.0f : -1.0f;
    const List<float>& junctions = alongZ(dir_) ? spawner.streetsZ : spawner.streetsX;
    if (!nextJunction(junctions, along, sign, junction_)) junction_ = along + sign * 40;
    const Vector3 d = dirVec(dir_);
    const Vector3 base = alongZ(dir_) ? Vector3{onStreet, 0, along} : Vector3{along, 0, onStreet};
    const Vector3 pos = base + rightOf(d) * spawner.laneOffset;
    transform().setPosition(pos);
    transform().setRotation(Quaternion::lookRotation(d));
    planNextLeg();
}

void TrafficCar::planNextLeg() {
    TrafficSpawner& s = *spawner_;
    const Vector3 d = dirVec(dir_);
    const Vector3 junction = alongZ(dir_) ? Vector3{street_, 0, junction_} : Vector3{junction_, 0, street_};
    const float lane = s.laneOffset;
    leg_.junction = junction;
    leg_.to = junction + rightOf(d) * lane - d * kTurnIn;
    // Straight on, right or left: whichever leaves a junction ahead on the new street.
    int options[3];
    int n = 0;
    for (int turn : {0, 1, 3}) {
        const int d2 = (dir_ + turn) & 3;
        const float sign2 = (d2 == 0 || d2 == 1) ? 1.0f : -1.0f;
        const List<float>& ahead = alongZ(d2) ? s.streetsZ : s.streetsX;
        const float at = alongZ(d2) ? junction.z : junction.x;
        float unused = 0;
        if (nextJunction(ahead, at, sign2, unused)) options[n++] = d2;
    }
    int next = dir_;
    if (n > 0) {
        // Straight on twice as often as each turn, when it is allowed.
        const bool straight = options[0] == dir_;
        const int pick = Random::range(0, straight ? n + 1 : n);
        next = options[straight ? (pick <= 1 ? 0 : pick - 1) : pick];
    } else {
        next = (dir_ + 2) & 3;  // a dead end: back the way it came
    }
    const Vector3 d2 = dirVec(next);
    leg_.nextDir = next;
    leg_.turning = next != dir_;
    leg_.exit = junction + rightOf(d2) * lane + d2 * kTurnIn;
    leg_.control = leg_.turning && next != ((dir_ + 2) & 3) ? junction + rightOf(d) * lane + rightOf(d2) * lane
                                                             : (leg_.to + leg_.exit) * 0.5f;
    turnLength_ = std::max(1.0f, ((leg_.control - leg_.to).magnitude() + (leg_.exit - leg_.control).magnitude()) * 0.92f);
}

bool TrafficCar::holds(const Vector3& junction) const {
    auto same = [&](const Vector3& a) { return std::fabs(a.x - junction.x) < 0.1f && std::fabs(a.z - junction.z) < 0.1f; };
    if (turnT_ >= 0) return same(leg_.junction);
    // Just across, its back still stands in the crossing lanes.
    const Vector3 p = transform().position();
    return same(lastJunction_) && (Vector3{p.x, 0, p.z} - Vector3{junction.x, 0, junction.z}).magnitude() < 6.5f;
}

bool TrafficCar::junctionTaken() const {
    for (const Ref<TrafficCar>& other : spawner_->cars())
        if (const TrafficCar* c = other.get(); c && c != this && c->holds(leg_.junction)) return true;
    return false;
}

Vector3 TrafficCar::pointOnTurn(float t) const {
    const float u = 1 - t;
    return leg_.to * (u * u) + leg_.control * (2 * u * t) + leg_.exit * (t * t);
}

float TrafficCar::freeDistance(const Vector3& pos, const Vector3& dir, Blocker& by) const {
    const TrafficSpawner& s = *spawner_;
    const Vector3 side = rightOf(dir);
    float free = kLookAhead;
    by = Blocker::Nothing;
    // Bumper to whatever stands in the lane ahead: half this car, half the other thing.
    auto consider = [&](const Vector3& p, float halfWidth, float halfLength, Blocker what) {
        const Vector3 delta = p - pos;
        const float f = Vector3::dot(delta, dir);
        if (f <= 0.5f || f > kLookAhead || std::fabs(Vector3::dot(delta, side)) >= halfWidth) return;
        const float d = f - kCarLength * 0.5f - halfLength;
        if (d < free) {
            free = d;
            by = what;
        }
    };
    if (const Transform* t = s.player.get(); t && t->gameObject().activeInHierarchy())
        consider(t->position(), 2.0f, 0.4f, Blocker::Player);
    if (const Transform* t = s.playerCar.get(); t && t->gameObject().activeInHierarchy())
        consider(t->position(), 2.2f, kCarLength * 0.5f, Blocker::Player);
    for (const Ref<TrafficCar>& other : s.cars()) {
        const TrafficCar* c = other.get();
        if (!c || c == this) continue;
        // Across a junction, the cars waiting at its edges for it are no obstacle: the curve
        // passes them (and they wait for this car, so stopping for them would lock both).
        if (turnT_ >= 0 && c->waiting_) continue;
        consider(c->transform().position(), 1.7f, kCarLength * 0.5f, Blocker::Car);
    }
    return free;
}

void TrafficCar::FixedUpdate() {
    if (!spawner_ || !body_) return;
    const float dt = Time::fixedDeltaTime();
    const Vector3 pos = transform().position();
    const Vector3 dir = heading();
    Blocker by = Blocker::Nothing;
    const float free = freeDistance(pos, dir, by);
    // The speed from which it can still stop `gap` short of what is ahead.
    blocked_ = free < gap + 0.6f;
    // One car at a time across a junction: one that finds it taken waits at its edge.
    const float toTurn = turnT_ < 0 ? (leg_.to - pos).magnitude() : 0.0f;
    waiting_ = turnT_ < 0 && toTurn < 12 && junctionTaken();
    float stoppable = std::sqrt(2.0f * kBrake * std::max(0.0f, free - gap));
    if (waiting_) stoppable = std::min(stoppable, std::sqrt(2.0f * kBrake * std::max(0.0f, toTurn - 0.2f)));
    (void)by;
    // Slower across junctions and on the way into them.
    float target = std::min(cruiseSpeed, stoppable);
    if (leg_.turning && (turnT_ >= 0 || toTurn < 10)) target = std::min(target, cruiseSpeed * 0.55f);
    speed_ = mathf::moveTowards(speed_, target, (target < speed_ ? 2 * kBrake : 3.0f) * dt);

    float step = speed_ * dt;
    Vector3 next = pos;
    if (turnT_ < 0) {
        if (step >= toTurn && !waiting_) {
            step -= toTurn;
            turnT_ = 0;
            next = leg_.to;
        } else {
            next = pos + dirVec(dir_) * std::min(step, waiting_ ? std::max(0.0f, toTurn - 0.2f) : step);
            step = 0;
        }
    }
    if (turnT_ >= 0 && step > 0) {
        turnT_ += step / turnLength_;
        if (turnT_ >= 1) {
            // Across: the junction lies on the new street, and the next one is further along it.
            next = leg_.exit;
            dir_ = leg_.nextDir;
            const TrafficSpawner& s = *spawner_;
            const float sign = (dir_ == 0 || dir_ == 1) ? 1.0f : -1.0f;
            street_ = alongZ(dir_) ? leg_.junction.x : leg_.junction.z;
            const float at = alongZ(dir_) ? leg_.junction.z : leg_.junction.x;
            if (!nextJunction(alongZ(dir_) ? s.streetsZ : s.streetsX, at, sign, junction_)) junction_ = at + sign * 40;
            turnT_ = -1;
            lastJunction_ = leg_.junction;
            planNextLeg();
        } else {
            next = pointOnTurn(turnT_);
        }
    }
    body_->MovePosition({next.x, 0, next.z});
    const Vector3 face = heading();
    body_->MoveRotation(Quaternion::lookRotation(face));
}

}  // namespace dd
