// Application settings: values the game leaves to its makers (link targets, advert fill and
// pacing, ...) and to its player (the left-handed layout, fullscreen), in three layers: the
// file the game ships (assets/settings.json), the player's own file in the config folder
// ($XDG_CONFIG_HOME/dadsday/settings.json, written by the settings panel), and this run's
// command-line overrides (--set key=value, --ads MODE). Only known keys are taken: those the
// shipped file names and those a module declares with a SettingKey. Nothing secret is kept in
// the repository: keys come from the file a build ships or from the command line.
#pragma once
#include <string>
#include <vector>

#include "platform/core/events.h"

namespace dd {

class Settings {
public:
    /// Loads a flat JSON object of strings, numbers and booleans; false (and an error line) when
    /// unreadable. Its keys become known keys.
    static bool loadFile(const std::string& path);
    /// Lays the player's own file over what is loaded: known keys only (others are reported and
    /// ignored); a missing file is no error. Later setUser calls write to this file.
    static bool loadUserFile(const std::string& path);
    /// Applies "key=value" overrides; false with one line naming the first unknown key.
    static bool applyOverrides(const std::vector<std::string>& overrides, std::string& error);
    static void set(const std::string& key, const std::string& value);
    /// Sets a player's choice and saves it in the user file at once; false when it cannot be written.
    static bool setUser(const std::string& key, const std::string& value);
    /// The setting's text, or def when absent.
    static std::string get(const std::string& key, const std::string& def = "");
    static float getFloat(const std::string& key, float def);
    static bool getBool(const std::string& key, bool def);
    static bool has(const std::string& key);
    /// True for a key the shipped file names or a module declared.
    static bool isKnown(const std::string& key);
    /// Every known key, sorted.
    static std::vector<std::string> knownKeys();
    /// The player's file in use ("" when none).
    static const std::string& userFile();
    /// Forgets every value and the user file (declared keys stay known).
    static void clear();
    /// Declares a key the code reads with a default of its own (SettingKey does this).
    static void declare(const char* key);
    /// Told the key of every setUser change (the window applies fullscreen, the interface the
    /// left-handed layout).
    static Signal<const std::string&>& changed();
};

/// A setting a module reads without the shipped file naming it: a static one of these in the
/// module's .cpp makes the key known to --set and the user file.
struct SettingKey {
    explicit SettingKey(const char* key) : name(key) { Settings::declare(key); }
    const char* name;
};

}  // namespace dd
