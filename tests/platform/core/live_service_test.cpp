// The live-service slot: who registers, who replaces, and when it empties.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/live_service.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// Exercises a per-interface slot that holds the current provider of a service. A provider
// registers itself under two interfaces from Awake, and the tests read the slots back through get
// and owner. They cover replacement by a later provider, clearing by hand, and the ways a provider
// can be destroyed. Two destroy hooks record what the slot held while they ran, in statics that
// can still be read once the components are gone.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int greet() const = 0;
};
struct Counter {
    virtual ~Counter() = default;
    virtual int count() const = 0;
};

/// Provides both services; notes whether the slot still named it while its destroy hook ran.
struct Provider : Behaviour, Greeter, Counter {
    DD_OBJECT(Provider, Behaviour)
public:
    static inline bool sawItself = false;
    int value = 1;
    // One call fills both slots, and it runs inside addComponent, so the tests can read the slots
    // without stepping a frame.
    void Awake() override { registerLive<Greeter, Counter>(*this); }
    void OnDestroy() override { sawItself = LiveService<Greeter>::get() == this; }
    int greet() const override { return value; }
    // Differs from greet on purpose: with value 1 the two return 1 and 10, so a call landing on
    // the wrong interface would show.
    int count() const override { return value * 10; }
};
DD_REGISTER(Provider) {}

/// Asks the slot from its own destroy hook, which runs after the provider's on the same object.
struct Asker : Behaviour {
    DD_OBJECT(Asker, Behaviour)
public:
    // The starting value is a non-null marker that must not be dereferenced; finding null later
    // proves the hook ran and read an empty slot.
    static inline Greeter* seen = reinterpret_cast<Greeter*>(1);
    void OnDestroy() override { seen = LiveService<Greeter>::get(); }
};
DD_REGISTER(Asker) {}

// Slots are static and outlive a World, so they are emptied on both sides of each test to keep one
// test's provider from showing up in the next.
class LiveServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        LiveService<Greeter>::reset();
        LiveService<Counter>::reset();
    }
    void TearDown() override {
        LiveService<Greeter>::reset();
        LiveService<Counter>::reset();
    }
    World world;
};

TEST_F(LiveServiceTest, OneRegistrationServesEveryInterfaceAndTheLatestOwnerWins) {
    EXPECT_EQ(LiveService<Greeter>::get(), nullptr);
    EXPECT_FALSE(LiveService<Greeter>::owner());

    Provider& first = GameObject::create("First").addComponent<Provider>();
    ASSERT_NE(LiveService<Greeter>::get(), nullptr);
    EXPECT_EQ(LiveService<Greeter>::get()->greet(), 1);
    EXPECT_EQ(LiveService<Counter>::get()->count(), 10) << "seen through its other interface";
    EXPECT_EQ(LiveService<Greeter>::owner().get(), &first);

    Provider& second = GameObject::create("Second").addComponent<Provider>();
    second.value = 2;
    EXPECT_EQ(LiveService<Greeter>::get()->greet(), 2);
    // The first provider was already replaced, so this clear must leave the second in place.
    LiveService<Greeter>::clear(first);
    EXPECT_EQ(LiveService<Greeter>::get(), static_cast<Greeter*>(&second)) << "only the holder clears it";
    LiveService<Greeter>::clear(second);
    EXPECT_EQ(LiveService<Greeter>::get(), nullptr);
    EXPECT_EQ(LiveService<Counter>::get(), static_cast<Counter*>(&second)) << "the other slot stays";
}

TEST_F(LiveServiceTest, TheSlotEmptiesWhenItsOwnerGoesWhicheverWayItGoes) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject&, Provider&)> end;
    };
    // The first two endings are queued and need a frame step to take effect; the third acts within
    // the call.
    const Case cases[] = {
        {"its object destroyed", [](World& w, GameObject& go, Provider&) { destroy(&go); w.stepFrames(1); }},
        {"the component destroyed", [](World& w, GameObject&, Provider& p) { destroy(&p); w.stepFrames(1); }},
        {"its object destroyed at once", [](World& w, GameObject& go, Provider&) { w.destroyImmediate(&go); }},
    };
    for (const Case& c : cases) {
        GameObject& go = GameObject::create("Hub");
        Provider& p = go.addComponent<Provider>();
        go.addComponent<Asker>();
        world.stepFrames(1);
        ASSERT_EQ(LiveService<Greeter>::get(), static_cast<Greeter*>(&p)) << c.what;
        Asker::seen = reinterpret_cast<Greeter*>(1);
        // The id is taken while the component is alive, since p dangles after the ending;
        // resolving it to null shows the provider is really gone.
        const ObjectId id = p.id();
        c.end(world, go, p);
        EXPECT_EQ(Object::resolve(id), nullptr) << c.what;
        EXPECT_EQ(LiveService<Greeter>::get(), nullptr) << c.what;
        EXPECT_EQ(LiveService<Counter>::get(), nullptr) << c.what;
        EXPECT_FALSE(LiveService<Greeter>::owner()) << c.what;
    }
}

TEST_F(LiveServiceTest, FromItsOwnersDestroyHookOnTheSlotReadsEmpty) {
    GameObject& go = GameObject::create("Hub");
    Provider& p = go.addComponent<Provider>();
    go.addComponent<Asker>();
    destroy(&go);
    EXPECT_EQ(LiveService<Greeter>::get(), static_cast<Greeter*>(&p)) << "live until the frame's destroys";
    // Both records start at the opposite of what is expected, so a hook that did not run would
    // fail the checks below.
    Provider::sawItself = true;
    Asker::seen = reinterpret_cast<Greeter*>(1);
    world.stepFrames(1);
    EXPECT_FALSE(Provider::sawItself) << "its own destroy hook finds the slot empty";
    EXPECT_EQ(Asker::seen, nullptr) << "so does a later destroy hook";
}

}  // namespace dd
