/*
 * Watches for one tutorial task and fires OnDone once when it is met. Arm must come first: it
 * clears the progress and records the player's position and look angle as starting points. Update
 * then calls check each frame, which adds to progress or tests a condition according to task,
 * until done is set for good.
 */
#include "archery/tutorial_goal.h"

#include <cmath>

#include "archery/archery_manager_updated.h"
#include "archery/arrows.h"
#include "characters/player.h"
#include "characters/third_person_movement_controller.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"

namespace dd {

DD_REGISTER(TutorialGoal) {
    t.field("task", &TutorialGoal::task);
    t.field("amount", &TutorialGoal::amount);
    t.field("guard", &TutorialGoal::guard);
    t.field("spot", &TutorialGoal::spot);
    t.field("radius", &TutorialGoal::radius);
    t.field("OnDone", &TutorialGoal::OnDone);
    t.field("armed", &TutorialGoal::armed, false);
    t.field("done", &TutorialGoal::done, false);
    t.field("progress", &TutorialGoal::progress, false);
    t.op("Arm", &TutorialGoal::Arm);
}

namespace {
GameObject* hubPlayer() {
    Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance;
    return hub && hub->Player ? hub->Player.get() : nullptr;
}
}  // namespace

void TutorialGoal::Arm() {
    // Arming again does nothing, so progress under way is not lost and a finished goal does not
    // restart.
    if (armed || done) return;
    armed = true;
    progress = 0;
    shot_ = false;
    // Without a fresh starting point, the first check would count the way walked before arming.
    if (GameObject* p = hubPlayer()) lastPosition_ = p->transform().position();
    if (Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance; hub && hub->MainCamera) lastLook_ = hub->MainCamera->m_LookAngle;
}

void TutorialGoal::Update() {
    if (!armed || done) return;
    if (!check()) return;
    // Set before the callbacks run, so a handler that calls Arm on this goal finds it finished.
    done = true;
    OnDone.invoke();
}

bool TutorialGoal::check() {
    GameObject* player = hubPlayer();
    if (!player) return false;
    switch (task) {
        case TutorialTask::Move: {
            Vector3 now = player->transform().position();
            Vector3 step = now - lastPosition_;
            // Only ground distance counts, so jumping or falling adds nothing. A step of (3, 2, 4)
            // adds 5.
            step.y = 0;
            progress += step.magnitude();
            lastPosition_ = now;
            return progress >= amount;
        }
        case TutorialTask::Look: {
            Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance;
            if (!hub || !hub->MainCamera) return false;
            // The shortest turn is used, so going from 350 to 10 degrees adds 20, not 340. The
            // absolute value lets turns to either side add up instead of cancelling out.
            progress += std::fabs(mathf::deltaAngle(lastLook_, hub->MainCamera->m_LookAngle));
            lastLook_ = hub->MainCamera->m_LookAngle;
            return progress >= amount;
        }
        case TutorialTask::Sword:
            if (VirtualInput::getButtonDown("Attack")) progress += 1;
            return progress >= amount;
        case TutorialTask::ArcherShot: {
            // An arrow loosed in archer mode, then the bow put away for the sword again.
            for (const Ref<Arrows>& a : findObjectsOfType<Arrows>())
                if (a && !a->gameObject().destroyPending()) shot_ = true;
            progress = shot_ ? 1 : 0;
            auto move = player->getComponent<ThirdPersonMovementController>();
            return shot_ && move && !move->ArcherMode();
        }
        // Hiding shows as the loss of the "Player" tag, so this works only as long as the hub's
        // Hide removes it.
        case TutorialTask::Hide: return !player->compareTag("Player");
        case TutorialTask::TakeDown: return guard && guard->isDead;
        case TutorialTask::Reach:
            // Measured in all three axes, height included, and a distance equal to radius counts
            // as reached.
            return spot && Vector3::distance(player->transform().position(), spot->position()) <= radius;
    }
    return false;
}

}  // namespace dd
