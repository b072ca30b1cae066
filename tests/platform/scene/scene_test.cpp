// Scene files, templates, the scene manager and the asset validator.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/templates.h"
#include "platform/scene/test_components.h"
#include "platform/scene/validator.h"

namespace dd {
namespace {

// Shared ground for the scene tests. Each test gets its own World and log capture as members,
// while the asset root and the ScProbe awake log are statics that outlive a test, so SetUp resets
// both and TearDown puts the root back. Tests then load scenes through SceneManager or SceneLoader
// and look at the outcome through find, probe, liveObjects and logs.
class SceneTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the world already exists here. Several tests
    // compare the awake log as an exact list; without the clear, entries from an earlier test in
    // the same process would stand in front of the expected ones.
    void SetUp() override {
        log::setEcho(false);
        SceneManager::setAssetRoot(DD_SCENE_FIXTURES);
        ScProbe::awakeLog().clear();
    }
    // The root is static state, so a test that left it at the fixtures, or at the missing folder
    // of the build list test, would change what later tests in this process load.
    void TearDown() override { SceneManager::setAssetRoot(DD_SOURCE_ASSETS); }

    GameObject* find(const std::string& path) { return GameObject::find(path); }
    // Looks an object up by walking the world's own list and rebuilding each path from the leaf
    // upwards: for Door, p is first "/Door", then "/World/Door". The scan doesn't stop at a match,
    // so among objects with the same path the last one wins. The object must carry a ScProbe,
    // because the component is dereferenced straight away; an unknown path throws, which gtest
    // reports as a failure of the running test.
    ScProbe& probe(const std::string& path) {
        GameObject* g = nullptr;
        for (auto& o : world.objects()) {
            std::string p;
            for (Transform* t = &o->transform(); t; t = t->parent()) p = "/" + t->gameObject().name() + p;
            if (p == path) g = o.get();
        }
        if (!g) throw std::runtime_error("no object " + path);
        return *g->getComponent<ScProbe>();
    }
    // Used as a before and after count, to show that a failed load has left no half-built objects
    // in the world.
    int liveObjects() const { return static_cast<int>(world.objects().size()); }

    // Declared before world on purpose to keep: members are destroyed in reverse order, so the
    // capture outlives the world and is still there while the world's objects are torn down.
    log::Capture logs;
    World world;
};

// Compares axis by axis with an absolute tolerance, since positions and directions that went
// through a rotation carry rounding errors that an exact comparison would reject.
void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneTest, SampleSceneFillsEveryFieldKindReferenceEventListAndTemplate) {
    Scene s = SceneManager::loadSceneNow("Sample");
    // On failure the first captured log line is printed as the reason. The emptiness check comes
    // first because front() on an empty list is undefined.
    ASSERT_TRUE(s.isValid()) << (logs.lines().empty() ? "" : logs.lines().front().text);
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 0);

    GameObject* worldObj = find("/World");
    ASSERT_TRUE(worldObj);
    EXPECT_EQ(worldObj->tag(), "Respawn");
    EXPECT_EQ(worldObj->layer(), 3);
    expectNear(worldObj->transform().localPosition(), {1, 2, 3});
    expectNear(worldObj->transform().localScale(), {2, 2, 2});
    // The rotation is checked by where it points the object, not by quaternion components: q and
    // -q are the same rotation, so a component check could fail on a correct result.
    expectNear(worldObj->transform().forward(), {1, 0, 0});

    ScProbe& w = probe("/World");
    EXPECT_TRUE(w.flag);
    EXPECT_EQ(w.count, 7);
    EXPECT_FLOAT_EQ(w.speed, 2.5f);
    EXPECT_EQ(w.title, "hello");
    EXPECT_EQ(w.v2, Vector2(1, 2));
    EXPECT_EQ(w.v3, Vector3(1, 2, 3));
    EXPECT_EQ(w.v4, Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(w.q.w, 1);
    EXPECT_FLOAT_EQ(w.color.r, 1);
    // A colour byte of 128 becomes 128 / 255, about 0.50196, and the tolerance of 1e-6 is tight
    // enough to tell that from 0.5 or from 128 / 256.
    EXPECT_NEAR(w.color.g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(w.color.b, 0);
    EXPECT_FLOAT_EQ(w.tint.a, 0.25f);
    EXPECT_EQ(w.mood, ScMood::Angry);
    // The type of the field decides what a path resolves to. The same object, /World/Door, gives
    // its Transform for target, its ScProbe for other and, in the slots below, the GameObject
    // itself for button.
    EXPECT_EQ(w.target.get(), &find("/World/Door")->transform());
    EXPECT_EQ(w.other.get(), &probe("/World/Door"));
    // This can only hold if references are resolved after the objects of the whole file exist,
    // since Guard1 isn't there yet when World is built.
    EXPECT_EQ(w.go.get(), find("/Guard1")) << "a reference to an object later in the file";
    EXPECT_EQ(w.numbers, (std::vector<int>{1, 2, 3}));
    // An ASSERT, because the next lines index into the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(w.slots.size(), 2u);
    EXPECT_EQ(w.slots[0].label, "a");
    EXPECT_EQ(w.slots[0].button.get(), find("/World/Door"));
    EXPECT_EQ(w.slots[0].count, 2);
    EXPECT_FALSE(w.slots[1].button);
    EXPECT_EQ(w.curve.keys, (std::vector<float>{0, 0.5f, 1}));

    // Event lists call through to the targets.
    ScProbe& door = probe("/World/Door");
    // Looked up before onDone is invoked: the event itself switches Hidden on, so the same lookup
    // succeeds further down. Moving this below the invoke would make it fail.
    GameObject* hidden = find("/World/Hidden");
    EXPECT_EQ(hidden, nullptr) << "inactive objects aren't found";
    // The four entries match the four effects checked after the call: a ping, the count set to 42,
    // the target moved to Eyes and Hidden switched on.
    ASSERT_EQ(w.onDone.persistentCount(), 4);
    w.onDone.invoke();
    EXPECT_EQ(door.pings, 1);
    EXPECT_EQ(door.count, 42);
    EXPECT_EQ(door.target.get(), &find("/Guard1/Eyes")->transform());
    EXPECT_TRUE(find("/World/Hidden")) << "SetActive(true) through the GameObject itself";
    // Unlike the onDone entries, whose arguments come from the file, the value here is supplied by
    // the caller and has to reach the door's speed.
    w.onValue.invoke(6.5f);
    EXPECT_FLOAT_EQ(door.speed, 6.5f);

    // "enabled": false keeps OnEnable from running; Awake still does.
    ScProbe& off = probe("/World/Off");
    // The object itself stays active, which is why find still reaches /World/Off below; only the
    // component is off.
    EXPECT_FALSE(off.enabled());
    EXPECT_EQ(off.enables, 0);
    EXPECT_FLOAT_EQ(find("/World/Off")->getComponent<ScBody>()->mass, 3);

    // The template instance: own name and place, overridden fields, relative references.
    GameObject* guard = find("/Guard1");
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->tag(), "Enemy");
    expectNear(guard->transform().localPosition(), {10, 0, 0});
    ScProbe& g = probe("/Guard1");
    EXPECT_FLOAT_EQ(g.speed, 9);
    EXPECT_EQ(g.title, "guard one");
    // Relative paths are resolved within the instance, so the template's reference lands on this
    // guard's own Eyes and not on some other object of that name.
    EXPECT_EQ(g.target.get(), &find("/Guard1/Eyes")->transform());
    EXPECT_EQ(g.other.get(), &probe("/Guard1/Eyes"));
    ScProbe& eyes = probe("/Guard1/Eyes");
    EXPECT_EQ(eyes.count, 5) << "child override";
    EXPECT_EQ(eyes.title, "eyes") << "fields the override leaves alone keep the template's value";
    EXPECT_EQ(eyes.go.get(), guard) << "\".\" is the instance root";
    expectNear(find("/Guard1/Eyes")->transform().localPosition(), {0, 2, 0});
    EXPECT_FLOAT_EQ(guard->getComponent<ScBody>()->mass, 80) << "extra component";
    EXPECT_EQ(probe("/Guard1/Badge").target.get(), &find("/Guard1/Eyes")->transform()) << "extra child, relative path";
    // The event list came with the instance too, and its target has to be this guard's Eyes, the
    // same object the overrides above were applied to.
    g.onDone.invoke();
    EXPECT_EQ(eyes.pings, 1);
}

// Every log entry is the object's name and its title at wake time, so one comparison checks both
// the order and that the titles were already filled. Parents come before their children, and
// Badge, the child added to the instance, comes after Eyes from the template.
TEST_F(SceneTest, AwakeRunsAfterAllFieldsInFileOrderAndSkipsInactiveObjects) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Sample").isValid());
    EXPECT_EQ(ScProbe::awakeLog(), (std::vector<std::string>{"World:hello", "Door:door", "Off:off", "Guard1:guard one",
                                                              "Eyes:eyes", "Badge:badge"}));
    EXPECT_FLOAT_EQ(probe("/World").speedAtAwake, 2.5f);
    EXPECT_TRUE(probe("/World").targetAtAwake);
    // A plain Guard wakes with speed 1, as the Templates test shows, so 9 here proves that
    // overrides are applied before Awake and not patched in afterwards.
    EXPECT_FLOAT_EQ(probe("/Guard1").speedAtAwake, 9) << "Awake sees the override, not the template value";
    EXPECT_TRUE(probe("/Guard1/Badge").targetAtAwake);
}

// One broken scene text together with the message it must give. The expected text is matched as a
// substring, so a case may leave out the start or the tail of the line.
struct BadCase {
    const char* what;
    const char* text;
    const char* expected;  // part of the one error line
};

TEST_F(SceneTest, EveryErrorKindGivesOneLineNamingFileObjectAndKeyAndLeavesNothing) {
    const BadCase cases[] = {
        {"unknown type", R"({"objects": [{"name": "Canvas", "children": [{"name": "Play", "components": [{"type": "Buton"}]}]}]})",
         R"(bad.json: /Canvas/Play: component "Buton": unknown type)"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"sped": 1}}]}]})",
         "bad.json: /A: ScProbe.sped: unknown field"},
        {"unknown operation",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"onDone": [{"target": "/A", "component": "ScProbe", "op": "Pnig"}]}}]}]})",
         R"(bad.json: /A: ScProbe.onDone[0].op: unknown operation "Pnig" on ScProbe)"},
        {"operation on the object itself",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"onDone": [{"target": "/A", "op": "Ping"}]}}]}]})",
         R"(bad.json: /A: ScProbe.onDone[0].op: unknown operation "Ping" on GameObject)"},
        {"unknown enum name", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"mood": "Sleepy"}}]}]})",
         R"(bad.json: /A: ScProbe.mood: unknown ScMood value "Sleepy")"},
        {"unknown reference path",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"target": "/A/Nope"}}]}]})",
         R"(bad.json: /A: ScProbe.target: no object at "/A/Nope")"},
        {"reference to an object without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"other": "/B"}}]}, {"name": "B"}]})",
         R"(bad.json: /A: ScProbe.other: object "/B" has no ScProbe)"},
        {"relative path outside a template",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"go": "./A"}}]}]})",
         "bad.json: /A: ScProbe.go: a \"./\" path only works inside a template instance"},
        {"unknown template", R"({"objects": [{"template": "Gaurd"}]})",
         R"(bad.json: /Gaurd: template "Gaurd": no template file)"},
        {"template escaping the asset root", R"({"objects": [{"template": "../scenes/Boot"}]})",
         R"(template "../scenes/Boot": not a valid template name)"},
        {"template containing itself", R"({"objects": [{"template": "Loop"}]})", R"(template "Loop": the template contains itself)"},
        {"float given a string", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"speed": "fast"}}]}]})",
         "bad.json: /A: ScProbe.speed: expected a number, got a string"},
        // Plain values are set as components are added; what is wrong is still reported as
        // it always was: the build's own errors first, then fields in file order.
        {"a field error after which the build fails",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"speed": "fast"}}]}, {"name": "B", "components": [{"type": "Buton"}]}]})",
         R"(bad.json: /B: component "Buton": unknown type)"},
        {"a reference error before a plain field error",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"count": 2, "target": "/Nope", "speed": "fast"}}]}]})",
         R"(bad.json: /A: ScProbe.target: no object at "/Nope")"},
        {"a plain field error before a reference error",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"speed": "fast", "target": "/Nope"}}]}]})",
         "bad.json: /A: ScProbe.speed: expected a number, got a string"},
        {"int given a fraction", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"count": 1.5}}]}]})",
         "bad.json: /A: ScProbe.count: expected a whole number"},
        {"int out of range", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"count": 99999999999}}]}]})",
         "bad.json: /A: ScProbe.count: number out of range"},
        {"vector of the wrong size", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"v3": [1, 2]}}]}]})",
         "bad.json: /A: ScProbe.v3: expected [x, y, z], got 2 numbers"},
        {"bool given a number", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"flag": 1}}]}]})",
         "bad.json: /A: ScProbe.flag: expected true/false, got a number"},
        {"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"color": "#ff80"}}]}]})",
         "bad.json: /A: ScProbe.color: expected a colour"},
        {"list element of the wrong kind",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"slots": [{"label": 3}]}}]}]})",
         "bad.json: /A: ScProbe.slots[0].label: expected a string, got a number"},
        {"event argument of the wrong kind",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"onDone": [{"target": "/A", "component": "ScProbe", "op": "SetCount", "arg": "x"}]}}]}]})",
         "bad.json: /A: ScProbe.onDone[0].arg: expected a whole number, got a string"},
        {"event operation missing its argument",
         R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"onDone": [{"target": "/A", "component": "ScProbe", "op": "SetCount"}]}}]}]})",
         R"(bad.json: /A: ScProbe.onDone[0].op: operation "SetCount" needs an argument)"},
        {"custom reader rejecting", R"({"objects": [{"name": "A", "components": [{"type": "ScProbe", "fields": {"curve": [2]}}]}]})",
         "bad.json: /A: ScProbe.curve: curve keys are numbers in 0..1"},
        {"unknown object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", R"(bad.json: /A: key "positon": unknown key)"},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", "bad.json: /A: layer: must be 0..31"},
        {"not a component type", R"({"objects": [{"name": "A", "components": [{"type": "ScSlot"}]}]})",
         R"(bad.json: /A: component "ScSlot": not a component type)"},
        {"enabled on a plain component", R"({"objects": [{"name": "A", "components": [{"type": "ScBody", "enabled": false}]}]})",
         R"(bad.json: /A: component "ScBody": enabled: only a Behaviour can be switched off)"},
        {"override of a missing child", R"({"objects": [{"template": "Guard", "overrides": {"Ears:ScProbe": {"count": 1}}}]})",
         R"(bad.json: /Guard: overrides "Ears:ScProbe": no child "Ears" in the template)"},
        {"override field error names the instance file",
         R"({"objects": [{"template": "Guard", "name": "G", "overrides": {"ScProbe": {"speed": "x"}}}]})",
         "bad.json: /G: ScProbe.speed: expected a number"},
        {"scene name not matching", R"({"name": "Other", "objects": []})", R"(bad.json: name: "Other" differs)"},
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "bad.json: malformed JSON at line 2, column 16"},
        {"not an object", "[1, 2]", "bad.json: a scene file is an object"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both logs are cleared for each case. Otherwise the second case would already count two
        // errors and fail for the first one's sake.
        logs.clear();
        ScProbe::awakeLog().clear();
        const int before = liveObjects();
        LoadOptions opt;
        // Needed for the "scene name not matching" case, where the file says "Other". The other
        // texts have no name key, so the option doesn't affect them.
        opt.expectedName = "Bad";
        LoadResult r = SceneLoader::loadText(c.text, "bad.json", world.activeScene(), opt);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.roots.empty());
        // This stops the whole test, not just the case, because front() below needs a line to
        // read. Checking the total number of lines as well makes sure that no warning or follow-up
        // message comes with the error.
        ASSERT_EQ(logs.countLevel(LogLevel::Error), 1);
        EXPECT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        // The caller's result and the log must carry the same text, so code that shows r.error and
        // someone reading the log see one message.
        EXPECT_EQ(logs.lines().front().text, r.error);
        EXPECT_EQ(liveObjects(), before) << "a failed load leaves no objects";
        EXPECT_TRUE(ScProbe::awakeLog().empty()) << "nothing of a failed load wakes";
    }
}

// Plain values are written as their components are added, but a property's setter (the
// game's code) still sees only what comes before it in the file: its own later fields and
// later objects' values are not set yet, earlier ones are.
TEST_F(SceneTest, APropertySetterSeesOnlyTheValuesWrittenBeforeIt) {
    // Here peek is the property whose setter looks around and records what it finds. In A it
    // stands between probe and count, and the probe it looks at lies later in the file; in C both
    // count and the probed object come first. Reordering the fields or the objects changes what
    // the test proves.
    const char* text = R"({"objects": [
        {"name": "P", "components": [{"type": "ScProbe", "fields": {"speed": 5}}]},
        {"name": "A", "components": [{"type": "ScWatcher", "fields": {"probe": "/B", "peek": true, "count": 4}}]},
        {"name": "B", "components": [{"type": "ScProbe", "fields": {"speed": 2}}]},
        {"name": "C", "components": [{"type": "ScWatcher", "fields": {"count": 3, "probe": "/P", "peek": true}}]}]})";
    LoadResult r = SceneLoader::loadText(text, "watch.json", world.activeScene());
    ASSERT_TRUE(r.ok) << r.error;
    ScWatcher& a = *find("A")->getComponent<ScWatcher>();
    ScWatcher& c = *find("C")->getComponent<ScWatcher>();
    // A's count is written after peek, so the setter saw the default 0, although the finished
    // object below holds 4. The order affects only what the setter sees, not the final values.
    EXPECT_EQ(a.countSeen, 0);
    EXPECT_EQ(a.probeSpeedSeen, 0.0f) << "B comes later in the file";
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(c.countSeen, 3);
    EXPECT_EQ(c.probeSpeedSeen, 5.0f) << "P comes earlier";
    EXPECT_EQ(find("B")->getComponent<ScProbe>()->speed, 2.0f);
}

// An event entry may name a writable field instead of an operation: it sets the field to its
// argument, read as the field's kind (a reference by its path); a field that isn't there, a
// read-only one or a missing argument fail the load by name.
TEST_F(SceneTest, AnEventEntryMaySetAWritableFieldToItsArgument) {
    // P's event list writes to Q, a later object, and the second entry points back to P, so the
    // arguments cover both a plain number and a reference given as a path.
    const char* text = R"({"objects": [
        {"name": "P", "components": [{"type": "ScProbe", "fields": {"onDone": [
            {"target": "/Q", "component": "ScProbe", "op": "speed", "arg": 2.5},
            {"target": "/Q", "component": "ScProbe", "op": "target", "arg": "/P"}]}}]},
        {"name": "Q", "components": [{"type": "ScProbe"}]}]})";
    LoadResult r = SceneLoader::loadText(text, "set.json", world.activeScene());
    ASSERT_TRUE(r.ok) << r.error;
    find("P")->getComponent<ScProbe>()->onDone.invoke();
    ScProbe& q = *find("Q")->getComponent<ScProbe>();
    EXPECT_EQ(q.speed, 2.5f);
    // The argument "/P" is turned into P's Transform because the named field is a Transform
    // reference; the same string in a text field would have stayed a string.
    EXPECT_TRUE(q.target.get() == &find("P")->transform());
    // The first text misspells the field name, the second names a real field but gives no
    // argument. Each must fail at load time, with one error, and not when the event is invoked.
    for (const char* bad : {R"({"objects": [{"name": "P", "components": [{"type": "ScProbe", "fields": {"onDone": [
                                {"target": "/P", "component": "ScProbe", "op": "sped", "arg": 1}]}}]}]})",
                            R"({"objects": [{"name": "P", "components": [{"type": "ScProbe", "fields": {"onDone": [
                                {"target": "/P", "component": "ScProbe", "op": "speed"}]}}]}]})"}) {
        logs.clear();
        EXPECT_FALSE(SceneLoader::loadText(bad, "bad.json", world.activeScene()).ok);
        EXPECT_EQ(logs.countLevel(LogLevel::Error), 1);
    }
}

// A scene one object over the cap is refused whole: every object built before the cap was
// reached goes again, in one pass (freeing them one by one took a minute).
TEST_F(SceneTest, ASceneOverTheObjectCapIsRefusedAndLeavesNothing) {
    std::string text = "{\"objects\": [";
    // The bound is inclusive, so i runs from 0 to 200000 and makes 200001 objects, exactly one
    // over the cap. The comma is written before each object but the first, which keeps the JSON
    // valid so that the cap is what stops the load.
    for (int i = 0; i <= 200000; ++i) text += i ? ",{\"name\":\"o\"}" : "{\"name\":\"o\"}";
    text += "]}";
    const int before = liveObjects();
    LoadResult r = SceneLoader::loadText(text, "huge.json", world.activeScene());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("more than 200000 objects"), std::string::npos) << r.error;
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 1);
    EXPECT_EQ(liveObjects(), before);
}

TEST_F(SceneTest, TemplateErrorsNameTheTemplateFileAndTheScene) {
    // A template that loads properly comes first, so that the failure below can't be put down to a
    // wrong asset root or a missing templates folder.
    ASSERT_TRUE(SceneLoader::loadText(R"({"objects": [{"template": "Guard"}]})", "ok.json", world.activeScene()).ok);
    // Loop contains itself one level down: the error points into the template file.
    LoadResult r = SceneLoader::loadText(R"({"objects": [{"template": "Loop", "name": "L"}]})", "s.json", world.activeScene());
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find("scenes/templates/Loop.json (in s.json): /L/Loop: template \"Loop\": the template contains itself"),
              std::string::npos)
        << r.error;
}

TEST_F(SceneTest, SingleLoadReplacesEverythingButDontDestroyOnLoadAndAdditiveAdds) {
    GameObject& keeper = GameObject::create("Keeper");
    dontDestroyOnLoad(keeper);
    // Held through a Ref because the object is destroyed by the next load: the Ref then tests as
    // false, where a plain reference would dangle.
    Ref<GameObject> loose = &GameObject::create("Loose");
    // Copied before the load, since afterwards its name is needed to ask for a scene that no
    // longer exists.
    const Scene untitled = SceneManager::getActiveScene();

    Scene boot = SceneManager::loadSceneNow("Boot");
    ASSERT_TRUE(boot.isValid());
    EXPECT_EQ(boot.name, "Boot");
    EXPECT_EQ(boot.buildIndex, 0);
    EXPECT_TRUE(boot.isLoaded);
    EXPECT_EQ(SceneManager::getActiveScene(), boot);
    EXPECT_FALSE(loose) << "objects of the replaced scene go";
    EXPECT_TRUE(find("/Keeper")) << "dontDestroyOnLoad survives";
    EXPECT_FALSE(SceneManager::getSceneByName(untitled.name).isValid());

    Scene extra = SceneManager::loadSceneNow("Extra", LoadSceneMode::Additive);
    ASSERT_TRUE(extra.isValid());
    // The active scene decides where new objects go, so an additive load that changed it would
    // redirect whatever the game creates next.
    EXPECT_EQ(SceneManager::getActiveScene(), boot) << "additive loads don't change the active scene";
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_TRUE(find("/BootRoot"));
    EXPECT_TRUE(find("/ExtraRoot"));
    EXPECT_EQ(find("/ExtraRoot")->sceneHandle(), extra.handle);

    // Created without naming a scene, so it belongs to the active one, Boot, and has to go when
    // Boot is replaced, even though it wasn't in Boot's file.
    GameObject::create("MadeInBoot");
    // A single load replaces every loaded scene, not just the active one: Boot and Extra both go
    // and the count falls from 2 to 1, while Keeper survives its second replacement.
    ASSERT_TRUE(SceneManager::loadSceneNow(1).isValid());  // Sample by build index
    EXPECT_EQ(SceneManager::getActiveScene().name, "Sample");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_FALSE(find("/BootRoot"));
    EXPECT_FALSE(find("/ExtraRoot"));
    EXPECT_FALSE(find("/MadeInBoot"));
    EXPECT_TRUE(find("/Keeper"));
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 0);
}

// loadScene only files a request, unlike loadSceneNow, which returns with the scene in place. Code
// that calls it can go on using the old scene's objects until the frame ends.
TEST_F(SceneTest, LoadSceneFinishesInTheNextFramesActivationPhase) {
    world.stepFrames(1);
    SceneManager::loadScene("Boot");
    EXPECT_NE(SceneManager::getActiveScene().name, "Boot") << "nothing changes before the next frame";
    EXPECT_FALSE(find("/BootRoot"));
    world.stepFrames(1);
    EXPECT_EQ(SceneManager::getActiveScene().name, "Boot");
    EXPECT_TRUE(find("/BootRoot"));
    // The exact list also shows that the scene woke once and that nothing else woke along with it.
    EXPECT_EQ(ScProbe::awakeLog(), (std::vector<std::string>{"BootRoot:boot"}));
}

TEST_F(SceneTest, AsyncProgressStopsAtNineTenthsUntilActivationIsAllowed) {
    auto op = SceneManager::loadSceneAsync("Boot");
    ASSERT_TRUE(op);
    // Must be set before the first frame is stepped; with activation allowed, the load would go on
    // and finish within the frames counted below.
    op->allowSceneActivation = false;
    int completed = 0;
    auto c = op->completed.connect([&] { ++completed; });
    EXPECT_FLOAT_EQ(op->progress(), 0);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        world.stepFrames(1);
        seen.push_back(op->progress());
        EXPECT_FALSE(op->isDone());
    }
    // Progress rises by 0.3 a frame and then waits at 0.9 for the remaining five. The vectors are
    // compared exactly, so progress must produce the same floats as these literals, not merely
    // close ones.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(find("/BootRoot"));
    EXPECT_NE(SceneManager::getActiveScene().name, "Boot");

    // Loading was already complete, so one frame is enough to activate the scene, and progress
    // goes from 0.9 straight to 1.
    op->allowSceneActivation = true;
    world.stepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(op->scene().name, "Boot");
    EXPECT_EQ(SceneManager::getActiveScene().name, "Boot");
    EXPECT_TRUE(find("/BootRoot"));
    // The extra frames leave time for a late or repeated completed signal before the count is
    // checked.
    world.stepFrames(2);
    EXPECT_EQ(completed, 1);
}

// A timed sequence waits for a load with `co_await op`.
class ScLoaderProbe : public Behaviour {
    DD_OBJECT(ScLoaderProbe, Behaviour)
public:
    bool finished = false;
    // Starts at a value no load reports, so a coroutine that didn't get past the await can't be
    // mistaken for one that saw progress 0.
    float progressSeen = -1;
    // The operation is kept in a local of the coroutine, so it stays alive while the coroutine is
    // suspended and can still be read after it resumes.
    Co Load() {
        auto op = SceneManager::loadSceneAsync("Extra", LoadSceneMode::Additive);
        co_await op;
        progressSeen = op->progress();
        finished = true;
    }
};
// The empty body registers the type without any fields for scene files; the test reads its members
// directly in C++.
DD_REGISTER(ScLoaderProbe) {}

TEST_F(SceneTest, ATimedSequenceCanAwaitAnAsyncLoad) {
    // The loader sits in the scene that is current, which works because Extra is loaded
    // additively. A single load would destroy this object, and the coroutine's owner with it,
    // before the result could be checked.
    auto& p = GameObject::create("Loader").addComponent<ScLoaderProbe>();
    p.StartCoroutine(p.Load());
    // Three frames only bring progress to 0.9, so the coroutine must still be waiting. The next
    // three leave room for activation and for the coroutine to resume.
    world.stepFrames(3);
    EXPECT_FALSE(p.finished);
    world.stepFrames(3);
    EXPECT_TRUE(p.finished);
    EXPECT_FLOAT_EQ(p.progressSeen, 1);
    EXPECT_TRUE(find("/ExtraRoot"));
}

// Covers the three ways to load in one run: at once, in the next frame and asynchronously. Each
// must raise sceneLoaded once, whichever path it took.
TEST_F(SceneTest, SceneLoadedIsRaisedOncePerLoadWithItsMode) {
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
    std::vector<std::pair<std::string, std::string>> changed;
    auto c1 = SceneManager::sceneLoaded.connect([&](Scene s, LoadSceneMode m) { loaded.push_back({s.name, m}); });
    auto c2 = SceneManager::activeSceneChanged.connect([&](Scene a, Scene b) { changed.push_back({a.name, b.name}); });

    SceneManager::loadSceneNow("Boot");
    SceneManager::loadScene("Extra", LoadSceneMode::Additive);
    world.stepFrames(1);
    auto op = SceneManager::loadSceneAsync("Sample");
    world.stepFrames(6);
    ASSERT_TRUE(op->isDone());
    // Frames after the load is done, so that a signal raised twice would show up as an extra entry
    // in the lists.
    world.stepFrames(3);

    using M = LoadSceneMode;
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, M>>{{"Boot", M::Single}, {"Extra", M::Additive}, {"Sample", M::Single}}));
    // Two entries for three loads: Extra was additive and left Boot active, so the second change
    // goes from Boot directly to Sample.
    EXPECT_EQ(changed, (std::vector<std::pair<std::string, std::string>>{{"Untitled", "Boot"}, {"Boot", "Sample"}}));
}

TEST_F(SceneTest, UnknownSceneNameOrIndexLogsAndChangesNothing) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Boot").isValid());
    // Connected after Boot has loaded, so the count starts at zero and any increase comes from one
    // of the failing calls.
    int loadedCount = 0;
    auto c = SceneManager::sceneLoaded.connect([&](Scene, LoadSceneMode) { ++loadedCount; });
    struct Case {
        const char* what;
        // Only the asynchronous calls have an operation to hand back; the others return null, and
        // the loop skips the operation checks for them.
        std::function<std::shared_ptr<AsyncOperation>()> call;
        const char* expected;
    };
    // Index 4 is the first one past the end, since the fixture build list has four entries, 0 to
    // 3. The last case differs from the rest: the name is known, so the load starts and fails on
    // the file's content.
    const Case cases[] = {
        {"loadScene by name", [] { SceneManager::loadScene("Nope"); return nullptr; }, "Scene 'Nope' couldn't be loaded"},
        {"loadScene by index", [] { SceneManager::loadScene(99); return nullptr; }, "build index 99 couldn't be loaded"},
        {"loadSceneNow by name", [] { SceneManager::loadSceneNow("Nope"); return nullptr; }, "Scene 'Nope' couldn't be loaded"},
        {"loadSceneNow by index", [] { SceneManager::loadSceneNow(-1); return nullptr; }, "build index -1 couldn't be loaded"},
        {"loadSceneAsync by name", [] { return SceneManager::loadSceneAsync("Nope", LoadSceneMode::Additive); },
         "Scene 'Nope' couldn't be loaded"},
        {"loadSceneAsync by index", [] { return SceneManager::loadSceneAsync(4); }, "build index 4 couldn't be loaded"},
        {"scene in the build list with a broken file", [] { return SceneManager::loadSceneAsync("BadType"); },
         R"(scenes/BadType.json: /Canvas/Play: component "Buton": unknown type)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        logs.clear();
        const int before = liveObjects();
        auto op = k.call();
        // Deferred and asynchronous loads do their work in later frames, so the errors can only be
        // counted once those have run.
        world.stepFrames(6);
        EXPECT_EQ(logs.countLevel(LogLevel::Error), 1);
        EXPECT_TRUE(logs.contains(k.expected)) << (logs.lines().empty() ? "" : logs.lines().front().text);
        EXPECT_EQ(SceneManager::getActiveScene().name, "Boot");
        EXPECT_EQ(SceneManager::sceneCount(), 1);
        EXPECT_EQ(liveObjects(), before);
        EXPECT_TRUE(find("/BootRoot"));
        if (op) {
            EXPECT_TRUE(op->failed());
            // Code waiting for a load has to look at failed() as well, because isDone() stays
            // false and a loop on it alone wouldn't end.
            EXPECT_FALSE(op->isDone()) << "a failed load never reports done";
        }
    }
    EXPECT_EQ(loadedCount, 0);
}

TEST_F(SceneTest, UnloadSceneAsyncRemovesAnAdditiveSceneButNotTheLastOne) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Boot").isValid());
    Scene extra = SceneManager::loadSceneNow("Extra", LoadSceneMode::Additive);
    std::vector<std::string> unloaded;
    auto c = SceneManager::sceneUnloaded.connect([&](Scene s) { unloaded.push_back(s.name); });
    // Unloading is deferred like loading: ExtraRoot is still found right after the call and is
    // gone one frame later.
    auto op = SceneManager::unloadSceneAsync(extra);
    EXPECT_TRUE(find("/ExtraRoot"));
    world.stepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(find("/ExtraRoot"));
    EXPECT_TRUE(find("/BootRoot"));
    EXPECT_EQ(unloaded, std::vector<std::string>{"Extra"});

    logs.clear();
    // Boot is now the only scene left. The refusal comes through the operation and the log, and
    // Boot's objects stay where they are.
    auto last = SceneManager::unloadSceneAsync("Boot");
    world.stepFrames(1);
    EXPECT_TRUE(last->failed());
    EXPECT_TRUE(find("/BootRoot"));
    EXPECT_TRUE(logs.contains("Unloading the last loaded scene 'Boot' is not supported"));
}

TEST_F(SceneTest, BuildListAnswersCountsAndNames) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    EXPECT_EQ(SceneManager::sceneNameByBuildIndex(2), "Extra");
    EXPECT_EQ(SceneManager::sceneNameByBuildIndex(4), "");
    // Changing the root must also drop the list read from the old folder; if that were kept, the
    // count would still be 4.
    SceneManager::setAssetRoot(std::string(DD_SCENE_FIXTURES) + "/no-such-folder");
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0) << "no build list: no scenes, no crash";
}

TEST_F(SceneTest, TemplatesLoadBuildsIndependentAwakeInstancesInTheActiveScene) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Boot").isValid());
    GameObject* a = Templates::load("Guard");
    GameObject* b = Templates::load("Guard", Vector3{5, 0, 0}, Quaternion::identity());
    // Both pointers are dereferenced from here on, and load returns null on failure, so the test
    // stops here if either is missing.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Guard");
    EXPECT_EQ(a->sceneHandle(), SceneManager::getActiveScene().handle);
    expectNear(b->transform().position(), {5, 0, 0});
    Ref<ScProbe> pa = a->getComponent<ScProbe>();
    Ref<ScProbe> pb = b->getComponent<ScProbe>();
    EXPECT_EQ(pa->target.get(), a->transform().find("Eyes"));
    EXPECT_EQ(pb->target.get(), b->transform().find("Eyes")) << "each instance refers to its own parts";
    // Speed 1 is the template's own value. Seeing it at wake time shows that load returns a
    // finished object, with no frame stepped in between.
    EXPECT_FLOAT_EQ(pa->speedAtAwake, 1) << "awake on return, fields filled first";

    GameObject& parent = GameObject::create("Rack");
    // This overload attaches the instance to a parent, where the earlier one placed it by position
    // and rotation.
    GameObject* c = Templates::load("Guard", &parent.transform());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->transform().parent(), &parent.transform());

    logs.clear();
    const int before = liveObjects();
    EXPECT_EQ(Templates::load("Missing"), nullptr);
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 1);
    EXPECT_TRUE(logs.contains(R"(template "Missing": no template file)"));
    EXPECT_EQ(liveObjects(), before);
}

// The seven files match the fixtures named in these tests: the scenes Boot, Sample, Extra, BadType
// and BadJson, and the templates Guard and Loop. A new fixture file changes the count, and a
// broken one also shifts the error indexes below.
TEST_F(SceneTest, ValidatorReportsExactlyTheBrokenFixtureFiles) {
    AssetReport r = validateAssets(DD_SCENE_FIXTURES);
    EXPECT_EQ(r.filesChecked, 7);
    ASSERT_EQ(r.errors.size(), 3u) << ::testing::PrintToString(r.errors);
    EXPECT_NE(r.errors[0].find("scenes/scenes/BadJson.json: malformed JSON at line 4, column 23"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find(R"(scenes/scenes/BadType.json: /Canvas/Play: component "Buton": unknown type)"), std::string::npos)
        << r.errors[1];
    // Here the template is checked on its own, so the path starts with the template's name and no
    // scene is given in brackets, unlike when the same error is met through a scene.
    EXPECT_NE(r.errors[2].find("scenes/templates/Loop.json: /Loop/Loop: template \"Loop\": the template contains itself"),
              std::string::npos)
        << r.errors[2];
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 0) << "the validator reports, it doesn't log";
    EXPECT_TRUE(ScProbe::awakeLog().empty()) << "a dry run wakes nothing";
    EXPECT_EQ(SceneManager::assetRoot(), DD_SCENE_FIXTURES) << "the asset root is restored";
}

TEST_F(SceneTest, ValidatorPassesAnEmptyAssetFolder) {
    // Empty of this run's own making: a folder another run left behind may hold files.
    const std::string dir = ::testing::TempDir() + "/dd_scene_empty_assets-" + std::to_string(::getpid());
    // Process ids are reused, so a folder with this name may remain from an older run. Removing a
    // path that doesn't exist is not an error.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/scenes");
    std::filesystem::create_directories(dir + "/templates");
    AssetReport r = validateAssets(dir);
    // Removed before the checks, which only need the report, so the folder is gone whatever they
    // find.
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(r.ok());
    // With zero files checked, ok() means only that there were no errors; the count is what tells
    // an empty folder from a validated one.
    EXPECT_EQ(r.filesChecked, 0);
}

}  // namespace
}  // namespace dd
