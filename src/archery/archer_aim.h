// ArcherAim: the archery scene's bow control, made for one thumb. Put a finger anywhere on
// the field (the shoot pad) and the bow draws; drag and the archer turns with the view under
// the cross-hair; lift the finger and the arrow flies to the point under the cross-hair.
// The look pad's axes, the keys and sticks ("Horizontal", "Vertical", the right stick) aim
// too, and "Fire" or "Jump" held draws. It keeps the gameplay camera over the archer's right
// shoulder and raises onRelease for every arrow that leaves the bow (the scene counts them).
// Depends on core, physics, render, ui, input and the archery activity and controller.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace dd {

class ArcherAim : public Behaviour, public PointerHandler {
    DD_OBJECT(ArcherAim, Behaviour)
public:
    /// The gameplay camera, placed over the shoulder; its centre is the aim.
    Ref<Camera> aimCamera;
    /// The arrow template (an inactive object), cloned for every shot.
    Ref<GameObject> ArrowPrefab;
    /// Shown while the archer can shoot; tightens while the bow is drawn.
    Ref<RectTransform> crosshair;
    /// The how-to line, hidden after the first arrow.
    Ref<GameObject> hint;
    /// Launch speed, units per second.
    float ArrowSpeed = 50;
    /// Seconds the bow must be drawn before a release looses an arrow (a tap shoots nothing).
    float MinDraw = 0.2f;
    /// Degrees the view turns for a drag along the screen's long side (the same feel held
    /// upright or sideways).
    float DragDegrees = 100;
    /// Degrees per second at full key or stick deflection.
    float TurnRate = 70;
    /// Factor on the look pad's "TouchX" / "TouchY".
    float PadSensitivity = 1;
    /// Turn allowed either side of the starting direction, and the aim's lowest and highest pitch.
    float YawLimit = 80;
    float PitchMin = -15;
    float PitchMax = 30;
    /// The camera's pivot over the shoulder (archer's frame) and its distance behind it.
    Vector3 Shoulder{0.6f, 1.9f, 0};
    float CameraDistance = 3.2f;
    /// Where arrows leave the bow, in the archer's frame.
    Vector3 BowPoint{-0.05f, 1.45f, 0.7f};
    /// Aim: turn about the vertical from the starting direction, and pitch up (degrees).
    float yaw = 0;
    float pitch = -3;
    /// The bow is drawn, and since how long (scaled seconds).
    bool drawing = false;
    float drawTime = 0;
    /// Arrows loosed so far.
    int shots = 0;
    /// One entry per arrow loosed.
    EventList<> onRelease;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void pointerDown(const PointerEventData& e) override;
    void pointerUp(const PointerEventData& e) override;
    unsigned pointerEvents() const override { return PointerDownUp; }

    /// Degrees of turn per pixel of drag on this screen.
    float degreesPerPixel() const;
    /// True while the archer can draw and shoot (playing, arrows left, not paused).
    bool canShoot() const;
    /// The world point under the cross-hair.
    Vector3 aimPoint() const;
    /// Where an arrow would leave the bow now.
    Vector3 launchPoint() const;
    /// The launch velocity that carries an arrow from `from` to `to` at ArrowSpeed, lifted for
    /// gravity g (units/s², positive down) over the flight time.
    static Vector3 launchVelocity(Vector3 from, Vector3 to, float speed, float g);
    /// Looses an arrow now (what a release does once the bow is drawn).
    void Loose();

private:
    void beginDraw();
    void endDraw();
    Transform* archer() const;
    void placeCamera();
    int finger_ = 0;
    bool pointerHeld_ = false;
    bool keyHeld_ = false;
    float baseYaw_ = 0;
    bool baseTaken_ = false;
};

/// Points an arrow along its flight and takes away one that never struck anything.
class ArrowFlight : public Behaviour {
    DD_OBJECT(ArrowFlight, Behaviour)
public:
    /// Seconds an arrow may fly before it is removed.
    float lifetime = 8;
    void FixedUpdate() override;
    void Update() override;

private:
    float age_ = 0;
};

}  // namespace dd
