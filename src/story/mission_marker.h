// How a mission level draws its objective on screen (the off-screen indicator's look): a
// round badge over the destination (a gold pin) or the target (a red reticle) with the
// distance under it, and at the screen's edge the same badge with an arrow turned towards
// it. Nothing is drawn while the fly-over plays or a mission card or result panel is up, and
// the badges sit under the mission interface. Depends on dd_anim (the indicators), dd_render
// (Draw2D), the mission sprites and the mission hub seam.
#pragma once
#include "platform/anim/off_screen_indicator.h"

namespace dd {

/// Installs the mission look for the off-screen indicators (the mission calls it at set-up).
void installMissionMarkers();
/// Draws one indicator the mission way (installed by installMissionMarkers; public for tests).
void drawMissionMarker(const OffScreenIndicator& look, const IndicatorEntry& e);
/// Whether the mission's markers are drawn now: not during the fly-over nor under a card.
bool missionMarkersShown();

}  // namespace dd
