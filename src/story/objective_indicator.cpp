/*
 * Each tick projects a point above the target onto the screen, moves the marker part of the way
 * there and keeps it inside a box around the screen centre. Update works in a fixed order:
 * onScreen judges the projected point, a point from behind the camera is turned round, the step is
 * clamped, and clearPlace shifts the result off the listed controls before the rectangle is
 * placed. The rectangle itself holds the position between ticks, so each step starts where the
 * last one ended. Start has to run first, because it sets the rectangle and the box size.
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
    t.field("keepClearOf", &ObjectiveIndicator::keepClearOf);
    t.field("keepClearMargin", &ObjectiveIndicator::keepClearMargin);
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
    // Half extents of the box the pivot may occupy: a width of 1920 with a ClampOffeSet of 100
    // gives 860 pixels either side of the centre. Neither may be negative, because Update hands
    // them to std::clamp as the minus and plus bounds.
    WidthClamp = Screen::width() / 2 - ClampOffeSet;
    HeightClamp = Screen::height() / 2 - ClampOffeSet;
}

bool ObjectiveIndicator::onScreen(Vector3 input) {
    Ref<Camera> cam = viewCamera();
    if (!cam || !Target) return false;
    const Transform& view = cam->transform();
    // Cosine of the angle between the view direction and the line to the target; 0.7 is about 45.6
    // degrees. The rectangle test alone is not enough, since a point behind the camera can also
    // project inside the screen.
    const float dot = Vector3::dot((Target->position() - view.position()).normalized(), view.forward());
    FacingTowardsTarget = dot > 0.7f;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return input.x >= 0 && input.x <= w && input.y >= 0 && input.y <= h && dot >= 0.7f;
}

Vector2 ObjectiveIndicator::offsetFromCentre() const {
    return Rect ? pivotScreenPoint(*Rect) - screenCentre() : Vector2{0, 0};
}

Vector2 ObjectiveIndicator::clearPlace(Vector2 at) const {
    if (keepClearOf.empty() || !Rect) return at;
    // The marker's extent about its pivot, its arrow included while that shows.
    const Vector2 pivot = pivotScreenPoint(*Rect);
    ::dd::Rect mine = Rect->screenRect();
    if (Arrow && Arrow->gameObject().activeInHierarchy())
        if (auto arrow = Arrow->gameObject().getComponent<RectTransform>()) {
            const ::dd::Rect a = arrow->screenRect();
            const float x0 = std::min(mine.x, a.x), y0 = std::min(mine.y, a.y);
            mine = {x0, y0, std::max(mine.x + mine.width, a.x + a.width) - x0, std::max(mine.y + mine.height, a.y + a.height) - y0};
        }
    // Reach from the pivot to each side of the marker plus the margin, measured where it stands
    // now and used as an offset for any other place.
    const float left = pivot.x - mine.x + keepClearMargin, right = mine.x + mine.width - pivot.x + keepClearMargin;
    const float below = pivot.y - mine.y + keepClearMargin, above = mine.y + mine.height - pivot.y + keepClearMargin;
    const Vector2 centre = screenCentre();
    const float w = static_cast<float>(WidthClamp), h = static_cast<float>(HeightClamp);
    auto inClamp = [&](Vector2 q) {
        return std::fabs(q.x - centre.x) <= w + 0.5f && std::fabs(q.y - centre.y) <= h + 0.5f;
    };
    // Neighbouring controls can hand the marker on to each other: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (const Ref<RectTransform>& ref : keepClearOf) {
            const RectTransform* o = ref.get();
            if (!o || !o->gameObject().activeInHierarchy()) continue;
            const ::dd::Rect r = o->screenRect();
            // Where the pivot may not be: the control grown by the marker's extent.
            const float x0 = r.x - right, x1 = r.x + r.width + left, y0 = r.y - above, y1 = r.y + r.height + below;
            // A pivot exactly on a border counts as clear, so the same control does not move it
            // twice. For a control from x 100 to 200, with reaches of 26 left and 36 right, the
            // borders are 64 and 226.
            if (at.x <= x0 || at.x >= x1 || at.y <= y0 || at.y >= y1) continue;
            const Vector2 options[] = {{x0, at.y}, {x1, at.y}, {at.x, y0}, {at.x, y1}};
            const Vector2* best = nullptr;
            // The shortest move inside the clamp wins; on a tie the earlier option does, in the
            // order left, right, below, above.
            for (const Vector2& q : options)
                if (inClamp(q) && (!best || (q - at).sqrMagnitude() < (*best - at).sqrMagnitude())) best = &q;
            if (!best) continue;
            at = *best;
            moved = true;
        }
        if (!moved) break;
    }
    return at;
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
        // A target almost straight behind lands near the centre and gives no usable direction, so
        // down is chosen before the vector is normalised.
        if (d.magnitude() < 1) d = {0, -1};
        // Width plus height is longer than any way from the centre to an edge: 3000 pixels on a
        // 1920 x 1080 screen.
        d = d.normalized() * static_cast<float>(Screen::width() + Screen::height());
        s = {centre.x + d.x, centre.y + d.y, s.z};
    }
    // Off screen the speed factor is dropped: at 0.02 s per tick and speed 5 the marker covers 0.1
    // of the remaining way in view, but 0.02 out of view.
    const float t = visible ? Time::deltaTime() * speed : Time::deltaTime();
    Vector2 p = Vector2::lerp(pivotScreenPoint(*Rect), {s.x, s.y}, t) - centre;
    p.x = std::clamp(p.x, -static_cast<float>(WidthClamp), static_cast<float>(WidthClamp));
    p.y = std::clamp(p.y, -static_cast<float>(HeightClamp), static_cast<float>(HeightClamp));
    // Switched before clearPlace runs, which counts the arrow in the marker's extent only while it
    // is active.
    if (Arrow) Arrow->gameObject().setActive(!visible);
    placePivotAt(*Rect, clearPlace(centre + p));
    if (Arrow) {
        if (!visible) {
            // Measured from the screen centre to the unclamped point, so neither the clamp nor a
            // moved marker bends the arrow. Zero means a target to the right; one straight below
            // gives -90, turned into 270.
            float angle = std::atan2(s.y - static_cast<float>(Screen::height() / 2), s.x - static_cast<float>(Screen::width() / 2)) * 57.29578f;
            if (angle < 0) angle += 360;
            Arrow->setLocalRotation(Quaternion::euler(0, 0, angle));
        }
    }
    if (DistanceText) {
        Vector3 from = cam->transform().position();
        if (MissionHub* hub = MissionHub::live())
            if (Ref<GameObject> player = hub->playerObject()) from = player->transform().position();
        // Measured from the player when the hub has one, else from the camera, and to the target
        // itself without yOffset; 12.6 shows as "13 m".
        const float metres = Vector3::distance(from, Target->position());
        DistanceText->setText(std::to_string(static_cast<int>(std::lround(metres))) + " m");
    }
}

}  // namespace dd
