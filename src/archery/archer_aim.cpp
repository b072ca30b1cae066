/*
 * Turns finger, keyboard and gamepad input into aiming and shooting for the archer, and steers the
 * arrows in flight. Update gathers the turn into yaw and pitch and times the draw; LateUpdate then
 * poses the body, camera, bowstring and nocked arrow from those values. Pointer and key presses
 * share one draw, which starts in beginDraw and ends in endDraw, where Loose fires if the draw
 * lasted long enough. Loose aims at what the camera's centre ray hits and solves for a launch
 * velocity that reaches it under gravity. The archer is looked up through ArcheryManager on each
 * use, so the methods cope with there being none.
 */
#include "archery/archer_aim.h"

#include <algorithm>
#include <cmath>

#include "archery/archery_controller.h"
#include "archery/archery_manager.h"
#include "archery/archery_scenery.h"
#include "platform/core/content_error.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/screen.h"

namespace dd {

namespace {
// Depth-first search that tests the root itself before its children and returns the first match,
// or null. With duplicate names, the one met first in child order wins.
Transform* findNamed(Transform& root, const std::string& name) {
    if (root.gameObject().name() == name) return &root;
    for (Transform* c : root.children())
        if (Transform* r = findNamed(*c, name)) return r;
    return nullptr;
}

void showNocked(Transform* archer, bool on) {
    if (!archer) return;
    if (Transform* a = findNamed(*archer, "NockedArrow")) a->gameObject().setActive(on);
}

void setWeaponType(Transform* archer, int value) {
    if (!archer) return;
    if (auto anim = archer->gameObject().getComponent<Animator>()) anim->setInteger("WeaponType", value);
}
}  // namespace

// Null when there is no manager, no player, or the player is inactive in the hierarchy. Callers
// test this one result in place of all three conditions.
Transform* ArcherAim::archer() const {
    ArcheryManager* m = ArcheryManager::instance.get();
    GameObject* p = m ? m->Player.get() : nullptr;
    return p && p->activeInHierarchy() ? &p->transform() : nullptr;
}

// Shooting needs an active archer, running time, arrows left in the manager's count, and no open
// objectives panel. It is asked both when a draw begins and when it ends, so a pause or panel that
// appears in between cancels the shot.
bool ArcherAim::canShoot() const {
    ArcheryManager* m = ArcheryManager::instance.get();
    if (!m || !archer() || Time::timeScale() <= 0 || m->count <= 0) return false;
    GameObject* objectives = m->ObjectivesPanel.get();
    return !(objectives && objectives->activeInHierarchy());
}

// The archer's initial heading is the zero from which yaw is measured. It must be read before
// placeCamera first rotates him, or the yaw would be counted twice; if he is absent now, Update
// takes it later.
void ArcherAim::Start() {
    if (Transform* a = archer()) {
        baseYaw_ = a->eulerAngles().y;
        baseTaken_ = true;
    }
}

// Abandons a draw without shooting and forgets held inputs, since their release may never be seen
// while the component is disabled.
void ArcherAim::OnDisable() {
    pointerHeld_ = false;
    keyHeld_ = false;
    if (drawing) {
        drawing = false;
        setWeaponType(archer(), 0);
        showNocked(archer(), false);
    }
}

void ArcherAim::pointerDown(const PointerEventData& e) {
    if (pointerHeld_) return;  // a second finger neither aims nor shoots
    pointerHeld_ = true;
    finger_ = e.pointerId;
    beginDraw();
}

// Only the finger that started the draw can end it. If a key is still held the draw goes on, and
// releasing the key ends it.
void ArcherAim::pointerUp(const PointerEventData& e) {
    if (!pointerHeld_ || e.pointerId != finger_) return;
    pointerHeld_ = false;
    if (!keyHeld_) endDraw();
}

void ArcherAim::beginDraw() {
    if (drawing || !canShoot()) return;
    drawing = true;
    drawTime = 0;
    showNocked(archer(), true);
}

// The decision to shoot is taken before drawing is cleared, because it depends on that flag. The
// pose and nocked arrow are reset even when the draw was too short or shooting is no longer
// allowed.
void ArcherAim::endDraw() {
    const bool loose = drawing && drawTime >= MinDraw && canShoot();
    drawing = false;
    Transform* a = archer();
    setWeaponType(a, 0);
    showNocked(a, false);
    if (loose) Loose();
}

void ArcherAim::Update() {
    if (RectTransform* r = crosshair.get()) {
        r->gameObject().setActive(canShoot());
        // The crosshair tightens from 104 to 68 units during the first 0.45 seconds of a draw. At
        // 0.225 seconds drawn is 0.5 and the size is 104 - 18 = 86. This timing is separate from
        // MinDraw, which decides whether the arrow leaves.
        const float drawn = drawing ? std::clamp(drawTime / 0.45f, 0.0f, 1.0f) : 0.0f;
        const float s = 104 - 36 * drawn;
        r->sizeDelta = {s, s};
    }
    // The how-to line stays until the first arrow, while there is something to shoot.
    if (GameObject* h = hint.get()) h->setActive(shots == 0 && canShoot());
    Transform* a = archer();
    if (!a) return;
    if (!baseTaken_) {
        baseYaw_ = a->eulerAngles().y;
        baseTaken_ = true;
    }
    // A non-null archer implies that the manager exists, so the instance is used here without its
    // own check.
    const bool aiming = Time::timeScale() > 0 && !(ArcheryManager::instance->ObjectivesPanel &&
                                                    ArcheryManager::instance->ObjectivesPanel->activeInHierarchy());
    if (aiming) {
        const float perPixel = degreesPerPixel();
        if (pointerHeld_)
            for (const PointerInfo& p : Input::pointers())
                if (p.id == finger_) {
                    // Pointer movement is already a distance covered since the last frame, so it
                    // is scaled by pixels and not by time.
                    yaw += p.delta.x * perPixel;
                    pitch += p.delta.y * perPixel;
                }
        // Axes give a rate, so they are multiplied by the frame's duration; unscaled time keeps
        // the turn speed the same when the time scale changes. The touch axes below are added
        // without it.
        const float dt = Time::unscaledDeltaTime();
        yaw += (VirtualInput::getAxis("Horizontal") + Input::getGamepadAxis("rightx")) * TurnRate * dt;
        pitch += (VirtualInput::getAxis("Vertical") + Input::getGamepadAxis("righty")) * TurnRate * dt;
        yaw += VirtualInput::getAxis("TouchX") * PadSensitivity;
        pitch += VirtualInput::getAxis("TouchY") * PadSensitivity;
        yaw = std::clamp(yaw, -YawLimit, YawLimit);
        pitch = std::clamp(pitch, PitchMin, PitchMax);
    }

    // Keys and pad buttons draw while held, like a finger on the field.
    const bool key = VirtualInput::getButton("Fire") || VirtualInput::getButton("Jump");
    // Acts on the press edge only. A key pressed while shooting is barred starts no draw later by
    // being held; it has to be released and pressed again. Shoot is called before beginDraw
    // because beginDraw sets the drawing flag tested here.
    if (key && !keyHeld_) {
        keyHeld_ = true;
        if (!drawing && canShoot())
            if (auto c = a->gameObject().getComponent<ArcheryController>()) c->Shoot();
        beginDraw();
    } else if (!key && keyHeld_) {
        keyHeld_ = false;
        if (!pointerHeld_) endDraw();
    }
    // Uses scaled time, so the draw does not advance while the game is paused.
    if (drawing) drawTime += Time::deltaTime();
}

void ArcherAim::LateUpdate() {
    // Comes first because turning the body moves the hands whose positions are read below.
    placeCamera();
    // The nocked arrow lies on the string from the drawing hand towards the bow hand, its
    // nock at the fingers, whatever the pose turned the hand to.
    Transform* a = archer();
    if (!a) return;
    Transform* bow = findNamed(*a, "Bow");
    Ref<BowString> string = bow ? bow->gameObject().getComponent<BowString>() : Ref<BowString>();
    Transform* right = findNamed(*a, "RightHand");
    Transform* left = findNamed(*a, "LeftHand");
    if (!bow) contentError(*this, "Player/Bow", "the archer '" + a->gameObject().name() + "' has no bow");
    if (!right || !left)
        contentError(*this, "Player/RightHand", "the archer '" + a->gameObject().name() + "' has no hands to draw with");
    // Without a draw, or without both hands, the string goes back to rest, so a cancelled draw
    // leaves no stretched string behind.
    if (!drawing || !right || !left) {
        if (string) string->rest();
        return;
    }
    const Vector3 from = right->position(), to = left->position();
    if (string) string->pullTo(from);
    Transform* nock = findNamed(*a, "NockedArrow");
    if (!nock) {
        contentError(*this, "Player/NockedArrow", "the archer '" + a->gameObject().name() + "' has no nocked arrow");
        return;
    }
    // Hands within a millimetre of each other give no usable direction, so the archer's forward is
    // used instead.
    const Vector3 dir = (to - from).sqrMagnitude() > 1e-6f ? (to - from).normalized() : a->forward();
    nock->setPosition(from + dir * 0.38f);
    nock->setRotation(Quaternion::lookRotation(dir));
}

// The body turns by yaw alone and stays upright, while the camera also tilts by pitch. The
// shoulder pivot follows the body rotation, so looking up or down swings the camera around a fixed
// point at CameraDistance.
void ArcherAim::placeCamera() {
    Transform* a = archer();
    if (!a) return;
    const Quaternion body = Quaternion::euler({0, baseYaw_ + yaw, 0});
    a->setRotation(body);
    if (Camera* cam = aimCamera.get()) {
        const Quaternion view = Quaternion::euler({-pitch, baseYaw_ + yaw, 0});
        const Vector3 pivot = a->position() + body * Shoulder;
        cam->transform().setPosition(pivot + view * Vector3{0, 0, -CameraDistance});
        cam->transform().setRotation(view);
    }
}

// A drag along the longer screen side turns the aim by DragDegrees at any resolution: on a 1280 by
// 720 screen each pixel is DragDegrees / 1280. The 1 prevents division by zero when the screen has
// no size.
float ArcherAim::degreesPerPixel() const { return DragDegrees / std::max({1, Screen::width(), Screen::height()}); }

Vector3 ArcherAim::aimPoint() const {
    Camera* cam = aimCamera.get();
    if (!cam) {
        contentError(*this, "aimCamera", "no aiming camera: arrows fly straight ahead");
        return launchPoint() + Vector3::forward() * 50;
    }
    const Vector3 origin = cam->transform().position();
    const Vector3 dir = cam->transform().forward();
    RaycastHit hit;
    // Past the archer himself: the view ray starts behind his shoulder.
    const float skip = CameraDistance + 0.5f;
    // The camera sits CameraDistance behind the pivot, so the ray begins half a unit beyond it and
    // reaches 150 units from there. Triggers are ignored, so they do not catch the aim.
    if (Physics::raycast(origin + dir * skip, dir, hit, 150, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
        return hit.point;
    // With nothing hit, a point 120 units from the camera stands in, so the arrow still follows
    // the crosshair.
    return origin + dir * 120;
}

Vector3 ArcherAim::launchPoint() const {
    Transform* a = archer();
    return a ? a->transformPoint(BowPoint) : BowPoint;
}

// Flies the straight line at the given speed and adds just enough lift to cancel the fall over
// that time. For 20 units at speed 40 with g = 10, t is 0.5 and the lift 2.5; it raises the arrow
// by 1.25, which equals the drop of 0.5 * 10 * 0.25. The lift comes on top of the given speed. A
// near-zero distance or non-positive speed skips the division.
Vector3 ArcherAim::launchVelocity(Vector3 from, Vector3 to, float speed, float g) {
    const Vector3 d = to - from;
    const float dist = d.magnitude();
    if (dist < 1e-4f || speed <= 0) return Vector3::forward() * speed;
    const float t = dist / speed;
    return d / t + Vector3{0, 0.5f * g * t, 0};
}

// Checks neither the draw nor canShoot; endDraw does that before calling, whereas a script calling
// the registered operation bypasses both.
void ArcherAim::Loose() {
    GameObject* tmpl = ArrowPrefab.get();
    if (!tmpl) {
        contentError(*this, "ArrowPrefab", "no arrow template: the bow cannot shoot");
        return;
    }
    const Vector3 from = launchPoint();
    float g = 0;
    // Gravity points down with a negative y, so the sign is flipped to give launchVelocity a
    // positive pull. A template that ignores gravity keeps g at 0 and gets a straight shot.
    if (auto rb = tmpl->getComponent<Rigidbody>(); rb && rb->useGravity) g = -Physics::gravity().y;
    const Vector3 v = launchVelocity(from, aimPoint(), ArrowSpeed, g);
    GameObject& arrow = instantiate(*tmpl, from, Quaternion::lookRotation(v.normalized()));
    arrow.setActive(true);
    if (auto rb = arrow.getComponent<Rigidbody>()) rb->setVelocity(v);
    shots += 1;
    if (auto src = getComponent<AudioSource>()) src->playOneShot(src->clip());
    // Raised last, so listeners already see the raised shot count and the arrow in motion.
    onRelease.invoke();
}

void ArrowFlight::FixedUpdate() {
    auto rb = getComponent<Rigidbody>();
    if (!rb || rb->isKinematic) return;
    const Vector3 v = rb->velocity();
    // Points the arrow along its path as it arcs. At a speed of 1 or less the last heading is
    // kept, since a nearly still arrow has no steady direction.
    if (v.sqrMagnitude() > 1) transform().setRotation(Quaternion::lookRotation(v.normalized()));
}

void ArrowFlight::Update() {
    age_ += Time::deltaTime();
    auto rb = getComponent<Rigidbody>();
    // A stuck arrow (kinematic) is its own component's business; one still flying is lost.
    if (age_ > lifetime && rb && !rb->isKinematic) destroy(&gameObject());
}

DD_REGISTER(ArcherAim) {
    t.field("aimCamera", &ArcherAim::aimCamera);
    t.field("ArrowPrefab", &ArcherAim::ArrowPrefab);
    t.field("crosshair", &ArcherAim::crosshair);
    t.field("hint", &ArcherAim::hint);
    t.field("ArrowSpeed", &ArcherAim::ArrowSpeed);
    t.field("MinDraw", &ArcherAim::MinDraw);
    t.field("DragDegrees", &ArcherAim::DragDegrees);
    t.field("TurnRate", &ArcherAim::TurnRate);
    t.field("PadSensitivity", &ArcherAim::PadSensitivity);
    t.field("YawLimit", &ArcherAim::YawLimit);
    t.field("PitchMin", &ArcherAim::PitchMin);
    t.field("PitchMax", &ArcherAim::PitchMax);
    t.field("Shoulder", &ArcherAim::Shoulder);
    t.field("CameraDistance", &ArcherAim::CameraDistance);
    t.field("BowPoint", &ArcherAim::BowPoint);
    t.field("yaw", &ArcherAim::yaw);
    t.field("pitch", &ArcherAim::pitch);
    t.field("drawing", &ArcherAim::drawing);
    t.field("drawTime", &ArcherAim::drawTime);
    t.field("shots", &ArcherAim::shots);
    t.field("onRelease", &ArcherAim::onRelease);
    t.property("canShoot", &ArcherAim::canShoot, nullptr);
    t.property("aimPoint", &ArcherAim::aimPoint, nullptr);
    t.op("Loose", &ArcherAim::Loose);
}

DD_REGISTER(ArrowFlight) { t.field("lifetime", &ArrowFlight::lifetime); }

}  // namespace dd
