// Progress keys, adding writes and the guarded mission unlock.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "flow/prefs_manager.h"
#include "flow/save_manager.h"
#include "flow/save_manager_new.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/store/memory_store.h"
#include "platform/store/prefs.h"

namespace dd {

// Fake mission hub: it reports a fixed number of level scenes and counts how often the button is
// hidden. It is also a Behaviour, so a test can destroy it and check what the guard does
// afterwards.
struct FakeHub : Behaviour, MissionHubLink {
    DD_OBJECT(FakeHub, Behaviour)
public:
    int levels = 3;
    int hidden = 0;
    int levelSceneCount() const override { return levels; }
    void hideNextLevelButton() override { ++hidden; }
};
DD_REGISTER(FakeHub) {}

// The store is declared before the world, so the world and its components are torn down first.
// Prefs holds only a pointer to the store, which is why TearDown detaches it before either member
// goes.
class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Prefs::setStore(&store);
    }
    void TearDown() override { Prefs::setStore(nullptr); }
    MemoryStore store;
    World world;
};

TEST_F(ProgressStoreTest, EveryPropertyReadsAndWritesItsExactKey) {
    struct Case {
        const char* key;
        // Plain function pointers are enough here because the properties are static; one loop can
        // then drive them all without an object.
        int (*get)();
        void (*set)(int);
    };
    const Case cases[] = {
        {"Activity", &PrefsManager::ActivityPref, &PrefsManager::setActivityPref},
        {"FootBallActivityPref", &PrefsManager::FootBallActivityPref, &PrefsManager::setFootBallActivityPref},
        {"ArcheryActivityPref", &PrefsManager::ArcheryActivityPref, &PrefsManager::setArcheryActivityPref},
        {"UnlockedLevel", &PrefsManager::UnlockedActivityPref, &PrefsManager::setUnlockedActivityPref},
        {"UnlockedFootballActivityPref", &PrefsManager::UnlockedFootBallActivityPref,
         &PrefsManager::setUnlockedFootBallActivityPref},
        {"UnlockedArcheryActivityPref", &PrefsManager::UnlockedArcheryActivityPref,
         &PrefsManager::setUnlockedArcheryActivityPref},
        {"CurrentEnv", &PrefsManager::EnvPref, &PrefsManager::setEnvPref},
        {"CurrentCharacter", &PrefsManager::CharacterPref, &PrefsManager::setCharacterPref},
        {"Cash", &PrefsManager::CashPref, &PrefsManager::setCashPref},
        {"status", &PrefsManager::CarStatus, &PrefsManager::setCarStatus},
    };
    // Each row uses v and v + 1 and then moves on by 7 (11 and 12, 18 and 19, 25 and 26), so no
    // two rows share a value. A setter that wrote a later row's key would break that row's check
    // for 0.
    int v = 11;
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(), 0) << c.key << " reads 0 on a fresh install";
        c.set(v);
        EXPECT_EQ(store.getInt(c.key), v) << c.key;
        // Writing straight to the store bypasses the setter, so the getter returns the new number
        // only if it reads the store on every call.
        store.setInt(c.key, v + 1);
        EXPECT_EQ(c.get(), v + 1) << c.key << " is not cached";
        v += 7;
    }
    // The mode is a string, so it does not fit the int table and is checked separately.
    EXPECT_EQ(PrefsManager::ModePref(), "");
    PrefsManager::setModePref("FootBall");
    EXPECT_EQ(store.getString("CurrentMode"), "FootBall");
    EXPECT_FALSE(store.hasKey("UnlockedFootBallActivityPref")) << "the unlock key spells Football with a lower-case b";
}

TEST_F(ProgressStoreTest, CashAndCoinsWritesAddToTheBalance) {
    auto& go = GameObject::create("save");
    auto& save = go.addComponent<SaveManager>();
    auto& saveNew = go.addComponent<SaveManagerNew>();
    save.setCash(200);
    // The same amount is written twice on purpose: a replacing write would leave 200, an adding
    // one gives 400.
    save.setCash(200);
    EXPECT_EQ(store.getInt("Cash"), 400);
    // Activity goes through the same component but is a plain value, not a balance.
    save.setActivity(4);
    EXPECT_EQ(PrefsManager::ActivityPref(), 4);
    saveNew.setCoins(250);
    saveNew.setCoins(-200);
    EXPECT_EQ(saveNew.Coins(), 50);
    // Zero is an amount like any other: 50 + 0 stays 50, so this call cannot be used to clear the
    // balance.
    saveNew.setCoins(0);
    EXPECT_EQ(store.getInt("Coins"), 50);
    saveNew.setCoins(-80);
    EXPECT_EQ(saveNew.Coins(), -30) << "no lower bound: callers check affordability";
}

// Every adding write (cash, coins) goes through one helper that holds the balance at the int
// limits: a player at the top of the range keeps the top, never a wrapped-around debt.
TEST_F(ProgressStoreTest, AddingWritesSaturateAtTheIntLimits) {
    auto& go = GameObject::create("save");
    auto& save = go.addComponent<SaveManager>();
    auto& saveNew = go.addComponent<SaveManagerNew>();
    struct Case {
        const char* what;
        const char* key;
        int stored;
        int amount;
        int expected;
    };
    // Amounts that would pass a limit stop at it: INT_MAX - 100 + 200 is 100 too many and gives
    // INT_MAX, and INT_MIN + 5 - 200 gives INT_MIN. Sums that fit stay exact, as in -1 + INT_MAX =
    // INT_MAX - 1. The zero rows check that adding nothing at a limit leaves it as it is.
    const Case cases[] = {
        {"Cash + 200 at the top", "Cash", INT_MAX, 200, INT_MAX},
        {"Cash + 200 just below the top", "Cash", INT_MAX - 100, 200, INT_MAX},
        {"Cash + 200 exactly to the top", "Cash", INT_MAX - 200, 200, INT_MAX},
        {"Cash spends at the bottom", "Cash", INT_MIN + 5, -200, INT_MIN},
        {"Cash + INT_MAX on a debt", "Cash", -1, INT_MAX, INT_MAX - 1},
        {"Coins + reward at the top", "Coins", INT_MAX, 50, INT_MAX},
        {"Coins + INT_MAX twice", "Coins", INT_MAX, INT_MAX, INT_MAX},
        {"Coins spend INT_MIN", "Coins", -1, INT_MIN, INT_MIN},
        {"Coins + 0 refreshes at the top", "Coins", INT_MAX, 0, INT_MAX},
        {"Coins + 0 refreshes at the bottom", "Coins", INT_MIN, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting balance goes in through the store, because setCash and setCoins would add
        // it to what the previous row left.
        store.setInt(c.key, c.stored);
        if (std::string(c.key) == "Cash") save.setCash(c.amount);
        else saveNew.setCoins(c.amount);
        EXPECT_EQ(store.getInt(c.key), c.expected);
        // The write above changed the balance, so it is put back before the helper gets the same
        // amount directly. Its return value and the stored value must agree.
        store.setInt(c.key, c.stored);
        EXPECT_EQ(Prefs::addInt(c.key, c.amount), c.expected);
        EXPECT_EQ(store.getInt(c.key), c.expected);
    }
}

TEST_F(ProgressStoreTest, InstanceKeepsTheFirstLiveSaveManager) {
    auto& a = GameObject::create("a");
    auto& first = a.addComponent<SaveManager>();
    auto& b = GameObject::create("b");
    b.addComponent<SaveManager>();
    // The second manager, on b, was added while the first was alive and did not take its place.
    EXPECT_EQ(SaveManager::Instance().get(), &first);
    destroy(&a);
    // destroy() needs a frame to take effect, so Instance is read only after one step.
    world.stepFrames(1);
    // The manager on b is still alive but is not promoted. The slot stays empty until another
    // SaveManager is added, as the one on c shows.
    EXPECT_FALSE(SaveManager::Instance());
    auto& c = GameObject::create("c");
    auto& third = c.addComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance().get(), &third);
}

TEST_F(ProgressStoreTest, UnlockLevelGuard) {
    auto& go = GameObject::create("hub");
    auto& save = go.addComponent<SaveManagerNew>();
    // Step 1: no hub, the value is stored as given.
    save.setUnlockLevel(5);
    EXPECT_EQ(store.getInt("UnlockLevel"), 5);

    auto& hub = go.addComponent<FakeHub>();
    // Adding the component is not enough for this test: the guard finds the hub through
    // LiveService, so it is registered by hand.
    LiveService<MissionHubLink>::set(hub);
    // Level is the level being played and UnlockLevel the highest one open. With 0 played and 1
    // open, finishing level 0 must not move the limit to 2.
    store.setInt("UnlockLevel", 1);
    store.setInt("Level", 0);
    save.setUnlockLevel(2);
    EXPECT_EQ(store.getInt("UnlockLevel"), 1) << "replaying an older level unlocks nothing";

    // Now the level played equals the highest open one and is not the last of the hub's three, so
    // the unlock goes from 1 to 2.
    store.setInt("Level", 1);
    save.setUnlockLevel(2);
    EXPECT_EQ(store.getInt("UnlockLevel"), 2);

    // Three scenes make the levels 0, 1 and 2, so level 2 has no successor. The write of 3 is
    // refused and the hub is told to hide its button.
    store.setInt("Level", 2);
    save.setUnlockLevel(3);
    EXPECT_EQ(store.getInt("UnlockLevel"), 2) << "the last level is already unlocked";
    // The count covers the whole test, so the two earlier guarded calls did not hide the button.
    EXPECT_EQ(hub.hidden, 1);

    // There is no reset of LiveService here: destroying the hub is enough to end the link, and 9
    // is then stored as given, as in step 1.
    destroy(&hub);
    world.stepFrames(1);
    save.setUnlockLevel(9);
    EXPECT_EQ(store.getInt("UnlockLevel"), 9) << "a destroyed hub no longer guards";
    EXPECT_FALSE(store.hasKey("status"));
}

TEST_F(ProgressStoreTest, PropertiesAreReachableByName) {
    const TypeInfo* t = TypeRegistry::instance().find("PrefsManager");
    ASSERT_TRUE(t);
    // The lookup uses the property name, spelt FootBall, while the value ends up under the key
    // spelt Football.
    const FieldInfo* f = t->field("UnlockedFootBallActivityPref");
    ASSERT_TRUE(f && f->isStatic);
    // A static field has no owner, so null is passed as the object.
    f->set(nullptr, Value(3));
    EXPECT_EQ(store.getInt("UnlockedFootballActivityPref"), 3);
    auto& go = GameObject::create("s");
    auto& save = go.addComponent<SaveManager>();
    const FieldInfo* cash = save.type().field("Cash");
    // Cash belongs to an instance, so self() first turns the component into the pointer that get
    // and set take.
    cash->set(cash->self(&save), Value(50));
    cash->set(cash->self(&save), Value(50));
    // Setting by name runs the same adding setter as a direct call: 50 + 50 = 100, not 50.
    EXPECT_EQ(cash->get(cash->self(&save)).toInt(), 100);
}

}  // namespace dd
