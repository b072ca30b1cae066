// CharacterHub: what the open-world fighters need of the live mission hub beyond the story
// seam — the orbit camera rig, its lock-on and wall-clip protection, the list of guards
// hunting the player, the interface pieces the combat code shows and hides, and the floating
// text. The mission hub (archery/) implements it; tests use small stand-ins.
// Depends on dd_core, dd_ui, the story seam.
#pragma once
#include <string>

#include "platform/core/list.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "story/mission_hub.h"

namespace dd {

class FreeLookCam;
class CameraLockOn;
class ProtectCameraFromWallClip;
class Enemy;

class CharacterHub : public MissionHub {
public:
    /// The player's orbit camera rig, or null.
    virtual Ref<FreeLookCam> cameraRig() const = 0;
    /// The lock-on component on the rig, or null.
    virtual Ref<CameraLockOn> lockOn() const = 0;
    /// The wall-clip protection on the rig's camera, or null.
    virtual Ref<ProtectCameraFromWallClip> cameraProtector() const = 0;
    /// Guards that have detected the player and not yet forgotten him.
    virtual List<Ref<Enemy>>& detectedEnemies() = 0;

    // ---- interface pieces (null when the hub has no interface) -------------------------
    /// The player's health bar.
    virtual Ref<Slider> healthBar() const = 0;
    /// Releases the camera lock.
    virtual Ref<Button> unlockButton() const = 0;
    /// Switches archer mode.
    virtual Ref<Button> archerModeButton() const = 0;
    /// The bow's shoot button, shown in archer mode.
    virtual Ref<GameObject> shootButton() const = 0;
    /// The aiming cross-hair, shown in archer mode.
    virtual Ref<GameObject> crossHair() const = 0;
    /// Shown while a stealth kill is possible.
    virtual Ref<GameObject> stealthKillButton() const = 0;
    /// The in-play controls, hidden during close-ups.
    virtual Ref<GameObject> gamePlayPanel() const = 0;
    /// A floating text at location's screen point that flies to target when one is given.
    virtual void popText(const std::string& text, Ref<Transform> location, Color color, Ref<Transform> target) = 0;

    /// The live hub when it is a character hub, else nullptr.
    static CharacterHub* live() { return dynamic_cast<CharacterHub*>(MissionHub::live()); }
};

}  // namespace dd
