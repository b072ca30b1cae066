// Game time as behaviours read it. Scaled time stands still at time scale 0; unscaled time
// always runs. Inside a physics step deltaTime() is the fixed step.
#pragma once
#include <cstdint>

namespace dd {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    double realtime = 0;  // wall-clock seconds since start (headless: the sum of frame times)
};

class Time {
public:
    /// Scaled seconds of the last frame (the fixed step inside a physics step).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float s);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float s);
    /// Scaled seconds since the game started.
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float timeScale();
    /// Sets the global time scale; negative values are clamped to 0.
    static void setTimeScale(float s);
    static std::int64_t frameCount();
    static float realtimeSinceStartup();
    static bool inFixedTimeStep();
    /// The current world's time record.
    static TimeState& state();
};

}  // namespace dd
