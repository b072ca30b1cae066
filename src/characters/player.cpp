/*
 * Turns input into the player's sword, bow and stealth moves. Update stores button edges that no
 * physics step has taken; FixedUpdate takes them, then runs the attack, archery and stealth
 * handlers, which rely on the flags it has just set. ArcherMode changes weapon models, camera rig
 * and movement controller together, and archerMode decides whether the archery or the stealth
 * handler does its work. StealthHandler picks StealthTarget and shows the button, and StealthKill
 * checks that target again before striking.
 */
#include "characters/player.h"

#include <algorithm>
#include <cmath>

#include "characters/character_hub.h"
#include "characters/enemy.h"
#include "characters/free_look_cam.h"
#include "platform/core/content_error.h"
#include "platform/camerarig/protect_camera_from_wall_clip.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/render/camera.h"

namespace dd {

DD_REGISTER(Player) {
    t.field("Detect", &Player::Detect);
    t.field("AimPoint", &Player::AimPoint);
    t.field("BowAimPoint", &Player::BowAimPoint);
    t.field("ShowBow", &Player::ShowBow);
    t.field("ShowSword", &Player::ShowSword);
    t.field("ShowArrow", &Player::ShowArrow);
    t.field("HandBow", &Player::HandBow);
    t.field("HandSword", &Player::HandSword);
    t.field("ArrowPrefab", &Player::ArrowPrefab);
    t.field("ArrowForce", &Player::ArrowForce);
    t.field("CameraZoom", &Player::CameraZoom);
    t.field("distance", &Player::distance);
    t.field("height", &Player::height);
    t.field("side", &Player::side);
    t.field("AimIk", &Player::AimIk, false);
    t.field("CanShoot", &Player::CanShoot);
    t.field("DefaultCameraZoom", &Player::DefaultCameraZoom, false);
    t.field("ArcherEnemy", &Player::ArcherEnemy);
    t.field("StealthRadius", &Player::StealthRadius);
    t.field("StealthLayerMask", &Player::StealthLayerMask);
    t.field("StealthTarget", &Player::StealthTarget);
    t.field("StealthReach", &Player::StealthReach);
    t.field("StealthBehind", &Player::StealthBehind);
    // Has no setter: changing the flag alone would leave the models, camera and controller in the
    // other mode, so ArcherMode does it.
    t.property("archerMode", &Player::archerModeOn, nullptr);
    t.op("WeoaponInt", &Player::WeoaponInt);
    t.op("ArcherMode", &Player::ArcherMode);
    t.op("StealthKill", &Player::StealthKill);
    t.op("ArrowDrawStart", &Player::ArrowDrawStart);
    t.op("ArrowDraw", &Player::ArrowDraw);
    t.op("ArrowDrawEnd", &Player::ArrowDrawEnd);
    t.op("LunchArrow", &Player::LunchArrow);
    t.op("AttackHandler", &Player::AttackHandler);
    t.op("ArcheryHandler", &Player::ArcheryHandler);
    t.op("StealthHandler", &Player::StealthHandler);
}

namespace {
void shown(const Ref<GameObject>& g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

Ref<Camera> Player::camera() const {
    if (MissionHub* hub = MissionHub::live())
        if (Ref<Camera> c = hub->mainCamera()) return c;
    return Camera::main();
}

void Player::Start() {
    Humanoid::Start();
    // This is the view ArcheryHandler eases back to; without a camera the field keeps its value.
    if (Ref<Camera> c = camera()) DefaultCameraZoom = c->fieldOfView;
    GetRefferences();
    WeoaponInt();
}

void Player::GetRefferences() {
    Humanoid::GetRefferences();
    AimIk = getComponentInChildren<AimIK>(true);
}

void Player::Gethealth() {
    if (UIManager* ui = CharacterHub::liveUI(); ui && ui->Healthbar) healthBar = ui->Healthbar;
    // The range must be set before Humanoid::Gethealth starts the bar, because barAnimation clamps
    // to it: with maxhealth 150 and a bar ending at 100, the bar would stop at 100.
    if (healthBar) healthBar->maxValue = maxhealth;
    Humanoid::Gethealth();
}

void Player::Attack(Ref<Collider> other) { Humanoid::Attack(other); }

// These five settings match archerMode being false, and ArcherMode applies the same ones when it
// switches off; keep the two in step.
void Player::WeoaponInt() {
    shown(HandSword, false);
    shown(HandBow, false);
    shown(ShowSword, false);
    shown(ShowArrow, false);
    shown(ShowBow, true);
}

// In a frame without a step, takenFrame is older than the current frame, so a tap is kept as
// pending. Several taps before the next step merge into one, since pending is a flag.
void Player::Latch::frameEnd(bool edge) {
    if (edge && takenFrame != Input::frame()) pending = true;
}

// If an edge falls in frame 12 and two steps run, the first stores 12 in takenFrame and returns
// true, and the second finds 12 and returns false. Taking a pending edge leaves takenFrame alone,
// so a new edge in that same frame still counts.
bool Player::Latch::take(bool edge) {
    if (pending) {
        pending = false;
        return true;
    }
    if (edge && takenFrame != Input::frame()) {
        takenFrame = Input::frame();
        return true;
    }
    return false;
}

void Player::Update() {
    attack_.frameEnd(VirtualInput::getButtonDown("Attack"));
    fireUp_.frameEnd(VirtualInput::getButtonUp("Fire"));
}

void Player::FixedUpdate() {
    // Both latches are emptied on every step, even with the bow away; otherwise an old release
    // would stay pending and could shoot later in archer mode.
    attackPressed_ = attack_.take(VirtualInput::getButtonDown("Attack"));
    fireReleased_ = fireUp_.take(VirtualInput::getButtonUp("Fire"));
    AttackHandler();
    ArcheryHandler();
    StealthHandler();
    // Locked on to a guard the player fights with his sword drawn; otherwise it stays away.
    const bool sword = Controller && Controller->BattleMode() && !archerMode;
    if (HandSword && HandSword->activeSelf() != sword) HandSword->setActive(sword);
}

void Player::AttackHandler() {
    if (attackPressed_) Humanoid::Attack();
}

void Player::ArcheryHandler() {
    if (!archerMode) return;
    Ref<Camera> cam = camera();
    CharacterHub* hub = CharacterHub::live();
    Ref<FreeLookCam> rig = hub ? hub->cameraRig() : Ref<FreeLookCam>();
    const float dt = Time::deltaTime();
    aimHit_ = false;
    if (cam) {
        const Vector3 fwd = cam->transform().forward();
        RaycastHit hit;
        // The ray begins 2 units in front of the camera, so nearer colliders are passed over.
        // Turning BowAimPoint to the hit makes its forward the arrow's direction in LunchArrow.
        if (Physics::raycast(cam->transform().position() + fwd * 2, fwd, hit, mathf::Infinity, ArcherEnemy.value)) {
            if (AimPoint) AimPoint->setPosition(hit.point);
            if (BowAimPoint && AimPoint) BowAimPoint->lookAt(*AimPoint);
            aimHit_ = true;
        }
    }
    // Layer 2 is read only when the animator has at least three layers. A shot needs its Aim
    // state, so releasing Fire before that launches nothing.
    CanShoot = m_Animator && m_Animator->layerCount() > 2 && m_Animator->getCurrentAnimatorStateInfo(2).isName("Aim");
    if (fireReleased_ && CanShoot) {
        shown(ShowArrow, false);
        if (m_Animator) m_Animator->setBool("Shoot", false);
        LunchArrow();
        if (rig) rig->Archery = false;
    } else if (cam) {
        cam->fieldOfView = mathf::lerp(cam->fieldOfView, DefaultCameraZoom, 2 * dt);
    }
    if (VirtualInput::getButton("Fire")) {
        if (cam) cam->fieldOfView = mathf::lerp(cam->fieldOfView, CameraZoom, 2 * dt);
        if (m_Animator) m_Animator->setBool("Shoot", true);
        if (rig) rig->Archery = true;
    }
}

void Player::LunchArrow() {
    if (!CanShoot) return;
    if (!ArrowPrefab) {
        contentError(*this, "ArrowPrefab", "no arrow template: the bow cannot shoot");
        return;
    }
    if (!BowAimPoint) {
        contentError(*this, "BowAimPoint", "no point to shoot the arrow from");
        return;
    }
    // Cleared once the content checks pass, so a second call launches nothing until ArcheryHandler
    // finds the Aim state again.
    CanShoot = false;
    Ref<Camera> cam = camera();
    const Vector3 fwd = cam ? cam->transform().forward() : transform().forward();
    const Quaternion rot = BowAimPoint->rotation() * Quaternion::euler(fwd.x, fwd.y, fwd.z);
    GameObject& arrow = instantiate(ArrowPrefab->gameObject(), BowAimPoint->position(), rot);
    // The bow sits beside the camera's line: an arrow flying along the camera's forward from
    // there would pass beside what the cross-hair is on, so it flies at the aimed point.
    const Vector3 dir = aimHit_ ? BowAimPoint->forward() : fwd;
    // ArrowForce acts as a speed: the velocity is set directly, so the arrow's mass plays no part
    // in the launch.
    if (Ref<Rigidbody> rb = arrow.getComponent<Rigidbody>()) rb->setVelocity(dir * ArrowForce);
}

void Player::ArcherMode() {
    CharacterHub* hub = CharacterHub::live();
    Ref<FreeLookCam> rig = hub ? hub->cameraRig() : Ref<FreeLookCam>();
    Ref<ProtectCameraFromWallClip> protector = hub ? hub->cameraProtector() : Ref<ProtectCameraFromWallClip>();
    // Each branch undoes the other, so a model or component changed in one needs its counterpart
    // in the other. The controller keeps its own archerMode and has to be told as well.
    if (archerMode) {
        archerMode = false;
        shown(HandSword, false);
        shown(ShowSword, false);
        shown(ShowBow, true);
        shown(HandBow, false);
        if (AimIk) AimIk->setEnabled(false);
        if (rig) {
            rig->PlayerLock = false;
            rig->Distance = 4;
            rig->Height = 0;
            rig->Side = 0;
        }
        if (protector) protector->setEnabled(true);
        if (Controller) Controller->setArcherMode(false);
        shown(ShowArrow, false);
    } else {
        archerMode = true;
        shown(HandSword, false);
        shown(ShowSword, true);
        shown(ShowBow, false);
        shown(HandBow, true);
        if (rig) {
            rig->PlayerLock = true;
            rig->Distance = distance;
            rig->Height = height;
            rig->Side = side;
        }
        if (protector) protector->setEnabled(false);
        if (Controller) Controller->setArcherMode(true);
        if (AimIk) AimIk->setEnabled(true);
    }
}

void Player::StealthHandler() {
    UIManager* ui = CharacterHub::liveUI();
    Ref<GameObject> button = ui ? ui->StealthKillButton : Ref<GameObject>();
    // This return leaves StealthTarget as it was, which is why StealthKill has to test both flags
    // itself.
    if (archerMode || Detect) {
        shown(button, false);
        return;
    }
    StealthTarget = stealthTargetNear();
    if (StealthTarget) {
        const Vector3 dir = (StealthTarget->position() - transform().position()).normalized();
        // 0.7 is the cosine of about 45.6 degrees: a guard straight ahead gives 1 and shows the
        // button, one at the side gives 0 and hides it.
        shown(button, Vector3::dot(transform().forward(), dir) > 0.7f);
    } else {
        shown(button, false);
    }
}

Ref<Transform> Player::stealthTargetNear() {
    // The nearest guard that can be taken down, not whichever collider the search listed last
    // (a body lying near by, or a farther guard, would otherwise decide).
    const Vector3 me = transform().position();
    Ref<Transform> best;
    float bestDistance = mathf::Infinity;
    // StealthRadius gathers candidates widely and canTakeDown narrows them to StealthReach.
    // Distance is measured to the guard, not the collider, so several colliders of one guard tie
    // and the first one listed is kept.
    for (const Ref<Collider>& c : Physics::overlapSphere(me, StealthRadius, StealthLayerMask.value)) {
        if (!c) continue;
        Ref<Enemy> guard = c->getComponentInParent<Enemy>();
        if (!guard || !canTakeDown(*guard)) continue;
        const float d = Vector3::distance(me, guard->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = Ref<Transform>(c->transform());
        }
    }
    return best;
}

bool Player::canTakeDown(Enemy& guard) const {
    // A living guard that has not seen him, within a short reach of its back, with nothing
    // between them that would block the guard's own sight.
    if (guard.isDead || guard.Detect) return false;
    const Vector3 me = transform().position();
    const Vector3 at = guard.transform().position();
    Vector3 fromGuard = me - at;
    // Height is left out of the reach and the angle, but the sight ray below still includes it.
    fromGuard.y = 0;
    const float d = fromGuard.magnitude();
    if (d > StealthReach) return false;
    // The dot product is -1 straight behind the guard, 0 at its side and 1 in front. With
    // StealthBehind at 0.5, a player 45 degrees off the back gives about -0.71 and passes, while
    // one at the side fails. Standing on the guard's spot gives no direction, so the angle is not
    // tested.
    if (d > 1e-3f && Vector3::dot(guard.transform().forward(), fromGuard / d) > -StealthBehind) return false;
    const Vector3 from = me + Vector3::up() * 1.0f;
    const Vector3 to = at + Vector3::up() * 1.0f;
    const float gap = Vector3::distance(from, to);
    return gap < 1e-3f || !Physics::raycast(from, (to - from) / gap, gap, guard.obstacleMask.value);
}

void Player::snapBehind(Transform& guard) {
    transform().setPosition(guard.position() - guard.forward() * 1.0f);
    transform().setRotation(guard.rotation());
}

void Player::StealthKill() {
    if (!StealthTarget) return;
    Ref<Transform> target = StealthTarget;
    // The button may be pressed a moment after the guard turned or a wall came between.
    Ref<Enemy> victim = target->getComponentInParent<Enemy>();
    if (archerMode || Detect || !victim || !canTakeDown(*victim)) return;
    // The player is placed first, because the camera coroutine builds its view from his position
    // and facing.
    snapBehind(*target);
    StartCoroutine(stealthKillCamera());
    if (m_Animator) m_Animator->setTrigger("Kill");
    // With no attacker passed, Humanoid::Damage neither turns the guard towards the player nor
    // starts a hit pause, and the comment is shown instead of -1000.
    victim->Damage(1000, nullptr, "stealth", true);
}

Co Player::stealthKillCamera() {
    CharacterHub* hub = CharacterHub::live();
    Ref<FreeLookCam> rig = hub ? hub->cameraRig() : Ref<FreeLookCam>();
    UIManager* ui = hub ? hub->uiManager().get() : nullptr;
    Ref<GameObject> panel = ui ? ui->GamePlayPanel : Ref<GameObject>();
    Ref<Camera> cam = camera();
    // The wall-clip protection would pull the camera back onto the rig every frame.
    Ref<ProtectCameraFromWallClip> protector = hub ? hub->cameraProtector() : Ref<ProtectCameraFromWallClip>();
    // Remembered so that protection that was already off stays off after the close-up.
    const bool protecting = protector && protector->enabled();
    if (rig) rig->setEnabled(false);
    if (protector) protector->setEnabled(false);
    if (cam) {
        // From his right and a little ahead, at chest height, on the two of them (the guard a
        // step ahead): far enough back that both fit across the screen whatever its shape.
        const float fov = 25;
        const Vector3 focus = transform().position() + transform().forward() * 0.5f + transform().up() * 1.1f;
        const Vector3 dir = (transform().right() * 2.6f + transform().forward() * 1.0f + transform().up() * 0.35f).normalized();
        const float halfTan = std::tan(fov * 0.5f * mathf::Deg2Rad);
        const float wide = 2.4f, tall = 2.3f;  // what must fit round the focus, metres
        // The greater distance wins. At 25 degrees halfTan is about 0.222, so the height needs
        // 5.2, while the width needs 3.0 on a 16:9 screen but 10.8 at an aspect of 0.5. The floor
        // of 0.1 keeps a zero aspect out of the division.
        const float back = std::max(tall / (2 * halfTan), wide / (2 * halfTan * std::max(cam->aspect(), 0.1f)));
        Transform& ct = cam->transform();
        ct.setPosition(focus + dir * back);
        ct.lookAt(focus);
        cam->fieldOfView = fov;
    }
    shown(panel, false);
    if (StealthTarget) snapBehind(*StealthTarget);
    co_await Seconds{2.0f};
    if (cam) cam->fieldOfView = 60;
    if (rig) rig->setEnabled(true);
    if (protector && protecting) protector->setEnabled(true);
    shown(panel, true);
}

void Player::ArrowDrawStart() {
    if (AimIk) AimIk->setEnabled(false);
}

// The arrow stays visible until ArcheryHandler hides it on the shot or ArcherMode does on leaving
// the bow.
void Player::ArrowDraw() { shown(ShowArrow, true); }

void Player::ArrowDrawEnd() {
    if (AimIk) AimIk->setEnabled(true);
}

}  // namespace dd
