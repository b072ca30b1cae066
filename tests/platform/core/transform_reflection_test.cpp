// Transforms, reflection, event lists, signals and cloning.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// Exercises objects through a fixture that gives each test its own World and log capture. The
// small behaviours declared first register fields and operations by name, and the tests then reach
// them both directly in C++ and through their type records, event lists and clones. The later
// tests concern values kept between calls: world matrices, change versions and type searches. They
// read a value first so that something is there to go stale, change the scene, then compare with a
// result worked out independently or written down per step. Steps within a test build on each
// other, so their order matters.
enum class Mood { Calm = 0, Angry = 3 };
DD_ENUM(Mood, {"Calm", 0}, {"Angry", 3})

struct Slot {
    DD_STRUCT(Slot)
    std::string label;
    Ref<GameObject> button;
};
DD_REGISTER_AS(Slot, "Slot") {
    t.field("label", &Slot::label);
    // The registered name is "Button" while the member is button. Lookups go by the string given
    // here, so renaming the member leaves the registered name as it is.
    t.field("Button", &Slot::button);
}

// Holds one member of each sort the tests need: a plain number, an enum, a reference, a list of
// structs and an event list. The methods only record that they ran and with what, so a test can
// tell which overload a call by name reached.
struct Panel : Behaviour {
    DD_OBJECT(Panel, Behaviour)
public:
    float speed = 2.5f;
    Mood mood = Mood::Calm;
    Ref<Transform> target;
    List<Slot> slots;
    EventList<> onDone;
    int calls = 0;
    int lastInt = 0;
    std::string lastText;
    void Ping() { ++calls; }
    void Ping(int v) { lastInt = v; }
    void Say(const std::string& s) { lastText = s; }
};
DD_REGISTER(Panel) {
    t.field("speed", &Panel::speed);
    t.field("mood", &Panel::mood);
    t.field("target", &Panel::target);
    t.field("slots", &Panel::slots);
    t.field("onDone", &Panel::onDone);
    // The casts pick one overload each, since a bare &Panel::Ping is ambiguous. Both go in under
    // the same name, which leaves the choice between them to the arguments of the call.
    t.op("Ping", static_cast<void (Panel::*)()>(&Panel::Ping));
    t.op("Ping", static_cast<void (Panel::*)(int)>(&Panel::Ping));
    t.op("Say", &Panel::Say);
}

// Derives from a reflected component without declaring a type of its own.
struct UnreflectedPanel : Panel {};
struct OtherBehaviour : Behaviour {
    DD_OBJECT(OtherBehaviour, Behaviour)
};
DD_REGISTER(OtherBehaviour) {}

// Asks for the first behaviour of its kind as it is switched off.
struct AskingBehaviour : OtherBehaviour {
    DD_OBJECT(AskingBehaviour, OtherBehaviour)
public:
    static inline int asked = 0;
    void OnDisable() override {
        // The result is dropped on purpose: what matters is that a search runs at this moment of
        // the teardown, when it could leave a remembered answer pointing at the component about to
        // go.
        findObjectOfType<OtherBehaviour>();
        // Static, so it outlives any one test and is not reset. Readers should test it for being
        // above zero rather than for an exact count.
        ++asked;
    }
};
DD_REGISTER(AskingBehaviour) {}

// Members are destroyed in reverse order, so world is torn down while logs still exists. Keep logs
// declared first.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { log::setEcho(false); }
    log::Capture logs;
    World world;
};

// Compares each axis by itself with a tolerance of 1e-4, as placements that pass through rotations
// and scales rarely come out exact.
static void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ObjectsTest, ParentingKeepsOrResetsWorldPlacement) {
    auto& p = GameObject::create("p");
    p.transform().setPosition({10, 0, 0});
    p.transform().setEulerAngles({0, 90, 0});
    p.transform().setLocalScale({2, 2, 2});
    auto& c = GameObject::create("c");
    c.transform().setPosition({10, 0, 5});
    // With true the child stays put in the world and its local position is worked out anew. The
    // offset from the parent is (0,0,5); undoing the 90 degree turn gives (-5,0,0), and undoing
    // the scale of 2 gives (-2.5,0,0).
    c.transform().setParent(&p.transform(), true);
    expectNear(c.transform().position(), {10, 0, 5});
    expectNear(c.transform().localPosition(), {-2.5f, 0, 0});
    expectNear(p.transform().forward(), {1, 0, 0});
    Vector3 w = p.transform().transformPoint({1, 2, 3});
    expectNear(p.transform().inverseTransformPoint(w), {1, 2, 3});

    auto& d = GameObject::create("d");
    d.transform().setLocalPosition({1, 0, 0});
    // With false the local position stays and the world one follows: (1,0,0) scaled by 2 is
    // (2,0,0), the turn takes it to (0,0,-2), and the parent's x of 10 is added.
    d.transform().setParent(&p.transform(), false);
    expectNear(d.transform().localPosition(), {1, 0, 0});
    expectNear(d.transform().position(), {10, 0, -2});

    // The target is a world point straight ahead along z from (10,0,5), so the forward must be
    // world z even though the parent is turned by 90 degrees.
    c.transform().lookAt(Vector3{10, 0, 100});
    expectNear(c.transform().forward(), {0, 0, 1});
    EXPECT_EQ(p.transform().find("c"), &c.transform());
    // The parent has only two children here, c and d, so index 5 is out of range and must throw.
    EXPECT_THROW(p.transform().getChild(5), IndexOutOfRangeError);
}

TEST_F(ObjectsTest, FieldsAndOperationsByName) {
    auto& go = GameObject::create("ui");
    auto& panel = go.addComponent<Panel>();
    const TypeInfo& t = panel.type();
    EXPECT_EQ(TypeRegistry::instance().find("Panel"), &t);
    const FieldInfo* f = t.field("speed");
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->get(f->self(&panel)).toFloat(), 2.5f);
    // An integer value is given to a float field, so this covers the conversion as well as the
    // write.
    EXPECT_TRUE(f->set(f->self(&panel), Value(4)));
    EXPECT_FLOAT_EQ(panel.speed, 4.0f);
    const FieldInfo* m = t.field("mood");
    EXPECT_TRUE(m->set(m->self(&panel), Value("Angry")));
    EXPECT_EQ(panel.mood, Mood::Angry);
    // An unknown label is refused through the return value, so callers setting fields by name need
    // to check it.
    EXPECT_FALSE(m->set(m->self(&panel), Value("Sleepy")));
    EXPECT_TRUE(t.field("enabled")) << "base fields are found";
    const FieldInfo* target = t.field("target");
    EXPECT_TRUE(target->set(target->self(&panel), Value::object(&go))) << "a game object fills a transform reference";
    EXPECT_EQ(panel.target.get(), &go.transform());

    std::vector<Value> none;
    std::vector<Value> one{Value(7)};
    std::vector<Value> text{Value("hi")};
    ASSERT_TRUE(t.findOp("Ping", none));
    t.findOp("Ping", none)->call(&panel, none);
    t.findOp("Ping", one)->call(&panel, one);
    EXPECT_EQ(panel.calls, 1);
    EXPECT_EQ(panel.lastInt, 7);
    // There is a Ping without arguments and one taking an int, and text fits neither. The lookup
    // answers null, so its result must be checked before call is used.
    EXPECT_EQ(t.findOp("Ping", text), nullptr) << "overloads are told apart by argument kinds";
    EXPECT_TRUE(GameObject::staticType().hasOp("SetActive"));
}

TEST_F(ObjectsTest, EventListsKeepAuthoredEntriesWhenRuntimeListenersGo) {
    auto& go = GameObject::create("ui");
    auto& panel = go.addComponent<Panel>();
    auto& other = GameObject::create("lamp");
    panel.onDone.addPersistent(&panel, "Ping");
    panel.onDone.addPersistent(&panel, "Say", Value("done"));
    panel.onDone.addPersistent(&other, "SetActive", Value(false));
    panel.onDone.addPersistent(nullptr, "Ping");  // a missing target is one logged error
    panel.onDone.addPersistent(&panel, "speed", Value(7.5f));  // a field is set to the argument
    int runtime = 0;
    panel.onDone.addListener([&] { ++runtime; });
    // Entries of all kinds run in this one call. The one without a target sits before the speed
    // entry, so speed reaching 7.5 shows that the failure does not end the rest of the list.
    panel.onDone.invoke();
    EXPECT_EQ(panel.calls, 1);
    EXPECT_EQ(panel.lastText, "done");
    EXPECT_FALSE(other.activeSelf());
    EXPECT_EQ(runtime, 1);
    EXPECT_FLOAT_EQ(panel.speed, 7.5f);
    // Counted before the second invoke, which runs the entry without a target again.
    EXPECT_EQ(logs.count("NullReferenceException"), 1);
    panel.onDone.removeAllListeners();
    panel.onDone.invoke();
    EXPECT_EQ(panel.calls, 2);
    EXPECT_EQ(runtime, 1);
    // All five authored entries are still counted, the one with a null target included; only the
    // runtime listener was dropped.
    EXPECT_EQ(panel.onDone.persistentCount(), 5);
}

TEST_F(ObjectsTest, SignalsConnectScopedAndSurviveRemovalWhileEmitting) {
    Signal<int> bus;
    int a = 0, b = 0;
    ListenerId id = bus.add([&](int v) { a += v; });
    {
        // The connection lives only to the end of this block, so b receives the 2 and not the 3,
        // while a receives both and reaches 5.
        Connection c = bus.connect([&](int v) { b += v; });
        bus(2);
    }
    bus(3);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2);
    // Added after the first listener and removes it during an emit. On the next bus(1) the first
    // listener has already had its turn, so a goes from 5 to 6; on the one after that it is gone
    // and a stays 6. The remover itself is the one listener left.
    bus.add([&](int) { bus.remove(id); });
    bus(1);
    bus(1);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(bus.count(), 1);
}

TEST_F(ObjectsTest, CloneCopiesAuthoredValuesAndRemapsInnerReferences) {
    auto& tmpl = GameObject::create("Guard");
    tmpl.setTag("Enemy");
    auto& head = GameObject::create("Head");
    head.transform().setParent(&tmpl.transform());
    head.transform().setLocalPosition({0, 1.7f, 0});
    auto& outside = GameObject::create("Door");
    auto& p = tmpl.addComponent<Panel>();
    p.speed = 9;
    p.target = &head.transform();
    // Door lies outside the copied hierarchy and Head inside it, so the two slots cover both
    // outcomes for a reference held within a list of structs.
    p.slots.push_back({"a", Ref<GameObject>(&outside)});
    p.slots.push_back({"b", Ref<GameObject>(&head)});
    p.onDone.addPersistent(&p, "Ping");
    p.setEnabled(false);

    GameObject& clone = instantiate(tmpl, Vector3{5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(clone.name(), "Guard(Clone)");
    EXPECT_EQ(clone.tag(), "Enemy");
    auto cp = clone.getComponent<Panel>();
    ASSERT_TRUE(cp);
    EXPECT_FLOAT_EQ(cp->speed, 9);
    EXPECT_FALSE(cp->enabled());
    Transform* cloneHead = clone.transform().find("Head");
    ASSERT_TRUE(cloneHead);
    EXPECT_EQ(cp->target.get(), cloneHead) << "inner references point at the clone";
    // The template's head is at height 1.7 above its root, and the clone's root is placed at x 5,
    // which together give (5, 1.7, 0).
    expectNear(cloneHead->position(), {5, 1.7f, 0});
    ASSERT_EQ(cp->slots.count(), 2);
    EXPECT_EQ(cp->slots[0].button.get(), &outside) << "outer references stay";
    EXPECT_EQ(cp->slots[1].button.get(), &cloneHead->gameObject());
    // The authored entry targeted the template's own panel. It must now call the clone's, so the
    // clone counts 1 and the template stays at 0. The copied panel is disabled, and that does not
    // stop the call.
    cp->onDone.invoke();
    EXPECT_EQ(cp->calls, 1);
    EXPECT_EQ(p.calls, 0);
}

}  // namespace dd

namespace dd {

// The world matrix is cached: every change up the chain (a move, a turn, a new parent, a
// parent destroyed) must still reach a child's matrix, and it must equal the uncached product.
TEST_F(ObjectsTest, CachedWorldMatricesFollowEveryChangeUpTheChain) {
    GameObject& root = GameObject::create("root");
    GameObject& mid = GameObject::create("mid");
    GameObject& leaf = GameObject::create("leaf");
    GameObject& other = GameObject::create("other");
    mid.transform().setParent(&root.transform(), false);
    leaf.transform().setParent(&mid.transform(), false);
    leaf.transform().setLocalPosition({1, 0, 0});
    // Rebuilds the leaf's matrix from local values alone, without asking for any world matrix. The
    // chain is gathered from leaf to root and multiplied in reverse, because a parent's matrix has
    // to stand to the left of its child's.
    auto expected = [&] {
        Matrix4x4 m = Matrix4x4::identity();
        std::vector<const Transform*> chain;
        for (const Transform* t = &leaf.transform(); t; t = t->parent()) chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            m = m * Matrix4x4::trs((*it)->localPosition(), (*it)->localRotation(), (*it)->localScale());
        return m;
    };
    // Asking for the matrix also fills the cache, so each call both checks the last change and
    // sets up the stale value that the next change has to clear.
    auto expectLeaf = [&](const char* what) {
        SCOPED_TRACE(what);
        const Matrix4x4 got = leaf.transform().localToWorldMatrix(), want = expected();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << i;
        expectNear(got.multiplyPoint(Vector3::zero()), leaf.transform().position());
    };
    expectLeaf("first look");
    root.transform().setPosition({0, 5, 0});
    expectLeaf("root moved");
    mid.transform().setLocalRotation(Quaternion::euler(0, 90, 0));
    expectLeaf("middle turned");
    (void)mid.transform().localToWorldMatrix();
    // Only the root changes here, two levels above the leaf, so the change has to pass through the
    // middle's freshly cached matrix to reach it.
    root.transform().setLocalScale({2, 2, 2});
    expectLeaf("root scaled after the middle's matrix was cached");
    other.transform().setPosition({10, 0, 0});
    // The middle keeps its local values and takes on the new parent's placement. From here on root
    // is no longer in the leaf's chain.
    mid.transform().setParent(&other.transform(), false);
    expectLeaf("re-parented");
    other.transform().setPosition({-3, 0, 0});
    expectLeaf("new parent moved");
    // Destroying the new parent takes the middle and the leaf with it, so the leaf can no longer
    // be found by name.
    destroyImmediate(&other);
    EXPECT_EQ(GameObject::find("leaf"), nullptr);
}

// A figure's bones posed together and marked once: every changed bone and everything under
// it reads as changed (versions, world placement, a watched child counted), whatever order the
// bones came in; an unchanged pose changes nothing.
TEST_F(ObjectsTest, PosesSetTogetherAreMarkedLikeSingleChanges) {
    GameObject& hips = GameObject::create("hips");
    GameObject& spine = GameObject::create("spine");
    GameObject& hand = GameObject::create("hand");
    GameObject& sword = GameObject::create("sword");
    spine.transform().setParent(&hips.transform(), false);
    hand.transform().setParent(&spine.transform(), false);
    sword.transform().setParent(&hand.transform(), false);
    spine.transform().setLocalPosition({0, 1, 0});
    hand.transform().setLocalPosition({0, 1, 0});
    sword.transform().setLocalPosition({1, 0, 0});
    sword.transform().setWatched(true);
    const std::vector<Transform*> bones{&hand.transform(), &spine.transform()};  // child first
    const Vector3 before = sword.transform().position();  // caches the world matrices
    // The sword is below both posed bones and the hips are above them, so the first version must
    // change and the second must not.
    const std::uint64_t sv = sword.transform().version(), hv = hips.transform().version();
    const std::uint64_t watched = Transform::watchedChanges();

    const Quaternion quarter = Quaternion::euler(0, 0, 90);
    const Vector3 lifted{0, 2, 0};
    // A null position leaves the bone where it was, so the spine stays at (0,1,0) and only turns.
    // Until markPosed runs, nothing has been told of the change, so the two belong together.
    spine.transform().setLocalPoseUnmarked(quarter, nullptr);
    hand.transform().setLocalPoseUnmarked(Quaternion::identity(), &lifted);
    // In the spine's frame the sword is at (1,2,0), the hand's new (0,2,0) plus its own (1,0,0).
    // The quarter turn about z makes that (-2,1,0), and adding the spine's (0,1,0) gives (-2,2,0).
    // It was at (1,2,0) before.
    Transform::markPosed(bones);
    // The cached matrices were dropped: the sword sits where the new pose puts it.
    expectNear(sword.transform().position(), Vector3(0, 1, 0) + quarter * Vector3(1, 2, 0));
    EXPECT_NE(sword.transform().position().x, before.x);
    EXPECT_NE(sword.transform().version(), sv);
    EXPECT_EQ(hips.transform().version(), hv) << "above the posed bones";
    EXPECT_GT(Transform::watchedChanges(), watched);

    const std::uint64_t settled = sword.transform().version();
    spine.transform().setLocalPoseUnmarked(quarter, nullptr);
    hand.transform().setLocalPoseUnmarked(Quaternion::identity(), &lifted);
    Transform::markPosed(bones);
    EXPECT_EQ(sword.transform().version(), settled) << "the same pose again";
}

TEST_F(ObjectsTest, TypeQueriesUseTheRecordedTypeAndStillSeeUnreflectedSubclasses) {
    GameObject& g = GameObject::create("g");
    auto& plain = g.addComponent<UnreflectedPanel>();
    auto& other = g.addComponent<OtherBehaviour>();
    // The subclass has no type record of its own, so its tag is the one inherited from Panel. A
    // search for the subclass therefore cannot be settled by comparing tags.
    EXPECT_EQ(&plain.typeTag(), &Panel::staticType());
    EXPECT_EQ(g.getComponent<Panel>().get(), &plain);
    EXPECT_EQ(g.getComponent<UnreflectedPanel>().get(), &plain) << "found by the language's cast";
    EXPECT_EQ(g.getComponent<OtherBehaviour>().get(), &other);
    // Both components are behaviours; the one added first is returned.
    EXPECT_EQ(g.getComponent<Behaviour>().get(), &plain);
    EXPECT_EQ(g.getComponents<Behaviour>().size(), 2u);
    EXPECT_TRUE(other.is<Behaviour>());
    EXPECT_FALSE(other.is<Panel>());
    EXPECT_FALSE(g.getComponent<Transform>()->is<Behaviour>());
    EXPECT_EQ(findObjectsOfType<Panel>().size(), 1u);
    EXPECT_EQ(findObjectOfType<OtherBehaviour>().get(), &other);
}

// A search by type answers from what it found last while the scene's structure stands still;
// every change that could change the answer must show at once, however many searches came
// before it. A destroy hook asking mid-teardown must not see what is already gone.
TEST_F(ObjectsTest, SearchByTypeFollowsEveryChangeOfTheScene) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    OtherBehaviour& first = a.addComponent<OtherBehaviour>();
    OtherBehaviour& second = b.addComponent<OtherBehaviour>();
    auto found = [] { return findObjectOfType<OtherBehaviour>().get(); };
    // Passing true also counts components that are disabled or sit on an inactive object, so this
    // answer can differ from the plain search.
    auto foundAny = [] { return findObjectOfType<OtherBehaviour>(true).get(); };
    struct Case {
        const char* what;
        std::function<void()> change;
        // The expected answers are functions because they are evaluated after the change. The last
        // case needs this: made is still null when the table is built.
        std::function<OtherBehaviour*()> active, any;
    };
    GameObject* made = nullptr;
    const Case cases[] = {
        {"as made", [] {}, [&] { return &first; }, [&] { return &first; }},
        {"its object switched off", [&] { a.setActive(false); }, [&] { return &second; }, [&] { return &first; }},
        {"back on", [&] { a.setActive(true); }, [&] { return &first; }, [&] { return &first; }},
        {"it disabled", [&] { first.setEnabled(false); }, [&] { return &second; }, [&] { return &first; }},
        {"both disabled", [&] { second.setEnabled(false); }, [] { return nullptr; }, [&] { return &first; }},
        {"re-enabled", [&] { first.setEnabled(true); second.setEnabled(true); }, [&] { return &first; }, [&] { return &first; }},
        {"it marked for destruction", [&] { destroy(&first); }, [&] { return &second; }, [&] { return &second; }},
        {"the other destroyed now", [&] { destroyImmediate(&b); }, [] { return nullptr; }, [] { return nullptr; }},
        {"one added", [&] { made = &GameObject::create("c"); made->addComponent<OtherBehaviour>(); },
         [&] { return made->getComponent<OtherBehaviour>().get(); }, [&] { return made->getComponent<OtherBehaviour>().get(); }},
    };
    // The cases run in order on the same scene, each starting from the state the one before it
    // left, so they cannot be reordered or dropped singly.
    for (const Case& c : cases) {
        c.change();
        // Asked twice so that the second round also checks the answer remembered from the first.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(found(), c.active()) << c.what;
            EXPECT_EQ(foundAny(), c.any()) << c.what;
        }
    }

    // A hook asking while its own component is being freed finds that component still there;
    // once it is gone, the next search finds the other one.
    destroyImmediate(made);
    GameObject& asking = GameObject::create("asking");
    GameObject& other = GameObject::create("other");
    AskingBehaviour& asker = asking.addComponent<AskingBehaviour>();
    OtherBehaviour& spare = other.addComponent<OtherBehaviour>();
    // The asker is found although its type is derived from the one searched for, and it comes
    // before the spare, which was added later.
    EXPECT_EQ(found(), &asker);
    // Frees only the component, not its object. Its OnDisable searches on the way out, and the
    // answer it got must not be served again by the search below.
    destroyImmediate(&asker);
    EXPECT_EQ(found(), &spare);
    EXPECT_GT(AskingBehaviour::asked, 0);
}

}  // namespace dd
