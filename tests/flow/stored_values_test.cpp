// Stored values written by hand outside their range: the screens log one error naming the
// key, keep every other key as it was, and stay usable.
#include "flow/character_selection.h"
#include "flow/level_selection.h"
#include "flow/prefs_manager.h"
#include "flow/primitive_figure.h"
#include "flow/skin_selection.h"
#include "flow/skins.h"
#include "flow_fixture.h"
#include "platform/anim/animator.h"

namespace dd {

// Feeds the menu screens and the level model with stored numbers, some valid and some out of
// range, and checks what is shown, logged and left in the store. The tests build each screen by
// hand: preferences first, then an inactive object whose component gets its references, and only
// then activation and a frame, so start-up code meets a complete screen. The fixture loads the
// scene "Start" beforehand, and its helpers create the widgets and count the logged errors.
class StoredValuesTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        SceneManager::loadSceneNow("Start");
    }
    template <class T>
    Ref<T> ui(const char* name, GameObject* parent = nullptr) {
        GameObject& go = GameObject::create(name);
        if (parent) go.transform().setParent(&parent->transform(), false);
        return Ref<T>(go.addComponent<T>());
    }
    Ref<GameObject> object(const char* name) { return Ref<GameObject>(GameObject::create(name)); }
    int errors() const { return capture.countLevel(LogLevel::Error); }
};

// The counter holds the highest unlocked index, so the number of open buttons is the counter plus
// one, kept between 1 and 10: 4 opens 5, 42 opens 10 and -3 opens 1. Only the values outside the
// range cost an error. The mode must match exactly, as "family" and the empty mode open nothing
// and log nothing.
TEST_F(StoredValuesTest, LevelButtonsUnlockWithinTheScreenWhateverTheCounterSays) {
    struct Case {
        const char* mode;
        const char* key;
        int stored;
        int expectUnlocked;
        int expectErrors;
    };
    const Case cases[] = {
        {"Family", "UnlockedLevel", 0, 1, 0},   {"Family", "UnlockedLevel", 9, 10, 0},
        {"Family", "UnlockedLevel", -3, 1, 1},  {"Family", "UnlockedLevel", 42, 10, 1},
        {"FootBall", "UnlockedFootballActivityPref", 4, 5, 0}, {"Archery", "UnlockedArcheryActivityPref", 2, 3, 0},
        {"family", "UnlockedLevel", 9, 0, 0},   {"", "UnlockedLevel", 9, 0, 0},
    };
    for (const Case& c : cases) {
        capture.clear();
        Prefs::setString("CurrentMode", c.mode);
        Prefs::setInt(c.key, c.stored);
        GameObject& screen = GameObject::create("Levels");
        // Were the screen active, its component could start before the list of levels is filled.
        screen.setActive(false);
        auto& sel = screen.addComponent<LevelSelection>();
        for (int i = 0; i < 10; ++i) {
            auto b = ui<Button>("Level", &screen);
            // Buttons begin locked, so each one counted later was opened by the screen.
            b->interactable = false;
            sel.Levels.push_back(Ref<GameObject>(b->gameObject()));
        }
        screen.setActive(true);
        world.stepFrames(1);
        int unlocked = 0;
        for (auto& l : sel.Levels) unlocked += l->getComponent<Button>()->interactable ? 1 : 0;
        EXPECT_EQ(unlocked, c.expectUnlocked) << c.mode << " " << c.stored;
        EXPECT_EQ(errors(), c.expectErrors) << c.mode << " " << c.stored;
        EXPECT_EQ(Prefs::getInt(c.key), c.stored) << "the stored counter is left as it is";
        destroyImmediate(&screen);
        // The cases use different keys, so the store is emptied to keep one case from reaching the
        // next.
        Prefs::deleteAll();
    }
}

TEST_F(StoredValuesTest, ACharacterIndexOutOfRangeIsReplacedByTheFirstCharacter) {
    Prefs::setInt("CurrentCharacter", 42);
    Prefs::setInt("Cash", 75);
    // This value is bad too, but it is not the screen's index key and must survive.
    Prefs::setInt("Activity", -3);
    GameObject& screen = GameObject::create("CharacterSelection");
    screen.setActive(false);
    auto& cs = screen.addComponent<CharacterSelection>();
    auto cam = ui<cameraMove>("Camera");
    cs.cameraMove_ = cam;
    for (int i = 0; i < 3; ++i) {
        auto c = object("Character");
        c->addComponent<Animator>();
        cs.characters.push_back(c);
        // The prices become 0, 100 and 200.
        cs.prices.push_back(i * 100);
        cs.Views.push_back(Ref<Transform>(object("View")->transform()));
        cs.SecondViews.push_back(Ref<Transform>(object("Close")->transform()));
    }
    cam->currentview = cs.Views[0];
    cs.Cash = ui<Text>("Cash");
    cs.Price = ui<Text>("Price");
    cs.lockImg = ui<Image>("Lock");
    cs.buyBtn = ui<Button>("Buy");
    cs.PlayBtn = ui<Button>("Play");
    cs.back = object("Back");
    cs.next = object("Next");
    cs.PricePnl = object("PricePanel");
    cs.Controls = object("Controls");
    screen.setActive(true);
    world.stepFrames(1);
    EXPECT_EQ(errors(), 0);
    // Unlike the skin screen, this one writes the corrected index back and logs no error.
    EXPECT_EQ(Prefs::getInt("CurrentCharacter"), 0) << "the screen starts on character 0";
    EXPECT_EQ(cs.Cash->text, "75");
    EXPECT_EQ(Prefs::getInt("Activity"), -3) << "other keys are untouched";
    // Character 1 costs 100 and is neither owned nor affordable with 75, so both the buy and the
    // play button are hidden.
    cs.Next();
    EXPECT_EQ(cs.chIndex, 1);
    EXPECT_FALSE(cs.buyBtn->gameObject().activeSelf()) << "75 cash does not buy a character of 100";
    EXPECT_FALSE(cs.PlayBtn->gameObject().activeSelf());
}

class SkinScreenTest : public StoredValuesTest {
protected:
    // Preferences have to be set before this call, because the screen reads them while it starts
    // up here.
    SkinSelection& build() {
        GameObject& screen = GameObject::create("SkinSelection");
        screen.setActive(false);
        screen.addComponent<SaveManagerNew>();
        auto& s = screen.addComponent<SkinSelection>();
        for (int i = 0; i < 5; ++i) s.Skins.push_back("Skins/skin" + std::to_string(i));
        auto model = object("Ninja");
        model->setActive(false);
        model->addComponent<PrimitiveFigure>();
        model->setActive(true);
        s.Ninja = model;
        s.Skintxt = ui<Text>("Skintxt");
        s.Coinstxt = ui<Text>("Coinstxt");
        s.SkinLeftButton = ui<Button>("Left");
        s.SkinRightButton = ui<Button>("Right");
        s.SkinBuyButton = ui<Button>("Buy");
        // The caption has to be a child of the buy button, since label() searches there.
        ui<Text>("Label", &s.SkinBuyButton->gameObject());
        s.SkinBuyButton->gameObject().addComponent<Image>();
        s.Lock = object("Lock");
        // "Next" has index 0, the entry that a stored level out of range falls back to.
        s.LevelSceneName = {"Next", "Third"};
        s.Loading = object("Loading");
        s.LoadingSlider = ui<Slider>("Bar");
        s.LoadingText = ui<Text>("Percent");
        screen.setActive(true);
        world.stepFrames(1);
        return s;
    }
    std::string label(SkinSelection& s) { return s.SkinBuyButton->getComponentInChildren<Text>(true)->text; }
};

TEST_F(SkinScreenTest, TheSkinScreenSellsAndUsesSkinsByItsRules) {
    Prefs::setInt("Coins", 250);
    SkinSelection& s = build();
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(s.CurrentSkin, 0);
    EXPECT_EQ(label(s), "Current");
    EXPECT_EQ(s.Coinstxt->text, "250");
    // Three steps lead to skin 3, which 250 coins cannot buy; one step back is skin 2, which costs
    // 200 and leaves 50.
    for (int i = 0; i < 3; ++i) s.Right();
    EXPECT_EQ(label(s), "Can't Buy");
    EXPECT_FALSE(s.SkinBuyButton->interactable);
    s.Left();
    EXPECT_EQ(label(s), "Buy");
    EXPECT_TRUE(s.SkinBuyButton->interactable);
    ASSERT_TRUE(s.SkinBuyButton->press());
    EXPECT_EQ(Prefs::getInt("Coins"), 50);
    EXPECT_EQ(Prefs::getInt("UnlockSkin2"), 1);
    EXPECT_EQ(label(s), "Use");
    // The button changes from buying to using, so the old handler has to be replaced. If both
    // stayed, one press would run both actions.
    EXPECT_EQ(s.SkinBuyButton->onClick.runtimeCount(), 1) << "exactly one run-time handler";
    ASSERT_TRUE(s.SkinBuyButton->press());
    EXPECT_EQ(Prefs::getInt("Skin"), 2);
    EXPECT_EQ(label(s), "Current");
    EXPECT_FALSE(s.SkinBuyButton->interactable);
    // The choice has to reach the model on the screen as well as the store.
    EXPECT_EQ(modelMaterial(*s.Ninja)->mainTextureName(), "Skins/skin2");
}

TEST_F(SkinScreenTest, AStoredSkinOrLevelOutOfRangeFallsBackToTheFirst) {
    Prefs::setInt("Skin", 42);
    Prefs::setInt("Level", -3);
    Prefs::setInt("Coins", 10);
    SkinSelection& s = build();
    // The screen shows skin 0 while the store still holds 42, so the button offers "Use" rather
    // than "Current".
    EXPECT_EQ(s.CurrentSkin, 0);
    EXPECT_EQ(capture.count("Stored \"Skin\" = 42"), 1);
    EXPECT_EQ(label(s), "Use") << "skin 0 is owned, the stored one is not it";
    EXPECT_EQ(s.Coinstxt->text, "10");
    s.Right();
    EXPECT_EQ(label(s), "Can't Buy") << "the screen goes on working";
    s.SceneLoad();
    EXPECT_TRUE(capture.contains("Stored \"Level\" = -3"));
    // Loading may take several frames; the loop ends as soon as the scene is active and gives up
    // after ten.
    for (int i = 0; i < 10 && SceneManager::getActiveScene().name != "Next"; ++i) world.stepFrames(1);
    EXPECT_EQ(SceneManager::getActiveScene().name, "Next") << "the first mission level loads";
    EXPECT_EQ(Prefs::getInt("Skin"), 42) << "the stored values are not rewritten";
    EXPECT_EQ(Prefs::getInt("Level"), -3);
}

TEST_F(StoredValuesTest, TheLevelModelTakesSkinZeroForAStoredSkinOutOfRange) {
    Prefs::setInt("Skin", 42);
    GameObject& model = GameObject::create("Player");
    model.setActive(false);
    model.addComponent<PrimitiveFigure>();
    auto& skins = model.addComponent<Skins>();
    skins.NinjaSkin = Ref<GameObject>(model);
    // With two skins the valid indices are 0 and 1, so 42 is replaced by 0 and costs one error.
    skins.NinjaSkins = {"Skins/skin0", "Skins/skin1"};
    model.setActive(true);
    world.stepFrames(1);
    EXPECT_EQ(skins.Skin, 0);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(modelMaterial(model)->mainTextureName(), "Skins/skin0");
}

}  // namespace dd
