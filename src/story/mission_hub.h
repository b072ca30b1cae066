// MissionHub: what the mission interface and the open-world helpers need of the live mission
// hub of a mission level ("GamePlay"): the player, the cameras, the interface manager, the
// hit effects, the coin award and the combat sounds. The hub (archery/) implements it and
// registers itself as the live one when it wakes; the fighters (characters/) extend it with their own needs.
// Tests use small stand-ins. Depends on dd_core, dd_render.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/live_service.h"

namespace dd {

class Camera;
class OffScreenIndicator;
class PostEffect;
class UIManager;
class ParticlesManager;

/// The combat and result sounds the hub's sound manager plays once.
enum class HubSound { Detect, Hurt, Kill, Coins, Win, Fail };

class MissionHub {
public:
    virtual ~MissionHub() = default;

    /// The active player character's object, or null.
    virtual Ref<GameObject> playerObject() const = 0;
    /// The camera under the player's orbit rig, or null.
    virtual Ref<Camera> mainCamera() const = 0;
    /// The switchable post effect on the hub's camera, or null.
    virtual Ref<PostEffect> cameraEffect() const = 0;
    /// The mission interface manager on the hub's object, or null.
    virtual Ref<UIManager> uiManager() const = 0;
    /// The hit-effect spawner on the hub's object, or null.
    virtual Ref<ParticlesManager> particlesManager() const = 0;
    /// Adds coins to the stored balance with a flying "+n" text and the coin sound.
    virtual void Coins(int coins) = 0;
    /// Asks for an advert before a result panel (does nothing).
    virtual void Adds() = 0;
    /// Plays one of the hub's sounds once; a missing clip logs and plays nothing.
    virtual void playSound(HubSound sound) = 0;
    /// Whether a guard currently sees the player (the eye indicator's state).
    virtual bool Detect() const = 0;
    /// Sets the detection state and restyles the eye indicator.
    virtual void setDetect(bool detected) = 0;
    /// The off-screen indicator on the hub's object (mission destinations and targets), or null.
    virtual Ref<OffScreenIndicator> offScreenIndicator() const { return {}; }
    /// The object of the player's camera rig: a mission's fly-over switches it off while its
    /// own camera flies, or null.
    virtual Ref<GameObject> cameraRigObject() const { return {}; }
    /// Set while a mission's fly-over plays.
    virtual void setAnimating(bool animating) { (void)animating; }
    /// Puts the player at a start (standing still) and his camera behind him at once.
    virtual void placePlayer(Vector3 position, Quaternion rotation) {
        if (Ref<GameObject> p = playerObject()) {
            p->transform().setPosition(position);
            p->transform().setRotation(rotation);
        }
    }

    /// The live hub (LiveService<MissionHub>), or nullptr when no mission hub is loaded.
    static MissionHub* live() { return LiveService<MissionHub>::get(); }
};

}  // namespace dd
