/*
 * Ties an AI shot to each prepared turn through a signal connection held from Awake to OnDestroy,
 * while derived classes supply the starting flag and the scene set-up.
 */
#include "football/demo_auto_shot.h"

#include "football/run_after.h"
#include "football/shoot.h"
#include "football/shoot_ai.h"
#include "platform/core/type_builder.h"

namespace dd {

void DemoAutoShot::Awake() {
    // Overwrites any authored _autoShoot with the derived class's choice.
    _autoShoot = autoShootAtStart();
    turn_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnNewTurn(); });
}

void DemoAutoShot::OnDestroy() { turn_.disconnect(); }

void DemoAutoShot::Start() { StartCoroutine(startUp()); }

Co DemoAutoShot::startUp() {
    co_await EndOfFrame{};
    setUpScene();
}

void DemoAutoShot::OnNewTurn() {
    if (!_autoShoot) return;
    // The flag is tested when scheduling, so switching it off later leaves a pending shot in
    // place.
    RunAfter::runAfter(gameObject(), [] {
        if (ShootAI* ai = ShootAI::shareAI.get()) ai->shoot();
    }, shootAfter);
}

DD_REGISTER(DemoAutoShot) {
    t.field("_autoShoot", &DemoAutoShot::_autoShoot);
    t.field("shootAfter", &DemoAutoShot::shootAfter);
    t.property("AutoShoot", &DemoAutoShot::AutoShoot, &DemoAutoShot::setAutoShoot);
    t.op("OnNewTurn", &DemoAutoShot::OnNewTurn);
    t.op("OnToggle_AutoShoot", &DemoAutoShot::setAutoShoot);
}

}  // namespace dd
