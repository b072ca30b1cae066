/*
 * Sets up a fresh world for each test and builds the actors and scenery that tests ask for. The
 * constructor resets state shared across the process, installs the systems, stores the fighter
 * controller under a name, then creates the camera, the hub and its interface pieces. After that a
 * test calls the builders: player, guard and townsperson start from the same figure, which looks
 * the controller up by that name, so the constructor's step must come first. The player and camera
 * rig builders also write themselves into the hub, through which other code reaches them. Layers
 * given to boxes and figures must agree with the masks set on the characters. The destructor
 * removes the temporary directory and restores part of the shared state.
 */
#include "character_fixture.h"

#include <fstream>
#include <unistd.h>

#include "platform/anim/aim_ik.h"
#include "platform/anim/anim_assets.h"
#include "platform/anim/anim_system.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "cast/figures.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace dd {

// Stands in the outer namespace because the hub type is declared there, not in the test namespace
// that follows.
DD_REGISTER(FighterHub) {}

namespace test {
namespace {

// The fighter's controller as the tests need it: locomotion with root motion, a jump, a dash,
// a punch carrying the attack hook, a hit reaction carrying the damage cooldown, death, the
// stealth kill and the archer layer with its aiming state.
constexpr const char* kFighter = R"({
  "parameters": [
    {"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"},
    {"name": "Crouch", "type": "bool"}, {"name": "OnGround", "type": "bool", "default": true},
    {"name": "BattleMode", "type": "bool"}, {"name": "ArcherMode", "type": "bool"},
    {"name": "Jump", "type": "float"}, {"name": "JumpLeg", "type": "float"},
    {"name": "Dash", "type": "trigger"}, {"name": "Attack", "type": "trigger"},
    {"name": "Damage", "type": "trigger"}, {"name": "Killed", "type": "trigger"},
    {"name": "Kill", "type": "trigger"}, {"name": "AutoDodge", "type": "int"},
    {"name": "Shoot", "type": "bool"}, {"name": "AngryState", "type": "int"}, {"name": "HappyState", "type": "int"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Grounded", "states": [
      {"name": "Grounded", "pose": {"blend": "Forward", "poses": [
          {"at": -1, "pose": "walk", "velocity": [0, 0, -1.5]}, {"at": 0, "pose": "idle", "velocity": [0, 0, 0]},
          {"at": 0.5, "pose": "walk", "velocity": [0, 0, 1.5]}, {"at": 1, "pose": "run", "velocity": [0, 0, 4.5]}]},
       "transitions": [
          {"to": "Airborne", "conditions": [{"param": "OnGround", "mode": "IfNot"}], "duration": 0.1},
          {"to": "Punch", "conditions": [{"param": "Attack", "mode": "If"}], "duration": 0.05},
          {"to": "Dash", "conditions": [{"param": "Dash", "mode": "If"}], "duration": 0.05}]},
      {"name": "Airborne", "pose": "jump",
       "transitions": [{"to": "Grounded", "conditions": [{"param": "OnGround", "mode": "If"}], "duration": 0.1}]},
      {"name": "Punch", "loop": false, "length": 0.6, "pose": "attack",
       "hooks": [{"type": "Attack", "fields": {"attackOrigin": "RightHand", "attackRadius": 0.7}}],
       "transitions": [{"to": "Grounded", "hasExitTime": true, "exitTime": 1, "duration": 0.05}]},
      {"name": "Dash", "loop": false, "length": 0.3, "pose": "run", "rootMotion": {"velocity": [0, 0, 6]},
       "transitions": [{"to": "Grounded", "hasExitTime": true, "exitTime": 1, "duration": 0.05}]},
      {"name": "Damage", "loop": false, "length": 0.8, "pose": "hit",
       "hooks": [{"type": "DamageCoolDown"}],
       "transitions": [{"to": "Grounded", "hasExitTime": true, "exitTime": 1, "duration": 0.05}]},
      {"name": "Death", "loop": false, "pose": "die"},
      {"name": "Killed", "loop": false, "pose": "die"},
      {"name": "Kill", "loop": false, "length": 1.5, "pose": "attack",
       "transitions": [{"to": "Grounded", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}
    ],
    "anyStateTransitions": [
      {"to": "Damage", "conditions": [{"param": "Damage", "mode": "If"}], "duration": 0.05},
      {"to": "Killed", "conditions": [{"param": "Killed", "mode": "If"}], "duration": 0.05},
      {"to": "Kill", "conditions": [{"param": "Kill", "mode": "If"}], "duration": 0.05}
    ]},
    {"name": "Upper", "states": [{"name": "Empty"}]},
    {"name": "Archer", "states": [
      {"name": "Rest", "transitions": [{"to": "Draw", "conditions": [{"param": "Shoot", "mode": "If"}], "duration": 0}]},
      {"name": "Draw", "loop": false, "length": 0.4, "pose": "aim",
       "transitions": [{"to": "Aim", "hasExitTime": true, "exitTime": 1, "duration": 0},
                       {"to": "Rest", "conditions": [{"param": "Shoot", "mode": "IfNot"}], "duration": 0}]},
      {"name": "Aim", "pose": "aim",
       "transitions": [{"to": "Rest", "conditions": [{"param": "Shoot", "mode": "IfNot"}], "duration": 0}]}
    ]}
  ]
})";

// Writes a mono, 16-bit PCM WAV file whose samples are zero. Fields are copied straight from
// memory, so the header is right only on a little-endian host. The length is rounded down to whole
// samples: 2 s at 8000 Hz gives n = 16000 and 32000 bytes of sound data.
void writeSilence(const std::filesystem::path& file, float seconds) {
    const int rate = 8000;
    const int n = static_cast<int>(seconds * rate);
    std::ofstream f(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data chunk's header make 36, plus two bytes a sample. For 2 s that is 32036.
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    // The format chunk's body is 16 bytes: PCM, one channel, sample rate, bytes per second (8000 *
    // 2 = 16000), bytes per sample frame, bits per sample. Changing channels or sample width means
    // changing the last three fields and each n * 2 as well.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    for (int i = 0; i < n; ++i) u16(0);
}

GameObject& uiPiece(const std::string& name, Transform& parent) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent, false);
    g.addComponent<RectTransform>();
    return g;
}

}  // namespace

// The world is a member, so it already exists when this body runs. Input, screen size, random seed
// and the statics below outlive a test, and are set here so that one test's leftovers do not reach
// the next.
CharacterTest::CharacterTest() {
    log::setEcho(false);
    Input::reset();
    VirtualInput::reset();
    Screen::setSize(1000, 600);
    Random::setSeed(7);
    Enemy::CanAttack = true;
    SoundManagerNew::Instance = nullptr;
    world.addSystem(std::make_unique<InputSystem>());
    world.addSystem(std::make_unique<UISystem>());
    physics = &PhysicsWorld::install(world);
    world.addSystem(std::make_unique<NavSystem>());
    AnimSystem::install(world);
    AudioSystem::install(world, true);
    // With 0.02 s a frame, run(0.3f) covers about 15 frames; durations in the tests rest on this
    // step.
    world.setHeadlessFrameTime(0.02f);
    AnimAssets::putController("test_fighter", kFighter);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run at the same time in separate processes from
    // writing into, or deleting, each other's directory.
    soundDir = std::filesystem::temp_directory_path() /
               ("dd-characters-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(soundDir / "Sound");
    // The navigation cache goes under the same directory, so the destructor removes it along with
    // the sounds.
    NavMesh::setCacheDir((soundDir / "nav").string());

    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<Camera>();
    cam.transform().setPosition({0, 2, -6});

    GameObject& hubObject = GameObject::create("Hub");
    hub = &hubObject.addComponent<FighterHub>();
    hub->camera = Ref<Camera>(camera);

    GameObject& canvasObject = GameObject::create("Canvas");
    canvasObject.addComponent<Canvas>();
    canvasObject.addComponent<RectTransform>();
    Transform& c = canvasObject.transform();
    GameObject& barObject = uiPiece("Healthbar", c);
    hub->bar = Ref<Slider>(barObject.addComponent<Slider>());
    GameObject& unlockObject = uiPiece("Unlock", c);
    unlockObject.addComponent<Image>();
    hub->unlock = Ref<Button>(unlockObject.addComponent<Button>());
    GameObject& archerObject = uiPiece("ArcherMode", c);
    archerObject.addComponent<Image>();
    hub->archer = Ref<Button>(archerObject.addComponent<Button>());
    hub->shoot = Ref<GameObject>(uiPiece("Shoot", c));
    hub->cross = Ref<GameObject>(uiPiece("CrossAir", c));
    hub->stealth = Ref<GameObject>(uiPiece("StealthKill", c));
    hub->panel = Ref<GameObject>(uiPiece("GamePlayPanel", c));
    // These three start hidden, so a test that finds one active knows it was shown during the
    // test. The panel is left active.
    hub->shoot->setActive(false);
    hub->cross->setActive(false);
    hub->stealth->setActive(false);
    // The manager gets the same objects the hub holds, so a test can check through the hub what
    // the characters change through the manager.
    UIManager& ui = hubObject.addComponent<UIManager>();
    ui.Healthbar = hub->bar;
    ui.unLockBtn = hub->unlock;
    ui.archerModeBtn = hub->archer;
    ui.archerBtn = hub->shoot;
    ui.CrossAir = hub->cross;
    ui.StealthKillButton = hub->stealth;
    ui.GamePlayPanel = hub->panel;
    hub->ui = Ref<UIManager>(ui);
}

// The body runs before the members are destroyed, so the world and its objects still exist during
// this cleanup. Search paths and clip cache are static and would otherwise still refer to the
// deleted directory.
CharacterTest::~CharacterTest() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error; an exception
    // escaping a destructor would end the whole test run.
    std::filesystem::remove_all(soundDir, ec);
    AudioClips::setSearchPaths({});
    AudioClips::clearCache();
    Enemy::CanAttack = true;
    log::setEcho(true);
}

// The centre is a world position and the size goes to the collider, not to the transform's scale.
// A wall at height 1.6 with size 3.2 therefore stands from y = 0 to y = 3.2. The object has a
// collider but no mesh.
GameObject& CharacterTest::box(const std::string& name, Vector3 center, Vector3 size, int layer) {
    GameObject& g = GameObject::create(name);
    g.transform().setPosition(center);
    g.addComponent<BoxCollider>().size = size;
    g.setLayer(layer);
    return g;
}

// The slab is 1 m thick and centred at -0.5, which puts its top at y = 0. It is on layer 0,
// outside the obstacle masks used below, so it does not count as cover.
GameObject& CharacterTest::ground(bool navigation) {
    GameObject& g = box("Ground", {0, -0.5f, 0}, {60, 1, 60}, 0);
    if (navigation) {
        NavBuildSettings s;
        s.cellSize = 0.25f;
        s.cellHeight = 0.1f;
        // The mesh is built from one flat plane, not from the colliders, so walls made with box()
        // leave no holes in it and paths can lead through them. A failed build is recorded as a
        // test failure, but the test goes on.
        EXPECT_TRUE(NavMesh::build(s, {NavSource::plane(Matrix4x4::identity(), Vector3::zero(), Vector3(60, 0, 60))}).ok);
    }
    return g;
}

// The position is that of the feet: a 1.8 m capsule centred at 0.9 reaches from the ground to the
// top of the head. The collider, rigidbody and animator are added before the movement controller,
// and callers add their own character component after this returns.
GameObject& CharacterTest::body(const std::string& name, Vector3 at, int layer) {
    GameObject& g = GameObject::create(name);
    g.setLayer(layer);
    g.transform().setPosition(at);
    Figures::buildCharacter(g, Color(0.3f, 0.4f, 0.8f), Color(0.9f, 0.75f, 0.6f));
    CapsuleCollider& cap = g.addComponent<CapsuleCollider>();
    cap.radius = 0.3f;
    cap.height = 1.8f;
    cap.center = Vector3(0, 0.9f, 0);
    Rigidbody& rb = g.addComponent<Rigidbody>();
    rb.mass = 70;
    Animator& a = g.addComponent<Animator>();
    a.keepAnimatorStateOnDisable = true;
    a.setController("test_fighter");
    ThirdPersonMovementController& m = g.addComponent<ThirdPersonMovementController>();
    m.m_GroundCheckDistance = 0.3f;
    return g;
}

Player& CharacterTest::player(Vector3 at) {
    GameObject& g = body("Player", at, kPlayerLayer);
    g.setTag("Player");
    // The batch spans the adding of Player and the filling of its references. New fields should be
    // set before endBatch, with the others.
    world.beginBatch();
    Player& p = g.addComponent<Player>();
    p.EnemyLayers = LayerMask(1 << kEnemyLayer);
    p.StealthLayerMask = LayerMask(1 << kEnemyLayer);
    // Obstacles are included here, unlike in the two masks above, so a query with this mask can
    // meet a wall as well as a guard.
    p.ArcherEnemy = LayerMask((1 << kObstacles) | (1 << kEnemyLayer));
    auto part = [&](const char* n) {
        GameObject& w = GameObject::create(n);
        w.transform().setParent(&g.transform(), false);
        return Ref<GameObject>(w);
    };
    p.ShowBow = part("ShowBow");
    p.ShowSword = part("ShowSword");
    p.ShowArrow = part("ShowArrow");
    p.HandBow = part("HandBow");
    p.HandSword = part("HandSword");
    // Left without a parent, so it does not move with the player; the bow's point below is a child
    // and does.
    GameObject& aim = GameObject::create("AimPoint");
    p.AimPoint = Ref<Transform>(aim.transform());
    GameObject& bowPoint = GameObject::create("BowAimPoint");
    bowPoint.transform().setParent(&g.transform(), false);
    bowPoint.transform().setLocalPosition({0.3f, 1.4f, 0.6f});
    p.BowAimPoint = Ref<Transform>(bowPoint.transform());
    bowPoint.addComponent<AimIK>();
    world.endBatch();
    g.addComponent<ThirdPersonInput>();
    if (hub) hub->player = Ref<GameObject>(g);
    return p;
}

// Yaw is in degrees about the vertical: 0 faces +z, 90 faces +x. Bar, lock button, cone and sword
// are in place before Enemy is added. Apart from the cone's mesh filter, Enemy is handed no
// reference to them, so their names and places in the hierarchy matter.
Enemy& CharacterTest::guard(const std::string& name, Vector3 at, float yaw, EnemyType type) {
    GameObject& g = body(name, at, kEnemyLayer);
    g.setTag("Enemy");
    g.transform().setEulerAngles({0, yaw, 0});
    NavMeshAgent& agent = g.addComponent<NavMeshAgent>();
    agent.stoppingDistance = 1.5f;
    agent.radius = 0.3f;
    agent.acceleration = 2;
    GameObject& canvas = GameObject::create("Canvas");
    canvas.transform().setParent(&g.transform(), false);
    canvas.transform().setLocalPosition({0, 2.2f, 0});
    Canvas& cv = canvas.addComponent<Canvas>();
    cv.renderMode = RenderMode::WorldSpace;
    canvas.addComponent<RectTransform>();
    uiPiece("Bar", canvas.transform()).addComponent<Slider>();
    GameObject& lock = uiPiece("Lock", canvas.transform());
    lock.addComponent<Image>();
    lock.addComponent<Button>();
    GameObject& cone = GameObject::create("ViewVisualisation");
    cone.transform().setParent(&g.transform(), false);
    MeshFilter& mf = cone.addComponent<MeshFilter>();
    cone.addComponent<MeshRenderer>();
    GameObject& sword = GameObject::create("Sword");
    sword.transform().setParent(&g.transform(), false);
    GameObject& tip = GameObject::create("Blade");
    tip.transform().setParent(&sword.transform(), false);
    // The sword sits at the guard's origin, so this point is 1.2 m up and 0.8 m ahead of him. The
    // hit radius of 0.6 about it spans heights 0.6 to 1.8 and 0.2 to 1.4 m forward.
    tip.transform().setLocalPosition({0, 1.2f, 0.8f});
    world.beginBatch();
    Weapons& w = sword.addComponent<Weapons>();
    w.weoponOriginPoint = Ref<Transform>(tip.transform());
    w.weoponHitRadius = 0.6f;
    Enemy& e = g.addComponent<Enemy>();
    e.enemyType = type;
    e.viewRadius = 12;
    // The full angle, so 45 degrees to each side: a player at 50 degrees and 6 m is outside the
    // cone, as is one straight ahead at 13 m, beyond the radius.
    e.viewAngle = 90;
    e.meshResolution = 0.5f;
    e.targetMask = LayerMask(1 << kPlayerLayer);
    e.obstacleMask = LayerMask(1 << kObstacles);
    e.EnemyLayers = LayerMask(1 << kPlayerLayer);
    e.viewMeshFilter = Ref<MeshFilter>(mf);
    world.endBatch();
    return e;
}

// Layer 0 keeps townsfolk out of the target masks of the player, guards and lock-on. The sphere is
// a trigger and does not push anything; the capsule from body() remains the solid part.
AI& CharacterTest::townsperson(const std::string& name, Vector3 at) {
    GameObject& g = body(name, at, 0);
    NavMeshAgent& agent = g.addComponent<NavMeshAgent>();
    agent.stoppingDistance = 0.5f;
    agent.radius = 0.3f;
    agent.acceleration = 2;
    SphereCollider& near = g.addComponent<SphereCollider>();
    near.isTrigger = true;
    near.radius = 1.5f;
    near.center = Vector3(0, 0.9f, 0);
    return g.addComponent<AI>();
}

// The waypoint list keeps the order of the points given, and an empty list gives a route with no
// waypoints.
WayPointGenerator& CharacterTest::route(AI& npc, const std::vector<Vector3>& points) {
    GameObject& r = GameObject::create("Route");
    r.transform().setParent(&npc.transform(), false);
    world.beginBatch();
    WayPointGenerator& w = r.addComponent<WayPointGenerator>();
    int i = 0;
    for (Vector3 p : points) {
        GameObject& wp = GameObject::create("Point" + std::to_string(i++));
        wp.transform().setParent(&r.transform(), false);
        // Set after parenting and in world space, so the points do not depend on where the NPC
        // stands. For an unrotated NPC at x = 2, a point at x = 5 gets a local x of 3.
        wp.transform().setPosition(p);
        w.waypoints.push_back(Ref<Transform>(wp.transform()));
    }
    world.endBatch();
    return w;
}

// Takes over the camera made by the constructor instead of creating another, so references to it
// stay valid. Its earlier position is replaced: with the rig at the origin it ends up 1.6 m high
// and 4 m behind, facing along +z.
FreeLookCam& CharacterTest::rig() {
    GameObject& r = GameObject::create("FreeLookCameraRig");
    GameObject& pivot = GameObject::create("Pivot");
    pivot.transform().setParent(&r.transform(), false);
    pivot.transform().setLocalPosition({0, 1.6f, 0});
    Transform& cam = camera->transform();
    cam.setParent(&pivot.transform(), false);
    cam.setLocalPosition({0, 0, -4});
    cam.setLocalRotation(Quaternion::identity());
    world.beginBatch();
    FreeLookCam& f = r.addComponent<FreeLookCam>();
    f.m_MoveSpeed = 10;
    CameraLockOn& lock = r.addComponent<CameraLockOn>();
    lock.viewRadius = 30;
    lock.viewAngle = 120;
    lock.targetMask = LayerMask(1 << kEnemyLayer);
    lock.obstacleMask = LayerMask(1 << kObstacles);
    ProtectCameraFromWallClip& protect = cam.gameObject().addComponent<ProtectCameraFromWallClip>();
    world.endBatch();
    if (hub) {
        hub->rig = Ref<FreeLookCam>(f);
        hub->lock = Ref<CameraLockOn>(lock);
        hub->protector = Ref<ProtectCameraFromWallClip>(protect);
    }
    return f;
}

// The files lie in a "Sound" folder below the search path, so a clip is found as "Sound/detect"
// rather than "detect". They are written, and the cache emptied, before the manager is added, so
// that it cannot be served clips cached earlier.
SoundManagerNew& CharacterTest::sounds() {
    for (const char* n : {"detect", "hurt", "kill"}) writeSilence(soundDir / "Sound" / (std::string(n) + ".wav"), 2.0f);
    AudioClips::setSearchPaths({soundDir.string()});
    AudioClips::clearCache();
    GameObject& g = GameObject::create("SoundManager");
    return g.addComponent<SoundManagerNew>();
}

}  // namespace test
}  // namespace dd
