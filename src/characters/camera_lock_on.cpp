/*
 * A repeated search and a lock share this component. The search filters colliders by distance,
 * angle and line of sight, refills visibleTargets, wires the lock buttons and tells guards when
 * they enter or leave view. The lock changes three things together: the rig's focus and offsets,
 * the player's stance and the interface buttons. Both ways of locking go through lockCamera, and
 * BattleModeOff undoes its changes from the saved offsets.
 */
#include "characters/camera_lock_on.h"

#include <algorithm>

#include "characters/character_hub.h"
#include "characters/enemy.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(CameraLockOn) {
    t.field("RunTimePerSecond", &CameraLockOn::RunTimePerSecond);
    t.field("RayCastOffSet", &CameraLockOn::RayCastOffSet);
    t.field("viewRadius", &CameraLockOn::viewRadius);
    t.field("viewAngle", &CameraLockOn::viewAngle);
    t.field("targetMask", &CameraLockOn::targetMask);
    t.field("obstacleMask", &CameraLockOn::obstacleMask);
    t.field("visibleTargets", &CameraLockOn::visibleTargets, false);
    t.field("cam", &CameraLockOn::cam, false);
    t.field("player", &CameraLockOn::player, false);
    t.field("manager", &CameraLockOn::manager, false);
    t.field("LockSide", &CameraLockOn::LockSide);
    t.field("LockRaise", &CameraLockOn::LockRaise);
    t.op("BattleModeOn", &CameraLockOn::BattleModeOn);
    t.op("BattleModeOnAuto", &CameraLockOn::BattleModeOnAuto);
    t.op("BattleModeOff", &CameraLockOn::BattleModeOff);
    t.op("FindVisibleTargets", &CameraLockOn::FindVisibleTargets);
}

CharacterHub* CameraLockOn::hub() const { return serviceOf<CharacterHub>(manager); }

UIManager* CameraLockOn::hubUI() const {
    CharacterHub* h = hub();
    return h ? h->uiManager().get() : nullptr;
}

// Keeps the fighter once found and otherwise asks the hub again on each call. It can still return
// null, so callers test the result.
Humanoid* CameraLockOn::playerFighter() {
    if (!player)
        if (CharacterHub* h = hub())
            if (Ref<GameObject> p = h->playerObject()) player = p->getComponent<Humanoid>();
    return player.get();
}

void CameraLockOn::OnEnable() { StartCoroutine(searchLoop()); }

void CameraLockOn::Start() {
    cam = getComponent<FreeLookCam>();
    CharacterHub* h = CharacterHub::live();
    // Must be set before playerFighter() below, which reaches the hub through manager.
    manager = h ? LiveService<MissionHub>::owner() : Ref<Component>();
    player = nullptr;
    playerFighter();
    if (UIManager* ui = h ? h->uiManager().get() : nullptr) {
        if (Button* unlock = ui->unLockBtn.get()) {
            unlock->onClick.addListener([self = Ref<CameraLockOn>(this)] {
                if (self) self->BattleModeOff();
            });
            // Hidden until a lock is made; BattleModeOn and BattleModeOnAuto show it.
            unlock->gameObject().setActive(false);
        }
    }
}

Co CameraLockOn::searchLoop() {
    // The loop ends once the object is inactive, and OnEnable starts a new one.
    while (gameObject().activeInHierarchy()) {
        co_await Seconds{RunTimePerSecond};
        FindVisibleTargets();
    }
}

void CameraLockOn::FindVisibleTargets() {
    visibleTargets.clear();
    const Vector3 me = transform().position();
    List<Ref<Enemy>> inView;
    {
        const Physics::QueryBatch batch;  // wiring the buttons changes nothing the physics sees
        for (const Ref<Collider>& c : Physics::overlapSphere(me, viewRadius, targetMask.value)) {
            if (!c) continue;
            Transform& g = c->transform();
            const Vector3 dir = (g.position() - me).normalized();
            // Half the angle applies to each side, so 120 allows up to 60 degrees from forward.
            // Written as a negated "less than", the test also rejects an angle that is not a
            // number.
            if (!(Vector3::angle(transform().forward(), dir) < viewAngle * 0.5f)) continue;
            // The ray starts RayCastOffSet higher but keeps the unraised direction, so it runs
            // parallel to the line between the two positions. An obstacle within that distance
            // hides the target.
            if (Physics::raycast(me + Vector3::up() * RayCastOffSet, dir, Vector3::distance(me, g.position()), obstacleMask.value))
                continue;
            if (Ref<Enemy> guard = c->getComponentInParent<Enemy>()) {
                if (guard->LockBtn) {
                    // The search repeats many times a second, so without this the listeners would
                    // pile up and one click would lock many times. It also means that a listener
                    // added to this button elsewhere does not survive the next search.
                    guard->LockBtn->onClick.removeAllListeners();
                    Ref<Transform> target(g);
                    guard->LockBtn->onClick.addListener([self = Ref<CameraLockOn>(this), target] {
                        if (self) self->BattleModeOn(target);
                    });
                }
                inView.push_back(guard);
            }
            // Colliders with no Enemy above them are listed too, so BattleModeOnAuto can lock on
            // to one.
            visibleTargets.push_back(Ref<Transform>(g));
        }
    }
    // What this search saw is what the player sees: the guards that dropped out of it hide
    // their rings and bars, the ones that came into it show them.
    for (const Ref<Enemy>& e : guardsInView_)
        if (e && std::find(inView.begin(), inView.end(), e) == inView.end()) e->setInPlayersView(false);
    for (const Ref<Enemy>& e : inView) e->setInPlayersView(true);
    // Replaced last, because the loop above compares the previous search's guards with the new
    // ones.
    guardsInView_ = std::move(inView);
}

void CameraLockOn::BattleModeOn(Ref<Transform> target) {
    Humanoid* p = playerFighter();
    if (p && p->Controller && p->Controller->ArcherMode()) return;
    UIManager* ui = hubUI();
    // Archer mode cannot be chosen from its button during the lock; BattleModeOff enables it
    // again.
    if (ui && ui->archerModeBtn) ui->archerModeBtn->setInteractable(false);
    lockCamera(target);
    if (p && p->Controller) p->Controller->setBattleMode(true);
    if (ui && ui->unLockBtn) ui->unLockBtn->gameObject().setActive(true);
}

void CameraLockOn::lockCamera(Ref<Transform> target) {
    if (!cam) return;
    cam->focus = true;
    cam->PlayerLock = true;
    cam->focusTarget = target;
    // The free offsets are saved only on the first lock. Changing target while locked would
    // otherwise save the locked values as the free ones. With a free Height of 2 and a LockRaise
    // of 1.4, each lock gives 0.6, however often the target changes.
    if (!sideSet_) {
        freeSide_ = cam->Side;
        freeHeight_ = cam->Height;
    }
    sideSet_ = true;
    cam->Side = LockSide;
    cam->Height = freeHeight_ - LockRaise;
}

void CameraLockOn::BattleModeOnAuto() {
    if (visibleTargets.empty()) return;
    Humanoid* p = playerFighter();
    // The first entry is whatever the physics query returned first in the last search, not
    // necessarily the nearest target.
    lockCamera(visibleTargets[0]);
    if (p && p->Controller) p->Controller->setBattleMode(true);
    if (UIManager* ui = hubUI(); ui && ui->unLockBtn) ui->unLockBtn->gameObject().setActive(true);
}

void CameraLockOn::BattleModeOff() {
    Humanoid* p = playerFighter();
    if (p && p->Controller && p->Controller->ArcherMode()) return;
    UIManager* ui = hubUI();
    if (ui && ui->archerModeBtn) ui->archerModeBtn->setInteractable(true);
    if (cam) {
        cam->focus = false;
        cam->PlayerLock = false;
        cam->focusTarget = nullptr;
        // Release can come with no lock held, for instance when an NPC dies. The saved offsets
        // mean nothing then, so the rig's own are left alone.
        if (sideSet_) {
            cam->Side = freeSide_;
            cam->Height = freeHeight_;
        }
    }
    // Cleared even without a rig, so the next lock saves the free offsets afresh.
    sideSet_ = false;
    if (p && p->Controller) p->Controller->setBattleMode(false);
    if (ui && ui->unLockBtn) ui->unLockBtn->gameObject().setActive(false);
}

}  // namespace dd
