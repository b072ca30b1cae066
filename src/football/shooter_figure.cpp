/*
 * Places the player's footballer beside the ball and drives its animations from two shot events.
 * Awake connects both handlers, and OnDestroy cuts them so that a later event cannot call a
 * destroyed object. OnNewTurn reads the ball's position when it runs, so the ball has to be at its
 * new spot by then.
 */
#include "football/shooter_figure.h"

#include <cmath>

#include "football/shoot.h"
#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"
#include "platform/render/screen.h"

namespace dd {

void ShooterFigure::Awake() {
    turn_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnNewTurn(); });
    shoot_ = Shoot::EventShoot.connect([this] { OnShoot(); });
}

// Shown only for the chosen character, which happens after the first turn was prepared.
void ShooterFigure::OnEnable() {
    if (Shoot::share) OnNewTurn();
}

void ShooterFigure::OnDestroy() {
    turn_.disconnect();
    shoot_.disconnect();
}

// The goal is the world origin, so the way to it is the negated ball position. Ball at (0, 0, -20)
// on a landscape screen: toGoal (0, 0, 1), left (-1, 0, 0), figure at (-1.1, 0, -20.5).
void ShooterFigure::OnNewTurn() {
    Shoot* shot = Shoot::share.get();
    if (!shot) return;
    Vector3 b = shot->transform().position();
    b.y = 0;
    Vector3 toGoal = (-b).normalized();
    // A ball over the origin gives no direction to face.
    if (toGoal.sqrMagnitude() < 1e-6f) toGoal = Vector3::forward();
    const Vector3 left{-toGoal.z, 0, toGoal.x};
    const float side = Screen::width() < Screen::height() ? portraitSideOffset : sideOffset;
    transform().setPosition(b - toGoal * distanceBehind + left * side);
    transform().setRotation(Quaternion::lookRotation(toGoal));
    if (auto anim = getComponent<Animator>()) anim->play("idle", 0, 0);
}

void ShooterFigure::OnShoot() {
    if (auto anim = getComponent<Animator>()) anim->setTrigger("Kick");
}

DD_REGISTER(ShooterFigure) {
    t.field("distanceBehind", &ShooterFigure::distanceBehind);
    t.field("sideOffset", &ShooterFigure::sideOffset);
    t.field("portraitSideOffset", &ShooterFigure::portraitSideOffset);
    t.op("OnNewTurn", &ShooterFigure::OnNewTurn);
    t.op("OnShoot", &ShooterFigure::OnShoot);
}

}  // namespace dd
