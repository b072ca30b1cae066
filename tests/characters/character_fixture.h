// Fixture of the open-world character tests: a world with input, interface, physics,
// navigation, animation and (silent) audio at 50 frames a second (one physics step a frame),
// a stand-in mission hub with the interface pieces the fighters use, a small fighter
// controller, and builders for ground, walls, the player, guards and townsfolk.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "characters/ai.h"
#include "characters/camera_lock_on.h"
#include "characters/character_hub.h"
#include "characters/enemy.h"
#include "characters/free_look_cam.h"
#include "characters/player.h"
#include "characters/sound_manager_new.h"
#include "characters/third_person_input.h"
#include "characters/weapons.h"
#include "platform/camerarig/protect_camera_from_wall_clip.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "story/particles_manager.h"

namespace dd {

/// A mission hub for the fighters: records detection, floating texts and sounds; its interface
/// manager holds the pieces the fighters show and hide.
struct FighterHub : Behaviour, CharacterHub {
    DD_OBJECT(FighterHub, Behaviour)
public:
    Ref<GameObject> player;
    Ref<Camera> camera;
    Ref<FreeLookCam> rig;
    Ref<CameraLockOn> lock;
    Ref<ProtectCameraFromWallClip> protector;
    Ref<ParticlesManager> particles;
    List<Ref<Enemy>> detected;
    Ref<Slider> bar;
    Ref<Button> unlock, archer;
    Ref<GameObject> shoot, cross, stealth, panel;
    bool detect = false;
    int detectWrites = 0;
    struct Pop {
        std::string text;
        Color color;
        std::string at;
    };
    std::vector<Pop> pops;

    /// The interface manager holding the pieces below, as the real hub's does.
    Ref<UIManager> ui;

    void Awake() override { registerLive<MissionHub>(*this); }
    Ref<GameObject> playerObject() const override { return player; }
    Ref<Camera> mainCamera() const override { return camera; }
    Ref<PostEffect> cameraEffect() const override { return {}; }
    Ref<UIManager> uiManager() const override { return ui; }
    Ref<ParticlesManager> particlesManager() const override { return particles; }
    void Coins(int) override {}
    void Adds() override {}
    void playSound(HubSound) override {}
    bool Detect() const override { return detect; }
    void setDetect(bool d) override {
        detect = d;
        ++detectWrites;
    }
    Ref<FreeLookCam> cameraRig() const override { return rig; }
    Ref<CameraLockOn> lockOn() const override { return lock; }
    Ref<ProtectCameraFromWallClip> cameraProtector() const override { return protector; }
    List<Ref<Enemy>>& detectedEnemies() override { return detected; }
    void popText(const std::string& text, Ref<Transform> location, Color color, Ref<Transform>) override {
        pops.push_back({text, color, location ? location->gameObject().name() : std::string()});
    }
};

namespace test {

inline constexpr int kObstacles = 8;
inline constexpr int kPlayerLayer = 9;
inline constexpr int kEnemyLayer = 10;

class CharacterTest : public ::testing::Test {
public:
    CharacterTest();
    ~CharacterTest() override;

    /// One frame (and one physics step) of 0.02 s.
    void frame() { world.stepFrames(1); }
    void frames(int n) { world.stepFrames(n); }
    void run(float seconds) { world.runFor(seconds); }
    double now() { return world.time().time; }

    GameObject& box(const std::string& name, Vector3 center, Vector3 size, int layer = kObstacles);
    /// A 60 m floor at y = 0 (and, on request, a navigation mesh over it).
    GameObject& ground(bool navigation = false);
    /// A figure with capsule, body, the fighter controller and the movement controller.
    GameObject& body(const std::string& name, Vector3 at, int layer);
    /// The player: body, Player, input; the hub's player.
    Player& player(Vector3 at = {0, 0, 0});
    /// A guard with its bar and lock button in a child canvas, its cone and a sword.
    Enemy& guard(const std::string& name, Vector3 at, float yaw = 0, EnemyType type = EnemyType::Warrior);
    /// A townsperson (AI without vision) with a proximity volume.
    AI& townsperson(const std::string& name, Vector3 at);
    /// A route of waypoints under the NPC.
    WayPointGenerator& route(AI& npc, const std::vector<Vector3>& points);
    /// The orbit rig (pivot, camera) following the player, with lock-on.
    FreeLookCam& rig();
    /// A sound manager whose clips are 2 s of silence; missing ones stay missing.
    SoundManagerNew& sounds();

    World world;
    PhysicsWorld* physics = nullptr;
    FighterHub* hub = nullptr;
    Camera* camera = nullptr;
    std::filesystem::path soundDir;
};

}  // namespace test
}  // namespace dd
