#include "platform/launch/frame_pacer.h"

#include <thread>

#include "platform/app/application.h"
#include "platform/core/log.h"

namespace dd {

namespace {
// The limiter sleeps until this long before a deadline and yields for the rest: the
// system's sleep overshoots by up to a few tenths of a millisecond.
constexpr auto kSpinMargin = std::chrono::microseconds(700);
// Frames measured before deciding whether the swap really waits for the display.
constexpr int kVsyncCheckFrames = 30;
}  // namespace

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

FramePacer::FramePacer(Now now, SleepUntil sleepUntil) : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void FramePacer::setTarget(int fps) {
    const int f = fps > 0 ? fps : Application::kDefaultFrameRate;
    if (f == fps_) return;
    fps_ = f;
    started_ = false;  // a new schedule from the next frame on
    windowFrames_ = 0;
}

void FramePacer::setVsync(int hz) {
    vsyncHz_ = hz > 0 ? hz : 0;
    vsyncFailed_ = false;
    windowFrames_ = 0;
}

bool FramePacer::vsyncPacing() const {
    if (vsyncHz_ == 0 || vsyncFailed_) return false;
    // A display within a frame a second of the target holds it; any other rate needs the limiter.
    return vsyncHz_ >= fps_ - 1 && vsyncHz_ <= fps_ + 1;
}

FramePacer::Clock::duration FramePacer::period() const {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
}

void FramePacer::endFrame() {
    ++frames_;
    const Clock::time_point now = now_();
    if (vsyncPacing()) {
        // Watch that the swap really waits: a virtual display may accept vsync and never block.
        if (windowFrames_ == 0) windowStart_ = now;
        if (++windowFrames_ > kVsyncCheckFrames) {
            const auto spent = now - windowStart_;
            if (spent < period() * (kVsyncCheckFrames * 8 / 10)) {
                vsyncFailed_ = true;
                log::info("Vertical sync does not hold the frame rate here; the frame limiter keeps " + std::to_string(fps_) +
                          " frames a second");
            }
            windowFrames_ = 0;
        }
        if (!vsyncFailed_) {
            started_ = false;
            return;
        }
    }
    limit(now);
}

void FramePacer::limit(Clock::time_point now) {
    const Clock::duration p = period();
    if (!started_) {
        started_ = true;
        next_ = now + p;
    } else {
        next_ += p;
        // Too far behind (a long load, a slow frame): start a new schedule rather than
        // running frames back to back to catch up.
        if (now > next_ + p) next_ = now + p;
        // Far ahead (the clock moved, a target change): never wait more than a period.
        if (next_ > now + p) next_ = now + p;
    }
    if (now >= next_) return;
    if (next_ - now > kSpinMargin) sleepUntil_(next_ - kSpinMargin);
    while (now_() < next_) std::this_thread::yield();
}

}  // namespace dd
