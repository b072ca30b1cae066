// The archery scene's small helpers.
// ArcheryLevelTuning: what a level changes besides its targets, arrows and fruit cap — how
//   fast the fruit run, whether the practice targets stand on the field, the level's title.
// HandProp: moves a prop (a bow, a nocked arrow, a quiver) onto a named point of the figure
//   it belongs to once the figure is built.
// TimedDestroy: removes its object a while after it was switched on (explosions, bursts).
// FruitRadar: the minimap — a dot for every fruit and practice target around the archer,
//   turned with his aim.
// Depends on core, ui and the archery activity.
#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/graphic.h"

namespace dd {

class ArcheryLevelTuning : public Behaviour {
    DD_OBJECT(ArcheryLevelTuning, Behaviour)
public:
    /// Factor on every fruit template's speed, per level 0..19.
    List<float> FruitSpeed;
    List<Ref<GameObject>> FruitTemplates;
    /// Levels on which the practice targets stand on the field.
    List<int> PracticeLevels;
    Ref<GameObject> PracticeTargets;
    /// Shows "LEVEL n".
    Ref<Text> LevelLabel;

    void Awake() override;
    /// The stored archery level, kept inside the tuning table.
    int level() const;
};

class HandProp : public Behaviour {
    DD_OBJECT(HandProp, Behaviour)
public:
    /// The figure point the prop goes on ("LeftHand", "RightHand", "Spine").
    std::string point = "LeftHand";
    /// The prop; keeps its local placement under the point.
    Ref<GameObject> prop;

    void Start() override;
};

class TimedDestroy : public Behaviour {
    DD_OBJECT(TimedDestroy, Behaviour)
public:
    float lifetime = 2;
    void OnEnable() override;
};

class FruitRadar : public Behaviour {
    DD_OBJECT(FruitRadar, Behaviour)
public:
    /// World units from the archer to the radar's rim.
    float range = 32;
    /// Canvas units from the radar's centre to its rim.
    float radius = 66;
    Color fruitColor{1, 0.32f, 0.25f, 1};
    Color targetColor{1, 0.85f, 0.2f, 1};

    void Update() override;
    /// Dots shown at the last update.
    int shown() const { return shown_; }

private:
    std::vector<Ref<GameObject>> dots_;
    int shown_ = 0;
};

}  // namespace dd
