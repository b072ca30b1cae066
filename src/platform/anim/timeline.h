// Timeline assets: the parsed form of assets/timelines/NAME.json — a duration and tracks that
// drive scene objects by path: activation (intervals during which the object is active),
// transform (keyed position / rotation, linear), animation state (state played from a time
// on) and signals (markers that call registered operations like scene event lists).
// Depends on core (math, value).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace dd {

enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineTransformKey {
    float time = 0;
    bool hasPosition = false, hasRotation = false;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

struct TimelineAnimKey {
    float time = 0;
    std::string state;
    int layer = -1;
    float crossFade = 0;  // seconds; 0 plays the state at once
};

struct TimelineCall {
    std::string target;     // scene path of the object
    std::string component;  // registered type on it; empty: the object itself
    std::string op;
    Value arg;              // none: called without an argument
    std::string argObject;  // scene path passed as the argument instead, when set
};

struct TimelineMarker {
    float time = 0;
    bool retroactive = false;  // also fires when a time jump skips over it
    std::vector<TimelineCall> calls;
};

struct TimelineTrack {
    enum class Type { Activation, Transform, Animation, Signal } type = Type::Activation;
    std::string name;
    std::string target;  // scene path "/Root/Child"
    std::vector<std::pair<float, float>> intervals;  // activation: [start, end) seconds
    PostPlayback postPlayback = PostPlayback::LeaveAsIs;
    bool local = false;  // transform: keys are local to the parent
    std::vector<TimelineTransformKey> keys;
    std::vector<TimelineAnimKey> animKeys;
    std::vector<TimelineMarker> markers;
};

struct TimelineAsset {
    std::string name;
    float duration = 0;
    std::vector<TimelineTrack> tracks;
};

/// Parses timeline JSON; on bad content logs one error naming the asset and key and returns nullptr.
std::shared_ptr<TimelineAsset> parseTimeline(const std::string& name, const std::string& json);

}  // namespace dd
