// Profiler: where a frame's time goes, by system, for a developer who switches it on
// (`--profile`). Scopes mark the frame loop's phases (scripts, physics, navigation,
// animation, interface, render gather, GPU submit...); a scope inside another is counted to
// the inner one only, so each frame's sections add up to the frame. At the end the profiler
// prints a table of milliseconds per frame (mean, median, 95th percentile, worst) and writes
// the scopes as a trace-event JSON file that Chrome's tracing page and Perfetto open.
// Off, a scope costs one test of a flag. Depends on nothing of the game.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <typeindex>

namespace dd {

enum class ProfileSection : std::uint8_t {
    Scripts,       // the game's hooks, sequences and delayed calls
    Physics,       // the physics system's step: sync, Bullet, write-back, contact callbacks
    Navigation,    // navigation agents and crowd
    Animation,     // animators, timelines, tweens
    Interface,     // interface layout, pointer events, widget drawing lists
    RenderGather,  // gathering the frame's draws
    GpuSubmit,     // handing them to the graphics driver and showing the frame
    Audio,
    Input,
    Other,         // the rest of the frame loop (scene activation, destroys...)
    Count
};

/// The section's name as the table and the trace show it.
const char* profileSectionName(ProfileSection s);

class Profiler {
public:
    /// Starts collecting (clears what an earlier start collected).
    static void start();
    static void stop();
    static bool enabled() { return enabled_; }

    /// The frame loop calls these around each frame.
    static void beginFrame();
    static void endFrame();

    /// Files a frame-loop system under a section (default: Other).
    static void assign(std::type_index system, ProfileSection section);
    static ProfileSection sectionOf(std::type_index system);

    /// Where the profiler reads the time: the steady clock unless set (nullptr sets it back).
    /// Tests hand it a clock that moves only when they move it.
    using Now = std::chrono::steady_clock::time_point (*)();
    static void setClock(Now now);

    /// Frames collected so far.
    static long long frames();
    /// Milliseconds a frame of the section took, mean over the collected frames
    /// (ProfileSection::Count: the whole frame).
    static double meanMs(ProfileSection s);
    /// The summary table, one row per section that took any time, and the whole frame.
    static std::string table();
    /// Writes the trace-event JSON; false with a reason when the file cannot be written.
    static bool writeTrace(const std::string& path, std::string& error);

private:
    friend class ProfileScope;
    using Clock = std::chrono::steady_clock;
    static void push(ProfileSection s);
    static void pop();
    static inline bool enabled_ = false;
};

/// Counts the time until it goes out of scope to a section.
class ProfileScope {
public:
    explicit ProfileScope(ProfileSection s) : on_(Profiler::enabled()) {
        if (on_) Profiler::push(s);
    }
    ~ProfileScope() {
        if (on_) Profiler::pop();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    bool on_;
};

}  // namespace dd
