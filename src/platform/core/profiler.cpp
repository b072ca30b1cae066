/*
 * Times nested scopes and whole frames with a replaceable clock and keeps the results in one
 * State. push and pop maintain a stack of open scopes and add each scope's own time to the current
 * frame's sums; endFrame files unclaimed time under Other, then turns the sums into a row of
 * milliseconds and adds it to the running totals. Both pop and endFrame log trace events. The
 * table and the trace read that State, so take them before another start, which clears everything
 * except the system assignments.
 */
#include "platform/core/profiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

namespace dd {

namespace {

constexpr std::size_t kSections = static_cast<std::size_t>(ProfileSection::Count);
// Bounds on what is kept: per-frame figures for the percentiles, and trace events (a long
// headless run keeps its totals, but only its first stretch in the trace).
constexpr std::size_t kMaxFrames = 1 << 20;
constexpr std::size_t kMaxEvents = 1 << 20;

using Clock = std::chrono::steady_clock;

Clock::time_point steadyNow() { return Clock::now(); }
Profiler::Now g_now = &steadyNow;
Clock::time_point now() { return g_now(); }

struct Open {
    ProfileSection section;
    Clock::time_point start;
    // Full time of the scopes directly inside this one; deeper scopes are already contained in
    // their parents' time.
    Clock::duration children{};
};

struct TraceEvent {
    std::int64_t startNs;
    std::int64_t durNs;
    std::uint8_t section;  // kSections: a whole frame
};

struct State {
    Clock::time_point origin;
    Clock::time_point frameStart;
    bool inFrame = false;
    std::vector<Open> stack;
    std::array<std::int64_t, kSections> frameNs{};
    std::vector<std::array<float, kSections + 1>> perFrame;  // ms per section, then the frame
    std::array<double, kSections + 1> totalMs{};
    long long frames = 0;
    std::vector<TraceEvent> events;
    bool eventsCut = false;
    std::vector<std::pair<std::type_index, ProfileSection>> systems;
};

State& state() {
    // Allocated and never deleted, so no destructor runs at exit and a scope that closes late
    // still finds its state.
    static auto* s = new State();  // lives for the whole run
    return *s;
}

std::int64_t ns(Clock::duration d) { return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count(); }

void record(ProfileSection s, Clock::time_point start, Clock::duration dur) {
    State& st = state();
    // Start times are stored relative to origin, so the trace begins near zero. Once the buffer is
    // full, later events are dropped and eventsCut lets the trace say so.
    if (st.events.size() < kMaxEvents) st.events.push_back({ns(start - st.origin), ns(dur), static_cast<std::uint8_t>(s)});
    else st.eventsCut = true;
}

}  // namespace

const char* profileSectionName(ProfileSection s) {
    static constexpr const char* names[] = {"scripts", "physics", "navigation", "animation", "interface", "render gather",
                                            "GPU submit", "audio", "input", "other"};
    const auto i = static_cast<std::size_t>(s);
    return i < kSections ? names[i] : "frame";
}

void Profiler::start() {
    State& st = state();
    // The assignments are copied out first because replacing the whole State would wipe them along
    // with the old results.
    const auto systems = st.systems;
    st = State();
    st.systems = systems;
    st.origin = now();
    st.perFrame.reserve(4096);
    st.events.reserve(65536);
    enabled_ = true;
}

void Profiler::stop() { enabled_ = false; }

void Profiler::setClock(Now clock) { g_now = clock ? clock : &steadyNow; }

void Profiler::assign(std::type_index system, ProfileSection section) {
    State& st = state();
    // An existing entry is overwritten, so a system has at most one section and the linear search
    // in sectionOf has no duplicates to choose between.
    for (auto& [t, s] : st.systems)
        if (t == system) {
            s = section;
            return;
        }
    st.systems.emplace_back(system, section);
}

ProfileSection Profiler::sectionOf(std::type_index system) {
    for (const auto& [t, s] : state().systems)
        if (t == system) return s;
    return ProfileSection::Other;
}

void Profiler::beginFrame() {
    State& st = state();
    st.frameStart = now();
    st.inFrame = true;
    // Only the sums restart here; the stack of open scopes is left as it is. Time from scopes
    // closed between frames is discarded from the sums, though their events stay in the trace.
    st.frameNs.fill(0);
}

void Profiler::push(ProfileSection s) { state().stack.push_back({s, now(), {}}); }

void Profiler::pop() {
    State& st = state();
    // start empties the stack, so a scope opened before it can close with nothing left to pop.
    if (st.stack.empty()) return;
    const Open o = st.stack.back();
    st.stack.pop_back();
    const Clock::duration dur = now() - o.start;
    // A scope's own time leaves out the scopes inside it, which count to their own sections.
    st.frameNs[static_cast<std::size_t>(o.section)] += ns(dur - o.children);
    // The parent receives the full duration, not just the inner scope's own time. A 10 ms scope
    // holding a 4 ms one, which itself holds a 1 ms one, gets 4 ms in children and counts 6; the
    // inner two count 3 and 1, and the sum is 10 again.
    if (!st.stack.empty()) st.stack.back().children += dur;
    record(o.section, o.start, dur);
}

void Profiler::endFrame() {
    State& st = state();
    if (!st.inFrame) return;
    st.inFrame = false;
    const Clock::duration frame = now() - st.frameStart;
    std::int64_t counted = 0;
    for (std::size_t i = 0; i < kSections; ++i) counted += st.frameNs[i];
    // In a 16 ms frame with 12 ms counted, Other gains 4. A scope opened before beginFrame but
    // closed inside the frame brings its earlier time along, so counted can exceed the frame; the
    // clamp keeps the remainder from going negative.
    st.frameNs[static_cast<std::size_t>(ProfileSection::Other)] += std::max<std::int64_t>(0, ns(frame) - counted);
    std::array<float, kSections + 1> row{};
    for (std::size_t i = 0; i < kSections; ++i) row[i] = static_cast<float>(static_cast<double>(st.frameNs[i]) * 1e-6);
    row[kSections] = static_cast<float>(static_cast<double>(ns(frame)) * 1e-6);
    for (std::size_t i = 0; i <= kSections; ++i) st.totalMs[i] += row[i];
    // Totals and the frame count keep growing past this cap, so means cover the whole run while
    // median, 95% and worst cover only the first kMaxFrames frames.
    if (st.perFrame.size() < kMaxFrames) st.perFrame.push_back(row);
    ++st.frames;
    record(ProfileSection::Count, st.frameStart, frame);
}

long long Profiler::frames() { return state().frames; }

double Profiler::meanMs(ProfileSection s) {
    const State& st = state();
    return st.frames ? st.totalMs[static_cast<std::size_t>(s)] / static_cast<double>(st.frames) : 0.0;
}

std::string Profiler::table() {
    const State& st = state();
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "frame profile: %lld frames\n", st.frames);
    out += line;
    if (st.frames == 0) return out;
    std::snprintf(line, sizeof line, "%-14s %10s %10s %10s %10s %7s\n", "section", "mean ms", "median", "95%", "worst", "share");
    out += line;
    const double frameTotal = st.totalMs[kSections];
    std::vector<float> column(st.perFrame.size());
    for (std::size_t i = 0; i <= kSections; ++i) {
        // Sections that took no time get no row; the whole frame, at index kSections, is always
        // printed.
        if (i < kSections && st.totalMs[i] <= 0) continue;
        for (std::size_t f = 0; f < st.perFrame.size(); ++f) column[f] = st.perFrame[f][i];
        std::sort(column.begin(), column.end());
        // Picks an actual sample by rounding the rank down, without interpolating. For 100 frames,
        // 0.95 * 99 = 94.05 gives index 94; for 4 frames the median is index 1, the lower of the
        // middle two.
        auto at = [&](double q) { return column.empty() ? 0.0 : column[static_cast<std::size_t>(q * static_cast<double>(column.size() - 1))]; };
        const double mean = st.totalMs[i] / static_cast<double>(st.frames);
        std::snprintf(line, sizeof line, "%-14s %10.4f %10.4f %10.4f %10.4f %6.1f%%\n",
                      i < kSections ? profileSectionName(static_cast<ProfileSection>(i)) : "whole frame", mean, at(0.5), at(0.95),
                      column.empty() ? 0.0 : column.back(), frameTotal > 0 ? 100.0 * st.totalMs[i] / frameTotal : 0.0);
        out += line;
    }
    return out;
}

bool Profiler::writeTrace(const std::string& path, std::string& error) {
    const State& st = state();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot write the trace file " + path;
        return false;
    }
    // Trace-event format: complete events ("X") in microseconds, one thread for the frame loop.
    f << "{\"displayTimeUnit\":\"ms\",\"otherData\":{\"frames\":" << st.frames << ",\"cut\":" << (st.eventsCut ? "true" : "false")
      << "},\"traceEvents\":[\n";
    // This entry is written without a leading comma and each event below starts with one, so the
    // array stays valid JSON even with no events.
    f << "{\"name\":\"thread_name\",\"ph\":\"M\",\"pid\":1,\"tid\":1,\"args\":{\"name\":\"frame loop\"}}";
    char buf[192];
    for (const TraceEvent& e : st.events) {
        std::snprintf(buf, sizeof buf, ",\n{\"name\":\"%s\",\"cat\":\"%s\",\"ph\":\"X\",\"pid\":1,\"tid\":1,\"ts\":%.3f,\"dur\":%.3f}",
                      profileSectionName(static_cast<ProfileSection>(e.section)), e.section == kSections ? "frame" : "system",
                      static_cast<double>(e.startNs) * 1e-3, static_cast<double>(e.durNs) * 1e-3);
        f << buf;
    }
    f << "\n]}\n";
    // Closing flushes the buffered output, so a write that fails only at that point, such as on a
    // full disk, still shows in the check below.
    f.close();
    if (!f) {
        error = "cannot write the trace file " + path;
        return false;
    }
    return true;
}

}  // namespace dd
