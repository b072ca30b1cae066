/*
 * Plays one-shot sounds through three named operations that share playOnce. Start looks up the
 * audio source on the component itself, which replaces an authored value, so the operations rely
 * on Start or GetRefferences having run.
 */
#include "story/animation_events.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(AnimationEvents) {
    t.field("FootStepClip", &AnimationEvents::FootStepClip);
    t.field("SwordSlashClip", &AnimationEvents::SwordSlashClip);
    t.field("BowReadyClip", &AnimationEvents::BowReadyClip);
    t.field("audio", &AnimationEvents::audio);
    t.op("GetRefferences", &AnimationEvents::GetRefferences);
    t.op("FootStep", &AnimationEvents::FootStep);
    t.op("SwordSlash", &AnimationEvents::SwordSlash);
    t.op("BowReady", &AnimationEvents::BowReady);
}

void AnimationEvents::Start() { GetRefferences(); }

void AnimationEvents::GetRefferences() { audio = getComponent<AudioSource>(); }

// An empty path is not passed to the loader; it ends in the same log line as a clip that fails to
// load. audio is used only once a clip exists.
void AnimationEvents::playOnce(const std::string& clip) {
    AudioClipPtr c = clip.empty() ? nullptr : AudioClips::load(clip);
    if (!c) {
        log::info("No Clip");
        return;
    }
    audio->playOneShot(c);
}

void AnimationEvents::FootStep() { playOnce(FootStepClip); }
void AnimationEvents::SwordSlash() { playOnce(SwordSlashClip); }
void AnimationEvents::BowReady() { playOnce(BowReadyClip); }

}  // namespace dd
