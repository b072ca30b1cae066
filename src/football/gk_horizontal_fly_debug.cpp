/*
 * Connects the keeper flight's settings with the panel's controls in both directions. Changes
 * published by GoalKeeperHorizontalFly arrive through two event connections and update the slider
 * and buttons, while input from the controls is written to the instance in its share. Those input
 * handlers need that share to be set when they run.
 */
#include "football/gk_horizontal_fly_debug.h"

#include "football/goal_keeper_horizontal_fly.h"
#include "football/number_text.h"
#include "platform/core/type_builder.h"

namespace dd {

void GKHorizontalFlyDebug::Awake() {
    share = this;
    // Both callbacks capture this, so the connections are kept and OnDestroy cuts them before the
    // panel goes away.
    fly_ = GoalKeeperHorizontalFly::EventChangeFlyDistance.connect([this](float v) { OnChangeFlyDistance(v); });
    control_ = GoalKeeperHorizontalFly::EventChangeIsAIControl.connect([this](bool b) { OnChangeIsAIControl(b); });
}

void GKHorizontalFlyDebug::OnDestroy() {
    fly_.disconnect();
    control_.disconnect();
}

void GKHorizontalFlyDebug::OnChangeFlyDistance(float v) {
    // Setting the value without notifying keeps an echoed change from coming back through the
    // slider as new input.
    if (Slider* s = _sliderGKDeltaDistance.get()) s->setValueWithoutNotify(v);
}

void GKHorizontalFlyDebug::onValueChange_GKDeltaDistance(float t) {
    GoalKeeperHorizontalFly& fly = *GoalKeeperHorizontalFly::share;
    // Maps the slider's 0 to 1 onto 0 to 4 metres of extra reach, so 0.5 gives 2.
    fly._deltaDistance = 0 + (4 - 0) * t;
    if (Text* l = _labelGKDeltaDistance.get()) l->text = numberText(fly._deltaDistance);
}

void GKHorizontalFlyDebug::OnChangeIsAIControl(bool computer) {
    // The step buttons and the shoot button are never switched on together; an unset button is
    // skipped.
    if (GameObject* b = _buttonGKLeft.get()) b->setActive(!computer);
    if (GameObject* b = _buttonGKRight.get()) b->setActive(!computer);
    if (GameObject* b = _buttonShoot.get()) b->setActive(computer);
}

void GKHorizontalFlyDebug::OnToggle_BeGoalKeeper(bool beGoalKeeper) {
    // The toggle asks the opposite question, hence the negation. Buttons are left to
    // OnChangeIsAIControl.
    GoalKeeperHorizontalFly::share->setIsAIControl(!beGoalKeeper);
}

void GKHorizontalFlyDebug::OnClick_GKMoveLeft() { GoalKeeperHorizontalFly::share->MoveGKToLeft(); }

void GKHorizontalFlyDebug::OnClick_GKMoveRight() { GoalKeeperHorizontalFly::share->MoveGKToRight(); }

DD_REGISTER(GKHorizontalFlyDebug) {
    t.staticField("share", &GKHorizontalFlyDebug::share, true);
    t.field("_sliderGKDeltaDistance", &GKHorizontalFlyDebug::_sliderGKDeltaDistance);
    t.field("_labelGKDeltaDistance", &GKHorizontalFlyDebug::_labelGKDeltaDistance);
    t.field("_buttonGKLeft", &GKHorizontalFlyDebug::_buttonGKLeft);
    t.field("_buttonGKRight", &GKHorizontalFlyDebug::_buttonGKRight);
    t.field("_buttonShoot", &GKHorizontalFlyDebug::_buttonShoot);
    t.op("OnChangeFlyDistance", &GKHorizontalFlyDebug::OnChangeFlyDistance);
    t.op("onValueChange_GKDeltaDistance", &GKHorizontalFlyDebug::onValueChange_GKDeltaDistance);
    t.op("OnChangeIsAIControl", &GKHorizontalFlyDebug::OnChangeIsAIControl);
    t.op("OnToggle_BeGoalKeeper", &GKHorizontalFlyDebug::OnToggle_BeGoalKeeper);
    t.op("OnClick_GKMoveLeft", &GKHorizontalFlyDebug::OnClick_GKMoveLeft);
    t.op("OnClick_GKMoveRight", &GKHorizontalFlyDebug::OnClick_GKMoveRight);
}

}  // namespace dd
