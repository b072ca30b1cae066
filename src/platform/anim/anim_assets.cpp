/*
 * Finds controller and timeline JSON by name, parses it and hands out shared read-only assets. A
 * request goes first to the parsed cache, then to text registered in memory, then to a file under
 * the root, and the outcome is stored even when it is null. Everything sits in one process-wide
 * store with no lock. Changing the root, registering text or clearing drops the cached results
 * concerned, so the next request loads again.
 */
#include "platform/anim/anim_assets.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/anim/controller.h"
#include "platform/anim/timeline.h"
#include "platform/core/log.h"

#ifndef DD_SOURCE_ASSETS
#define DD_SOURCE_ASSETS "assets"
#endif

namespace dd {

namespace {
struct Store {
    std::string root = DD_SOURCE_ASSETS;
    std::map<std::string, std::string> controllerText, timelineText;
    std::map<std::string, std::shared_ptr<const ControllerAsset>> controllers;
    std::map<std::string, std::shared_ptr<const TimelineAsset>> timelines;
};
Store& store() {
    static Store s;
    return s;
}

// Registered text is returned before the name check, which applies to file paths only.
bool readText(const std::string& kind, const std::string& name, const std::map<std::string, std::string>& put, std::string& out) {
    if (auto it = put.find(name); it != put.end()) {
        out = it->second;
        return true;
    }
    if (!AnimAssets::isSafeName(name)) {
        log::error(kind + "/" + name + ".json: the asset name leaves the asset folder; not loaded");
        return false;
    }
    const std::string path = store().root + "/" + kind + "/" + name + ".json";
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        log::error(kind + "/" + name + ".json: cannot open '" + path + "'");
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

const std::string& AnimAssets::root() { return store().root; }

// Registered text survives a change of root; parsed results go, remembered failures included.
void AnimAssets::setRoot(const std::string& path) {
    store().root = path;
    store().controllers.clear();
    store().timelines.clear();
}

void AnimAssets::putController(const std::string& name, const std::string& json) {
    store().controllerText[name] = json;
    // Without this the earlier parse, or a remembered failure, would still be served. Callers
    // holding the old asset keep it alive through their shared pointer.
    store().controllers.erase(name);
}

void AnimAssets::putTimeline(const std::string& name, const std::string& json) {
    store().timelineText[name] = json;
    store().timelines.erase(name);
}

std::shared_ptr<const ControllerAsset> AnimAssets::controller(const std::string& name) {
    Store& s = store();
    if (auto it = s.controllers.find(name); it != s.controllers.end()) return it->second;
    std::string text;
    std::shared_ptr<const ControllerAsset> a;
    if (readText("controllers", name, s.controllerText, text)) a = parseController(name, text);
    s.controllers[name] = a;  // a failure is remembered too, so it is reported once
    return a;
}

std::shared_ptr<const TimelineAsset> AnimAssets::timeline(const std::string& name) {
    Store& s = store();
    if (auto it = s.timelines.find(name); it != s.timelines.end()) return it->second;
    std::string text;
    std::shared_ptr<const TimelineAsset> a;
    if (readText("timelines", name, s.timelineText, text)) a = parseTimeline(name, text);
    s.timelines[name] = a;
    return a;
}

void AnimAssets::clear() {
    Store& s = store();
    s.controllerText.clear();
    s.timelineText.clear();
    s.controllers.clear();
    s.timelines.clear();
}

// Splits the name on '/' and refuses empty, "." and ".." parts: "boss/walk" passes, "a//b" and
// "a/../b" fail.
bool AnimAssets::isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // The test is <= so that the empty part after a trailing slash is seen: for "a/" start reaches
    // 2, the size, and the name is refused.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace dd
