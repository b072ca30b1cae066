// CharacterHub: what the open-world fighters need of the live mission hub beyond the story
// seam — the orbit camera rig, its lock-on and wall-clip protection, the list of guards
// hunting the player (kept by Detection), the eye's flash and the floating text. The
// interface pieces the combat code shows and hides are the fields of the hub's UIManager
// (MissionHub::uiManager). The mission hub (archery/) implements it; tests use small
// stand-ins. Depends on dd_core, the story seam.
#pragma once
#include <string>

#include "platform/core/list.h"
#include "story/mission_hub.h"
#include "story/ui_manager.h"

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
    /// A floating text at location's screen point that flies to target when one is given.
    virtual void popText(const std::string& text, Ref<Transform> location, Color color, Ref<Transform> target) = 0;
    /// The moment a guard finds the player: the eye flashes (nothing by default).
    virtual void detectionFlash() {}

    /// The live hub when it is a character hub, else nullptr.
    static CharacterHub* live() { return dynamic_cast<CharacterHub*>(MissionHub::live()); }
    /// The live hub's interface manager, or nullptr when there is no hub or it has none.
    static UIManager* liveUI() {
        MissionHub* h = MissionHub::live();
        return h ? h->uiManager().get() : nullptr;
    }
};

}  // namespace dd
