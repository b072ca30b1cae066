/*
 * Holds settings as text in one process-wide map and converts them when they are read. Files,
 * overrides and set() write to the same map and the last writer wins, so overrides must be applied
 * after loadFile to take effect.
 */
#include "platform/app/settings.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace dd {
namespace {
std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> t;
    return t;
}
}  // namespace

bool Settings::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        log::error(path + ": cannot read the settings file");
        return false;
    }
    // The false argument turns exceptions off; a syntax error then shows up as a discarded value,
    // tested below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log::error(path + ": the settings file is not a JSON object");
        return false;
    }
    // Entries merge into the table, so keys the file does not name keep their values. A null,
    // array or object is skipped with a warning and the rest still loads.
    for (auto& [k, v] : j.items()) {
        if (v.is_string()) table()[k] = v.get<std::string>();
        else if (v.is_boolean()) table()[k] = v.get<bool>() ? "true" : "false";
        else if (v.is_number()) table()[k] = v.dump();
        else log::warning(path + ": setting '" + k + "' must be a string, number or boolean");
    }
    return true;
}

void Settings::applyOverrides(const std::vector<std::string>& overrides) {
    for (const std::string& o : overrides) {
        // Splits at the first '=', so "link=a=b" sets "link" to "a=b". Text without '=' is skipped
        // silently.
        auto eq = o.find('=');
        if (eq == std::string::npos) continue;
        table()[o.substr(0, eq)] = o.substr(eq + 1);
    }
}

void Settings::set(const std::string& key, const std::string& value) { table()[key] = value; }

std::string Settings::get(const std::string& key, const std::string& def) {
    auto it = table().find(key);
    return it == table().end() ? def : it->second;
}

float Settings::getFloat(const std::string& key, float def) {
    auto it = table().find(key);
    if (it == table().end()) return def;
    char* end = nullptr;
    float f = std::strtof(it->second.c_str(), &end);
    // The number must reach the end of the text: "1.5x" stops at 'x' and gives def.
    return end && *end == '\0' ? f : def;
}

bool Settings::getBool(const std::string& key, bool def) {
    auto it = table().find(key);
    if (it == table().end()) return def;
    // Matching is exact, so "True" or "yes" gives def.
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return def;
}

bool Settings::has(const std::string& key) { return table().count(key) > 0; }
void Settings::clear() { table().clear(); }

}  // namespace dd
