/*
 * Polls network reachability each frame and mirrors it in a panel, which must be assigned.
 */
#include "flow/internet_checker.h"

#include "platform/app/application.h"
#include "platform/core/type_builder.h"

namespace dd {

void InternetChecker::Update() {
    const bool offline = Application::internetReachability() == NetworkReachability::NotReachable;
    // Acts only when the state changes, so setActive isn't called every frame.
    if (internetCheckerPanel->activeSelf() != offline) internetCheckerPanel->setActive(offline);
}

void InternetChecker::ExitGame() { Application::quit(); }

DD_REGISTER(InternetChecker) {
    t.field("internetCheckerPanel", &InternetChecker::internetCheckerPanel);
    t.op("ExitGame", &InternetChecker::ExitGame);
}

}  // namespace dd
