/*
 * Reads and writes the time record of the current world, fetched again through state() on each
 * call, so these functions throw InvalidOperationError when no world is running.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace dd {

float Time::deltaTime() { return state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// Zero or negative input becomes 0.0001, so the physics loop in World::step() keeps a step above
// zero.
void Time::setFixedDeltaTime(float s) { state().fixedDeltaTime = std::max(s, 0.0001f); }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float s) { state().maximumDeltaTime = std::max(s, 0.0001f); }
// The clock adds up in double and is narrowed on reading, so rounding does not accumulate.
float Time::time() { return static_cast<float>(state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float s) { state().timeScale = std::max(s, 0.0f); }
std::int64_t Time::frameCount() { return state().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace dd
