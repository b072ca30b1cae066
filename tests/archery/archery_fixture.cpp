/*
 * Builds the scene the archery tests run in and puts process-wide state back afterwards. The
 * constructor clears the stored preferences and the hub it finds, so that missionHub() can
 * register its own; that call then fills `manager` and `ui`, which tests read directly. Arrows
 * come by a separate path: shoot() clones a template that arrowTemplate() builds on first need and
 * keeps in `arrowPrefab`. The objects belong to the scene, so the pointers and references handed
 * out last no longer than those objects do.
 */
#include "archery_fixture.h"

#include "platform/anim/animator.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "story/floating_text.h"

namespace dd::test {
namespace {

GameObject& piece(const std::string& name, Transform& parent) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent, false);
    g.addComponent<RectTransform>();
    return g;
}

}  // namespace

// The base constructor has run by now, so `hub` can be taken down here. Instance is static and is
// cleared too, since a hub that finds it filled reports itself as a second one and stays unused.
ArcheryTest::ArcheryTest() {
    Prefs::deleteAll();
    // The real hub takes the stand-in's place.
    destroyImmediate(&hub->gameObject());
    hub = nullptr;
    ArcheryManagerUpdated::Instance = nullptr;
    SceneManager::install(world);
    SceneManager::setAssetRoot(DD_ARCHERY_FIXTURES);
}

// Scale, step, preferences and asset root are static and outlive the test; one that ended in slow
// motion would otherwise hand its speed to the next.
ArcheryTest::~ArcheryTest() {
    SceneManager::setAssetRoot(DD_SOURCE_ASSETS);
    Time::setTimeScale(1);
    Time::setFixedDeltaTime(0.02f);
    Prefs::deleteAll();
}

// With `players` at 0 the list stays empty, and the caller must push a player of its own before
// the first frame, as the hub picks from this list.
ArcheryManagerUpdated& ArcheryTest::missionHub(int players) {
    GameObject& canvas = GameObject::create("MissionCanvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    Transform& c = canvas.transform();

    GameObject& h = GameObject::create("ArcheryManager");
    // The batch stays open until the fields and players are filled in, because the components are
    // added before the objects they refer to exist.
    world.beginBatch();
    ui = &h.addComponent<UIManager>();
    h.addComponent<ParticlesManager>();
    h.addComponent<SaveManagerNew>();
    h.addComponent<OffScreenIndicator>();
    manager = &h.addComponent<ArcheryManagerUpdated>();
    ui->MainCanvas = Ref<GameObject>(canvas);
    ui->Healthbar = Ref<Slider>(piece("Healthbar", c).addComponent<Slider>());
    for (auto [field, name] : {std::pair{&ui->unLockBtn, "Unlock"}, std::pair{&ui->archerModeBtn, "ArcherMode"},
                               std::pair{&ui->NextLevelButton, "NextLevel"}}) {
        GameObject& b = piece(name, c);
        b.addComponent<Image>();
        *field = Ref<Button>(b.addComponent<Button>());
    }
    ui->archerBtn = Ref<GameObject>(piece("Shoot", c));
    ui->CrossAir = Ref<GameObject>(piece("CrossAir", c));
    ui->StealthKillButton = Ref<GameObject>(piece("StealthKill", c));
    ui->GamePlayPanel = Ref<GameObject>(piece("GamePlayPanel", c));
    GameObject& coins = piece("CoinPanel", c);
    ui->Coinstxt = Ref<Text>(piece("Coins", coins.transform()).addComponent<Text>());
    GameObject& loading = piece("Loading", c);
    loading.setActive(false);
    ui->Loading = Ref<GameObject>(loading);
    ui->LoadingSlider = Ref<Slider>(piece("Bar", loading.transform()).addComponent<Slider>());
    ui->LoadingText = Ref<Text>(piece("Percent", loading.transform()).addComponent<Text>());
    GameObject& pop = piece("PopUpText", c);
    FloatingText& ft = pop.addComponent<FloatingText>();
    Animator& anim = pop.addComponent<Animator>();
    anim.setController("Mission/PopUpText");
    ft.anim = Ref<Animator>(anim);
    ft.FloatText = Ref<Text>(piece("Text", pop.transform()).addComponent<Text>());
    pop.setActive(false);
    ui->PopUpText = Ref<GameObject>(pop);
    GameObject& eye = piece("Eye", c);
    manager->Eye = Ref<Image>(eye.addComponent<Image>());
    manager->EyesSpires = {"ui/eye_open", "ui/eye_closed"};
    manager->LevelSceneName = {"MissionLevel1", "MissionLevel2"};
    for (int i = 0; i < players; ++i) {
        GameObject& p = GameObject::create("Character" + std::to_string(i));
        p.setTag("Player");
        p.setLayer(kPlayerLayer);
        p.addComponent<Player>();
        GameObject& part = GameObject::create("Body");
        part.transform().setParent(&p.transform(), false);
        part.addComponent<MeshFilter>();
        part.addComponent<MeshRenderer>();
        p.addComponent<CapsuleCollider>().center = Vector3(0, 1, 0);
        manager->Players.push_back(Ref<GameObject>(p));
    }
    world.endBatch();
    return *manager;
}

GameObject& ArcheryTest::arrowTemplate() {
    GameObject& holder = GameObject::create("Templates");
    holder.setActive(false);
    GameObject& a = GameObject::create("Arrow");
    a.transform().setParent(&holder.transform(), false);
    a.setTag("Arrow");
    a.setLayer(Arrows::kArrowLayer);
    CapsuleCollider& shaft = a.addComponent<CapsuleCollider>();
    // Axis 2 is z. With height 0.7 and centre -0.35 the shaft runs from z = -0.7 to z = 0, which
    // puts the object's origin at the arrow's point.
    shaft.direction = 2;
    shaft.radius = 0.03f;
    shaft.height = 0.7f;
    shaft.center = Vector3(0, 0, -0.35f);
    Rigidbody& rb = a.addComponent<Rigidbody>();
    rb.mass = 0.05f;
    rb.useGravity = false;
    // At 40 units a second and a 0.02 s step an arrow moves 0.8 units per step, enough to jump a
    // 0.4-unit wall without a continuous sweep.
    rb.collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    GameObject& tip = GameObject::create("Tip");
    tip.transform().setParent(&a.transform(), false);
    tip.setLayer(Arrows::kArrowSenseLayer);
    SphereCollider& sense = tip.addComponent<SphereCollider>();
    sense.isTrigger = true;
    sense.radius = 0.1f;
    a.addComponent<Arrows>();
    arrowPrefab = &a;
    return a;
}

Arrows& ArcheryTest::shoot(Vector3 from, Vector3 dir, float speed) {
    if (!arrowPrefab) arrowTemplate();
    // The clone is not placed under the inactive holder, so it is live at once. Normalizing `dir`
    // below makes `speed` the real speed whatever the length of `dir`.
    GameObject& a = instantiate(*arrowPrefab, from, Quaternion::lookRotation(dir));
    a.getComponent<Rigidbody>()->setVelocity(dir.normalized() * speed);
    return *a.getComponent<Arrows>();
}

}  // namespace dd::test
