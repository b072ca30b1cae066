/*
 * Reads and writes mission progress and coins directly in the stored preferences, keeping no copy.
 * Two setters do more than assign: setUnlockLevel can refuse its value and setCoins adds to the
 * balance.
 */
#include "flow/save_manager_new.h"

#include "flow/prefs_manager.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"

namespace dd {
int SaveManagerNew::Level() const { return Prefs::getInt(keys::Level, 0); }
void SaveManagerNew::setLevel(int v) { Prefs::setInt(keys::Level, v); }
int SaveManagerNew::UnlockLevel() const { return Prefs::getInt(keys::UnlockLevel, 0); }

void SaveManagerNew::setUnlockLevel(int v) {
    MissionHubLink* hub = MissionHubLink::live();
    if (!hub) {
        Prefs::setInt(keys::UnlockLevel, v);
        return;
    }
    const int unlocked = UnlockLevel();
    if (Level() != unlocked) return;  // only the highest unlocked level unlocks another
    // With 5 scenes the last index is 4, so at 4 nothing is stored and the button is hidden
    // instead.
    if (unlocked == hub->levelSceneCount() - 1) {
        hub->hideNextLevelButton();
        return;
    }
    Prefs::setInt(keys::UnlockLevel, v);
}

int SaveManagerNew::Coins() const { return Prefs::getInt(keys::Coins, 0); }
// With 100 stored, writing 20 leaves 120; callers pass the change, not the new total.
void SaveManagerNew::setCoins(int v) { Prefs::addInt(keys::Coins, v); }

DD_REGISTER(SaveManagerNew) {
    t.property("Level", &SaveManagerNew::Level, &SaveManagerNew::setLevel);
    t.property("UnlockLevel", &SaveManagerNew::UnlockLevel, &SaveManagerNew::setUnlockLevel);
    t.property("Coins", &SaveManagerNew::Coins, &SaveManagerNew::setCoins);
}

}  // namespace dd
