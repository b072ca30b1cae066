// CameraManager: the football scene's camera work. It puts the main camera behind the ball
// for every new turn (and the back camera behind the goal), fits the field of view to the
// screen's orientation, flies the camera forward and up while it follows the kicked ball,
// and can play a six-second fly-in to a point. Depends on core, render (Camera), tween,
// and the shot events.
#pragma once
#include <functional>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

namespace dd {

class CameraManager : public Behaviour {
    DD_OBJECT(CameraManager, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<CameraManager> share;
    /// Raised at the end of every reset.
    static inline Signal<> EventReset;
    /// Raised when the intro fly-in starts / ends.
    static inline Signal<> EventBeginIntroMovement;
    static inline Signal<> EventEndIntroMovement;

    Ref<GameObject> _cameraMain;
    Ref<GameObject> _cameraBack;
    List<Ref<Camera>> _camerasMain;
    int _FOVportrait = 40;
    int _FOVlandscape = 30;
    bool isPortrait = true;
    /// The main camera, taken when created; the shot projects touches through it.
    Ref<Camera> _cameraMainComponent;
    Ref<Component> _colliderFullScreen;
    float yBackCamera = 1;
    float cameraMainDistanceToBall = -5;
    float cameraMainY = 1.7f;
    bool _isCameraMoving = false;
    TweenHandle _tweenCamera;
    float testXZ = 0.8f;
    float testY = 5;
    float _currentFOV = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// EventShoot handler: starts the kick camera move.
    void eventShoot();
    /// Flies the main camera forward and up after the ball (once per turn).
    void MoveCameraWhenShoot();
    /// New-turn placement behind the ball; raises EventReset.
    void reset();
    /// Portrait or landscape field of view on every listed perspective camera.
    void updateCameraFOV();
    /// Main camera on, back camera off.
    void turnOn();
    /// Both cameras off.
    void turnOff();
    /// Six-second fly-in from far up the pitch to target; callback runs at the end.
    void introMovement(std::function<void()> callback, Ref<Transform> target);
    /// Completion handler of the kick move.
    void cameraFinishMoving() {}

private:
    void placeCameras();
    Connection shootConnection_;
};

}  // namespace dd
