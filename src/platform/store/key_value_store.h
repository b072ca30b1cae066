// Key-value store: the interface behind all progress that outlives a run of the game
// (coins, unlocked levels, chosen mode, settings). Values are typed int / float / string;
// a read of the wrong type yields the caller's default, as a missing key does. Every write
// is durable when it returns, so the game never flushes. Used from the main thread only.
// Depends on nothing; back ends: MemoryStore (tests) and SqliteStore (play).
#pragma once
#include <string>

namespace dd {

class KeyValueStore {
public:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    /// Detaches this store from Prefs if it is the active one, so Prefs never dangles.
    virtual ~KeyValueStore();

    /// The int stored under key, or def when the key is missing or holds another type.
    virtual int getInt(const std::string& key, int def = 0) = 0;
    /// Stores an int under key, replacing any value of any type.
    virtual void setInt(const std::string& key, int value) = 0;
    /// The float stored under key, or def when the key is missing or holds another type.
    virtual float getFloat(const std::string& key, float def = 0.0f) = 0;
    /// Stores a float under key, replacing any value of any type.
    virtual void setFloat(const std::string& key, float value) = 0;
    /// The string stored under key, or def when the key is missing or holds another type.
    virtual std::string getString(const std::string& key, const std::string& def = "") = 0;
    /// Stores a string (any bytes) under key, replacing any value of any type.
    virtual void setString(const std::string& key, const std::string& value) = 0;
    /// True when key holds a value of any type.
    virtual bool hasKey(const std::string& key) = 0;
    /// Removes key; a missing key is not an error.
    virtual void deleteKey(const std::string& key) = 0;
    /// Removes every key.
    virtual void deleteAll() = 0;
};

}  // namespace dd
