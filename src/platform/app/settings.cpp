/*
 * Keeps settings as text in one process-wide table, where the latest write to a key wins. The
 * shipped file, the player's file and the overrides all write into that table, so they have to be
 * applied in that order for each to outrank the one before. The shipped file also comes first
 * because the two later steps accept only keys it named or a module declared. The player's choices
 * are held a second time on their own, and only that copy is written back to disk.
 */
#include "platform/app/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace dd {
namespace {

// `values` is the merged result that the getters read. `user` is separate so that shipped defaults
// and one-run overrides don't leak into the player's file on a save.
struct State {
    std::map<std::string, std::string> values;
    std::set<std::string> fileKeys;   // named by a loaded settings file
    std::map<std::string, std::string> user;  // what the player's own file holds
    std::string userFile;
};

// Built on first call, so it is ready whichever static object asks first.
State& st() {
    static State s;
    return s;
}

// Declared from static objects before main: a table of its own that clear() never touches.
std::set<std::string>& declared() {
    static std::set<std::string> d;
    return d;
}

bool readObject(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path);
    if (!in) {
        log::error(path + ": cannot read the settings file");
        return false;
    }
    // With exceptions switched off, a syntax error gives a discarded value, which the next test
    // catches together with valid JSON that isn't an object.
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        log::error(path + ": the settings file is not a JSON object");
        return false;
    }
    return true;
}

// A setting's text form: strings as they are, booleans as true / false, numbers as JSON has them.
bool asText(const nlohmann::json& v, std::string& out) {
    if (v.is_string()) out = v.get<std::string>();
    else if (v.is_boolean()) out = v.get<bool>() ? "true" : "false";
    else if (v.is_number()) out = v.dump();
    else return false;
    return true;
}

// The player's file keeps each value in the type it reads as, so it stays pleasant to edit.
nlohmann::json asJson(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    // The whole text must be a finite number: "0.5" becomes 0.5, while "12px" stops at the p,
    // "1e999" sets errno and "inf" is not finite, so those three stay strings.
    if (!text.empty() && end && *end == '\0' && errno == 0 && std::isfinite(d)) return d;
    return text;
}

// Written beside the file and renamed over it, readable by the player alone, so a crash or a
// full disk never leaves half a file.
bool writeUserFile(const State& s, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path file = s.userFile;
    if (!createPrivateFolders(file.parent_path().string(), error)) return false;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : s.user) j[k] = asJson(v);
    const std::string text = j.dump(2) + "\n";
    const std::string tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // A write may take only part of the text or be interrupted by a signal, so the loop continues
    // from `done` until everything is out.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    // The rename runs only after a successful fsync, so the new contents reach the disk before
    // they replace the old file. When fsync itself failed, `ec` is empty and the message carries
    // no reason.
    if (!synced || (fs::rename(tmp, file, ec), ec)) {
        error = "cannot save " + file.string() + (ec ? ": " + ec.message() : "");
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

void Settings::declare(const char* key) { declared().insert(key); }

bool Settings::isKnown(const std::string& key) { return declared().count(key) > 0 || st().fileKeys.count(key) > 0; }

std::vector<std::string> Settings::knownKeys() {
    std::set<std::string> all = declared();
    all.insert(st().fileKeys.begin(), st().fileKeys.end());
    return {all.begin(), all.end()};
}

bool Settings::loadFile(const std::string& path) {
    nlohmann::json j;
    if (!readObject(path, j)) return false;
    for (auto& [k, v] : j.items()) {
        std::string text;
        // An entry of another type, such as null or a nested object, is skipped without failing
        // the load, and its key does not become known.
        if (!asText(v, text)) {
            log::warning(path + ": setting '" + k + "' must be a string, number or boolean");
            continue;
        }
        st().values[k] = text;
        st().fileKeys.insert(k);
    }
    return true;
}

bool Settings::loadUserFile(const std::string& path) {
    State& s = st();
    // Remembered before the existence check, so a player without a file yet gets one on the first
    // setUser that has something to save.
    s.userFile = path;
    s.user.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    nlohmann::json j;
    if (!readObject(path, j)) return false;
    for (auto& [k, v] : j.items()) {
        std::string text;
        if (!isKnown(k)) {
            log::warning(path + ": unknown setting '" + k + "' is ignored");
            continue;
        }
        if (!asText(v, text)) {
            log::warning(path + ": setting '" + k + "' must be a string, number or boolean");
            continue;
        }
        s.values[k] = text;
        s.user[k] = text;
    }
    return true;
}

// The first pass checks keys and the second applies values, so an unknown key leaves every setting
// untouched.
bool Settings::applyOverrides(const std::vector<std::string>& overrides, std::string& error) {
    for (const std::string& o : overrides) {
        auto eq = o.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = o.substr(0, eq);
        if (!isKnown(key)) {
            // Name the settings of the same group ("ads." ...), or all of them.
            const auto dot = key.find('.');
            // For "ads.foo" the group is "ads.", dot included, so a key such as "adsx" doesn't
            // match. The message drops the dot again.
            const std::string group = dot == std::string::npos ? "" : key.substr(0, dot + 1);
            std::string near, all;
            for (const std::string& k : knownKeys()) {
                all += (all.empty() ? "" : ", ") + k;
                if (!group.empty() && k.rfind(group, 0) == 0) near += (near.empty() ? "" : ", ") + k;
            }
            error = "--set " + o + ": there is no setting '" + key + "'; " +
                    (near.empty() ? "the settings are " + all : "the " + group.substr(0, group.size() - 1) + " settings are " + near);
            return false;
        }
    }
    for (const std::string& o : overrides) {
        auto eq = o.find('=');
        // The split is at the first '=', so "a=b=c" sets a to "b=c".
        if (eq != std::string::npos) st().values[o.substr(0, eq)] = o.substr(eq + 1);
    }
    return true;
}

// Takes any key, known or not, and neither fires changed() nor saves.
void Settings::set(const std::string& key, const std::string& value) { st().values[key] = value; }

bool Settings::setUser(const std::string& key, const std::string& value) {
    State& s = st();
    // The odd default makes an absent key count as a change, even when the new value is empty.
    const bool same = get(key, "\x01") == value;
    s.values[key] = value;
    if (!same) changed()(key);
    if (s.userFile.empty()) return true;  // a run without a file of the player's (tests)
    // Compared with the player's copy, not the value in force. If the file holds false and an
    // override made it true, choosing true fires no signal but is still saved.
    if (auto it = s.user.find(key); it != s.user.end() && it->second == value) return true;
    s.user[key] = value;
    std::string error;
    if (!writeUserFile(s, error)) {
        log::error("Settings: " + error);
        return false;
    }
    return true;
}

Signal<const std::string&>& Settings::changed() {
    static Signal<const std::string&>* s = new Signal<const std::string&>();  // lives for the whole run
    return *s;
}

std::string Settings::get(const std::string& key, const std::string& def) {
    auto it = st().values.find(key);
    return it == st().values.end() ? def : it->second;
}

float Settings::getFloat(const std::string& key, float def) {
    auto it = st().values.find(key);
    if (it == st().values.end()) return def;
    char* end = nullptr;
    float f = std::strtof(it->second.c_str(), &end);
    // The empty test is needed because strtof leaves `end` on the terminator of an empty string,
    // which would otherwise pass as 0.
    return end && *end == '\0' && !it->second.empty() ? f : def;
}

bool Settings::getBool(const std::string& key, bool def) {
    auto it = st().values.find(key);
    if (it == st().values.end()) return def;
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return def;
}

bool Settings::has(const std::string& key) { return st().values.count(key) > 0; }
const std::string& Settings::userFile() { return st().userFile; }
// Keys learned from a shipped file are forgotten too, so loadFile must run again before they are
// accepted. Listeners on changed() stay connected.
void Settings::clear() { st() = State{}; }

}  // namespace dd
