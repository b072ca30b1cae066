// SimpleAnimation: a small clip player for interface elements and plain objects. A clip is
// a set of keyed tracks (position, rotation in degrees, scale, alpha) over time, authored in
// scene data or JSON, or built in code. Position moves a RectTransform's anchoredPosition
// when the object has one, else the local position; alpha goes to the object's CanvasGroup,
// else to its graphics' colours. Keys are joined linearly. Depends on dd_core, ui graphics.
#pragma once
#include <string>

#include "platform/core/list.h"
#include "platform/ui/graphic.h"

namespace dd {

enum class AnimChannel { Position, Rotation, Scale, Alpha };
DD_ENUM(AnimChannel, {"Position", 0}, {"Rotation", 1}, {"Scale", 2}, {"Alpha", 3})

enum class AnimWrapMode { Once, Loop, PingPong, ClampForever };
DD_ENUM(AnimWrapMode, {"Once", 0}, {"Loop", 1}, {"PingPong", 2}, {"ClampForever", 3})

struct SimpleKey {
    DD_STRUCT(SimpleKey)
    float time = 0;
    /// Alpha keys use x.
    Vector3 value{0, 0, 0};
};

struct SimpleTrack {
    DD_STRUCT(SimpleTrack)
    AnimChannel channel = AnimChannel::Position;
    List<SimpleKey> keys;
    /// The track's value at time t (keys in time order; before the first / after the last hold).
    Vector3 sample(float t) const;
};

struct SimpleClip {
    DD_STRUCT(SimpleClip)
    std::string name;
    AnimWrapMode wrapMode = AnimWrapMode::Once;
    List<SimpleTrack> tracks;
    /// Seconds: the time of the last key.
    float length() const;
    /// Parses {"name":..., "wrapMode":"Loop", "tracks":[{"channel":"Scale","keys":[[t,x,y,z],...]}]};
    /// alpha keys may be [t, a]; keys may also be {"time": t, "value": [x, y, z]}.
    /// Returns false and says why in error on bad text.
    static bool fromJson(const std::string& json, SimpleClip& out, std::string* error = nullptr);
};

class SimpleAnimation : public Behaviour {
    DD_OBJECT(SimpleAnimation, Behaviour)
public:
    /// The clip played when the player is enabled with playAutomatically.
    std::string clip;
    bool playAutomatically = true;
    /// Advance with unscaled time (menus that play while the game is paused).
    bool unscaledTime = false;
    List<SimpleClip> clips;

    void OnEnable() override;
    void Update() override;
    /// Adds (or replaces) a clip.
    void addClip(const SimpleClip& c);
    /// Parses and adds a clip; false (with one logged error) on bad text.
    bool addClipJson(const std::string& json);
    /// Plays the named clip from its start, stopping any other; false (logged) when there is none.
    bool Play(const std::string& name);
    /// Plays the default clip.
    bool PlayDefault() { return Play(clip); }
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const { return playing_ >= 0; }
    /// Stops playing; the object keeps its current pose.
    void Stop();
    /// Seconds into the playing clip.
    float time() const { return time_; }

private:
    const SimpleClip* find(const std::string& name) const;
    void apply(const SimpleClip& c, float t);
    int playing_ = -1;
    float time_ = 0;
};

}  // namespace dd
