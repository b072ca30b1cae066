// TrafficSpawner: the town's traffic around the player. It keeps `count` cars (hatchbacks,
// saloons and vans in the town's colours) driving the street grid whose streets run along
// x = streetsX[i] and z = streetsZ[j] (junctions where they cross), always within reach of the
// player: a car that falls more than `despawnDistance` behind is put back on a street between
// `spawnMin` and `spawnMax` from the player, out of the way of the others. The cars stop for the
// player on foot (`player`) and in the car (`playerCar`). Depends on core, physics, town (the
// car meshes), the traffic car.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "vehicles/traffic_car.h"

namespace dd {

class TrafficSpawner : public Behaviour {
    DD_OBJECT(TrafficSpawner, Behaviour)
public:
    int count = 8;
    List<float> streetsX{-120, -40, 40, 120};
    List<float> streetsZ{-120, -40, 40, 120};
    /// Metres from a street's centre line to the middle of its right-hand lane (clear of the
    /// cars parked along the kerbs).
    float laneOffset = 1.0f;
    float cruiseSpeed = 8;
    float spawnMin = 45;
    float spawnMax = 95;
    float despawnDistance = 120;
    /// Who the traffic stops for and spawns around.
    Ref<Transform> player;
    Ref<Transform> playerCar;
    /// Body colours the cars are painted in.
    List<Color> carColors;
    /// Layer of the cars (the town's obstacles).
    int carLayer = 8;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    /// The cars driving now.
    const std::vector<Ref<TrafficCar>>& cars() const { return cars_; }
    /// Where the traffic keeps its distance from: the player's car while it is driven, else the player.
    Vector3 focus() const;
    /// Whether a point stands on a lane (for the cars' look ahead).
    bool isPlayerThing(const Transform& t) const;

private:
    void spawnAll();
    Ref<TrafficCar> makeCar(int index);
    bool respawn(TrafficCar& car, bool anywhere);
    std::vector<Ref<TrafficCar>> cars_;
    std::vector<Ref<GameObject>> made_;
    bool started_ = false;
};

}  // namespace dd
