/*
 * Keeps a set of kinematic cars moving on the street grid close to the player. Start builds them
 * through spawnAll and makeCar, and respawn finds each one a place on a street. Update then
 * measures every car against focus() and sends those that are too far off through respawn again,
 * so cars are reused, not created anew. OnDisable destroys what was made and empties both lists,
 * which is the state OnEnable looks for before it builds a fresh set.
 */
#include "vehicles/traffic_spawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/physics/box_collider.h"
#include "town/town_car.h"

namespace dd {

DD_REGISTER(TrafficSpawner) {
    t.field("count", &TrafficSpawner::count);
    t.field("streetsX", &TrafficSpawner::streetsX);
    t.field("streetsZ", &TrafficSpawner::streetsZ);
    t.field("laneOffset", &TrafficSpawner::laneOffset);
    t.field("cruiseSpeed", &TrafficSpawner::cruiseSpeed);
    t.field("spawnMin", &TrafficSpawner::spawnMin);
    t.field("spawnMax", &TrafficSpawner::spawnMax);
    t.field("despawnDistance", &TrafficSpawner::despawnDistance);
    t.field("player", &TrafficSpawner::player);
    t.field("playerCar", &TrafficSpawner::playerCar);
    t.field("carColors", &TrafficSpawner::carColors);
    t.field("carLayer", &TrafficSpawner::carLayer);
}

namespace {
// Body sizes (width, height, length) of the town's car kinds, as their colliders take them.
Vector3 bodySize(CarKind k) {
    switch (k) {
        case CarKind::Hatch: return {1.72f, 1.45f, 3.9f};
        case CarKind::Sedan: return {1.8f, 1.42f, 4.6f};
        case CarKind::Van: return {1.95f, 2.1f, 4.9f};
    }
    // Reached only by a value outside the three kinds above.
    return {1.8f, 1.4f, 4.4f};
}
// Height is left out, so a difference in y never counts towards the spawn and despawn distances.
float flatDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// The car is the focus only while it is active and the player on foot is missing or inactive; a
// parked car beside a walking player is ignored. With neither reference set, the spawner's own
// position serves.
Vector3 TrafficSpawner::focus() const {
    if (const Transform* c = playerCar.get(); c && c->gameObject().activeInHierarchy()) {
        if (const Transform* p = player.get(); !p || !p->gameObject().activeInHierarchy()) return c->position();
    }
    if (const Transform* p = player.get()) return p->position();
    return transform().position();
}

// Compares addresses, so a child of the player or of the car does not match.
bool TrafficSpawner::isPlayerThing(const Transform& t) const { return &t == player.get() || &t == playerCar.get(); }

Ref<TrafficCar> TrafficSpawner::makeCar(int index) {
    // Repeated entries are the weights: two in five are hatches, two in five sedans, one in five
    // vans.
    static const CarKind kinds[] = {CarKind::Hatch, CarKind::Sedan, CarKind::Sedan, CarKind::Hatch, CarKind::Van};
    const CarKind kind = kinds[Random::range(0, 5)];
    GameObject& go = GameObject::create("TrafficCar" + std::to_string(index + 1));
    go.setActive(false);  // woken once it is whole
    go.setLayer(carLayer);
    go.transform().setParent(&transform(), false);
    auto& mesh = go.addComponent<TownCar>();
    mesh.batch = false;
    mesh.kind = kind;
    if (!carColors.empty()) mesh.bodyColor = carColors[Random::range(0, carColors.count())];
    const Vector3 size = bodySize(kind);
    auto& box = go.addComponent<BoxCollider>();
    box.size = size;
    // Raised by half the height so the box stands on the object's origin: a van 2.1 high gets its
    // centre at 1.05 and spans 0 to 2.1.
    box.center = {0, size.y / 2, 0};
    auto& rb = go.addComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& car = go.addComponent<TrafficCar>();
    // Spreads the speeds so the cars don't move in step: a cruiseSpeed of 8 gives 6.8 to 8.8.
    car.cruiseSpeed = cruiseSpeed * Random::range(0.85f, 1.1f);
    go.setActive(true);
    // OnDisable destroys the objects through this list; cars_ holds only their TrafficCar
    // components.
    made_.push_back(Ref<GameObject>(go));
    return Ref<TrafficCar>(car);
}

// Draws random spots until one passes every test, at most 40 times. On false the car has not been
// moved. With `anywhere` set the distance band is waived, but junctions and other cars still rule
// a spot out.
bool TrafficSpawner::respawn(TrafficCar& car, bool anywhere) {
    const Vector3 around = focus();
    // One range serves both axes: the lowest and highest street coordinate of either list, -120
    // and 120 with the default grid.
    const float lo = std::min(streetsX.empty() ? 0 : *std::min_element(streetsX.begin(), streetsX.end()),
                              streetsZ.empty() ? 0 : *std::min_element(streetsZ.begin(), streetsZ.end()));
    const float hi = std::max(streetsX.empty() ? 0 : *std::max_element(streetsX.begin(), streetsX.end()),
                              streetsZ.empty() ? 0 : *std::max_element(streetsZ.begin(), streetsZ.end()));
    // The draw below trims 8 from each end, so a span of 20 leaves just 4 to choose from.
    if (streetsX.empty() || streetsZ.empty() || hi - lo < 20) return false;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const bool onX = Random::range(0, 2) == 0;  // a street along z at some x, or along x at some z
        const List<float>& streets = onX ? streetsX : streetsZ;
        const List<float>& crossings = onX ? streetsZ : streetsX;
        const float street = streets[Random::range(0, streets.count())];
        const float along = Random::range(lo + 8, hi - 8);
        bool nearJunction = false;
        // Keeps 9 clear of each crossing street: one at 40 rules out everything between 31 and 49.
        for (float c : crossings) nearJunction = nearJunction || std::fabs(c - along) < 9;
        if (nearJunction) continue;
        // Streets along z take direction 0 or 2, streets along x take 1 or 3, so the direction
        // must agree with onX.
        const int dir = onX ? (Random::range(0, 2) ? 0 : 2) : (Random::range(0, 2) ? 1 : 3);
        const Vector3 spot = onX ? Vector3{street, 0, along} : Vector3{along, 0, street};
        const float d = flatDistance(spot, around);
        if (!anywhere && (d < spawnMin || d > spawnMax)) continue;
        bool crowded = false;
        // The car being moved is skipped, or its old position could block its own new spot.
        for (const Ref<TrafficCar>& other : cars_)
            if (const TrafficCar* o = other.get(); o && o != &car && flatDistance(o->transform().position(), spot) < 14)
                crowded = true;
        if (crowded) continue;
        car.place(*this, dir, street, along);
        return true;
    }
    return false;
}

void TrafficSpawner::spawnAll() {
    for (int i = 0; i < count; ++i) {
        Ref<TrafficCar> car = makeCar(i);
        cars_.push_back(car);
        // Tries the band around the player first, then settles for any distance. The car is
        // already in cars_, so the ones placed after it keep clear of it.
        if (!respawn(*car, false)) respawn(*car, true);
    }
}

// The first spawn waits for the scene's start, when the player stands where the story put him.
void TrafficSpawner::Start() {
    started_ = true;
    spawnAll();
}

void TrafficSpawner::OnEnable() {
    // started_ holds back an enable that comes before Start, and the empty check prevents a second
    // set of cars.
    if (started_ && cars_.empty()) spawnAll();
}

void TrafficSpawner::Update() {
    const Vector3 around = focus();
    for (const Ref<TrafficCar>& c : cars_) {
        TrafficCar* car = c.get();
        if (!car) continue;
        // A failed respawn leaves the car where it is, and the next frame tries again.
        // despawnDistance should stay above spawnMax (120 against 95 by default), or a car just
        // placed could count as too far at once.
        if (flatDistance(car->transform().position(), around) > despawnDistance) respawn(*car, false);
    }
}

void TrafficSpawner::OnDisable() {
    // Switched off, the traffic goes with it; switched on again it starts afresh.
    for (const Ref<GameObject>& go : made_)
        if (GameObject* g = go.get()) destroy(g);
    // Both lists must be emptied together: an empty cars_ is what lets OnEnable spawn again.
    made_.clear();
    cars_.clear();
}

}  // namespace dd
