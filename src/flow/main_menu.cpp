/*
 * Handles the main menu's buttons: store links open in the platform's URL handler, and SceneLoad
 * runs the percent loading display. Awake fills the links before any button can use them, and
 * operation is shared with the loading coroutine.
 */
#include "flow/main_menu.h"

#include "flow/flow_util.h"
#include "flow/loading_sequence.h"
#include "platform/app/application.h"
#include "platform/core/type_builder.h"
#include "platform/app/settings.h"

namespace dd {

void MainMenu::Awake() {
    // A link authored in the scene wins; the setting only fills an empty one.
    if (Rate.empty()) Rate = Settings::get("links.rate");
    if (More.empty()) More = Settings::get("links.more");
}

void MainMenu::Start() { GoogleAnalytic("MainMenu"); }

void MainMenu::GoogleAnalytic(std::string Msg) { googleAnalytic(Msg); }

void MainMenu::SceneLoad(std::string scene) {
    // The coroutine fills operation while loading and resets it at the end, which is what the
    // "operation" property reports from.
    StartCoroutine(loadWithPercent(scene, Loading, LoadingSlider, LoadingText, &operation));
}

void MainMenu::RateUs() { Application::openURL(Rate); }
void MainMenu::MoreGames() { Application::openURL(More); }

DD_REGISTER(MainMenu) {
    // The running scene load, as its progress (0 to 1); -1 while none runs.
    t.property("operation", [](MainMenu& m) { return m.operation ? m.operation->progress() : -1.0f; }, nullptr);
    t.field("Rate", &MainMenu::Rate);
    t.field("More", &MainMenu::More);
    t.field("LoadingSlider", &MainMenu::LoadingSlider);
    t.field("LoadingText", &MainMenu::LoadingText);
    t.field("Loading", &MainMenu::Loading);
    t.op("GoogleAnalytic", &MainMenu::GoogleAnalytic);
    t.op("SceneLoad", &MainMenu::SceneLoad);
    t.op("RateUs", &MainMenu::RateUs);
    t.op("MoreGames", &MainMenu::MoreGames);
    t.op("Adds", &MainMenu::Adds);
}

}  // namespace dd
