/*
 * Answers a click on a level tile whose Button is not interactable with a sideways shake and a
 * toast placed over the tile. Refuse starts the shake by setting elapsed_ to 0, Update advances
 * it, and a negative elapsed_ means idle. The shake moves the tile only through setOffset, which
 * remembers the shift in applied_ so it can be taken out again.
 */
#include "flow/locked_level_hint.h"

#include <algorithm>
#include <cmath>

#include "flow/menu_looks.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace dd {

DD_REGISTER(LockedLevelHint) {
    t.field("hint", &LockedLevelHint::hint);
    t.field("message", &LockedLevelHint::message);
    t.field("lockSound", &LockedLevelHint::lockSound);
    t.field("shakeTime", &LockedLevelHint::shakeTime);
    t.field("shakeDistance", &LockedLevelHint::shakeDistance);
    t.property("shaking", [](LockedLevelHint& h) { return h.shaking(); }, nullptr);
    t.property("hintText", [](LockedLevelHint& h) { return h.hintText(); }, nullptr);
    t.op("Refuse", &LockedLevelHint::Refuse);
}

bool LockedLevelHint::locked() const {
    auto button = getComponent<Button>();
    return button && !button->interactable;
}

std::string LockedLevelHint::hintText() const {
    // An unlock value of 3 gives "4"; a negative one counts as 0 and gives "1".
    const std::string number = std::to_string(std::max(LevelTileLook::unlockedForMode(), 0) + 1);
    std::string s = message;
    if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, number);
    return s;
}

void LockedLevelHint::pointerClick(const PointerEventData&) { Refuse(); }

void LockedLevelHint::Refuse() {
    if (!locked()) return;
    elapsed_ = 0;
    Toast* toast = hint.get();
    // The shake has already been started, so a tile without a toast still shakes.
    if (!toast) return;
    // Show first: it takes back its rise, so the place set next is where it starts from.
    toast->Show(hintText());
    auto tile = getComponent<RectTransform>();
    auto place = toast->getComponent<RectTransform>();
    if (tile && place) {
        Vector2 at = tile->anchoredPosition;
        // A click during a shake finds the tile shifted; this recovers its resting place.
        at.x -= applied_;
        // Over the tile, kept inside the tiles' parent so a tile at the edge keeps its hint on screen.
        if (Transform* parent = toast->transform().parent())
            if (auto box = parent->gameObject().getComponent<RectTransform>()) {
                // A parent 1000 wide and a toast 400 wide allow -300 to 300; a toast wider than
                // the parent gets 0.
                const float half = std::max(0.0f, (box->size().x - place->size().x) * 0.5f);
                at.x = std::clamp(at.x, -half, half);
            }
        place->anchoredPosition = at;
    }
    if (auto source = toast->getComponent<AudioSource>()) source->playOneShot(AudioClips::load(lockSound));
}

// Adds only the difference from the last shift: going from 5 to 8 moves the tile by 3.
void LockedLevelHint::setOffset(float x) {
    if (auto tile = getComponent<RectTransform>()) {
        tile->anchoredPosition.x += x - applied_;
        applied_ = x;
    }
}

void LockedLevelHint::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += Time::unscaledDeltaTime();
    // A shakeTime of 0 or less ends the shake on the first update and avoids the division.
    const float k = shakeTime > 0 ? elapsed_ / shakeTime : 1.0f;
    if (k >= 1) {
        elapsed_ = -1;
        setOffset(0);
        return;
    }
    // Three swings that die away: a head shake, not a wobble.
    setOffset(shakeDistance * (1 - k) * std::sin(k * 3 * 2 * mathf::PI));
}

// Update does not run while disabled, so the shift is removed here.
void LockedLevelHint::OnDisable() {
    elapsed_ = -1;
    setOffset(0);
}

}  // namespace dd
