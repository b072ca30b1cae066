// PracticeLevel: the town practice ground. Adds "GamePlay" as a mission level does, puts the
// player at his start, opens the practice card, and leads him round a course of marked
// destinations: reaching one pays a few coins and moves the marker (and the objective
// indicator) on to the next. Sits on the destination marker, which carries the arrival
// volume and the map marker. Depends on scene, story (interface, objective marker), the hub.
#pragma once
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/scene/scene_manager.h"

namespace dd {

class PracticeLevel : public Behaviour {
    DD_OBJECT(PracticeLevel, Behaviour)
public:
    Ref<Transform> PlayerPosition;
    /// The course, walked in order and round again.
    List<Ref<Transform>> Destinations;
    std::string Missioninfo = "Practice in town";
    std::string MissioninfoNote = "Sneak past the guards, or take them down";
    int Reward = 25;
    int current = 0;
    std::shared_ptr<AsyncOperation> operation;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    /// Adds "GamePlay" and sets the level up once its hub is live.
    void LoadGamePlay();
    /// Player at his start, the card, the first destination.
    void init();
    /// The current destination is reached: coins, and on to the next.
    void Reached();

private:
    Co loadGamePlay();
    void showDestination();
};

}  // namespace dd
