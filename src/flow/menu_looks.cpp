/*
 * Drives menu visuals from stored progress and from the active state of other objects. Level tiles
 * are dressed once at start, from the unlocked counter of the stored mode. The colour preview
 * starts from the stored colour and then polls the swatches every frame; both routes end in
 * Preview, which moves the selection, the model's colour and the ring together. The visibility
 * rule is applied at start and again after each frame's updates, and it touches only objects whose
 * state differs.
 */
#include "flow/menu_looks.h"

#include "flow/flow_util.h"
#include "flow/prefs_manager.h"
#include "flow/primitive_figure.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"
#include "platform/ui/selectable.h"

namespace dd {

DD_REGISTER(LevelTileLook) {
    t.field("level", &LevelTileLook::level);
    t.field("doneLook", &LevelTileLook::doneLook);
    t.field("currentLook", &LevelTileLook::currentLook);
}

DD_REGISTER(ColourPreview) {
    t.field("model", &ColourPreview::model);
    t.field("swatches", &ColourPreview::swatches);
    t.field("colours", &ColourPreview::colours);
    t.field("ring", &ColourPreview::ring);
    t.field("selected", &ColourPreview::selected);
    t.op("Preview", &ColourPreview::Preview);
}

DD_REGISTER(ShowWhileActive) {
    t.field("watch", &ShowWhileActive::watch);
    t.field("showWhile", &ShowWhileActive::showWhile);
    t.field("showUnless", &ShowWhileActive::showUnless);
    t.field("hideWhile", &ShowWhileActive::hideWhile);
    t.op("Apply", &ShowWhileActive::Apply);
}

bool ShowWhileActive::Holds() const {
    for (const Ref<GameObject>& w : watch)
        if (const GameObject* g = w.get(); g && g->activeInHierarchy()) return true;
    return false;
}

void ShowWhileActive::Apply() {
    // Read once before anything is switched, so a watched object that also sits in one of the
    // lists cannot change the outcome halfway through.
    const bool holds = Holds();
    auto set = [](const List<Ref<GameObject>>& objects, bool on) {
        for (const Ref<GameObject>& o : objects)
            if (GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
    };
    set(showWhile, holds);
    set(showUnless, !holds);
    // Runs last, so an object in both showWhile and hideWhile ends up off while the condition
    // holds.
    if (holds) set(hideWhile, false);
}

int LevelTileLook::unlockedForMode() {
    const std::string mode = PrefsManager::ModePref();
    if (mode == "Family") return PrefsManager::UnlockedActivityPref();
    if (mode == "FootBall") return PrefsManager::UnlockedFootBallActivityPref();
    if (mode == "Archery") return PrefsManager::UnlockedArcheryActivityPref();
    return -1;
}

void LevelTileLook::Start() {
    const int unlocked = unlockedForMode();
    // With a counter of 3, levels 0 to 2 show doneLook, level 3 shows currentLook and level 4
    // shows neither. A counter of -1 matches no level from 0 up, so both looks go off.
    if (GameObject* d = doneLook.get()) d->setActive(level < unlocked);
    if (GameObject* c = currentLook.get()) c->setActive(level == unlocked);
}

void ColourPreview::Start() {
    if (!colours.empty()) Preview(storedIndex(keys::CurrentColour, static_cast<int>(colours.size())));
}

void ColourPreview::Update() {
    for (int i = 0; i < static_cast<int>(swatches.size()); ++i) {
        GameObject* s = swatches[i].get();
        // Skipping the selected swatch keeps a held press from applying the same colour again
        // every frame.
        if (!s || i == selected) continue;
        if (auto sel = s->getComponent<Selectable>(); sel && sel->currentState() == SelectionState::Pressed) Preview(i);
    }
}

void ColourPreview::Preview(int index) {
    if (index < 0 || index >= static_cast<int>(colours.size())) return;
    selected = index;
    // The colour is set on the material itself, so anything else drawn with that material changes
    // too.
    if (GameObject* m = model.get())
        if (auto mat = modelMaterial(*m)) mat->setColor(colours[index]);
    RectTransform* r = ring.get();
    GameObject* s = index < static_cast<int>(swatches.size()) ? swatches[index].get() : nullptr;
    if (r && s)
        if (auto srt = s->getComponent<RectTransform>()) {
            // An anchored position is relative to the parent, so the ring lands on the swatch only
            // when both have matching parent rectangles. A colour without a swatch still reaches
            // the model and leaves the ring where it was.
            r->anchorMin = srt->anchorMin;
            r->anchorMax = srt->anchorMax;
            r->pivot = srt->pivot;
            r->anchoredPosition = srt->anchoredPosition;
        }
}

}  // namespace dd
