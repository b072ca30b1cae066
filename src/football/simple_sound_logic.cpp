/*
 * Turns three game events into calls on the shared SoundManager, which must exist before the first
 * of them arrives. The connections are made in Start and cut in OnDestroy, so no handler runs on a
 * destroyed component.
 */
#include "football/simple_sound_logic.h"

#include "football/goal_determine.h"
#include "football/goal_keeper.h"
#include "football/shoot.h"
#include "football/sound_manager.h"
#include "platform/core/type_builder.h"

namespace dd {

void SimpleSoundLogic::Start() {
    shoot_ = Shoot::EventShoot.connect([this] { OnShoot(); });
    hitGK_ = GoalKeeper::EventBallHitGK.connect([this] { OnBallHitGK(); });
    goal_ = GoalDetermine::EventFinishShoot.connect([this](bool g, Area a) { OnGoal(g, a); });
}

void SimpleSoundLogic::OnDestroy() {
    shoot_.disconnect();
    hitGK_.disconnect();
    goal_.disconnect();
}

void SimpleSoundLogic::OnShoot() { SoundManager::share->playSoundSFX(SOUND_NAME::Shoot); }

void SimpleSoundLogic::OnBallHitGK() { SoundManager::share->playSoundSFX(SOUND_NAME::GoalKeeper_Catch); }

// A miss plays one sound and returns. A goal plays two at once, which works because the manager
// gives each sound its own source.
void SimpleSoundLogic::OnGoal(bool isGoal, Area area) {
    if (!isGoal) {
        SoundManager::share->playSoundSFX(SOUND_NAME::Crowd_Out);
        return;
    }
    // Area::None counts as an ordinary goal; the remaining areas earn the extra signal.
    const bool plain = area == Area::Normal || area == Area::None;
    SoundManager::share->playSoundSFX(plain ? SOUND_NAME::Ball_Hit_Goal : SOUND_NAME::Ball_Hit_Goal_Extra);
    SoundManager::share->playSoundSFX(SOUND_NAME::Crowd_Goal);
}

DD_REGISTER(SimpleSoundLogic) {
    t.op("OnShoot", &SimpleSoundLogic::OnShoot);
    t.op("OnBallHitGK", &SimpleSoundLogic::OnBallHitGK);
    t.op("OnGoal", &SimpleSoundLogic::OnGoal);
}

}  // namespace dd
