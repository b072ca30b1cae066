/*
 * Starts a cutscene in one of two ways: Play passes the enum value to the shared TimelineManager,
 * while PlayThisTimeline drives the director it is given and remembers it in cutscenePlayer.
 * SkipCutscene acts on that remembered director, so it needs one assigned or an earlier
 * PlayThisTimeline.
 */
#include "story/timeline_controller.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "story/click_binding.h"
#include "story/timeline_manager.h"

namespace dd {

DD_REGISTER(TimelineController) {
    t.field("Cutscene", &TimelineController::Cutscene);
    t.field("OverideThisTimeline", &TimelineController::OverideThisTimeline);
    t.field("SkipButton", &TimelineController::SkipButton);
    t.field("cutscenePlayer", &TimelineController::cutscenePlayer);
    t.op("Play", &TimelineController::Play);
    t.op("PlayThisTimeline", &TimelineController::PlayThisTimeline);
    t.op("SkipCutscene", &TimelineController::SkipCutscene);
}

void TimelineController::Play() { TimelineManager::Instance()->PlayFromTimelines(Cutscene); }

void TimelineController::PlayThisTimeline(PlayableDirector* playable) {
    Ref<PlayableDirector> player(playable);
    player->play(OverideThisTimeline);
    cutscenePlayer = player;
    // The timeline is already playing here, so a missing button costs only the skip, not the
    // cutscene.
    dd::Button* b = SkipButton.get();
    if (!b) {
        log::error("NoSkipButtton");
        return;
    }
    replaceClickHandler(*b, boundHandler(*this, &TimelineController::SkipCutscene));
}

void TimelineController::SkipCutscene() {
    PlayableDirector& d = *cutscenePlayer;
    // A 10 s timeline jumps to 9.8 s.
    d.setTime(d.duration() - 0.2);
}

}  // namespace dd
