// FramePacer: keeps the window's frame loop to a frame rate. Where the driver's vertical
// sync already holds the display's rate and that rate is the one asked for, the swap does
// the waiting; otherwise (no vsync, a virtual display whose swap never blocks, a rate other
// than the display's) a limiter sleeps to within a fraction of a millisecond of each frame's
// deadline and then yields until it. Deadlines follow one another a period apart, so the
// rate holds on average; a frame that overruns by more than a period drops the schedule
// instead of rushing frames to catch up. The clock and the sleep can be replaced (tests).
#pragma once
#include <chrono>
#include <functional>

namespace dd {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    FramePacer();
    FramePacer(Now now, SleepUntil sleepUntil);

    /// Frames per second to keep to; values below 1 mean the default rate.
    void setTarget(int fps);
    int target() const { return fps_; }
    /// The display refreshes at `hz` and each swap waits for it (0: no vsync or unknown).
    /// The pacer leaves the waiting to the swap while the target is the display's rate and
    /// the frames it measures show the swap really waits.
    void setVsync(int hz);
    /// True while the swap is trusted to hold the rate.
    bool vsyncPacing() const;

    /// Call once after each frame has been shown: waits until the next frame is due.
    void endFrame();

    /// Frames shown so far and the clock time the last one ended.
    long long frames() const { return frames_; }

private:
    Clock::duration period() const;
    void limit(Clock::time_point now);

    Now now_;
    SleepUntil sleepUntil_;
    int fps_ = 60;
    int vsyncHz_ = 0;
    bool vsyncFailed_ = false;
    bool started_ = false;
    Clock::time_point next_{};
    long long frames_ = 0;
    // The check that vsync paces: frames and time since the window of measurement opened.
    Clock::time_point windowStart_{};
    int windowFrames_ = 0;
};

}  // namespace dd
