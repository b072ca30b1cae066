/*
 * Ties an activity's life to its object's active state. Switching the object on fetches the game
 * manager into UI and starts a wait that ends in OnInit. Both results go through UI first and then
 * the activity's own list, so UI must be set before either is reported.
 */
#include "story/activity.h"

#include "platform/core/type_builder.h"
#include "story/game_manager.h"

namespace dd {

DD_REGISTER(Activity) {
    t.field("OnInitDelayTimer", &Activity::OnInitDelayTimer);
    t.field("OnInit", &Activity::OnInit);
    t.field("OnComplete", &Activity::OnComplete);
    t.field("OnFailed", &Activity::OnFailed);
    t.field("UI", &Activity::UI);
    t.op("OnActivityInit", &Activity::OnActivityInit);
    t.op("Init", &Activity::Init);
    t.op("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete));
    t.op("ActivityComplete", static_cast<void (Activity::*)()>(&Activity::ActivityComplete));
    t.op("ActivityFailed", &Activity::ActivityFailed);
}

void Activity::Awake() { gameObject().setActive(false); }

void Activity::OnEnable() {
    Init();
    StartCoroutine(startSequence());
}

// A sequence already waiting is not stopped, so each call adds another firing of OnInit.
void Activity::OnActivityInit() { StartCoroutine(startSequence()); }

void Activity::Init() { UI = GameManager::instance(); }

Co Activity::startSequence() {
    co_await Seconds{OnInitDelayTimer};
    OnInit.invoke();
}

void Activity::ActivityComplete(float delay) { StartCoroutine(completeAfter(delay)); }

Co Activity::completeAfter(float delay) {
    co_await Seconds{delay};
    // The overload without arguments is virtual, so a derived class's override runs here too.
    ActivityComplete();
}

void Activity::ActivityComplete() {
    UI->ActivityComplete();
    OnComplete.invoke();
}

void Activity::ActivityFailed() {
    UI->ActivityFailed();
    OnFailed.invoke();
}

}  // namespace dd
