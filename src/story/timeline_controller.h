// TimelineController: where the story starts a cutscene from: one of the manager's by name,
// or an override timeline on a cutscene player of its own choosing, with its own skip.
// Depends on dd_core, dd_ui, dd_anim (PlayableDirector), the cutscene manager.
#pragma once
#include <string>

#include "platform/anim/playable_director.h"
#include "platform/ui/selectable.h"
#include "story/cutscene.h"

namespace dd {

class TimelineController : public Behaviour {
    DD_OBJECT(TimelineController, Behaviour)
public:
    dd::Cutscene Cutscene = dd::Cutscene::DadWakeUpTimeLine;
    /// Timeline asset name played by PlayThisTimeline.
    std::string OverideThisTimeline;
    Ref<dd::Button> SkipButton;
    /// The cutscene player it last started.
    Ref<PlayableDirector> cutscenePlayer;

    /// Plays Cutscene through the cutscene manager.
    void Play();
    /// Plays OverideThisTimeline on playable and binds SkipButton to it ("NoSkipButtton" without one).
    void PlayThisTimeline(PlayableDirector* playable);
    /// Moves cutscenePlayer to 0.2 s before its end.
    void SkipCutscene();
};

}  // namespace dd
