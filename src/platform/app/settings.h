// Application settings: values the game leaves to its makers (link targets, advert fill and
// keys, ...) in one file, assets/settings.json, with command-line overrides (--set key=value,
// --ads MODE). Nothing secret is kept in the repository: keys come from the file a build
// ships or from the command line.
#pragma once
#include <string>
#include <vector>

namespace dd {

class Settings {
public:
    /// Loads a flat JSON object of strings, numbers and booleans; false (and an error line) when unreadable.
    static bool loadFile(const std::string& path);
    /// Applies "key=value" overrides.
    static void applyOverrides(const std::vector<std::string>& overrides);
    static void set(const std::string& key, const std::string& value);
    /// The setting's text, or def when absent.
    static std::string get(const std::string& key, const std::string& def = "");
    static float getFloat(const std::string& key, float def);
    static bool getBool(const std::string& key, bool def);
    static bool has(const std::string& key);
    static void clear();
};

}  // namespace dd
