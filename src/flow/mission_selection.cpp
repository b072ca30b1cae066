/*
 * Turns stored progress into a selection, the selection into tile states, and Play into a scene
 * load. Start reads the unlocked index once, and show redraws the tiles, locks, rings and title
 * from selected and unlocked, so code that changes either must call show afterwards. Play and
 * Practice share the loading widgets and the operation handle.
 */
#include "flow/mission_selection.h"

#include <algorithm>

#include "flow/flow_util.h"
#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"

namespace dd {

DD_REGISTER(MissionSelection) {
    t.field("LevelSceneName", &MissionSelection::LevelSceneName);
    t.field("Titles", &MissionSelection::Titles);
    t.field("Tiles", &MissionSelection::Tiles);
    t.field("Locks", &MissionSelection::Locks);
    t.field("Rings", &MissionSelection::Rings);
    t.field("SelectedTitle", &MissionSelection::SelectedTitle);
    t.field("PracticeScene", &MissionSelection::PracticeScene);
    t.field("Loading", &MissionSelection::Loading);
    t.field("LoadingSlider", &MissionSelection::LoadingSlider);
    t.field("LoadingText", &MissionSelection::LoadingText);
    t.field("selected", &MissionSelection::selected, false);
    t.field("unlocked", &MissionSelection::unlocked, false);
    t.op("Select", &MissionSelection::Select);
    t.op("Play", &MissionSelection::Play);
    t.op("Practice", &MissionSelection::Practice);
}

void MissionSelection::Start() {
    Time::setTimeScale(1);
    const int count = LevelSceneName.count();
    // Stored values come from the device: both are kept inside the ladder.
    unlocked = count > 0 ? std::clamp(Prefs::getInt(keys::UnlockLevel, 0), 0, count - 1) : 0;
    // Needs unlocked first, because it caps the selection: an index of 3 with unlocked at 1
    // becomes 1. The max keeps the range non-empty when no scenes are listed.
    selected = std::min(storedIndex(keys::Level, std::max(count, 1)), unlocked);
    show();
}

void MissionSelection::show() {
    for (int i = 0; i < Tiles.count(); ++i) {
        // With unlocked at 2, tiles 0 to 2 are open and later ones show their lock. Locks and
        // Rings may be shorter than Tiles.
        const bool open = i <= unlocked;
        if (Tiles[i]) Tiles[i]->interactable = open;
        if (i < Locks.count() && Locks[i]) Locks[i]->setActive(!open);
        if (i < Rings.count() && Rings[i]) Rings[i]->setActive(i == selected);
    }
    if (SelectedTitle && selected < Titles.count()) SelectedTitle->setText(Titles[selected]);
}

void MissionSelection::Select(int level) {
    // Checked here as well as through the tile's interactable flag, since Select is also a
    // registered operation.
    if (level < 0 || level >= LevelSceneName.count() || level > unlocked) return;
    selected = level;
    show();
}

void MissionSelection::Play() {
    // With an empty scene list even index 0 stops here, before the list is read or the level
    // stored.
    if (selected < 0 || selected >= LevelSceneName.count()) {
        log::error("MissionSelection: no mission scene for level " + std::to_string(selected));
        return;
    }
    // Stored before the load begins, so the key is already set when the mission scene starts.
    Prefs::setInt(keys::Level, selected);
    StartCoroutine(loadWithPercent(SceneTarget{LevelSceneName[selected]}, Loading, LoadingSlider, LoadingText, &operation));
}

void MissionSelection::Practice() {
    // The stored level is left alone, so practice does not change the chosen mission.
    StartCoroutine(loadWithPercent(SceneTarget{PracticeScene}, Loading, LoadingSlider, LoadingText, &operation));
}

}  // namespace dd
