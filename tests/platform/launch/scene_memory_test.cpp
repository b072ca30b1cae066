// Loading a scene again and again holds nothing per load: the football scene loaded 800 more
// times after a warm-up of 200 leaves the resident size where it was, within a small bound
// (the allocator's own slack). Objects, materials, meshes and sequences of each load go with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/automation/scenario_runner.h"
#include "platform/core/log.h"
#include "platform/launch/engine.h"

namespace dd {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long residentBytes() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::string loads(const std::string& scene, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "load " + scene + "\n";
    return s;
}

TEST(SceneMemory, FootballSceneLoadsHoldNothingPerLoad) {
    // The address sanitizer keeps freed memory in quarantine, so resident size says nothing there.
    if (kSanitized) GTEST_SKIP() << "resident size is meaningless under the address sanitizer";
    log::setEcho(false);
    char tmpl[] = "/tmp/dd_scene_memory_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    LaunchOptions o;
    o.headless = true;
    o.dataDir = tmpl;
    Engine engine(o);
    std::string error;
    ASSERT_TRUE(engine.start(error)) << error;
    std::ostringstream out;
    ScenarioRunner runner(engine, out);
    ScenarioResult warm = runner.run(loads("FootBallGame", 200), "warm-up");
    ASSERT_EQ(warm.exitCode, 0) << out.str();
    const long before = residentBytes();
    ScenarioResult more = runner.run(loads("FootBallGame", 800), "loads");
    ASSERT_EQ(more.exitCode, 0) << out.str();
    const long after = residentBytes();
    EXPECT_LT(after - before, 2L * 1024 * 1024) << "resident size grew from " << before / 1024 << " KB to "
                                                 << after / 1024 << " KB over 800 loads";
    std::string rm = std::string("rm -rf ") + tmpl;
    (void)!system(rm.c_str());
}

}  // namespace
}  // namespace dd
