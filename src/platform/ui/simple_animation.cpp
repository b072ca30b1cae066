/*
 * Plays keyed clips on the object that carries it, one clip at a time. Clips sit in the clips
 * list, either authored there or parsed from JSON by fromJson and stored by addClip. Play finds a
 * clip by name, keeps its index in playing_ (-1 means stopped) and shows its first pose; Update
 * then advances time_, folds it into the clip's length by wrap mode and passes it to apply, which
 * samples the tracks and writes the results to the object. Since playing_ is an index, removing or
 * reordering clips during play changes which clip it means.
 */
#include "platform/ui/simple_animation.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/canvas.h"

namespace dd {

DD_REGISTER_AS(SimpleKey, "SimpleKey") {
    t.field("time", &SimpleKey::time);
    t.field("value", &SimpleKey::value);
}

DD_REGISTER_AS(SimpleTrack, "SimpleTrack") {
    t.field("channel", &SimpleTrack::channel);
    t.field("keys", &SimpleTrack::keys);
}

DD_REGISTER_AS(SimpleClip, "SimpleClip") {
    t.field("name", &SimpleClip::name);
    t.field("wrapMode", &SimpleClip::wrapMode);
    t.field("tracks", &SimpleClip::tracks);
}

DD_REGISTER(SimpleAnimation) {
    t.field("clip", &SimpleAnimation::clip);
    t.field("playAutomatically", &SimpleAnimation::playAutomatically);
    t.field("unscaledTime", &SimpleAnimation::unscaledTime);
    t.field("clips", &SimpleAnimation::clips);
    t.op("Play", &SimpleAnimation::Play);
    t.op("Play", &SimpleAnimation::PlayDefault);
    t.op("Stop", &SimpleAnimation::Stop);
    // isPlaying has two overloads, so the cast picks the one that takes a name.
    t.op("IsPlaying", static_cast<bool (SimpleAnimation::*)(const std::string&) const>(&SimpleAnimation::isPlaying));
    t.op("AddClipJson", &SimpleAnimation::addClipJson);
}

// ---- clips ------------------------------------------------------------------------------

Vector3 SimpleTrack::sample(float t) const {
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const SimpleKey& a = keys[i - 1];
        const SimpleKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // The test keeps a zero span from dividing by zero.
            const float f = span > 0 ? (t - a.time) / span : 1.0f;
            return Vector3::lerpUnclamped(a.value, b.value, f);
        }
    }
    return keys.back().value;
}

// Takes the latest key over all tracks, so shorter tracks hold their last value until the longest
// one ends. A clip without keys has length 0.
float SimpleClip::length() const {
    float l = 0;
    for (auto& tr : tracks)
        for (auto& k : tr.keys) l = std::max(l, k.time);
    return l;
}

// Builds the clip in a local and moves it to out only at the end, so a failure leaves out as it
// was. A missing name stays empty and a missing wrapMode stays Once, but tracks must be present,
// though the list may be empty.
bool SimpleClip::fromJson(const std::string& text, SimpleClip& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The last argument turns exceptions off: bad text gives a discarded value, tested on the next
    // line.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    SimpleClip c;
    if (j.contains("name")) {
        if (!j["name"].is_string()) return fail("'name' is not text");
        c.name = j["name"].get<std::string>();
    }
    if (j.contains("wrapMode")) {
        if (!j["wrapMode"].is_string()) return fail("'wrapMode' is not text");
        auto w = EnumNames<AnimWrapMode>::info().valueOf(j["wrapMode"].get<std::string>());
        if (!w) return fail("unknown wrapMode '" + j["wrapMode"].get<std::string>() + "'");
        c.wrapMode = static_cast<AnimWrapMode>(*w);
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) return fail("'tracks' must be a list");
    for (auto& jt : j["tracks"]) {
        if (!jt.is_object() || !jt.contains("channel") || !jt["channel"].is_string()) return fail("a track needs a 'channel'");
        SimpleTrack tr;
        auto ch = EnumNames<AnimChannel>::info().valueOf(jt["channel"].get<std::string>());
        if (!ch) return fail("unknown channel '" + jt["channel"].get<std::string>() + "'");
        tr.channel = static_cast<AnimChannel>(*ch);
        if (!jt.contains("keys") || !jt["keys"].is_array()) return fail("a track needs 'keys'");
        for (auto& jk : jt["keys"]) {
            SimpleKey k;
            // Both key forms are flattened into one list, time first and then the values, so the
            // checks below serve both.
            std::vector<float> nums;
            if (jk.is_array()) {
                for (auto& n : jk) {
                    if (!n.is_number()) return fail("a key holds something that is not a number");
                    nums.push_back(n.get<float>());
                }
            } else if (jk.is_object() && jk.contains("time") && jk["time"].is_number()) {
                nums.push_back(jk["time"].get<float>());
                if (jk.contains("value")) {
                    const auto& v = jk["value"];
                    if (v.is_number()) nums.push_back(v.get<float>());
                    else if (v.is_array())
                        for (auto& n : v) {
                            if (!n.is_number()) return fail("a key value is not a number");
                            nums.push_back(n.get<float>());
                        }
                    else return fail("a key value is not a number or list");
                }
            } else {
                return fail("a key must be [time, values...] or {time, value}");
            }
            // This also catches an object key without a value, which has put only its time in the
            // list.
            if (nums.size() < 2 || nums.size() > 4) return fail("a key needs a time and 1 to 3 values");
            // A number too large for a float can turn infinite when it is converted, and would
            // then spread through the blending.
            for (float f : nums)
                if (!std::isfinite(f)) return fail("a key holds a value that is not finite");
            k.time = nums[0];
            // A single value fills all three axes, so [1, 0.5] on a scale track is an even scale
            // of 0.5. Two values set x and y and leave z at 0: [1, 2, 3] gives (2, 3, 0).
            if (nums.size() == 2) k.value = {nums[1], nums[1], nums[1]};
            else k.value = {nums[1], nums[2], nums.size() > 3 ? nums[3] : 0.0f};
            // sample relies on this order. Equal times pass, which allows jumps.
            if (!tr.keys.empty() && k.time < tr.keys.back().time) return fail("keys must be in time order");
            tr.keys.push_back(k);
        }
        c.tracks.push_back(std::move(tr));
    }
    out = std::move(c);
    return true;
}

// ---- player -----------------------------------------------------------------------------

void SimpleAnimation::OnEnable() {
    // The clip is looked up first so that a default name with no matching clip is passed over
    // quietly; Play would log an error.
    if (playAutomatically && !clip.empty() && find(clip)) Play(clip);
}

// The first clip of that name wins. The pointer leads into the clips list, so use it before the
// list changes.
const SimpleClip* SimpleAnimation::find(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// A clip of the same name is replaced in place, which keeps the indexes of the others, and so
// playing_, valid.
void SimpleAnimation::addClip(const SimpleClip& c) {
    for (auto& existing : clips)
        if (existing.name == c.name) {
            const bool wasPlaying = playing_ >= 0 && &clips[playing_] == &existing;
            existing = c;
            // Playback goes on in the new clip from the same moment, held within its length: 3 s
            // into the old clip becomes 2 s if the new one lasts 2 s.
            if (wasPlaying) time_ = std::min(time_, existing.length());
            return;
        }
    clips.push_back(c);
}

bool SimpleAnimation::addClipJson(const std::string& json) {
    SimpleClip c;
    std::string why;
    if (!SimpleClip::fromJson(json, c, &why)) {
        log::error("SimpleAnimation on '" + name() + "': bad clip: " + why);
        return false;
    }
    addClip(c);
    return true;
}

// An unknown name leaves the current clip playing. Playing the clip that already runs starts it
// again.
bool SimpleAnimation::Play(const std::string& clipName) {
    const SimpleClip* c = find(clipName);
    if (!c) {
        log::error("SimpleAnimation on '" + name() + "': no clip named '" + clipName + "'");
        return false;
    }
    playing_ = static_cast<int>(c - clips.data());
    time_ = 0;
    // Shows the first pose at once instead of leaving the old one until the next Update.
    apply(*c, 0);
    return true;
}

bool SimpleAnimation::isPlaying(const std::string& clipName) const {
    return playing_ >= 0 && playing_ < clips.count() && clips[playing_].name == clipName;
}

void SimpleAnimation::Stop() { playing_ = -1; }

void SimpleAnimation::Update() {
    if (playing_ < 0) return;
    if (playing_ >= clips.count()) {  // the clip list changed under us
        playing_ = -1;
        return;
    }
    const SimpleClip& c = clips[playing_];
    const float len = c.length();
    time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // time_ keeps growing while the clip plays; only the local t is folded into the clip.
    float t = time_;
    switch (c.wrapMode) {
        case AnimWrapMode::Once:
            if (time_ >= len) {
                // The frame that passes the end seldom lands on it, so the last pose is applied at
                // exactly len: a 1 s clip reached at 1.02 s still ends on its final keys.
                apply(c, len);
                playing_ = -1;
                return;
            }
            break;
        case AnimWrapMode::ClampForever: t = std::min(time_, len); break;
        // For a 2 s clip, 4.5 s becomes 0.5 s. The length test matters because fmod by zero gives
        // NaN.
        case AnimWrapMode::Loop: t = len > 0 ? std::fmod(time_, len) : 0; break;
        case AnimWrapMode::PingPong: t = len > 0 ? mathf::pingPong(time_, len) : 0; break;
    }
    apply(c, t);
}

void SimpleAnimation::apply(const SimpleClip& c, float t) {
    Transform& tr = transform();
    for (auto& track : c.tracks) {
        // An empty track would sample as zero and, on the scale channel, collapse the object;
        // skipping it leaves the property alone.
        if (track.keys.empty()) continue;
        const Vector3 v = track.sample(t);
        switch (track.channel) {
            case AnimChannel::Position:
                if (auto rt = getComponent<RectTransform>()) rt->anchoredPosition = Vector2{v.x, v.y};
                else tr.setLocalPosition(v);
                break;
            // The angles are blended as plain numbers, so keys of 350 and 10 degrees turn back
            // through 180 and not across 0.
            case AnimChannel::Rotation: tr.setLocalEulerAngles(v); break;
            case AnimChannel::Scale: tr.setLocalScale(v); break;
            case AnimChannel::Alpha:
                if (auto g = getComponent<CanvasGroup>()) {
                    g->alpha = mathf::clamp01(v.x);
                } else {
                    // Without a group the alpha is written into each graphic's own colour,
                    // replacing the authored alpha.
                    for (auto& gr : getComponents<Graphic>()) gr->color.a = mathf::clamp01(v.x);
                }
                break;
        }
    }
}

}  // namespace dd
