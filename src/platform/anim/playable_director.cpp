/*
 * Moves a playhead along one loaded timeline and applies its tracks to scene objects looked up by
 * path. tick() advances time_ and hands it to evaluateAt(), which covers the span since lastEval_:
 * activation and transform tracks are sampled at the new time, animation tracks act when their
 * current key changes, and signal markers fire when the span reaches them. play() and setTime()
 * describe that span through includeStart_, jumped_ and jumpFrom_, which evaluateAt() consumes.
 * Raised signals and marker calls can stop, switch or destroy the director, so a Ref to itself and
 * the state or asset are checked again after them.
 */
#include "platform/anim/playable_director.h"

#include <algorithm>

#include "platform/anim/anim_assets.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace dd {

// Matches only the first segment against root objects and leaves the rest to Transform::find:
// "/A/B/C" looks for a root "A", then "B/C" below it. A matching root without that child does not
// end the search; the next root of the same name is tried.
GameObject* findByScenePath(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    if (p.empty() || !World::exists()) return nullptr;
    const auto slash = p.find('/');
    const std::string head = p.substr(0, slash);
    for (auto& o : World::current().objects()) {
        if (o->destroyPending() || o->transform().parent() || o->name() != head) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform().find(p.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::OnEnable() {
    if (AnimSystem* s = AnimSystem::current()) s->addDirector(*this);
    else log::warning("PlayableDirector on '" + name() + "': no AnimSystem in this world yet; it plays once one is installed");
    // playOnAwake counts for the first enable only; enabling again later does not restart the
    // timeline.
    if (!awoke_) {
        awoke_ = true;
        if (playOnAwake && !playableAsset.empty()) play();
    }
}

void PlayableDirector::OnDisable() {
    if (AnimSystem* s = AnimSystem::current()) s->removeDirector(*this);
    // A paused timeline is stopped too, so post-playback states are applied and stopped is raised
    // on disable.
    if (state_ != PlayState::Stopped) stop();
}

bool PlayableDirector::loadAsset() {
    // A failed load leaves asset_ null, so the next call tries again even under the same name.
    if (asset_ && loadedName_ == playableAsset) return true;
    loadedName_ = playableAsset;
    asset_ = playableAsset.empty() ? nullptr : AnimAssets::timeline(playableAsset);
    // tracks_ runs parallel to asset_->tracks by index, so both must change together.
    tracks_.assign(asset_ ? asset_->tracks.size() : 0, TrackRt{});
    return asset_ != nullptr;
}

double PlayableDirector::duration() const { return asset_ ? asset_->duration : 0.0; }

void PlayableDirector::play() {
    // Resuming this way neither raises played nor resets any track.
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        return;
    }
    if (state_ == PlayState::Playing) return;
    if (!loadAsset()) {
        log::warning("PlayableDirector on '" + name() + "': nothing to play ('" + playableAsset + "')");
        return;
    }
    // Forgets resolved objects and animation keys, so paths are looked up afresh and the key at
    // the start time plays again.
    for (TrackRt& t : tracks_) t = TrackRt{};
    state_ = PlayState::Playing;
    endRaised_ = false;
    // A time set before the asset was loaded had no known end to respect: with 5 set and a
    // 3-second asset, playback starts at 3 and finishes within this call.
    time_ = std::clamp(time_, 0.0, duration());
    lastEval_ = time_;
    // Without this a marker exactly at the start time, such as 0, would be missed, because a
    // normal span excludes its start.
    includeStart_ = true;
    jumped_ = false;
    const Ref<PlayableDirector> self(this);
    played(*this);
    // A played handler may have stopped, paused or destroyed the director.
    if (!self || state_ != PlayState::Playing) return;
    // Applies the starting frame now instead of waiting for the next tick.
    evaluateAt(time_);
    if (self && state_ == PlayState::Playing && time_ >= duration()) finish();
}

void PlayableDirector::play(const std::string& assetName) {
    // Runs before the name changes, so stopped and the post-playback states belong to the old
    // timeline.
    if (state_ != PlayState::Stopped) stop();
    playableAsset = assetName;
    time_ = 0;
    play();
}

void PlayableDirector::stop() {
    if (state_ == PlayState::Stopped) return;
    // Set before any object is switched: if setActive(false) disables this director, OnDisable()
    // finds it stopped and does not enter stop() again.
    state_ = PlayState::Stopped;
    time_ = 0;
    if (asset_) {
        for (std::size_t i = 0; i < asset_->tracks.size() && i < tracks_.size(); ++i) {
            const TimelineTrack& tr = asset_->tracks[i];
            // Tracks that were never evaluated leave their object alone.
            if (tr.type != TimelineTrack::Type::Activation || !tracks_[i].touched) continue;
            GameObject* go = tracks_[i].target.get();
            if (!go) continue;
            switch (tr.postPlayback) {
                case PostPlayback::Active: go->setActive(true); break;
                case PostPlayback::Inactive: go->setActive(false); break;
                case PostPlayback::Revert: go->setActive(tracks_[i].originalActive); break;
                case PostPlayback::LeaveAsIs: break;
            }
        }
    }
    stopped(*this);
}

void PlayableDirector::pause() {
    // time_ and lastEval_ stay as they are, so resuming continues the same span and repeats no
    // marker.
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::setTime(double t) {
    const double d = duration();
    t = std::clamp(t, 0.0, d > 0 ? d : (asset_ ? 0.0 : t));
    // Several jumps before one evaluation count as one: from 2 to 5 and then to 8 keeps 2 as the
    // origin. Nothing is applied to the scene until the next evaluation.
    if (!jumped_) jumpFrom_ = lastEval_;
    jumped_ = true;
    time_ = t;
    lastEval_ = t;
    includeStart_ = true;
    // Moving back from the end lets reachedEnd be raised again.
    if (t < d) endRaised_ = false;
}

void PlayableDirector::evaluate() {
    // Works in any state, and fires due markers as well as posing objects.
    if (loadAsset()) evaluateAt(time_);
}

// Looks the object up on first use and again whenever it is missing or destroyed, so one that
// appears later is picked up. Only the first failure is logged, which avoids a warning per frame.
// The active state is recorded here, before the track changes it, for PostPlayback::Revert.
GameObject* PlayableDirector::target(std::size_t i) {
    TrackRt& rt = tracks_[i];
    if (!rt.resolved || !rt.target) {
        const bool first = !rt.resolved;
        rt.resolved = true;
        const TimelineTrack& tr = asset_->tracks[i];
        rt.target = Ref<GameObject>(findByScenePath(tr.target));
        if (!rt.target && first)
            log::warning("timelines/" + asset_->name + ".json: track '" + tr.name + "': no object at '" + tr.target + "'");
        if (rt.target) rt.originalActive = rt.target->activeSelf();
    }
    return rt.target.get();
}

// Paths are resolved at the moment of firing. A call whose object or component is missing is
// logged and skipped, and the remaining calls still run.
void PlayableDirector::fireMarker(const TimelineMarker& m) {
    for (const TimelineCall& c : m.calls) {
        GameObject* go = findByScenePath(c.target);
        if (!go) {
            log::error("timelines/" + asset_->name + ".json: signal at " + std::to_string(m.time) + " s: no object at '" + c.target + "'");
            continue;
        }
        Object* target = go;
        // An empty component name addresses the GameObject itself.
        if (!c.component.empty() && c.component != "GameObject") {
            const TypeInfo* type = TypeRegistry::instance().find(c.component);
            Component* comp = type ? go->getComponent(*type) : nullptr;
            if (!comp) {
                log::error("timelines/" + asset_->name + ".json: signal at " + std::to_string(m.time) + " s: '" + c.target +
                           "' has no component '" + c.component + "'");
                continue;
            }
            target = comp;
        }
        PersistentCall call;
        call.target = target->id();
        call.method = c.op;
        call.arg = c.arg;
        if (!c.argObject.empty()) call.arg = Value::object(findByScenePath(c.argObject));
        invokeCall(call, nullptr);
    }
}

void PlayableDirector::evaluateAt(double t) {
    if (!asset_) return;
    const Ref<PlayableDirector> self(this);
    const std::shared_ptr<const TimelineAsset> asset = asset_;  // a signal may switch the asset
    const double from = lastEval_;
    const bool withStart = includeStart_;
    const bool jumped = jumped_;
    const double jumpFrom = jumpFrom_;
    // The span is copied and cleared before any track runs, because a marker may call setTime() on
    // this director; clearing it afterwards would lose that jump.
    lastEval_ = t;
    includeStart_ = false;
    jumped_ = false;
    for (std::size_t i = 0; i < asset->tracks.size(); ++i) {
        // Once the asset has been switched, tracks_ no longer matches the tracks walked here.
        if (!self || asset_ != asset) return;
        const TimelineTrack& tr = asset->tracks[i];
        switch (tr.type) {
            case TimelineTrack::Type::Activation: {
                GameObject* go = target(i);
                if (!go) break;
                bool on = false;
                // Intervals include their start but not their end: [2, 5] is on at 2 and off at 5,
                // so with a duration of 5 the last evaluation switches the object off.
                for (auto& [a, b] : tr.intervals) on = on || (t >= a && t < b);
                tracks_[i].touched = true;
                if (go->activeSelf() != on) go->setActive(on);
                break;
            }
            case TimelineTrack::Type::Transform: {
                GameObject* go = target(i);
                if (!go || tr.keys.empty()) break;
                // Position and rotation are keyed independently: interpolate each over its own keys.
                auto sample = [&](bool pos) {
                    const TimelineTransformKey* lo = nullptr;
                    const TimelineTransformKey* hi = nullptr;
                    // Keys are sorted by time, so lo ends as the last key at or before t and hi as
                    // the first after it. Outside the keyed range the nearest key is held.
                    for (const auto& k : tr.keys) {
                        if (!(pos ? k.hasPosition : k.hasRotation)) continue;
                        if (k.time <= t) lo = &k;
                        else if (!hi) hi = &k;
                    }
                    if (!lo && !hi) return;
                    if (!lo) lo = hi;
                    if (!hi) hi = lo;
                    // With keys at 1 and 3 and t = 1.5, f is 0.5 / 2 = 0.25. When both ends are
                    // the same key, f is 0 and no division takes place.
                    const float f = hi->time > lo->time ? static_cast<float>((t - lo->time) / (hi->time - lo->time)) : 0.0f;
                    Transform& x = go->transform();
                    if (pos) {
                        const Vector3 p = Vector3::lerp(lo->position, hi->position, f);
                        tr.local ? x.setLocalPosition(p) : x.setPosition(p);
                    } else {
                        const Quaternion q = Quaternion::slerp(lo->rotation, hi->rotation, f);
                        tr.local ? x.setLocalRotation(q) : x.setRotation(q);
                    }
                };
                sample(true);
                sample(false);
                break;
            }
            case TimelineTrack::Type::Animation: {
                int k = -1;
                for (std::size_t j = 0; j < tr.animKeys.size(); ++j)
                    if (tr.animKeys[j].time <= t) k = static_cast<int>(j);
                // Acts only when the current key changes, otherwise the state would restart on
                // every evaluation. A jump over several keys plays just the last of them.
                if (k == tracks_[i].animKey) break;
                // Stored before the lookups, so a missing object or Animator is not retried until
                // the key changes.
                tracks_[i].animKey = k;
                if (k < 0) break;
                GameObject* go = target(i);
                if (!go) break;
                Ref<Animator> an = go->getComponent<Animator>();
                if (!an) {
                    log::warning("timelines/" + asset->name + ".json: track '" + tr.name + "': '" + tr.target + "' has no Animator");
                    break;
                }
                const TimelineAnimKey& key = tr.animKeys[static_cast<std::size_t>(k)];
                if (key.crossFade > 0) an->crossFadeInFixedTime(key.state, key.crossFade, key.layer);
                else an->play(key.state, key.layer, 0);
                break;
            }
            case TimelineTrack::Type::Signal: {
                for (const TimelineMarker& m : tr.markers) {
                    if (!self || asset_ != asset) return;
                    // After setTime(6) from 2, with the next tick reaching 6.1, a marker at 4 is
                    // skipped and fires only if retroactive, while one at 6 is due through
                    // withStart. A normal step takes markers after from up to and including t, so
                    // none on a boundary fires twice.
                    const bool skipped = jumped && m.time > jumpFrom && m.time < from;
                    const bool due = (m.time > from || (withStart && m.time >= from)) && m.time <= t;
                    if (due || (skipped && m.retroactive)) fireMarker(m);
                }
                break;
            }
        }
    }
}

void PlayableDirector::finish() {
    const Ref<PlayableDirector> self(this);
    // In Hold mode every tick at the end comes here; the flag keeps reachedEnd to one raise.
    if (!endRaised_) {
        endRaised_ = true;
        reachedEnd(*this);
        if (!self) return;
    }
    if (extrapolationMode == DirectorWrapMode::None && state_ == PlayState::Playing) stop();
}

void PlayableDirector::tick(float dt) {
    if (state_ != PlayState::Playing) return;
    if (loadedName_ != playableAsset) {
        // The asset was switched through the field: start it over.
        state_ = PlayState::Stopped;
        time_ = 0;
        play();
        return;
    }
    if (!asset_) return;
    const Ref<PlayableDirector> self(this);
    const double d = duration();
    double t = time_ + dt;
    // Lands exactly on the end: 4.9 plus 0.2 with a duration of 5 gives 5, so markers at 5 still
    // fire.
    if (t >= d) t = d;
    time_ = t;
    evaluateAt(t);
    // A marker that pauses on the last evaluation puts finish() off until the first tick after
    // resuming.
    if (!self || state_ != PlayState::Playing) return;
    // Reads time_ rather than t, because a marker may have moved the playhead.
    if (time_ >= d) finish();
}

DD_REGISTER(PlayableDirector) {
    t.field("playableAsset", &PlayableDirector::playableAsset);
    t.field("playOnAwake", &PlayableDirector::playOnAwake);
    t.field("extrapolationMode", &PlayableDirector::extrapolationMode);
    t.property("time", [](PlayableDirector& d) { return static_cast<float>(d.time()); },
               [](PlayableDirector& d, float v) { d.setTime(v); });
    t.property("duration", [](PlayableDirector& d) { return static_cast<float>(d.duration()); }, nullptr);
    t.property("state", &PlayableDirector::state, nullptr);
    // play is overloaded, so the casts choose which version each operation gets.
    t.op("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::play));
    t.op("PlayAsset", static_cast<void (PlayableDirector::*)(const std::string&)>(&PlayableDirector::play));
    t.op("Stop", &PlayableDirector::stop);
    t.op("Pause", &PlayableDirector::pause);
    t.op("Resume", &PlayableDirector::resume);
    t.op("Evaluate", &PlayableDirector::evaluate);
}

}  // namespace dd
