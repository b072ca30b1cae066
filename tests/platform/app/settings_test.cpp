// Settings in layers: the shipped file, the player's own file over it (written by the settings
// panel, readable by the player alone), then --set; a key nobody knows is refused.
#include "platform/app/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

// Runs the layered settings store against real files in a temporary folder. Settings is static
// state shared by the whole process, so the fixture clears it before and after each test and each
// test loads its own layers, shipped file first. The tests then read keys back, look at the file
// written for the player, or check what a refusal says. This key stands in no shipped file;
// declaring it here is what makes it known to the loaders.
const SettingKey kDeclared{"test.declared"};

struct SettingsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        log::setEcho(false);
        // mkdtemp replaces the six X's in place with a unique name, so it needs a writable string
        // and the path is taken from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "dd_settings_XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
        Settings::clear();
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before a test loads it.
        std::ofstream(dir / "shipped.json") << R"({"ads.mode": "normal", "controls.leftHanded": false, "ads.fillRate": 0.8})";
    }
    void TearDown() override {
        Settings::clear();
        fs::remove_all(dir);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SettingsTest, ThePlayersFileLiesOverTheShippedOneAndKeepsOnlyKnownKeys) {
    const fs::path user = dir / "config" / "dadsday" / "settings.json";
    fs::create_directories(user.parent_path());
    std::ofstream(user) << R"({"controls.leftHanded": true, "bogus.key": 1, "test.declared": "x"})";
    ASSERT_TRUE(Settings::loadFile((dir / "shipped.json").string()));
    log::Capture cap;
    // An unknown key costs a warning, not the load: the call still succeeds and the keys around it
    // take effect.
    ASSERT_TRUE(Settings::loadUserFile(user.string()));
    EXPECT_TRUE(Settings::getBool("controls.leftHanded", false));
    EXPECT_EQ(Settings::get("test.declared"), "x");
    EXPECT_FALSE(Settings::has("bogus.key"));
    EXPECT_TRUE(cap.contains("unknown setting 'bogus.key' is ignored"));
    EXPECT_EQ(Settings::get("ads.mode"), "normal");
}

TEST_F(SettingsTest, TheSettingsPanelWritesThePlayersFilePrivatelyAndTellsListeners) {
    ASSERT_TRUE(Settings::loadFile((dir / "shipped.json").string()));
    const fs::path user = dir / "fresh" / "dadsday" / "settings.json";
    // Loading also settles where setUser writes, since setUser is given no path; the file and its
    // folders are created on the first change.
    ASSERT_TRUE(Settings::loadUserFile(user.string()));  // none yet: no error
    std::vector<std::string> told;
    Connection c = Settings::changed().connect([&](const std::string& k) { told.push_back(k); });
    ASSERT_TRUE(Settings::setUser("controls.leftHanded", "true"));
    ASSERT_TRUE(Settings::setUser("controls.leftHanded", "true"));  // the same again: nothing new
    EXPECT_EQ(told, std::vector<std::string>{"controls.leftHanded"});
    struct stat st{};
    ASSERT_EQ(::stat(user.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(user.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The value went in as the string "true" but is written as a bare JSON boolean.
    EXPECT_NE(read(user).find("\"controls.leftHanded\": true"), std::string::npos) << read(user);
    EXPECT_FALSE(fs::exists(user.string() + ".tmp"));

    // The next run reads it back over the shipped value; --set wins for that run only.
    Settings::clear();
    ASSERT_TRUE(Settings::loadFile((dir / "shipped.json").string()));
    ASSERT_TRUE(Settings::loadUserFile(user.string()));
    EXPECT_TRUE(Settings::getBool("controls.leftHanded", false));
    std::string error;
    ASSERT_TRUE(Settings::applyOverrides({"controls.leftHanded=false"}, error)) << error;
    // The fallback is true, so a false here can come from the override alone.
    EXPECT_FALSE(Settings::getBool("controls.leftHanded", true));
    EXPECT_NE(read(user).find("true"), std::string::npos) << "an override is not saved";
}

TEST_F(SettingsTest, AnUnknownSetKeyIsRefusedWithTheKnownOnesOfItsKind) {
    ASSERT_TRUE(Settings::loadFile((dir / "shipped.json").string()));
    struct Case {
        const char* set;
        bool ok;
        const char* says;
    };
    for (const Case& c : {Case{"ads.fillRate=1", true, ""}, Case{"test.declared=2", true, ""},
                          Case{"ads.modes=off", false, "there is no setting 'ads.modes'; the ads settings are ads.fillRate, ads.mode"},
                          Case{"colour=red", false, "the settings are "}}) {
        std::string error;
        EXPECT_EQ(Settings::applyOverrides({c.set}, error), c.ok) << c.set;
        // Finding an empty string succeeds at position 0, so the accepted cases pass whatever the
        // error holds. The part before the dot picks which settings a refusal lists; "colour" has
        // none.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Nothing of a refused line is applied, not even its known keys.
    std::string error;
    // The known key comes first on purpose: applying entries while still checking them would leave
    // ads.mode at "never".
    EXPECT_FALSE(Settings::applyOverrides({"ads.mode=never", "nope=1"}, error));
    EXPECT_EQ(Settings::get("ads.mode"), "normal");
}

}  // namespace
}  // namespace dd
