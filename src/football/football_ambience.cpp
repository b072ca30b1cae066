/*
 * Starts the crowd's background sound and turns two shot events, a new turn and a ball contact,
 * into one-shot effects. The handlers look the shared sound manager up at the moment they run and
 * stay silent without one.
 */
#include "football/football_ambience.h"

#include "football/shoot.h"
#include "football/sound_manager.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(FootballAmbience) {
    t.field("crowd", &FootballAmbience::crowd);
    t.field("whistle", &FootballAmbience::whistle);
    t.field("ballContacts", &FootballAmbience::ballContacts);
    t.op("OnNewTurn", &FootballAmbience::OnNewTurn);
}

void FootballAmbience::Start() {
    if (SoundManager* sound = SoundManager::share.get(); sound && crowd) sound->playSoundBackGround(SOUND_NAME::BG_Crowd);
    turn_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnNewTurn(); });
    contact_ = Shoot::EventBallContact.connect([this](const Collision& c) { OnBallContact(c); });
    // The first turn was prepared before this started: whistle for it too.
    if (Shoot::share) OnNewTurn();
}

void FootballAmbience::OnDestroy() {
    // The connected lambdas capture this, so both connections end here; otherwise a later turn or
    // contact would call into a destroyed component.
    turn_.disconnect();
    contact_.disconnect();
}

void FootballAmbience::OnNewTurn() {
    if (SoundManager* sound = SoundManager::share.get(); sound && whistle) sound->playSoundSFX(SOUND_NAME::Whistle);
}

void FootballAmbience::OnBallContact(const Collision& collision) {
    if (!ballContacts) return;
    GameObject* other = collision.gameObject.get();
    SoundManager* sound = SoundManager::share.get();
    if (!other || !sound) return;
    // The tag of the object hit picks the effect; a contact with neither tag makes no sound here.
    if (other->compareTag("Wall")) sound->playSoundSFX(SOUND_NAME::Ball_Hit_Player_Wall);
    else if (other->compareTag("Net")) sound->playSoundSFX(SOUND_NAME::Ball_Hit_Net);
}

}  // namespace dd
