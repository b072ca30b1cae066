// InterfacePreviewHub: the stand-in mission hub of the "MissionHUD" preview scene, where the
// mission interface can be tried by itself: it carries the player (moved by the virtual axes
// around a following camera that the look axes turn), pays coins with the flying pop-up,
// styles the detection eye and loads scenes from the result panels. The game's real hub
// lives in the gameplay scene; this sample only lets the interface be seen and played.
// Depends on dd_core, dd_ui, dd_input, dd_scene, dd_flow, the mission hub seam.
#pragma once
#include <string>

#include "flow/save_manager_new.h"
#include "platform/core/list.h"
#include "platform/render/camera.h"
#include "platform/render/post_effect.h"
#include "platform/ui/graphic.h"
#include "story/mission_hub.h"

namespace dd {

class InterfacePreviewHub : public Behaviour, public MissionHub, public MissionHubLink {
    DD_OBJECT(InterfacePreviewHub, Behaviour)
public:
    Ref<GameObject> Player;
    Ref<Camera> MainCamera;
    Ref<PostEffect> Fx;
    Ref<UIManager> UI;
    Ref<ParticlesManager> Particles;
    Ref<Image> Eye;
    /// Index 0: detected look; index 1: not-detected look.
    List<std::string> EyesSpires;
    Color DetectColor{0.88f, 0.33f, 0.24f, 1};
    Color CoolColor{0.62f, 0.89f, 1, 1};
    /// Scenes the result panels load (this one when empty).
    List<std::string> LevelSceneName;
    /// Metres per second at full stick.
    float moveSpeed = 4;
    /// Degrees the camera turns per unit of look axis.
    float lookSpeed = 0.25f;
    /// The camera's heading, degrees.
    float cameraYaw = 0;
    /// The mission card shown at the start (none when empty).
    std::string Missioninfo;
    std::string MissioninfoNote;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    Ref<GameObject> playerObject() const override { return Player; }
    Ref<Camera> mainCamera() const override { return MainCamera; }
    Ref<PostEffect> cameraEffect() const override { return Fx; }
    Ref<UIManager> uiManager() const override { return UI; }
    Ref<ParticlesManager> particlesManager() const override { return Particles; }
    void Coins(int coins) override;
    void Adds() override {}
    void playSound(HubSound sound) override;
    bool Detect() const override { return detect_; }
    void setDetect(bool detected) override;
    int levelSceneCount() const override { return static_cast<int>(LevelSceneName.size()); }
    void hideNextLevelButton() override;

    /// Switches the archer controls and the cross-hair, as the player's archer mode does.
    void ArcherMode();
    void NextLevel();
    void Restart();
    void MainMenu();

private:
    void load(const std::string& scene);
    bool detect_ = false;
};

}  // namespace dd
