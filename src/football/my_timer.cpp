#include "football/my_timer.h"

#include <cmath>

#include "flow/prefs_manager.h"
#include "football/foot_ball_game_manager.h"
#include "football/number_text.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

void MyTimer::OnEnable() {
    _gameManager = FootBallGameManager::instance;
    level = FootBallGameManager::storedLevel();
    textCount = maxValue = LevelTimes[level];
}

void MyTimer::SetTaskTime(float time) {
    maxValue = time;
    timetxt = numberText(time);
    textCount = time;
}

std::string MyTimer::format(float secondsLeft) {
    // The last frame may overshoot below zero; the clock never shows a negative time.
    const float t = secondsLeft < 0 ? 0 : secondsLeft;
    const int minutes = static_cast<int>(t) / 60;
    // Whole seconds, cut like the minutes: rounding would show "0:60" just below a minute.
    const int seconds = static_cast<int>(std::fmod(t, 60.0f));
    return std::to_string(minutes) + ":" + std::to_string(seconds);
}

void MyTimer::Update() {
    textCount -= Time::deltaTime();
    if (Text* label = timerText.get()) label->text = format(textCount);
    if (textCount <= 0) checkTime();
}

void MyTimer::checkTime() {
    if (setval) return;
    setval = true;
    // The manager may wake after this timer; then the live one is asked at time-out.
    FootBallGameManager* gm = _gameManager.get();
    if (!gm) gm = FootBallGameManager::instance.get();
    if (gm) gm->ActivityFailed();
    setEnabled(false);
}

DD_REGISTER(MyTimer) {
    t.field("_gameManager", &MyTimer::_gameManager, false);
    t.field("timerText", &MyTimer::timerText);
    t.field("textCount", &MyTimer::textCount);
    t.field("level", &MyTimer::level);
    t.field("LevelTimes", &MyTimer::LevelTimes);
    t.field("setval", &MyTimer::setval);
    t.field("timetxt", &MyTimer::timetxt);
    t.field("maxValue", &MyTimer::maxValue);
    t.op("SetTaskTime", &MyTimer::SetTaskTime);
    t.op("checkTime", &MyTimer::checkTime);
}

}  // namespace dd
