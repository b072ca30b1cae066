/*
 * Moves a marker across the screen towards the projected position of a world target and holds it
 * inside a margin. Start caches the rectangle and the clamp limits that Update relies on. Update
 * projects the target, lets onScreen judge the view, corrects a point behind the camera, then
 * places the marker, turns the arrow and writes the distance.
 */
#include "story/objective_indicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "story/mission_hub.h"
#include "story/ui_place.h"

namespace dd {

DD_REGISTER(ObjectiveIndicator) {
    t.field("Target", &ObjectiveIndicator::Target);
    t.field("speed", &ObjectiveIndicator::speed);
    t.field("yOffset", &ObjectiveIndicator::yOffset);
    t.field("ClampOffeSet", &ObjectiveIndicator::ClampOffeSet);
    t.field("WidthClamp", &ObjectiveIndicator::WidthClamp, false);
    t.field("HeightClamp", &ObjectiveIndicator::HeightClamp, false);
    t.field("Arrow", &ObjectiveIndicator::Arrow);
    t.field("Rect", &ObjectiveIndicator::Rect);
    t.field("FacingTowardsTarget", &ObjectiveIndicator::FacingTowardsTarget, false);
    t.field("DistanceText", &ObjectiveIndicator::DistanceText);
    t.op("onScreen", &ObjectiveIndicator::onScreen);
}

namespace {

// The camera the marker is seen through: the hub's main camera, else the scene's.
Ref<Camera> viewCamera() {
    if (MissionHub* hub = MissionHub::live())
        if (Ref<Camera> c = hub->mainCamera()) return c;
    return Camera::main();
}

Vector2 screenCentre() { return {Screen::width() / 2.0f, Screen::height() / 2.0f}; }

}  // namespace

void ObjectiveIndicator::Start() {
    Rect = getComponent<RectTransform>();
    // With a width of 1920 and ClampOffeSet 100 this gives 960 - 100 = 860. Neither limit may be
    // negative, since std::clamp needs its low bound no higher than its high one.
    WidthClamp = Screen::width() / 2 - ClampOffeSet;
    HeightClamp = Screen::height() / 2 - ClampOffeSet;
}

// Also refreshes FacingTowardsTarget as a side effect; without a camera or target the field keeps
// its last value.
bool ObjectiveIndicator::onScreen(Vector3 input) {
    Ref<Camera> cam = viewCamera();
    if (!cam || !Target) return false;
    const Transform& view = cam->transform();
    const float dot = Vector3::dot((Target->position() - view.position()).normalized(), view.forward());
    FacingTowardsTarget = dot > 0.7f;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return input.x >= 0 && input.x <= w && input.y >= 0 && input.y <= h && dot >= 0.7f;
}

Vector2 ObjectiveIndicator::offsetFromCentre() const {
    return Rect ? pivotScreenPoint(*Rect) - screenCentre() : Vector2{0, 0};
}

void ObjectiveIndicator::Update() {
    // Without a target the marker is not shown at all.
    if (auto group = getComponent<CanvasGroup>()) group->alpha = Target ? 1.0f : 0.0f;
    if (!Target || !Rect) return;
    Ref<Camera> cam = viewCamera();
    if (!cam) return;
    Vector3 s = cam->worldToScreenPoint(Target->position() + Vector3{0, yOffset, 0});
    const bool visible = onScreen(s);
    const Vector2 centre = screenCentre();
    if (s.z < 0) {
        // Behind the camera the projection comes out mirrored through the centre: turn it back
        // and push it past the edge, so that marker and arrow point the way the target lies.
        Vector2 d{centre.x - s.x, centre.y - s.y};
        // Under one pixel from the centre there is no usable direction, so a fixed one is taken.
        if (d.magnitude() < 1) d = {0, -1};
        // Width plus height outreaches the half diagonal in every direction: 1920 + 1080 = 3000
        // against about 1101.
        d = d.normalized() * static_cast<float>(Screen::width() + Screen::height());
        s = {centre.x + d.x, centre.y + d.y, s.z};
    }
    // The glide is `speed` times quicker in view: a 0.02 s tick at speed 5 covers 0.1 of the
    // remaining way, off screen only 0.02.
    const float t = visible ? Time::deltaTime() * speed : Time::deltaTime();
    Vector2 p = Vector2::lerp(pivotScreenPoint(*Rect), {s.x, s.y}, t) - centre;
    p.x = std::clamp(p.x, -static_cast<float>(WidthClamp), static_cast<float>(WidthClamp));
    p.y = std::clamp(p.y, -static_cast<float>(HeightClamp), static_cast<float>(HeightClamp));
    placePivotAt(*Rect, centre + p);
    if (Arrow) {
        Arrow->gameObject().setActive(!visible);
        if (!visible) {
            // The angle follows the projected target, not the lagging marker. atan2 yields -180 to
            // 180 degrees, so -90 becomes 270.
            float angle = std::atan2(s.y - static_cast<float>(Screen::height() / 2), s.x - static_cast<float>(Screen::width() / 2)) * 57.29578f;
            if (angle < 0) angle += 360;
            Arrow->setLocalRotation(Quaternion::euler(0, 0, angle));
        }
    }
    if (DistanceText) {
        // Distance counts from the player, or from the camera when the hub offers none; yOffset is
        // left out.
        Vector3 from = cam->transform().position();
        if (MissionHub* hub = MissionHub::live())
            if (Ref<GameObject> player = hub->playerObject()) from = player->transform().position();
        const float metres = Vector3::distance(from, Target->position());
        DistanceText->setText(std::to_string(static_cast<int>(std::lround(metres))) + " m");
    }
}

}  // namespace dd
