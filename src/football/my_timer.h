// MyTimer: the football level's countdown. It starts from the level's authored time, shows
// minutes and seconds, and when it runs out fails the level once. Depends on core, ui,
// the progress keys and the football activity.
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/graphic.h"

namespace dd {

class FootBallGameManager;

class MyTimer : public Behaviour {
    DD_OBJECT(MyTimer, Behaviour)
public:
    Ref<Text> timerText;
    float textCount = 10;
    int level = 0;
    /// Seconds per football level 0..19.
    List<float> LevelTimes;
    bool setval = false;
    std::string timetxt;
    float maxValue = 0;
    Ref<FootBallGameManager> _gameManager;

    void OnEnable() override;
    void Update() override;
    void SetTaskTime(float time);
    /// Fails the level, once in the component's life.
    void checkTime();
    /// The countdown text for seconds left ("1:15" for 75.4).
    static std::string format(float secondsLeft);
};

}  // namespace dd
