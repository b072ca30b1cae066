/*
 * Drives the level screens of three modes. Start reads the stored mode, picks that mode's unlock
 * counter and enables the matching buttons. The Play methods store the choice first and then,
 * except for PlayLvl, start the load, so the next scene can read it.
 */
#include "flow/level_selection.h"

#include <algorithm>

#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"
#include "platform/ui/selectable.h"

namespace dd {

void LevelSelection::Start() {
    const std::string mode = PrefsManager::ModePref();
    const char* key = nullptr;
    if (mode == "Family") key = keys::UnlockedLevel;
    else if (mode == "FootBall") key = keys::UnlockedFootballActivity;
    else if (mode == "Archery") key = keys::UnlockedArcheryActivity;
    // An unknown mode has no counter, so no button is enabled.
    if (!key) return;
    int u = Prefs::getInt(key, 0);
    // The counter comes from the device's store: a value outside the screen's buttons is
    // reported and kept within them, so the first level stays playable and nothing past
    // the last button is touched.
    const int last = Levels.count() - 1;
    // An empty list gives last = -1, and std::clamp requires its low bound not to exceed its high
    // one.
    if (last < 0) return;
    if (u < 0 || u > last) {
        // With 10 buttons last is 9, so a stored 12 becomes 9 and a stored -3 becomes 0.
        const int kept = std::clamp(u, 0, last);
        log::error("Stored \"" + std::string(key) + "\" = " + std::to_string(u) + " is outside 0.." + std::to_string(last) +
                   "; unlocking up to " + std::to_string(kept));
        u = kept;
    }
    // The counter is an index, not a count: 0 enables one button and 2 enables three. Each entry
    // needs a Button.
    for (int i = 0; i <= u; ++i) Levels[i]->getComponent<Button>()->interactable = true;
}

void LevelSelection::PlayLvl(int lvl) { Prefs::setInt(keys::Activity, lvl); }

void LevelSelection::PlayEnv(int scene) {
    PrefsManager::setEnvPref(scene);
    StartCoroutine(loadWithBar(scene, loading, sliderBar));
}

void LevelSelection::PlayFootBall(int lvl) {
    PrefsManager::setFootBallActivityPref(lvl);
    // An int target is taken as a build index, so this number must follow the build list's order.
    StartCoroutine(loadWithBar(8, loading, sliderBar));
}

void LevelSelection::PlayArcheryLvl(int lvl) {
    PrefsManager::setArcheryActivityPref(lvl);
    StartCoroutine(loadWithBar(9, loading, sliderBar));
}

void LevelSelection::Back() { StartCoroutine(loadWithBar(1, loading, sliderBar)); }

DD_REGISTER(LevelSelection) {
    t.field("Levels", &LevelSelection::Levels);
    t.field("loading", &LevelSelection::loading);
    t.field("sliderBar", &LevelSelection::sliderBar);
    t.field("levels", &LevelSelection::levels);
    t.field("playBtn", &LevelSelection::playBtn);
    t.field("LvlSelectionSound", &LevelSelection::LvlSelectionSound);
    t.op("PlayLvl", &LevelSelection::PlayLvl);
    t.op("PlayEnv", &LevelSelection::PlayEnv);
    t.op("PlayFootBall", &LevelSelection::PlayFootBall);
    t.op("PlayArcheryLvl", &LevelSelection::PlayArcheryLvl);
    t.op("Back", &LevelSelection::Back);
}

}  // namespace dd
