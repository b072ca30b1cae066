// GKDebug: the goalkeeper's tuning panel — prediction factor and keeper level — echoing
// every level change on its slider. Depends on core, ui and the keeper parts.
#pragma once
#include "football/goal_keeper_level.h"
#include "platform/core/coroutine.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace dd {

class GKDebug : public Behaviour {
    DD_OBJECT(GKDebug, Behaviour)
public:
    Ref<Text> _labelPredictFactor;
    Ref<Slider> _sliderPredictFactor;
    Ref<Text> _labelLevelGK;
    Ref<Slider> _sliderLevelGK;

    void Start() override;
    void OnDestroy() override;

    void onValueChange_PredictFactor(float t);
    void onValueChanged_LevelGK(float t);
    void OnChangeGKLevel(LevelGK levelData, int level);

private:
    Co startUp();
    int levelCount() const;
    Connection level_;
};

}  // namespace dd
