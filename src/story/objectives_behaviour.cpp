/*
 * Shows and hides a panel through its animator's "show" flag. ShowObjectives runs a timed
 * coroutine whose handle is kept in showing_, so that a later show or stop can cancel it.
 */
#include "story/objectives_behaviour.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(ObjectivesBehaviour) {
    t.field("objectivesPanel", &ObjectivesBehaviour::objectivesPanel);
    t.op("ShowObjectives", &ObjectivesBehaviour::ShowObjectives);
    t.op("StopObjectives", &ObjectivesBehaviour::StopObjectives);
    t.op("CloseObjectives", &ObjectivesBehaviour::CloseObjectives);
}

void ObjectivesBehaviour::setShown(bool on) { objectivesPanel->getComponent<Animator>()->setBool("show", on); }

void ObjectivesBehaviour::ShowObjectives() {
    // Every request gets its full 10 s: an older show must not hide the panel early.
    StopCoroutine(showing_);
    // Requests at 0 s and 6 s therefore hide the panel at 16 s, not at 10 s.
    showing_ = StartCoroutine(show());
}

Co ObjectivesBehaviour::show() {
    setShown(true);
    co_await Seconds{10};
    setShown(false);
}

void ObjectivesBehaviour::StopObjectives() {
    StopCoroutine(showing_);
    showing_ = {};
    setShown(false);
}

void ObjectivesBehaviour::CloseObjectives() { setShown(false); }

}  // namespace dd
