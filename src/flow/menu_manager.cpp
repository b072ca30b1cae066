/*
 * Backs the main menu's buttons and slider: Play runs a scene load as a coroutine that drives the
 * loading panel and bar, the links open addresses looked up in the settings at each click, and the
 * slider writes straight to the stored preferences.
 */
#include "flow/menu_manager.h"

#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "platform/app/application.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/app/settings.h"
#include "platform/store/prefs.h"

namespace dd {

// The time scale outlasts a scene change, so a panel that slowed time to 1e-4 would otherwise
// leave this menu nearly frozen.
void MenuManager::Start() { Time::setTimeScale(1); }

void MenuManager::play() { StartCoroutine(loadWithBar(std::string("ModeSelection"), loading, sliderBar)); }

void MenuManager::moreGames() { Application::openURL(Settings::get("links.developerPage")); }
void MenuManager::rateUs() { Application::openURL(Settings::get("links.gamePage")); }
void MenuManager::privacypolicy() { Application::openURL(Settings::get("links.privacyPolicy")); }

void MenuManager::setSensitivity() { Prefs::setFloat(keys::Sensitivity, SensitivitSlider->value); }

DD_REGISTER(MenuManager) {
    t.field("loading", &MenuManager::loading);
    t.field("settingsPanel", &MenuManager::settingsPanel);
    t.field("Environment", &MenuManager::Environment);
    t.field("SensitivitSlider", &MenuManager::SensitivitSlider);
    t.field("sliderBar", &MenuManager::sliderBar);
    t.op("play", &MenuManager::play);
    t.op("moreGames", &MenuManager::moreGames);
    t.op("rateUs", &MenuManager::rateUs);
    t.op("privacypolicy", &MenuManager::privacypolicy);
    t.op("setSensitivity", &MenuManager::setSensitivity);
}

}  // namespace dd
