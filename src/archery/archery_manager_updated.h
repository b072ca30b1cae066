// ArcheryManagerUpdated: the mission hub of an open-world mission level ("GamePlay"). The
// level's registry — the player character, the camera rig with its lock-on and wall-clip
// protection, the interface manager, the hit effects, the mission save data and the
// off-screen indicator — and a few level-wide behaviours: choosing the player character,
// the archer-mode button, the detection eye, the guards hunting the player, hiding and
// unhiding, the mission coins and the loads of the next, the same or the menu scene.
// Implements the story's and the fighters' hub seams and the save data's unlock guard.
// Depends on flow (progress, loading), story (interface, effects), characters.
#pragma once
#include <memory>
#include <string>

#include "characters/camera_lock_on.h"
#include "characters/character_hub.h"
#include "characters/enemy.h"
#include "characters/free_look_cam.h"
#include "flow/save_manager_new.h"
#include "platform/anim/off_screen_indicator.h"
#include "platform/camerarig/protect_camera_from_wall_clip.h"
#include "platform/render/post_effect.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "story/particles_manager.h"
#include "story/ui_manager.h"

namespace dd {

class ArcheryManagerUpdated : public Behaviour, public CharacterHub, public MissionHubLink {
    DD_OBJECT(ArcheryManagerUpdated, Behaviour)
public:
    /// The live hub.
    inline static Ref<ArcheryManagerUpdated> Instance;

    Ref<dd::UIManager> UIManager;
    Ref<dd::ParticlesManager> ParticlesManager;
    Ref<SaveManagerNew> saveManager;
    Ref<OffScreenIndicator> Indicator;
    Ref<GameObject> Player;
    List<Ref<GameObject>> Players;
    Ref<FreeLookCam> MainCamera;
    Ref<PostEffect> Fx;
    Ref<ProtectCameraFromWallClip> CameraProtector;
    Ref<Transform> CameraPivot;
    Ref<CameraLockOn> cameraLockOn;
    bool Animating = false;
    bool LoadSceneAtRuntime = false;
    List<std::string> LevelSceneName;
    std::shared_ptr<AsyncOperation> operation;
    bool detect = false;
    Color DetectColor{1, 0.25f, 0.2f, 1};
    Color CoolColor{1, 1, 1, 1};
    Ref<Image> Eye;
    List<std::string> EyesSpires;
    List<Ref<Enemy>> detectedEnemy;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetStates();
    void Hide();
    void UnHide();
    void TimeScale(float t);
    void NextLevel();
    void Restart();
    void MainMenu();
    void GoogleAnalytic(const std::string& Msg);
    /// The entry nearest the player (the earlier one on a tie); null for an empty list.
    Ref<Transform> GetClosestTranfrom(List<Ref<Transform>> transforms);

    // ---- MissionHub -----------------------------------------------------------------
    Ref<GameObject> playerObject() const override { return Player; }
    Ref<Camera> mainCamera() const override;
    Ref<PostEffect> cameraEffect() const override { return Fx; }
    Ref<dd::UIManager> uiManager() const override;
    Ref<dd::ParticlesManager> particlesManager() const override;
    void Coins(int coins) override;
    void Adds() override {}
    void playSound(HubSound sound) override;
    bool Detect() const override { return detect; }
    void setDetect(bool detected) override;
    Ref<OffScreenIndicator> offScreenIndicator() const override;
    Ref<GameObject> cameraRigObject() const override;
    void setAnimating(bool animating) override { Animating = animating; }
    void placePlayer(Vector3 position, Quaternion rotation) override;

    // ---- CharacterHub ---------------------------------------------------------------
    Ref<FreeLookCam> cameraRig() const override { return MainCamera; }
    Ref<CameraLockOn> lockOn() const override { return cameraLockOn; }
    Ref<ProtectCameraFromWallClip> cameraProtector() const override { return CameraProtector; }
    List<Ref<Enemy>>& detectedEnemies() override { return detectedEnemy; }
    void popText(const std::string& text, Ref<Transform> location, Color color, Ref<Transform> target) override;

    // ---- MissionHubLink -------------------------------------------------------------
    int levelSceneCount() const override { return LevelSceneName.count(); }
    void hideNextLevelButton() override;

    // ---- the eye's flash ------------------------------------------------------------
    /// Seconds left of the eye's flash, from the moment a guard found the player.
    float eyeFlash = 0;
    /// How long the flash lasts, seconds of scaled time.
    float EyeFlashTime = 0.6f;
    void detectionFlash() override;

private:
    Co eyeFlashing();
    void LoadingScene(const std::string& scene);
    void setPlayerShown(bool shown);
};

}  // namespace dd
