// PlayableDirector: the cutscene player. Plays one timeline asset at a time on the scene:
// activation, transform, animation-state and signal tracks evaluated at its current time,
// advanced by scaled time in the animation pass. Setting the time skips: what remains plays
// and the timeline ends as usual, raising `stopped`. Depends on core, anim timelines/animator.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/timeline.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

enum class PlayState { Stopped, Playing, Paused };
DD_ENUM(PlayState, {"Stopped", 0}, {"Playing", 1}, {"Paused", 2})

/// What happens when the playhead reaches the end: None stops; Hold keeps the last frame and keeps playing.
enum class DirectorWrapMode { None, Hold };
DD_ENUM(DirectorWrapMode, {"None", 0}, {"Hold", 1})

/// The object at a scene path "/Root/Child/Leaf" (leading slash optional), inactive ones
/// included; the first root of that name in load order wins. nullptr when there is none.
GameObject* findByScenePath(const std::string& path);

class PlayableDirector : public Behaviour {
    DD_OBJECT(PlayableDirector, Behaviour)
public:
    PlayableDirector();
    ~PlayableDirector() override;

    // ---- authored ------------------------------------------------------------------
    std::string playableAsset;  // timeline asset name under timelines/
    bool playOnAwake = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

    /// Raised when playback stops: the end was reached (wrap None) or stop() was called.
    Signal<PlayableDirector&> stopped;
    /// Raised once per play when the playhead reaches the end (both wrap modes).
    Signal<PlayableDirector&> reachedEnd;
    /// Raised when playback starts.
    Signal<PlayableDirector&> played;

    void OnEnable() override;
    void OnDisable() override;

    /// Plays playableAsset from the current time (0 after a stop); resumes when paused.
    void play();
    /// Switches to another timeline asset and plays it from the start.
    void play(const std::string& assetName);
    /// Stops, rewinds to 0, applies the activation tracks' post-playback states, raises stopped.
    void stop();
    void pause();
    /// Resumes a paused timeline.
    void resume();
    /// Length of the timeline in seconds (0 without an asset).
    double duration() const;
    /// Current time in seconds.
    double time() const { return time_; }
    /// Moves the playhead to t (clamped to [0, duration]); markers skipped over do not fire
    /// unless marked retroactive. Playback goes on from there.
    void setTime(double t);
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    /// Applies every track at the current time now.
    void evaluate();
    const TimelineAsset* asset() const { return asset_.get(); }

    /// One animation pass of dt seconds (called by the AnimSystem).
    void tick(float dt);
    int systemSlot = -1;

private:
    struct TrackRt {
        Ref<GameObject> target;
        bool resolved = false;
        bool originalActive = true;
        bool touched = false;
        int animKey = -1;
    };
    bool loadAsset();
    void evaluateAt(double t);
    GameObject* target(std::size_t i);
    void fireMarker(const TimelineMarker& m);
    void finish();

    std::shared_ptr<const TimelineAsset> asset_;
    std::string loadedName_;
    std::vector<TrackRt> tracks_;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    double lastEval_ = 0;
    bool includeStart_ = true;  // markers at lastEval_ itself are still due
    bool jumped_ = false;
    double jumpFrom_ = 0;
    bool endRaised_ = false;
    bool awoke_ = false;
};

}  // namespace dd
