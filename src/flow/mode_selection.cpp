/*
 * Each button starts a scene load behind the same loading panel and bar; the two mode buttons
 * first store their argument, which later screens read to choose their progress counter.
 */
#include "flow/mode_selection.h"

#include "ads/ads_manager.h"
#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "platform/core/type_builder.h"

namespace dd {

void ModeSelection::FamilyMode(std::string mode) {
    // Stored before the load starts, so the next scene already finds the new mode. The text is not
    // checked here.
    PrefsManager::setModePref(mode);
    StartCoroutine(loadWithBar(std::string("LevelSelection"), Loading, sliderBar));
    AdsManager::requestInterstitial();
}

void ModeSelection::EntertainmentMode(std::string mode) {
    PrefsManager::setModePref(mode);
    StartCoroutine(loadWithBar(std::string("CharacterSelection"), Loading, sliderBar));
}

void ModeSelection::Back() { StartCoroutine(loadWithBar(std::string("MainMenu"), Loading, sliderBar)); }

DD_REGISTER(ModeSelection) {
    t.field("sliderBar", &ModeSelection::sliderBar);
    t.field("Loading", &ModeSelection::Loading);
    t.op("FamilyMode", &ModeSelection::FamilyMode);
    t.op("EntertainmentMode", &ModeSelection::EntertainmentMode);
    t.op("Back", &ModeSelection::Back);
}

}  // namespace dd
