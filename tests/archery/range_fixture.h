// A small archery range built in code for the archery tests: the activity with its panels,
// labels, health bar (portrait first), two characters and their result stand-ins, the two
// cameras and the fruit spawner; a flat navigation mesh ahead of the archer; fruit made on
// request; arrows fired as real bodies. Headless back ends, 1/50 s frames, seeded draws,
// an in-memory store and a recording advertising service.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archery/archery_manager.h"
#include "archery/fruit_smasher.h"
#include "archery/random_point_on_nav_mesh.h"
#include "flow/prefs_manager.h"
#include "platform/ads/ad_service.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/memory_store.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"

namespace dd::test {

/// Counts the interstitials the game asks for; one is always ready.
class CountingAds final : public AdService {
public:
    // Raised only by showInterstitial(), so a test reads it to learn how many full-screen adverts
    // were asked for. Rewarded videos and banners leave no trace here.
    int shown = 0;
    void setConfiguration(const AdBuildConfiguration&) override {}
    // The callback is dropped, so code that waits for it never hears that initialisation has
    // finished.
    void setInitializationCallback(AdInitCallback) override {}
    void initialize() override {}
    bool isInterstitialReady() override { return true; }
    bool isRewardedVideoReady() override { return false; }
    void showInterstitial() override { ++shown; }
    void showRewardedVideo() override {}
    // Hands back a null banner, so a caller has to check the pointer before using it.
    std::shared_ptr<BannerView> createBanner(BannerSize, unsigned) override { return nullptr; }
};

class RangeTest : public ::testing::Test {
protected:
    RangeTest() {
        log::setEcho(false);
        // The settings store is process-wide but points at a member of this fixture. GoogleTest
        // builds a new fixture for each test, so stored levels and characters do not carry over.
        Prefs::setStore(&store);
        Input::reset();
        Screen::setSize(1280, 720);
        // A fixed seed makes the random draws repeat from run to run.
        Random::setSeed(20240611);
        NavMesh::setCacheDir("");
        world.addSystem(std::make_unique<InputSystem>());
        world.addSystem(std::make_unique<UISystem>());
        AnimSystem::install(world);
        physics = &PhysicsWorld::install(world);
        NavSystem::of(world);
        world.setHeadlessFrameTime(0.02f);
        Time::setTimeScale(1);
        // Nothing here loads a scene: a panel button's load must find no file to replace the range.
        SceneManager::setAssetRoot("/nonexistent-archery-assets");
    }
    // These settings outlive the fixture, so they are put back for whichever test runs next in the
    // same process. The body runs before the members are destroyed, so the preferences let go of
    // the store while it still exists.
    ~RangeTest() override {
        Ads::setService(nullptr);
        SceneManager::setAssetRoot(DD_SOURCE_ASSETS);
        Prefs::setStore(nullptr);
        Time::setTimeScale(1);
    }

    // The object is switched off before it is returned, so components that callers add afterwards
    // join an inactive object.
    static Ref<GameObject> hidden(const std::string& name) {
        GameObject& g = GameObject::create(name);
        g.setActive(false);
        return Ref<GameObject>(g);
    }
    static Ref<Text> text(const std::string& name) { return Ref<Text>(GameObject::create(name).addComponent<Text>()); }

    /// The activity on the given stored level, unlocked level and character, started.
    ArcheryManager& activity(int level = 0, int unlocked = 0, int character = 0) {
        PrefsManager::setArcheryActivityPref(level);
        PrefsManager::setUnlockedArcheryActivityPref(unlocked);
        PrefsManager::setCharacterPref(character);
        GameObject& go = GameObject::create("ArcheryManager");
        world.beginBatch();
        ArcheryManager& m = go.addComponent<ArcheryManager>();
        for (int i = 0; i < 20; ++i) {
            m.LevelTargets.push_back(i + 3);
            m.ArrowsLength.push_back(i + 8);
        }
        m.WinPanel = hidden("WinPanel");
        m.LosePanel = hidden("LosePanel");
        m.PausePanel = hidden("PausePanel");
        m.SkipPanel = hidden("SkipPanel");
        m.Loading = hidden("Loading");
        m.ObjectivesPanel = hidden("ObjectivesPanel");
        m.Controls = Ref<GameObject>(GameObject::create("Controls"));
        m.ArrowText = text("ArrowText");
        m.CurrentTargetText = text("TargetText");
        m.ObjectivesText = text("ObjectivesText");
        for (int i = 0; i < 2; ++i) {
            Ref<GameObject> p = hidden("Archer" + std::to_string(i));
            p->setTag("Player");
            p->addComponent<CapsuleCollider>().center = {0, 0.9f, 0};
            auto& rb = p->addComponent<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            // What the range's archers carry: the bow, the hands the string is drawn between
            // and the arrow on the string.
            for (const char* part : {"Bow", "RightHand", "LeftHand", "NockedArrow"})
                GameObject::create(part).transform().setParent(&p->transform(), false);
            m.Players.push_back(p);
            Ref<GameObject> a = hidden("Result" + std::to_string(i));
            a->addComponent<Animator>().setController("archery/Result");
            m.AnimatingCharacters.push_back(a);
            m.HealthSliderSprites.push_back("Portrait" + std::to_string(i));
        }
        m.PlayerCamera = Ref<GameObject>(GameObject::create("PlayerCamera"));
        m.PlayerCamera->transform().setPosition({0.6f, 2, -3});
        m.AnimatingCamera = hidden("ResultCamera");
        GameObject& bar = GameObject::create("HealthBar");
        GameObject& portrait = GameObject::create("Portrait");
        portrait.transform().setParent(&bar.transform(), false);
        portrait.addComponent<Image>();
        Slider& s = bar.addComponent<Slider>();
        s.minValue = 0;
        s.maxValue = 100;
        s.value = 100;
        m.HealthSlider = Ref<Slider>(s);
        m.MiniMap = Ref<CanvasGroup>(GameObject::create("MiniMap").addComponent<CanvasGroup>());
        GameObject& sp = GameObject::create("AISpawner");
        sp.setActive(false);
        sp.transform().setPosition({0, 0, 15});
        spawner = Ref<RandomPointOnNavMesh>(sp.addComponent<RandomPointOnNavMesh>());
        for (int i = 0; i < 20; ++i) spawner->LevelsAI.push_back(3);
        spawner->range = 10;
        spawner->PlayerPosition = Ref<Transform>(m.Players[0]->transform());
        // As if switched on: the fruit made by hand in these tests report to it.
        RandomPointOnNavMesh::instance = spawner;
        m.AISpawner = Ref<GameObject>(sp);
        world.endBatch();
        world.stepFrames(1);  // Start: the set-up
        manager = Ref<ArcheryManager>(m);
        return m;
    }

    /// A flat walkable field of 30 x 30 around (0, 0, 15).
    void field() {
        NavBuildSettings st;
        st.cellSize = 0.3f;
        NavSource ground = NavSource::plane(Matrix4x4::identity(), {0, 0, 15}, {30, 0, 30});
        // A failed ASSERT returns from field() alone; the calling test carries on with its failure
        // recorded.
        ASSERT_TRUE(NavMesh::build(st, {ground}).ok);
    }

    /// A fruit template (inactive) with the look-free parts a fruit needs.
    Ref<GameObject> fruitTemplate(float speed = 2, float damage = 25) {
        GameObject& f = GameObject::create("Fruit");
        f.setActive(false);
        GameObject& body = GameObject::create("Body");
        body.transform().setParent(&f.transform(), false);
        GameObject& squash = GameObject::create("Squash");
        squash.transform().setParent(&f.transform(), false);
        squash.setActive(false);
        world.beginBatch();
        // The solid capsule covers heights 0 to 1.5 with radius 0.5. The trigger sphere reaches
        // 0.9 sideways, so something approaching from the side enters the trigger before it
        // touches the capsule.
        auto& capsule = f.addComponent<CapsuleCollider>();
        capsule.center = {0, 0.75f, 0};
        capsule.radius = 0.5f;
        capsule.height = 1.5f;
        auto& trigger = f.addComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.center = {0, 0.7f, 0};
        trigger.radius = 0.9f;
        f.addComponent<Animator>().setController("archery/Fruit");
        FruitSmasher& fs = f.addComponent<FruitSmasher>();
        fs.Fruit = Ref<GameObject>(body);
        fs.Squash = Ref<GameObject>(squash);
        fs.Speed = speed;
        fs.DamageOnPlayer = damage;
        // One explosion object is made on first use and shared by later templates.
        if (!explosion) {
            explosion = hidden("Explosion");
        }
        fs.Explosion = explosion;
        world.endBatch();
        return Ref<GameObject>(f);
    }

    /// A live fruit cloned from a template at pos, counted as the spawner would.
    FruitSmasher& fruitAt(Vector3 pos, float speed = 2, float damage = 25) {
        if (!tmpl) tmpl = fruitTemplate(speed, damage);
        // The template is kept between calls, so speed and damage are rewritten each time;
        // otherwise a second call would clone the first call's values. Fruit already cloned keeps
        // its own.
        tmpl->getComponent<FruitSmasher>()->Speed = speed;
        tmpl->getComponent<FruitSmasher>()->DamageOnPlayer = damage;
        GameObject& f = instantiate(*tmpl, pos, Quaternion::identity());
        f.setActive(true);
        // Fruit made here bypasses the spawner, so its count is raised by hand to match the fruit
        // that will report to it.
        spawner->AICount += 1;
        return *f.getComponent<FruitSmasher>();
    }

    /// An arrow body tagged "Arrow" at pos flying with velocity v.
    GameObject& arrow(Vector3 pos, Vector3 v) {
        // The rotation is never set, whatever v is, so the body is not turned to face its flight.
        GameObject& a = GameObject::create("Arrow");
        a.setTag("Arrow");
        a.transform().setPosition(pos);
        auto& c = a.addComponent<CapsuleCollider>();
        c.radius = 0.04f;
        c.height = 0.8f;
        c.direction = 2;
        auto& rb = a.addComponent<Rigidbody>();
        rb.mass = 0.05f;
        // Without gravity the arrow flies straight, so a test can work out the point of impact
        // from pos and v.
        rb.useGravity = false;
        // At 30 units a second and 0.02 s a frame an arrow moves 0.6 per frame, further than a
        // target 0.2 deep. Continuous detection keeps it from passing through between two frames.
        rb.collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        rb.setVelocity(v);
        return a;
    }

    GameObject& player() { return *manager->Player; }
    // Inactive objects, those under an inactive parent and those already marked for destruction
    // are left out, so a switched-off template does not count.
    int liveObjectsNamed(const std::string& name) const {
        int n = 0;
        for (auto& t : findObjectsOfType<Transform>())
            n += t->gameObject().name() == name && t->gameObject().activeInHierarchy() && !t->gameObject().destroyPending();
        return n;
    }

    // Declared before the world so that it is destroyed after it; members go in reverse order.
    MemoryStore store;
    World world;
    // Points at the physics installed in the world; the fixture does not delete it.
    PhysicsWorld* physics = nullptr;
    log::Capture logs;
    Ref<ArcheryManager> manager;
    Ref<RandomPointOnNavMesh> spawner;
    Ref<GameObject> tmpl;
    Ref<GameObject> explosion;
};

}  // namespace dd::test
