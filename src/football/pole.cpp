/*
 * Filters collisions down to the ball's, then passes each one to the judge, the sound manager and
 * the keeper in turn, skipping whichever has no live instance.
 */
#include "football/pole.h"

#include "football/goal_determine.h"
#include "football/goal_keeper.h"
#include "football/sound_manager.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Pole) { t.field("_myPole", &Pole::_myPole); }

void Pole::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    Collider* col = collision.collider.get();
    const bool isBall = (other && other->compareTag("Ball")) || (col && col->gameObject().compareTag("Ball"));
    if (!isBall) return;
    if (GoalDetermine* judge = GoalDetermine::share.get()) {
        // A collision can arrive without contact points; the pole's own position then stands in,
        // so the judge still gets a place.
        const Vector3 point = collision.contactCount() > 0 ? collision.getContact(0).point : transform().position();
        judge->hitPole(_myPole, point);
    }
    if (SoundManager* sounds = SoundManager::share.get()) sounds->playSoundSFX(SOUND_NAME::Ball_Hit_Bar);
    if (GoalKeeper* gk = GoalKeeper::share.get()) gk->_isTouchedTheBall = 0;
}

}  // namespace dd
