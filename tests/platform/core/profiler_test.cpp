// The frame profiler: sections add up to the frame with inner scopes counted once, systems
// are filed under their sections, and the trace is trace-event JSON a viewer can open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/profiler.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// The profiler reads this clock in the tests: it moves only when the code under test says time
// passes, so each section's figure is exact however busy the machine is.
namespace {
std::chrono::steady_clock::time_point g_fakeNow{std::chrono::seconds(1000)};
std::chrono::steady_clock::time_point fakeNow() { return g_fakeNow; }
void pass(std::chrono::microseconds d) { g_fakeNow += d; }
}  // namespace

struct BusyScript : Behaviour {
    DD_OBJECT(BusyScript, Behaviour)
public:
    void Update() override { pass(std::chrono::microseconds(300)); }
};
DD_REGISTER(BusyScript) {}

namespace {

// A system whose render phase spends time of its own and, inside it, time of another section.
class NestedSystem final : public WorldSystem {
public:
    void render() override {
        pass(std::chrono::microseconds(200));
        ProfileScope inner(ProfileSection::GpuSubmit);
        pass(std::chrono::microseconds(400));
    }
};

// A system filed under no section: its time is the frame's "other".
class IdleSystem final : public WorldSystem {
public:
    void animate(float) override { pass(std::chrono::microseconds(100)); }
};

// A system that waits on the real clock.
class SleepySystem final : public WorldSystem {
public:
    void render() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Profiler::setClock(&fakeNow);
    }
    void TearDown() override {
        Profiler::stop();
        Profiler::setClock(nullptr);
    }
};

TEST_F(ProfilerTest, SectionsAddUpToTheFrameAndTheTraceOpensAsTraceEvents) {
    World world;
    world.addSystem(std::make_unique<NestedSystem>());
    world.addSystem(std::make_unique<IdleSystem>());
    GameObject::create("busy").addComponent<BusyScript>();
    Profiler::assign(typeid(NestedSystem), ProfileSection::RenderGather);
    EXPECT_EQ(Profiler::sectionOf(typeid(NestedSystem)), ProfileSection::RenderGather);
    EXPECT_EQ(Profiler::sectionOf(typeid(World)), ProfileSection::Other);
    world.step(1.0f / 60);  // Start, before profiling
    Profiler::start();
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    Profiler::stop();
    world.step(1.0f / 60);  // not counted
    EXPECT_EQ(Profiler::frames(), 20);
    // The submit inside the gather counts to the submit only; the frame is what its parts add to.
    const struct {
        ProfileSection section;
        double ms;
    } expected[] = {{ProfileSection::Scripts, 0.3},     {ProfileSection::RenderGather, 0.2}, {ProfileSection::GpuSubmit, 0.4},
                    {ProfileSection::Other, 0.1},       {ProfileSection::Physics, 0},        {ProfileSection::Navigation, 0},
                    {ProfileSection::Count, 1.0}};
    for (const auto& e : expected)
        EXPECT_NEAR(Profiler::meanMs(e.section), e.ms, 1e-6) << profileSectionName(e.section);
    double sum = 0;
    for (int s = 0; s < static_cast<int>(ProfileSection::Count); ++s) sum += Profiler::meanMs(static_cast<ProfileSection>(s));
    EXPECT_NEAR(sum, Profiler::meanMs(ProfileSection::Count), 1e-6) << "sections add up to the whole frame";

    const std::string table = Profiler::table();
    for (const char* row : {"frame profile: 20 frames", "scripts", "render gather", "GPU submit", "other", "whole frame", "95%"})
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    EXPECT_EQ(table.find("navigation"), std::string::npos) << "sections that took no time are left out";

    // Its own file: other checkouts' test runs on the same machine write theirs meanwhile.
    const auto path = std::filesystem::temp_directory_path() / ("dd-profiler-test-" + std::to_string(::getpid()) + ".json");
    std::string error;
    ASSERT_TRUE(Profiler::writeTrace(path.string(), error)) << error;
    const nlohmann::json trace = nlohmann::json::parse(std::ifstream(path));
    std::filesystem::remove(path);
    // Every submit lies inside a render-gather scope inside a frame, each scope lasts what the
    // code inside it spent, and the sections' means are the scopes' durations with the inner
    // scope taken out of the outer one.
    struct Span {
        double start, end;
        bool contains(const Span& o) const { return o.start >= start - 1e-3 && o.end <= end + 1e-3; }
    };
    std::vector<Span> frames, gathers, submits;
    for (const auto& e : trace.at("traceEvents")) {
        if (e.at("ph") != "X") continue;
        const double ts = e.at("ts").get<double>(), dur = e.at("dur").get<double>();
        EXPECT_GE(dur, 0);
        const Span span{ts, ts + dur};
        if (e.at("name") == "frame") frames.push_back(span);
        if (e.at("name") == "render gather") gathers.push_back(span);
        if (e.at("name") == "GPU submit") submits.push_back(span);
    }
    EXPECT_EQ(frames.size(), 20u);
    ASSERT_EQ(submits.size(), 20u);
    for (const Span& f : frames) EXPECT_NEAR(f.end - f.start, 1000, 1e-3);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i].start - frames[i - 1].start, 1000, 1e-3);
    for (const Span& sub : submits) EXPECT_NEAR(sub.end - sub.start, 400, 1e-3);
    double gatherUs = 0, submitUs = 0;
    for (const Span& g : gathers) gatherUs += g.end - g.start;
    for (const Span& sub : submits) {
        submitUs += sub.end - sub.start;
        EXPECT_TRUE(std::any_of(gathers.begin(), gathers.end(), [&](const Span& g) { return g.contains(sub); }));
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const Span& f) { return f.contains(sub); }));
    }
    const auto perFrameMs = [](double us) { return us / 20 / 1000; };
    EXPECT_NEAR(Profiler::meanMs(ProfileSection::GpuSubmit), perFrameMs(submitUs), 1e-3 * perFrameMs(submitUs) + 1e-5);
    EXPECT_NEAR(Profiler::meanMs(ProfileSection::RenderGather), perFrameMs(gatherUs - submitUs),
                1e-3 * perFrameMs(gatherUs) + 1e-5);
    EXPECT_FALSE(Profiler::writeTrace("/nonexistent-folder/trace.json", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(ProfilerTest, WithoutItsOwnClockTheProfilerCountsRealTime) {
    Profiler::setClock(nullptr);
    World world;
    world.addSystem(std::make_unique<SleepySystem>());
    Profiler::start();
    for (int i = 0; i < 3; ++i) world.step(1.0f / 60);
    Profiler::stop();
    EXPECT_EQ(Profiler::frames(), 3);
    // A wait lasts at least what it asks for, however busy the machine: a lower bound only.
    EXPECT_GE(Profiler::meanMs(ProfileSection::Count), 1.0);
}

}  // namespace
}  // namespace dd
