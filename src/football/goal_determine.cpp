/*
 * Judges each kick by following the ball's position against marker points on the goal. A kick arms
 * _goalCheck and clears the timers, and Update then runs until the ball is inside the goal volume
 * or one of three timers passes a second. Either way decide disarms the watch and publishes the
 * result, so a new kick is needed before anything is judged again. A goal first goes through
 * setGoalSuccesIcon, which informs the activity and starts the tweens for the icon and the area
 * overlays.
 */
#include "football/goal_determine.h"

#include "football/foot_ball_game_manager.h"
#include "football/shoot.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/tween/tween.h"

namespace dd {

DD_REGISTER(GoalDetermine) {
    t.staticField("share", &GoalDetermine::share, true);
    t.event("EventFinishShoot", &GoalDetermine::EventFinishShoot);
    t.field("_iconGoalSuccess", &GoalDetermine::_iconGoalSuccess);
    t.field("_goalCheck", &GoalDetermine::_goalCheck);
    t.field("_ball", &GoalDetermine::_ball);
    t.field("_pointLeft", &GoalDetermine::_pointLeft);
    t.field("_pointRight", &GoalDetermine::_pointRight);
    t.field("_pointUp", &GoalDetermine::_pointUp);
    t.field("_pointDown", &GoalDetermine::_pointDown);
    t.field("_pointBack", &GoalDetermine::_pointBack);
    t.field("_areaTop", &GoalDetermine::_areaTop);
    t.field("_areaCornerLeft", &GoalDetermine::_areaCornerLeft);
    t.field("_areaCornerRight", &GoalDetermine::_areaCornerRight);
    t.field("_areaLeft", &GoalDetermine::_areaLeft);
    t.field("_areaRight", &GoalDetermine::_areaRight);
    t.field("_effectTop", &GoalDetermine::_effectTop);
    t.field("_effectLeft", &GoalDetermine::_effectLeft);
    t.field("_effectCornerLeft", &GoalDetermine::_effectCornerLeft);
    t.field("_effectCornerRight", &GoalDetermine::_effectCornerRight);
    t.field("_effectRight", &GoalDetermine::_effectRight);
    t.field("_poleLeft", &GoalDetermine::_poleLeft);
    t.field("_poleRight", &GoalDetermine::_poleRight);
    t.field("_matCenter", &GoalDetermine::_matCenter);
    t.field("_centerNormal", &GoalDetermine::_centerNormal);
    t.field("_centerCritical", &GoalDetermine::_centerCritical);
    t.field("_poleArea", &GoalDetermine::_poleArea);
    t.field("_contactPointWithPole", &GoalDetermine::_contactPointWithPole);
    t.field("_posPrev", &GoalDetermine::_posPrev);
    t.field("_posCur", &GoalDetermine::_posCur);
    t.field("_count1", &GoalDetermine::_count1);
    t.field("_count2", &GoalDetermine::_count2);
    t.field("_count3", &GoalDetermine::_count3);
    t.field("_distance", &GoalDetermine::_distance);
    t.op("reset", &GoalDetermine::reset);
    t.op("hitPole", &GoalDetermine::hitPole);
    t.op("eventShoot", &GoalDetermine::eventShoot);
    t.op("setGoalSuccesIcon", &GoalDetermine::setGoalSuccesIcon);
    t.op("flashingHighScoreAreas", &GoalDetermine::flashingHighScoreAreas);
    t.op("animationFinished", &GoalDetermine::animationFinished);
    t.op("complete1", &GoalDetermine::complete1);
    t.op("completeFlashing", &GoalDetermine::completeFlashing);
}

namespace {
constexpr float kFlashAlpha = 50.0f / 255.0f;

void setTintAlpha(const Ref<Material>& m, float a) {
    if (Material* mat = m.get()) {
        // The colour is read first so that only its alpha changes.
        Color c = mat->getColor("_TintColor");
        c.a = a;
        mat->setColor("_TintColor", c);
    }
}

// This is the shared material, so a tint change shows on whatever else uses it. An unset renderer
// gives an empty reference, which setTintAlpha ignores.
Ref<Material> sharedOf(const Ref<RendererComponent>& r) { return r ? r->sharedMaterial() : Ref<Material>(); }

// The area quads lie flat on the goal mouth, so their boxes have no depth; the ball is judged
// a moment after it crossed the line, so only its height and side are compared.
bool boxContains(const Ref<RendererComponent>& r, Vector3 p) {
    // An unset area never matches, so the search moves on to the next one.
    if (!r) return false;
    const Bounds b = r->bounds();
    const Vector3 mn = b.min(), mx = b.max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}
}  // namespace

GoalDetermine::GoalDetermine() = default;
GoalDetermine::~GoalDetermine() = default;

void GoalDetermine::Awake() {
    share = Ref<GoalDetermine>(this);
    if (_iconGoalSuccess) _iconGoalSuccess->setActive(false);
}

void GoalDetermine::Start() {
    // When a Shoot is live its object becomes the watched ball, replacing any value the field had;
    // otherwise the field is left alone.
    if (Shoot* s = Shoot::share.get()) _ball = Ref<Transform>(s->transform());
    shootConnection_ = Shoot::EventShoot.connect([this] { eventShoot(); });
}

void GoalDetermine::OnDestroy() { shootConnection_.disconnect(); }

// Drops the watch without publishing a result; the timers are cleared by the next eventShoot.
void GoalDetermine::reset() { _goalCheck = false; }

void GoalDetermine::hitPole(Area poleArea, Vector3 contactPoint) {
    // Contacts outside a watched shot are ignored. Within one, the latest contact replaces the
    // earlier ones.
    if (!_goalCheck) return;
    _poleArea = poleArea;
    _contactPointWithPole = contactPoint;
}

void GoalDetermine::eventShoot() {
    _count1 = _count2 = _count3 = 0;
    _goalCheck = true;
    // Both positions start at the ball, so the first Update does not compare it with where the
    // last shot ended.
    if (_ball) _posPrev = _posCur = _ball->position();
    // A post hit belongs to one shot only; left in place it would change the area of the next
    // goal.
    _poleArea = Area::None;
}

Area GoalDetermine::areaAt(Vector3 p) const {
    // Where boxes overlap the earlier test wins: a point in both the top and the left corner box
    // counts as Top.
    if (boxContains(_areaTop, p)) return Area::Top;
    if (boxContains(_areaLeft, p)) return Area::Left;
    if (boxContains(_areaRight, p)) return Area::Right;
    if (boxContains(_areaCornerLeft, p)) return Area::CornerLeft;
    if (boxContains(_areaCornerRight, p)) return Area::CornerRight;
    return Area::Normal;
}

void GoalDetermine::decide(bool isGoal, Area area) {
    // Cleared before publishing, so a listener that starts a new shot straight away does not have
    // its watch switched off again.
    _goalCheck = false;
    if (!EventFinishShoot.empty()) EventFinishShoot(isGoal, area);
}

void GoalDetermine::Update() {
    // _pointDown marks the goal line, so nothing can be judged without it.
    if (!_goalCheck || !_ball || !_pointDown) return;
    const float dt = Time::deltaTime();
    // Moved along each frame so the tests below can tell whether the ball is still heading for the
    // goal.
    _posPrev = _posCur;
    _posCur = _ball->position();
    float advanced = 0;  // the timer that moved this frame
    if (_posCur.z >= _pointDown->position().z) {
        // Min and max below make the order of the two side points irrelevant. With both missing,
        // the width is zero and no goal can be given.
        const float xa = _pointLeft ? _pointLeft->position().x : 0, xb = _pointRight ? _pointRight->position().x : 0;
        const float top = _pointUp ? _pointUp->position().y : 0;
        const float back = _pointBack ? _pointBack->position().z : _pointDown->position().z;
        // With side points at x = -3 and 3 and the top at 2.4, a ball at x = 1, y = 1.5 is inside,
        // as long as it has not passed the back point.
        const bool inside = _posCur.z <= back && _posCur.x > mathf::min(xa, xb) && _posCur.x < mathf::max(xa, xb) &&
                            _posCur.y > 0 && _posCur.y < top;
        if (inside) {
            _count1 = 0;
            _goalCheck = false;
            Area area;
            Vector3 where;
            if (_poleArea != Area::None) {
                // A goal after touching a post takes this area whichever post it was, and the icon
                // appears at the contact point rather than at the ball.
                area = Area::CornerLeft;
                where = _contactPointWithPole;
            } else {
                area = areaAt(_posCur);
                where = _posCur;
            }
            // The activity hears of the goal here, before decide tells the listeners of
            // EventFinishShoot.
            setGoalSuccesIcon(area, where);
            decide(true, area);
            return;
        }
        // Over the line but outside the goal volume. The ball is not ruled out at once, and still
        // scores if it enters the volume before the second is up.
        _count1 += dt;
        advanced = _count1;
    } else if (_posCur.z <= _posPrev.z) {
        // Standing still or moving away from the goal. Any frame of forward movement sets this
        // timer back to zero, so only an unbroken second counts.
        _count2 += dt;
        advanced = _count2;
    } else {
        _count2 = 0;
        // Squared speed avoids a square root: the limits 2 and 0.3 are speeds of about 1.41 and
        // 0.55.
        float sq = 0;
        if (Shoot* s = Shoot::share.get(); s && s->_ball) sq = s->_ball->velocity().sqrMagnitude();
        // How far off the centre line a ball still moving forward may be before its time runs. A
        // slower ball gets a narrower band: 10, then 4, then 0.
        _distance = 10;
        if (sq < 2) _distance = 4;
        if (sq < 0.3f) _distance = 0;
        // A ball at x = 5 with squared speed 1 has a limit of 4, so its time runs while it drifts
        // outwards. Once nearly stopped, it need not drift outwards at all.
        if (mathf::abs(_posCur.x) > _distance && (mathf::abs(_posCur.x) > mathf::abs(_posPrev.x) || sq < 0.3f)) {
            _count3 += dt;
            advanced = _count3;
        } else {
            _count3 = 0;
            // Still a live attempt, so no timer may end the shot this frame.
            return;
        }
    }
    // More than one second on whichever timer moved this frame means no goal. Game time is used,
    // so the wait follows the time scale.
    if (advanced > 1) decide(false, Area::None);
}

void GoalDetermine::setGoalSuccesIcon(Area area, Vector3 position) {
    if (FootBallGameManager* activity = FootBallGameManager::instance.get()) {
        // The goal completes the activity only if its own check agrees, and this does not depend
        // on the icon being set.
        if (activity->GoalChecker()) activity->ActivityComplete();
    }
    if (GameObject* icon = _iconGoalSuccess.get()) {
        icon->setActive(true);
        icon->transform().setPosition(position);
        if (_matCenter) {
            // Anything other than Normal or None gets the high-score texture, including a goal off
            // a post. An empty texture name leaves the material as it is.
            const bool ordinary = area == Area::Normal || area == Area::None;
            const std::string& tex = ordinary ? _centerNormal : _centerCritical;
            if (!tex.empty()) _matCenter->setMainTexture(tex);
        }
        // Reset each time, because the last goal's tween left the icon at 0.9.
        icon->transform().setLocalScale(Vector3(0.6f, 0.6f, 1));
        Tween::scale(icon->transform(), Vector3(0.9f, 0.9f, 1), 1.0f).setEase(Ease::Linear).onComplete([this] {
            animationFinished();
        });
        // Applied at once, since the previous fade left the alpha at 0. It then rises to 1 in half
        // a second and complete1 takes it back to 0 in another half, ending with the one-second
        // scale tween that hides the icon.
        onUpdateColor(0.5f);
        Tween::value(*this, 0.5f, 1.0f, 0.5f, [this](float a) { onUpdateColor(a); })
            .setEase(Ease::InCubic)
            .onComplete([this] { complete1(); });
    }
    flashingHighScoreAreas();
}

void GoalDetermine::animationFinished() {
    if (_iconGoalSuccess) _iconGoalSuccess->setActive(false);
}

void GoalDetermine::onUpdateColor(float alpha) {
    if (!_iconGoalSuccess) return;
    // Only the first renderer found under the icon is tinted, through its shared material.
    if (auto r = _iconGoalSuccess->getComponentInChildren<RendererComponent>(true)) setTintAlpha(r->sharedMaterial(), alpha);
}

void GoalDetermine::complete1() {
    Tween::value(*this, 1.0f, 0.0f, 0.5f, [this](float a) { onUpdateColor(a); }).setEase(Ease::OutCubic);
}

void GoalDetermine::setEffectsEnabled(bool on) {
    for (auto* r : {&_effectTop, &_effectLeft, &_effectCornerLeft, &_effectCornerRight, &_effectRight})
        if (RendererComponent* p = r->get()) p->setEnabled(on);
}

void GoalDetermine::flashingHighScoreAreas() {
    setEffectsEnabled(true);
    // Set before the tween, which waits half a second before it begins to fade. With the 1.5
    // second fade the overlays are switched off about 2 seconds after the goal.
    setTintAlpha(sharedOf(_effectTop), kFlashAlpha);
    setTintAlpha(sharedOf(_effectCornerLeft), kFlashAlpha);
    Tween::value(*this, kFlashAlpha, 0.0f, 1.5f, [this](float a) { onUpdateFlashing(a); })
        .setDelay(0.5f)
        .setEase(Ease::Linear)
        .onComplete([this] { completeFlashing(); });
}

void GoalDetermine::onUpdateFlashing(float alpha) {
    setTintAlpha(sharedOf(_effectTop), alpha);
    setTintAlpha(sharedOf(_effectCornerLeft), kFlashAlpha);
}

void GoalDetermine::completeFlashing() { setEffectsEnabled(false); }

}  // namespace dd
