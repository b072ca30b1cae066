// TutorialGoal: one lesson of the training mission, watched once armed: walking a few metres,
// turning the camera, swinging the sword, shooting an arrow in archer mode (and putting the bow
// away again), hiding, taking a guard down, or reaching a spot. When the player has done it the
// goal runs OnDone once (the next card, or the mission's completion). Arm() comes from the card's
// button. Depends on the mission hub, the fighters and the virtual input.
#pragma once
#include "characters/enemy.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

enum class TutorialTask { Move, Look, Sword, ArcherShot, Hide, TakeDown, Reach };
DD_ENUM(TutorialTask, {"Move", 0}, {"Look", 1}, {"Sword", 2}, {"ArcherShot", 3}, {"Hide", 4}, {"TakeDown", 5}, {"Reach", 6})

class TutorialGoal : public Behaviour {
    DD_OBJECT(TutorialGoal, Behaviour)
public:
    TutorialTask task = TutorialTask::Move;
    /// Metres walked (Move), degrees turned (Look) or swings (Sword) it takes.
    float amount = 4;
    /// The guard to take down (TakeDown).
    Ref<Enemy> guard;
    /// The spot to reach and how near (Reach).
    Ref<Transform> spot;
    float radius = 2;
    EventList<> OnDone;
    bool armed = false;
    bool done = false;
    /// How far along the lesson is, in the goal's own unit.
    float progress = 0;

    /// Starts watching from now; a goal already done stays done.
    void Arm();
    void Update() override;

private:
    bool check();
    Vector3 lastPosition_;
    float lastLook_ = 0;
    bool shot_ = false;
};

}  // namespace dd
