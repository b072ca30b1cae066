/*
 * Draws a mission's objective marker through the off-screen indicator's drawer hook. After
 * installMissionMarkers, the indicator calls drawMissionMarker with its look and one entry; that
 * first asks missionMarkersShown whether anything may be drawn, then makes sure the icons exist.
 * Badge, distance pill and arrow are all sized from one marker size, so they scale together.
 */
#include "story/mission_marker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/draw2d.h"
#include "story/mission.h"
#include "story/mission_hub.h"
#include "story/mission_sprites.h"
#include "story/ui_manager.h"

namespace dd {
namespace {

// Under the mission interface (its canvas sorts at 10), over the world.
constexpr int kLayer = 5;

// An empty reference, or an object under a switched-off parent, counts as not up.
bool up(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

}  // namespace

bool missionMarkersShown() {
    for (const Ref<Mission>& m : findObjectsOfType<Mission>())
        if (m && m->flyingOver()) return false;
    MissionHub* hub = MissionHub::live();
    Ref<UIManager> ui = hub ? hub->uiManager() : Ref<UIManager>();
    // With no hub or interface there is no card to hide behind, so the markers show.
    if (!ui) return true;
    if (ui->SkipAnimationbutton && ui->SkipAnimationbutton->gameObject().activeInHierarchy()) return false;
    return !up(ui->MissionInfoPanel) && !up(ui->MissionCompletePanel) && !up(ui->MissionFailedPanel) && !up(ui->Loading);
}

void drawMissionMarker(const OffScreenIndicator& look, const IndicatorEntry& e) {
    if (!missionMarkersShown()) return;
    ensureMissionSprites();
    const bool target = e.style == 1;
    const Color accent = target ? look.targetColor : look.destinationColor;
    // The badge: a dark disc with a ring of the objective's colour and its icon.
    const float size = std::max(24.0f, look.markerSize);
    const Vector2 c = e.screenPosition;
    BoxStyle disc;
    disc.fill = Color(0.043f, 0.086f, 0.149f, 0.82f);
    disc.radius = size * 0.5f;
    // The minimums keep small markers legible: at size 24 the ring would be 1.92 wide and becomes
    // 2, while at 40 it is 3.2.
    disc.borderWidth = std::max(2.0f, size * 0.08f);
    disc.borderColor = accent;
    disc.shadowColor = Color(0, 0, 0, 0.35f);
    disc.shadowOffset = {0, -3};
    disc.shadowBlur = 6;
    const Rect badge(c.x - size * 0.5f, c.y - size * 0.5f, size, size);
    Draw2D::box(badge, disc, kLayer);
    const float inner = size * 0.62f;
    Draw2D::image(Rect(c.x - inner * 0.5f, c.y - inner * 0.5f, inner, inner), target ? "Mission/Reticle" : "Mission/Pin", accent,
                  kLayer);
    // The distance under it, in a small dark pill.
    const std::string metres = std::to_string(static_cast<int>(std::lround(e.distance))) + " m";
    const float font = std::max(14.0f, size * 0.42f);
    const Vector2 text = Draw2D::measureText(metres, font);
    // With y upwards the pill's top lies 4 below the badge. At size 40 the font is 16.8, so the
    // pill runs from 46.8 to 24 below the centre.
    const Rect pill(c.x - text.x * 0.5f - 8, c.y - size * 0.5f - font - 10, text.x + 16, font + 6);
    BoxStyle back;
    back.fill = Color(0.043f, 0.086f, 0.149f, 0.7f);
    back.radius = pill.height * 0.5f;
    Draw2D::box(pill, back, kLayer);
    Draw2D::text(pill, metres, font, Color(1, 1, 1, 0.95f), TextAnchor::MiddleCenter, false, kLayer);
    if (e.onScreen) return;
    // Off screen: an arrow beside the badge, turned the way the objective lies.
    const float a = e.edgeAngle * mathf::Deg2Rad;
    const Vector2 dir{std::cos(a), std::sin(a)};
    const float arrow = size * 0.7f;
    // At size 40 the arrow is 28 wide and its centre sits 32.6 out, so its picture overlaps the
    // badge's edge by 1.4.
    const Vector2 at = c + dir * (size * 0.5f + arrow * 0.45f);
    // Rounding to tens limits the turned copies to 36 directions, while the position above keeps
    // the exact angle. The double modulo handles negatives: -47 rounds to -50 and becomes 310.
    const int degrees = ((static_cast<int>(std::lround(e.edgeAngle / 10.0f)) * 10) % 360 + 360) % 360;
    Draw2D::image(Rect(at.x - arrow * 0.5f, at.y - arrow * 0.5f, arrow, arrow), turnedSprite("Mission/EdgeArrow", degrees), accent,
                  kLayer);
}

void installMissionMarkers() { OffScreenIndicator::setDrawer(drawMissionMarker); }

}  // namespace dd
