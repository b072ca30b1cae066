// PrefsManager: one static property per progress key. The key strings are stored data and
// must stay exactly as they are ("UnlockedFootballActivityPref" has a lower-case b).
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

// Static access to the stored progress, grouped as a getter and a setter for each value. The class
// holds no data of its own, so calls work whether or not a component exists in the scene.
class PrefsManager : public Behaviour {
    DD_OBJECT(PrefsManager, Behaviour)
public:
    static int ActivityPref();
    static void setActivityPref(int v);
    static int FootBallActivityPref();
    static void setFootBallActivityPref(int v);
    static int ArcheryActivityPref();
    static void setArcheryActivityPref(int v);
    // The unlocked counters are kept per mode, so progress in one mode leaves the others
    // unchanged.
    static int UnlockedActivityPref();
    static void setUnlockedActivityPref(int v);
    static int UnlockedFootBallActivityPref();
    static void setUnlockedFootBallActivityPref(int v);
    static int UnlockedArcheryActivityPref();
    static void setUnlockedArcheryActivityPref(int v);
    static int EnvPref();
    static void setEnvPref(int v);
    static std::string ModePref();
    static void setModePref(std::string v);
    static int CharacterPref();
    static void setCharacterPref(int v);
    static int CashPref();
    // Takes the new total, not a difference; a caller that wants to add must read CashPref first.
    static void setCashPref(int v);
    static int CarStatus();
    static void setCarStatus(int v);
};

/// The progress keys as the store knows them.
namespace keys {
inline constexpr const char* Activity = "Activity";
// Distinct from UnlockLevel below: this one is the family counter, the other belongs to the
// missions in SaveManagerNew.
inline constexpr const char* UnlockedLevel = "UnlockedLevel";
inline constexpr const char* FootBallActivity = "FootBallActivityPref";
inline constexpr const char* UnlockedFootballActivity = "UnlockedFootballActivityPref";
inline constexpr const char* ArcheryActivity = "ArcheryActivityPref";
inline constexpr const char* UnlockedArcheryActivity = "UnlockedArcheryActivityPref";
inline constexpr const char* CurrentEnv = "CurrentEnv";
inline constexpr const char* CurrentMode = "CurrentMode";
inline constexpr const char* CurrentCharacter = "CurrentCharacter";
inline constexpr const char* Cash = "Cash";
// Lower case, as is "car" below, unlike the other keys; changing the case would lose the stored
// value.
inline constexpr const char* Status = "status";
inline constexpr const char* Level = "Level";
inline constexpr const char* UnlockLevel = "UnlockLevel";
// A separate balance from Cash: skins are paid for from this one.
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Sensitivity = "Sensitivity";
inline constexpr const char* Skin = "Skin";
// A prefix, not a complete key: the skin's index is appended, so skin 3 is stored under
// "UnlockSkin3".
inline constexpr const char* UnlockSkin = "UnlockSkin";
inline constexpr const char* CurrentColour = "CurrentColour";
inline constexpr const char* Car = "car";
}  // namespace keys

}  // namespace dd
