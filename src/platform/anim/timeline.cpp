/*
 * Builds a TimelineAsset from JSON text, track by track, and gives up the whole asset at the first
 * error. A track's type decides which lists are read; keys and markers are then sorted by time, an
 * order that playback relies on. The latest time found in any track serves as the default
 * duration. JSON and content errors both end in a log entry under the file's name and a null
 * result.
 */
#include "platform/anim/timeline.h"

#include <algorithm>

#include "platform/anim/anim_json.h"
#include "platform/core/log.h"

namespace dd {

using namespace animjson;

// Opens no file: name only labels the asset and the messages.
std::shared_ptr<TimelineAsset> parseTimeline(const std::string& name, const std::string& json) {
    auto a = std::make_shared<TimelineAsset>();
    a->name = name;
    const std::string file = "timelines/" + name + ".json";
    try {
        Json root = Json::parse(json);
        if (!root.is_object()) fail("timeline", "expected a JSON object");
        float end = 0;
        int ti = 0;
        // A missing "tracks" list counts as empty and gives a valid timeline without tracks.
        for (auto& tj : root.value("tracks", Json::array())) {
            // Names the place in error messages; the third track is "tracks[2]".
            const std::string w = "tracks[" + std::to_string(ti++) + "]";
            TimelineTrack t;
            const std::string type = stringOr(tj, "type", "", w);
            t.name = stringOr(tj, "name", type, w);
            t.target = stringOr(tj, "target", "", w);
            if (type == "activation") {
                t.type = TimelineTrack::Type::Activation;
                for (auto& c : tj.value("intervals", Json::array())) {
                    if (!c.is_array() || c.size() != 2) fail(w + ".intervals", "expected [start, end] pairs");
                    t.intervals.push_back({number(c[0], w + ".intervals"), number(c[1], w + ".intervals")});
                    // The end of an interval extends the default duration, so the switch-off lies
                    // within the timeline.
                    end = std::max(end, t.intervals.back().second);
                }
                const std::string post = stringOr(tj, "postPlayback", "leaveAsIs", w);
                if (post == "leaveAsIs") t.postPlayback = PostPlayback::LeaveAsIs;
                else if (post == "active") t.postPlayback = PostPlayback::Active;
                else if (post == "inactive") t.postPlayback = PostPlayback::Inactive;
                else if (post == "revert") t.postPlayback = PostPlayback::Revert;
                else fail(w + ".postPlayback", "unknown value '" + post + "' (leaveAsIs, active, inactive, revert)");
            } else if (type == "transform") {
                t.type = TimelineTrack::Type::Transform;
                // Any value other than "local" means world space.
                t.local = stringOr(tj, "space", "world", w) == "local";
                for (auto& k : tj.value("keys", Json::array())) {
                    TimelineTransformKey key;
                    key.time = numberOr(k, "time", 0, w + ".keys");
                    // The flags record which parts a key carries. Playback skips keys without the
                    // part it is sampling, so an omitted rotation does not turn the object to a
                    // default one.
                    if (auto p = k.find("position"); p != k.end()) key.hasPosition = true, key.position = vec3(*p, w + ".keys.position");
                    if (auto r = k.find("rotation"); r != k.end()) key.hasRotation = true, key.rotation = rotation(*r, w + ".keys.rotation");
                    t.keys.push_back(key);
                    end = std::max(end, key.time);
                }
                // Keys with equal times keep their file order. With two keys at 2, playback
                // approaches the first and continues from the second, which gives a sudden cut.
                std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& x, auto& y) { return x.time < y.time; });
            } else if (type == "animation") {
                t.type = TimelineTrack::Type::Animation;
                for (auto& k : tj.value("keys", Json::array())) {
                    TimelineAnimKey key;
                    key.time = numberOr(k, "time", 0, w + ".keys");
                    key.state = stringOr(k, "state", "", w + ".keys");
                    if (key.state.empty()) fail(w + ".keys", "an animation key needs a state");
                    key.layer = static_cast<int>(numberOr(k, "layer", -1, w + ".keys"));
                    // Zero, the default, makes the director start the state directly instead of
                    // fading.
                    key.crossFade = numberOr(k, "crossFade", 0, w + ".keys");
                    t.animKeys.push_back(key);
                    end = std::max(end, key.time);
                }
                std::stable_sort(t.animKeys.begin(), t.animKeys.end(), [](auto& x, auto& y) { return x.time < y.time; });
            } else if (type == "signal") {
                t.type = TimelineTrack::Type::Signal;
                for (auto& m : tj.value("markers", Json::array())) {
                    TimelineMarker mk;
                    mk.time = numberOr(m, "time", 0, w + ".markers");
                    mk.retroactive = boolOr(m, "retroactive", false, w + ".markers");
                    for (auto& c : m.value("calls", Json::array())) {
                        const std::string cw = w + ".markers.calls";
                        TimelineCall call;
                        call.target = stringOr(c, "target", "", cw);
                        call.component = stringOr(c, "component", "", cw);
                        call.op = stringOr(c, "op", "", cw);
                        // The component may stay empty; the call then goes to the GameObject
                        // itself.
                        if (call.target.empty() || call.op.empty()) fail(cw, "a call needs a target and an op");
                        // An argument such as {"object": "/Root/Door"} is kept as a path and
                        // looked up when the marker fires, since the asset itself holds no scene
                        // objects. Anything else is stored as a plain value.
                        if (auto arg = c.find("arg"); arg != c.end()) {
                            if (arg->is_object() && arg->contains("object")) call.argObject = stringOr(*arg, "object", "", cw + ".arg");
                            else call.arg = plainValue(*arg, cw + ".arg");
                        }
                        mk.calls.push_back(std::move(call));
                    }
                    t.markers.push_back(std::move(mk));
                    end = std::max(end, t.markers.back().time);
                }
                // Markers at the same time fire in file order within their track.
                std::stable_sort(t.markers.begin(), t.markers.end(), [](auto& x, auto& y) { return x.time < y.time; });
            } else {
                fail(w + ".type", "unknown track type '" + type + "' (activation, transform, animation, signal)");
            }
            // Signal tracks are exempt because each of their calls names its own target.
            if (t.type != TimelineTrack::Type::Signal && t.target.empty()) fail(w + ".target", "the track needs a target path");
            a->tracks.push_back(std::move(t));
        }
        // Keys at 1 and 4 and an interval ending at 6 give 6 by default. A written duration takes
        // precedence: a longer one holds the last keys, and a shorter one ends playback before the
        // later ones are reached.
        a->duration = numberOr(root, "duration", end, "duration");
        if (a->duration < 0) fail("duration", "must not be negative");
    } catch (const Json::exception& e) {
        log::error(file + ": " + e.what());
        // The partly filled asset is dropped, so callers get a complete timeline or null.
        return nullptr;
    } catch (const ContentError& e) {
        log::error(file + ": " + e.what());
        return nullptr;
    }
    return a;
}

}  // namespace dd
