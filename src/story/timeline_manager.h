// TimelineManager: the cutscene manager. Plays the story's cutscenes by index on the
// cutscene player, binds the skip button to the latest request, and switches the scene
// between gameplay and cutscene mode (camera, interface layers, two object sets).
// Depends on dd_core, dd_ui, dd_anim (PlayableDirector), dd_render (Camera), dd_physics.
#pragma once
#include <string>

#include "platform/anim/playable_director.h"
#include "platform/core/list.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "story/cutscene.h"

namespace dd {

class TimelineManager : public Behaviour {
    DD_OBJECT(TimelineManager, Behaviour)
public:
    TimelineManager();
    /// The first TimelineManager created (while none was live), or null.
    static Ref<TimelineManager> Instance();

    Ref<Camera> CutsceneCamera;
    Ref<CanvasGroup> Fade;
    List<Ref<CanvasGroup>> Fades;
    Ref<dd::Button> SkipButton;
    Ref<PlayableDirector> cutscenePlayer;
    /// Timeline asset names, one per Cutscene value, in that order.
    List<std::string> Custscens;
    Ref<GameObject> AllCutscenesAssets;
    List<Ref<GameObject>> CutscenesShowObject;
    List<Ref<GameObject>> CutscenesHideObjects;
    /// Authored; not read here.
    dd::Cutscene CurrentCutscene = dd::Cutscene::DadWakeUpTimeLine;
    Ref<Rigidbody> Player;

    /// Leaves cutscene mode (scene start).
    void Init();
    /// Switches cutscene mode on (true) or off (false).
    void isTimeLine(bool status);
    /// Plays cutscene index (clamped to the last one) and binds the skip button to it.
    void PlayFromTimelines(int index);
    void PlayFromTimelines(dd::Cutscene cutscene) { PlayFromTimelines(static_cast<int>(cutscene)); }
    /// Moves the playing cutscene to 0.1 s before its end.
    void SkipCutscene();
    /// Switches every direct child of AllCutscenesAssets off.
    void SetAllTimeLineAssets();

private:
    static Ref<TimelineManager> instance_;
};

}  // namespace dd
