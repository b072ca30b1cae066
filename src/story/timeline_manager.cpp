/*
 * Switches the scene between cutscene mode and gameplay, and starts cutscenes by their place in a
 * list of timeline names. isTimeLine flips the camera, the interface groups and two object lists
 * together; Init uses it to begin in gameplay. PlayFromTimelines does not switch the mode on
 * itself, so its caller does that first, but it does switch it off when nothing can be played.
 * After a successful start it binds the skip button to SkipCutscene, which works on the same
 * cutscenePlayer.
 */
#include "story/timeline_manager.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "story/click_binding.h"

namespace dd {

Ref<TimelineManager> TimelineManager::instance_;

DD_REGISTER(TimelineManager) {
    t.staticProperty<Ref<TimelineManager>>("Instance", &TimelineManager::Instance, nullptr);
    t.field("CutsceneCamera", &TimelineManager::CutsceneCamera);
    t.field("Fade", &TimelineManager::Fade);
    t.field("Fades", &TimelineManager::Fades);
    t.field("SkipButton", &TimelineManager::SkipButton);
    t.field("cutscenePlayer", &TimelineManager::cutscenePlayer);
    t.field("Custscens", &TimelineManager::Custscens);
    t.field("AllCutscenesAssets", &TimelineManager::AllCutscenesAssets);
    t.field("CutscenesShowObject", &TimelineManager::CutscenesShowObject);
    t.field("CutscenesHideObjects", &TimelineManager::CutscenesHideObjects);
    t.field("CurrentCutscene", &TimelineManager::CurrentCutscene);
    t.field("Player", &TimelineManager::Player);
    t.op("Init", &TimelineManager::Init);
    t.op("isTimeLine", &TimelineManager::isTimeLine);
    // Both overloads share one registered name; the casts pick which member function each entry
    // means.
    t.op("PlayFromTimelines", static_cast<void (TimelineManager::*)(int)>(&TimelineManager::PlayFromTimelines));
    t.op("PlayFromTimelines", static_cast<void (TimelineManager::*)(dd::Cutscene)>(&TimelineManager::PlayFromTimelines));
    t.op("SkipCutscene", &TimelineManager::SkipCutscene);
    t.op("SetAllTimeLineAssets", &TimelineManager::SetAllTimeLineAssets);
}

// Taken when the component is created, so a manager on an inactive object still answers.
TimelineManager::TimelineManager() {
    // The first manager created keeps the place; a later one does not replace it while the
    // reference is set.
    if (!instance_) instance_ = Ref<TimelineManager>(this);
}

Ref<TimelineManager> TimelineManager::Instance() { return instance_; }

void TimelineManager::Init() { isTimeLine(false); }

namespace {
// One unassigned entry must not leave the mode half switched: it is reported and skipped.
template <class T>
T* entry(const Ref<T>& r, const char* field, int index, const GameObject& owner) {
    // An index of -1 marks a single field and leaves the brackets out of the message; a list entry
    // reads like "Fades[2] is not assigned".
    if (T* p = r.get()) return p;
    log::error("TimelineManager on '" + owner.name() + "': " + field +
               (index >= 0 ? "[" + std::to_string(index) + "]" : std::string()) + " is not assigned");
    return nullptr;
}
}  // namespace

void TimelineManager::isTimeLine(bool status) {
    if (Camera* cam = entry(CutsceneCamera, "CutsceneCamera", -1, gameObject())) cam->gameObject().setActive(status);
    auto fade = [&](CanvasGroup* g) {
        if (!g) return;
        // Both values change together, because alpha alone would leave an invisible interface
        // still catching touches.
        g->alpha = status ? 0.0f : 1.0f;
        g->blocksRaycasts = !status;
    };
    fade(entry(Fade, "Fade", -1, gameObject()));
    for (int i = 0; i < Fades.count(); ++i) fade(entry(Fades[i], "Fades", i, gameObject()));
    // The show list is applied after the hide list, so an object named in both follows the show
    // list.
    for (int i = 0; i < CutscenesHideObjects.count(); ++i)
        if (GameObject* go = entry(CutscenesHideObjects[i], "CutscenesHideObjects", i, gameObject())) go->setActive(!status);
    for (int i = 0; i < CutscenesShowObject.count(); ++i)
        if (GameObject* go = entry(CutscenesShowObject[i], "CutscenesShowObject", i, gameObject())) go->setActive(status);
}

void TimelineManager::PlayFromTimelines(int index) {
    const int n = Custscens.count();
    // Too high an index falls back to the last cutscene: 9 in a list of 5 plays entry 4. An empty
    // list turns it into -1, which the check below catches.
    if (index >= n) index = n - 1;
    // The authored lists switch cutscene mode on before they ask for a cutscene, and only the
    // cutscene's end switches it off again: a cutscene that cannot play must give the scene
    // back to gameplay (its camera and interface) itself, or the player is left stuck.
    auto cannotPlay = [&](const std::string& why) {
        log::error("TimelineManager on '" + gameObject().name() + "': cannot play cutscene " + std::to_string(index) +
                   " (" + why + "); back to gameplay");
        isTimeLine(false);
    };
    if (index < 0) return cannotPlay(n == 0 ? "the cutscene list is empty" : "no such cutscene");
    PlayableDirector* player = cutscenePlayer.get();
    if (!player) return cannotPlay("cutscenePlayer is not assigned");
    bool started = false;
    // Success is read from the played signal, which has to fire during the play call itself. The
    // handler writes to a local variable, so it is disconnected before this method can return.
    Connection watch = player->played.connect([&](PlayableDirector&) { started = true; });
    player->play(Custscens[index]);
    watch.disconnect();
    if (!started) return cannotPlay("its timeline '" + Custscens[index] + "' cannot be loaded");
    // Bound only once the start is confirmed, so a failed one leaves the button's handler as it
    // was.
    if (dd::Button* b = SkipButton.get()) replaceClickHandler(*b, boundHandler(*this, &TimelineManager::SkipCutscene));
}

void TimelineManager::SkipCutscene() {
    PlayableDirector& d = *cutscenePlayer;
    // Jumps close to the end instead of stopping, so a 30 s cutscene still plays from 29.9 s and
    // reaches its end. cutscenePlayer must be assigned; the button is bound only after
    // PlayFromTimelines has found one.
    d.setTime(d.duration() - 0.1);
}

void TimelineManager::SetAllTimeLineAssets() {
    Transform& parent = AllCutscenesAssets->transform();
    // Walks a copy of the child list, so changes to the real list during the loop cannot upset it.
    // Only direct children are switched off; the parent keeps its state.
    for (Transform* c : std::vector<Transform*>(parent.children())) c->gameObject().setActive(false);
}

}  // namespace dd
