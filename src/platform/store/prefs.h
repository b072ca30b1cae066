// Prefs: the game-wide access point to the persistent store. Game code reads and writes
// progress through these statics; start-up points them at the real store with setStore,
// tests at a MemoryStore. With no store set, an internal MemoryStore answers, so nothing
// ever reaches a null store. Depends on key_value_store.h and memory_store.h.
#pragma once
#include <string>

#include "platform/store/key_value_store.h"

namespace dd {

class Prefs {
public:
    Prefs() = delete;

    /// The int under key, or def when missing or of another type.
    static int getInt(const std::string& key, int def = 0);
    /// Stores an int under key; durable on return.
    static void setInt(const std::string& key, int value);
    /// The float under key, or def when missing or of another type.
    static float getFloat(const std::string& key, float def = 0.0f);
    /// Stores a float under key; durable on return.
    static void setFloat(const std::string& key, float value);
    /// The string under key, or def when missing or of another type.
    static std::string getString(const std::string& key, const std::string& def = "");
    /// Stores a string under key; durable on return.
    static void setString(const std::string& key, const std::string& value);
    /// True when key holds a value of any type.
    static bool hasKey(const std::string& key);
    /// The adding write of a balance (cash, coins): stores the int under key plus amount and
    /// returns the new balance. The sum saturates at the int limits, so a balance at the top
    /// stays there instead of wrapping to a large debt (and a debt bottoms out the same way).
    static int addInt(const std::string& key, int amount);
    /// Removes key.
    static void deleteKey(const std::string& key);
    /// Removes every key.
    static void deleteAll();

    /// Makes store the active one (not owned; it detaches itself when destroyed).
    /// nullptr returns to the internal MemoryStore.
    static void setStore(KeyValueStore* store);
    /// The active store: the one set, or the internal MemoryStore.
    static KeyValueStore& store();

private:
    friend class KeyValueStore;
    /// Called by every store's destructor: forgets it if it is the active one.
    static void detach(KeyValueStore* store);
};

/// a + b, held at INT_MAX or INT_MIN instead of overflowing.
int saturatingAdd(int a, int b);

/// Folder for the game's saved data: $XDG_DATA_HOME/dadsday, else $HOME/.local/share/dadsday.
std::string defaultDataDir();

}  // namespace dd
