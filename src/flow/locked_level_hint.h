// LockedLevelHint: what a locked level tile does when it is tapped. The tile shakes, a lock
// sounds and a short hint rises over it naming the level to win first ("Win level 4 first"),
// so a tap is never met with silence. An open tile's tap belongs to its button alone.
// Depends on core, ui, audio, the progress keys (through the level tiles' unlocked counter).
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/motion.h"
#include "platform/ui/pointer.h"

namespace dd {

class LockedLevelHint : public Behaviour, public PointerHandler {
    DD_OBJECT(LockedLevelHint, Behaviour)
public:
    /// The screen's hint; a child of the tiles' own parent, so it can be placed over a tile.
    /// The lock sound plays on an AudioSource of its object.
    Ref<Toast> hint;
    /// "{0}" becomes the number (from 1) of the level that unlocks the next one.
    std::string message = "Win level {0} first";
    std::string lockSound = "Sound/locked";
    /// Seconds of the shake and its widest swing in canvas units.
    float shakeTime = 0.4f;
    float shakeDistance = 14;

    unsigned pointerEvents() const override { return PointerClick; }
    void pointerClick(const PointerEventData&) override;
    void Update() override;
    void OnDisable() override;
    /// Shakes the tile, sounds the lock and shows the hint; nothing on an open tile.
    void Refuse();
    /// The hint's text for the stored progress.
    std::string hintText() const;
    bool shaking() const { return elapsed_ >= 0; }

private:
    bool locked() const;
    void setOffset(float x);
    float elapsed_ = -1;
    float applied_ = 0;  // the shake offset now added to the tile's place
};

}  // namespace dd
