/*
 * Maps each static property onto one key of the preference store. Nothing is cached: every getter
 * reads the store and every setter writes to it, so all users see the same value without holding
 * an instance. Setters replace the value as given, with no range check, and getters fall back to 0
 * or an empty string when the key has not been stored.
 */
#include "flow/prefs_manager.h"

#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"

namespace dd {

int PrefsManager::ActivityPref() { return Prefs::getInt(keys::Activity, 0); }
void PrefsManager::setActivityPref(int v) { Prefs::setInt(keys::Activity, v); }
int PrefsManager::FootBallActivityPref() { return Prefs::getInt(keys::FootBallActivity, 0); }
void PrefsManager::setFootBallActivityPref(int v) { Prefs::setInt(keys::FootBallActivity, v); }
int PrefsManager::ArcheryActivityPref() { return Prefs::getInt(keys::ArcheryActivity, 0); }
void PrefsManager::setArcheryActivityPref(int v) { Prefs::setInt(keys::ArcheryActivity, v); }
// A counter rather than a flag: levels below it count as beaten and the level equal to it is next.
// The default 0 therefore makes the first level the current one.
int PrefsManager::UnlockedActivityPref() { return Prefs::getInt(keys::UnlockedLevel, 0); }
void PrefsManager::setUnlockedActivityPref(int v) { Prefs::setInt(keys::UnlockedLevel, v); }
// The property spells FootBall with a capital B, while the key constant does not; the two names
// must not be merged.
int PrefsManager::UnlockedFootBallActivityPref() { return Prefs::getInt(keys::UnlockedFootballActivity, 0); }
void PrefsManager::setUnlockedFootBallActivityPref(int v) { Prefs::setInt(keys::UnlockedFootballActivity, v); }
int PrefsManager::UnlockedArcheryActivityPref() { return Prefs::getInt(keys::UnlockedArcheryActivity, 0); }
void PrefsManager::setUnlockedArcheryActivityPref(int v) { Prefs::setInt(keys::UnlockedArcheryActivity, v); }
int PrefsManager::EnvPref() { return Prefs::getInt(keys::CurrentEnv, 0); }
void PrefsManager::setEnvPref(int v) { Prefs::setInt(keys::CurrentEnv, v); }
// The empty default equals none of the known modes, so LevelTileLook::unlockedForMode answers -1
// until a mode has been chosen.
std::string PrefsManager::ModePref() { return Prefs::getString(keys::CurrentMode, ""); }
void PrefsManager::setModePref(std::string v) { Prefs::setString(keys::CurrentMode, v); }
int PrefsManager::CharacterPref() { return Prefs::getInt(keys::CurrentCharacter, 0); }
void PrefsManager::setCharacterPref(int v) { Prefs::setInt(keys::CurrentCharacter, v); }
int PrefsManager::CashPref() { return Prefs::getInt(keys::Cash, 0); }
// Replaces the balance, unlike SaveManager::setCash, which adds to the same key. With 100 stored,
// passing 30 here leaves 30; there it leaves 130.
void PrefsManager::setCashPref(int v) { Prefs::setInt(keys::Cash, v); }
int PrefsManager::CarStatus() { return Prefs::getInt(keys::Status, 0); }
void PrefsManager::setCarStatus(int v) { Prefs::setInt(keys::Status, v); }

// Getter and setter are registered as a pair under the property's name, which is the name used
// from outside C++, so renaming a string here breaks those users even though the code still
// compiles.
DD_REGISTER(PrefsManager) {
    t.staticProperty("ActivityPref", &PrefsManager::ActivityPref, &PrefsManager::setActivityPref);
    t.staticProperty("FootBallActivityPref", &PrefsManager::FootBallActivityPref, &PrefsManager::setFootBallActivityPref);
    t.staticProperty("ArcheryActivityPref", &PrefsManager::ArcheryActivityPref, &PrefsManager::setArcheryActivityPref);
    t.staticProperty("UnlockedActivityPref", &PrefsManager::UnlockedActivityPref, &PrefsManager::setUnlockedActivityPref);
    t.staticProperty("UnlockedFootBallActivityPref", &PrefsManager::UnlockedFootBallActivityPref,
                     &PrefsManager::setUnlockedFootBallActivityPref);
    t.staticProperty("UnlockedArcheryActivityPref", &PrefsManager::UnlockedArcheryActivityPref,
                     &PrefsManager::setUnlockedArcheryActivityPref);
    t.staticProperty("EnvPref", &PrefsManager::EnvPref, &PrefsManager::setEnvPref);
    t.staticProperty("ModePref", &PrefsManager::ModePref, &PrefsManager::setModePref);
    t.staticProperty("CharacterPref", &PrefsManager::CharacterPref, &PrefsManager::setCharacterPref);
    t.staticProperty("CashPref", &PrefsManager::CashPref, &PrefsManager::setCashPref);
    t.staticProperty("CarStatus", &PrefsManager::CarStatus, &PrefsManager::setCarStatus);
}

}  // namespace dd
