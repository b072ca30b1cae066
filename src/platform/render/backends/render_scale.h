// Automatic render scale (software rasterisers): the busy time of a frame — the game's
// update, the drawing and the swap (it waits for the rasteriser) — steers the 3D pass's
// size in steps between full and 0.4 so that frames fit in 1/60 s. A window of 20 frames
// is judged by its slow end (the third slowest frame), not its mean: a player sees the
// frames that miss, and a mean just under the budget still misses one frame in three.
// What each step cost when last tried is remembered: a frame whose cost does not come from
// the pixels (many triangles) is not made blurry for nothing, a step seen to miss is not
// tried again for a while, and a larger step is tried only with room to spare, since it
// costs more than the one that fits. No GL here: it only reads frame times.
#pragma once
#include <array>

namespace dd {

class RenderScale {
public:
    static constexpr int kWindow = 20;  // frames judged together
    // Full size down to 0.4, in tenths: below half only when half misses (a slow or busy
    // machine), since the scaled-up copy of the whole screen costs the same at any scale.
    static constexpr int kSteps = 7;
    static constexpr double kBudgetMs = 15.0;  // of the 16.7 ms a frame may take, some room for the rest
    static constexpr double kRoom = 0.8;       // a step not tried lately is tried from this share of the budget
    static constexpr int kRemember = 90;       // windows (half a minute) a step's cost is trusted

    /// One frame's busy time in milliseconds; may move the scale at the end of a window.
    void frameDone(double ms);
    /// The share of the window's size the 3D pass draws at: 1, 0.9, ... 0.4.
    float scale() const { return 1.0f - 0.1f * static_cast<float>(step_); }

private:
    struct Step {
        double ms = 0;
        bool tried = false;
        int age = 0;
    };
    std::array<double, kWindow> window_{};
    int frames_ = 0;
    Step steps_[kSteps];
    int step_ = 0;
};

}  // namespace dd
