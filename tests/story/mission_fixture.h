// Fixture of the mission interface tests: the story fixture plus a stand-in mission hub
// (player, main camera looking down +z from z = -10, the interface manager, the calls it
// receives) and a mission canvas with the manager's panels, labels and pop-up template.
#pragma once
#include <string>
#include <vector>

#include "flow/save_manager_new.h"
#include "platform/render/camera.h"
#include "platform/render/post_effect.h"
#include "story/floating_text.h"
#include "story/mission_hub.h"
#include "story/particles_manager.h"
#include "story/ui_manager.h"
#include "story_fixture.h"

namespace dd {

/// A mission hub that records what the interface asks of it; like the real hub it also guards
/// the mission save data's unlock (a level list of levelScenes).
struct StandInHub : Behaviour, MissionHub, MissionHubLink {
    DD_OBJECT(StandInHub, Behaviour)
public:
    Ref<GameObject> player;
    Ref<Camera> camera;
    Ref<PostEffect> effect;
    Ref<UIManager> ui;
    Ref<ParticlesManager> particles;
    /// What each call saw of the interface when it came, in order.
    std::vector<std::string> calls;
    std::vector<HubSound> sounds;
    int coinsPaid = 0;
    bool detected = false;
    int levelScenes = 10;
    Ref<GameObject> rig;
    bool animating = false;

    void Awake() override { registerLive<MissionHub, MissionHubLink>(*this); }
    Ref<GameObject> playerObject() const override { return player; }
    Ref<Camera> mainCamera() const override { return camera; }
    Ref<PostEffect> cameraEffect() const override { return effect; }
    Ref<UIManager> uiManager() const override { return ui; }
    Ref<ParticlesManager> particlesManager() const override { return particles; }
    void Coins(int coins) override;
    void Adds() override;
    void playSound(HubSound sound) override;
    bool Detect() const override { return detected; }
    void setDetect(bool d) override { detected = d; }
    Ref<GameObject> cameraRigObject() const override { return rig; }
    void setAnimating(bool a) override { animating = a; }
    int levelSceneCount() const override { return levelScenes; }
    void hideNextLevelButton() override;

private:
    std::string snapshot() const;
};

namespace test {

class MissionTest : public StoryTest {
public:
    MissionTest();
    ~MissionTest() override;

    /// A FloatingText template (inactive) with its label and a "Style" controller.
    GameObject& popUpTemplate();

    GameObject* cameraObject = nullptr;
    Camera* cam = nullptr;
    StandInHub* hub = nullptr;
    UIManager* ui = nullptr;
    GameObject* player = nullptr;
};

}  // namespace test
}  // namespace dd
