// The family day from a fresh store: the main menu, Play, the family mode, the first activity
// on the level screen, then each activity played by the bot (family_bot.h) to its win panel and
// Next to the one after. Five wins end with "UnlockedLevel" 5 and 1,000 cash; the game time
// each activity took is printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include <unistd.h>

#include "family_bot.h"
#include "flow/prefs_manager.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace dd::test {
namespace {

struct DataFolder {
    std::filesystem::path dir;
    DataFolder() {
        dir = std::filesystem::temp_directory_path() / ("dadsday-family-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.stepFrame(1.0f / 60);
}

bool tapWhenShown(Engine& e, const char* path, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (FamilyBot::shown(path)) {
            frames(e, 10);  // the screen's first tick (its buttons unlock then)
            std::string error;
            return e.pointerPressAt(*GameObject::find(path), error);
        }
        e.stepFrame(1.0f / 60);
    }
    return false;
}

bool sceneIs(Engine& e, const std::string& name, int limit = 900) {
    for (int i = 0; i < limit; ++i) {
        if (SceneManager::getActiveScene().name == name && GameManager::instance()) return true;
        e.stepFrame(1.0f / 60);
    }
    std::cout << "still in " << SceneManager::getActiveScene().name << std::endl;
    return false;
}

}  // namespace

TEST(FamilyBot, PlaysTheMorningFromAFreshStoreToTheFifthWinPanel) {
    DataFolder run;
    LaunchOptions o;
    o.headless = true;
    o.dataDir = run.dir.string();
    o.ads = "off";
    o.seed = 11;
    o.scene = "MainMenu";
    Engine engine(o);
    std::string err;
    ASSERT_TRUE(engine.start(err)) << err;
    ASSERT_TRUE(engine.loadFirstScene(err)) << err;
    log::setEcho(false);
    frames(engine, 10);
    ASSERT_TRUE(tapWhenShown(engine, "/MenuCanvas/PlayButton"));
    ASSERT_TRUE(tapWhenShown(engine, "/ModeCanvas/FamilyButton"));
    ASSERT_TRUE(tapWhenShown(engine, "/LevelCanvas/Grid/Level1"));
    const char* envs[] = {"HomeEnvironment", "HomeEnvironment", "SchoolEnvironment", "OfficeEnvironment", "SchoolEnvironment"};
    FamilyBot bot(engine);
    for (int activity = 0; activity < 5; ++activity) {
        ASSERT_TRUE(sceneIs(engine, envs[activity])) << "activity " << activity;
        EXPECT_EQ(PrefsManager::ActivityPref(), activity);
        const float start = Time::time();
        while (!bot.won() && !bot.lost() && Time::time() - start < 600) bot.step();
        const float took = Time::time() - start;
        std::cout << "[family bot] activity " << activity << " (" << envs[activity] << "): "
                  << (bot.won() ? "won" : bot.lost() ? "LOST" : "unfinished") << " in " << took << " s of game time" << std::endl;
        ASSERT_TRUE(bot.won()) << "activity " << activity;
        ::testing::Test::RecordProperty("activity" + std::to_string(activity) + "_seconds", static_cast<int>(took));
        frames(engine, 30);
        bot.liftAll();
        if (activity < 4) ASSERT_TRUE(tapWhenShown(engine, "/FamilyUI/WinPanel/Card/Buttons/Next"));
    }
    EXPECT_EQ(PrefsManager::UnlockedActivityPref(), 5);
    EXPECT_EQ(PrefsManager::CashPref(), 1000);
}

}  // namespace dd::test
