// The frame profiler: sections add up to the frame with inner scopes counted once, systems
// are filed under their sections, and the trace is trace-event JSON a viewer can open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/profiler.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

struct BusyScript : Behaviour {
    DD_OBJECT(BusyScript, Behaviour)
public:
    void Update() override { std::this_thread::sleep_for(std::chrono::microseconds(300)); }
};
DD_REGISTER(BusyScript) {}

namespace {

void spin(std::chrono::microseconds d) {
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// A system whose render phase spends time of its own and, inside it, time of another section.
class NestedSystem final : public WorldSystem {
public:
    void render() override {
        spin(std::chrono::microseconds(200));
        ProfileScope inner(ProfileSection::GpuSubmit);
        spin(std::chrono::microseconds(400));
    }
};

TEST(ProfilerTest, SectionsAddUpToTheFrameAndTheTraceOpensAsTraceEvents) {
    log::setEcho(false);
    World world;
    world.addSystem(std::make_unique<NestedSystem>());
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
    // The inner scope's time is the submit section's alone.
    EXPECT_GE(Profiler::meanMs(ProfileSection::GpuSubmit), 0.4);
    EXPECT_GE(Profiler::meanMs(ProfileSection::RenderGather), 0.2);
    EXPECT_GE(Profiler::meanMs(ProfileSection::Scripts), 0.3);
    double sum = 0;
    for (int s = 0; s < static_cast<int>(ProfileSection::Count); ++s) sum += Profiler::meanMs(static_cast<ProfileSection>(s));
    const double whole = Profiler::meanMs(ProfileSection::Count);
    EXPECT_NEAR(sum, whole, 1e-4 * whole) << "sections add up to the whole frame";

    const std::string table = Profiler::table();
    for (const char* row : {"frame profile: 20 frames", "scripts", "render gather", "GPU submit", "whole frame", "95%"})
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    EXPECT_EQ(table.find("navigation"), std::string::npos) << "sections that took no time are left out";

    const auto path = std::filesystem::temp_directory_path() / "dd-profiler-test.json";
    std::string error;
    ASSERT_TRUE(Profiler::writeTrace(path.string(), error)) << error;
    const nlohmann::json trace = nlohmann::json::parse(std::ifstream(path));
    std::filesystem::remove(path);
    int frames = 0, submits = 0;
    for (const auto& e : trace.at("traceEvents")) {
        if (e.at("ph") != "X") continue;
        EXPECT_GE(e.at("dur").get<double>(), 0);
        if (e.at("name") == "frame") ++frames;
        if (e.at("name") == "GPU submit") ++submits;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(submits, 20);
    EXPECT_FALSE(Profiler::writeTrace("/nonexistent-folder/trace.json", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace dd
