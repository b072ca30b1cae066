/*
 * Plans a computer shot as a curved path and steers the ball along it. shoot() announces the kick
 * and has createPath draw a random end point, heights and sideways bend; the resulting _ballPath
 * runs from the goal end back to the ball. Update then counts _index down from the last entry to
 * 0, aiming the ball's velocity at the current waypoint. _isShootByAI switches this steering on,
 * and a reset, a passed final waypoint or an unusable index switches it off.
 */
#include "football/shoot_ai.h"

#include <algorithm>

#include "football/goal_keeper_horizontal_fly.h"
#include "football/wall.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/tween/geometry.h"

namespace dd {

DD_REGISTER_AS(DataShootAI, "DataShootAI") {
    t.field("_distance", &DataShootAI::_distance);
    t.field("_yMid_Min", &DataShootAI::_yMid_Min);
    t.field("_yEnd_Min_When_Mid_Min", &DataShootAI::_yEnd_Min_When_Mid_Min);
    t.field("_yEnd_Max_When_Mid_Min", &DataShootAI::_yEnd_Max_When_Mid_Min);
    t.field("_yMid_Max", &DataShootAI::_yMid_Max);
    t.field("_yEnd_Min_When_Mid_Max", &DataShootAI::_yEnd_Min_When_Mid_Max);
    t.field("_yEnd_Max_When_Mid_Max", &DataShootAI::_yEnd_Max_When_Mid_Max);
}

DD_REGISTER(ShootAI) {
    t.staticField("shareAI", &ShootAI::shareAI, true);
    t.event("EventChangeCurveRange", &ShootAI::EventChangeCurveRange);
    t.op("createPath", &ShootAI::createPath);
    // The easing curve by its number in the platform's list of eases.
    t.staticOp("findPointInPathAtZ", +[](int ease, List<Vector3> points, int slide, float z) {
        return ShootAI::findPointInPathAtZ(static_cast<Ease>(ease), points, slide, z);
    });
    t.field("dataShootAI", &ShootAI::dataShootAI);
    t.field("_ballPath", &ShootAI::_ballPath);
    t.field("_index", &ShootAI::_index);
    t.field("_isShootByAI", &ShootAI::_isShootByAI);
    t.field("_multiSelection", &ShootAI::_multiSelection);
    t.field("_remainTimeToNextPointZ", &ShootAI::_remainTimeToNextPointZ);
    t.field("yVelocityTarget", &ShootAI::yVelocityTarget);
    t.field("_maxLeft", &ShootAI::_maxLeft);
    t.field("_maxRight", &ShootAI::_maxRight);
    t.field("_curveLevel", &ShootAI::_curveLevel);
    t.field("_difficulty", &ShootAI::_difficulty);
    t.field("_shootDirection", &ShootAI::_shootDirection);
    t.field("willBeShootByUser", &ShootAI::willBeShootByUser);
    t.field("_animationCurve", &ShootAI::_animationCurve);
    t.field("yMiddle", &ShootAI::yMiddle);
    t.field("yEnd", &ShootAI::yEnd);
    t.property("easeType", &ShootAI::easeTypeName, &ShootAI::setEaseTypeName);
    t.op("shoot", static_cast<void (ShootAI::*)()>(&ShootAI::shoot));
    t.op("shoot", static_cast<void (ShootAI::*)(Direction, float, float)>(&ShootAI::shoot));
}

DataShootAI DataShootAI::lerp(const DataShootAI& a, const DataShootAI& b, float t) {
    auto l = [t](float x, float y) { return mathf::lerp(x, y, t); };
    return DataShootAI(l(a._distance, b._distance), l(a._yMid_Min, b._yMid_Min),
                       l(a._yEnd_Min_When_Mid_Min, b._yEnd_Min_When_Mid_Min),
                       l(a._yEnd_Max_When_Mid_Min, b._yEnd_Max_When_Mid_Min), l(a._yMid_Max, b._yMid_Max),
                       l(a._yEnd_Min_When_Mid_Max, b._yEnd_Min_When_Mid_Max),
                       l(a._yEnd_Max_When_Mid_Max, b._yEnd_Max_When_Mid_Max));
}

// Rows must rise in _distance for heightRowFor to work. A higher middle point pairs with a lower
// end: in the first row 2.6 goes with 2.1 to 2.4, and 4.3 with 0.145 to 0.76.
List<DataShootAI> ShootAI::defaultTable() {
    return List<DataShootAI>{
        {16.5f, 2.6f, 2.1f, 2.4f, 4.3f, 0.145f, 0.76f}, {19, 2.8f, 2.2f, 2.4f, 4.3f, 0.145f, 1.5f},
        {21, 2.8f, 2.2f, 2.4f, 4.3f, 0.145f, 1.8f},     {23, 2.8f, 2.3f, 2.55f, 4.3f, 0.145f, 2.2f},
        {27, 3, 1.8f, 2.6f, 4.3f, 0.145f, 2.6f},        {35, 3.2f, 1.6f, 2.8f, 4.3f, 0.145f, 2.8f},
    };
}

ShootAI::ShootAI() : dataShootAI(defaultTable()), _animationCurve(AnimationCurve::linear(0, 0.2f, 1, 1)) {}
ShootAI::~ShootAI() = default;

std::string ShootAI::easeTypeName() const { return std::string(easeName(easeType)); }

void ShootAI::setEaseTypeName(const std::string& name) {
    if (auto e = parseEase(name)) easeType = *e;
}

void ShootAI::Awake() {
    Shoot::Awake();
    shareAI = Ref<ShootAI>(this);
    _ballPath.clear();
    _shootDirection = Direction::Both;
}

void ShootAI::Start() {
    Shoot::Start();
    _isShootByAI = false;
    _multiSelection = getComponent<MyMultiSelection>();
    if (!_multiSelection) _multiSelection = Ref<MyMultiSelection>(gameObject().addComponent<MyMultiSelection>());
    _multiSelection->_gos = {};
}

void ShootAI::goalEvent(bool isGoal, Area area) { Shoot::goalEvent(isGoal, area); }

// Clearing the flag keeps Update from steering the newly placed ball along the previous path,
// which stays in _ballPath until the next shot.
void ShootAI::reset() {
    Shoot::reset();
    _isShootByAI = false;
}

void ShootAI::reset(float x, float z) {
    Shoot::reset(x, z);
    _isShootByAI = false;
}

void ShootAI::shoot() { shoot(_shootDirection, _curveLevel, _difficulty); }

void ShootAI::clearMarkers() {
    if (!_multiSelection) return;
    for (auto& g : _multiSelection->_gos)
        if (GameObject* go = g.get()) destroy(go);
    _multiSelection->_gos.clear();
}

// Sets no velocity itself: the steering in Update does, and only while _isShooting holds.
// EventShoot goes out before the path is built, so its listeners still see the previous _ballPath.
void ShootAI::shoot(Direction shootDirection, float curveLevel, float difficulty) {
    EventShoot();
    _isShootByAI = true;
    const Vector3 ballPos = _ball ? _ball->transform().position() : transform().position();
    _ballPath = createPath(shootDirection, curveLevel, difficulty, ballPos);
    _index = _ballPath.count() - 1;
    if (_multiSelection) {
        _multiSelection->count = _ballPath.count();
        clearMarkers();
        for (const Vector3& p : _ballPath) {
            GameObject& marker = GameObject::create("PathPoint");
            marker.transform().setPosition(p);
            _multiSelection->_gos.push_back(Ref<GameObject>(marker));
        }
    }
}

// Blends the two rows around d: for d = 25 the rows at 23 and 27 give t = 0.5 and a _yMid_Min of
// 2.9. Distances outside the table get its first or last row, and an empty table gives zeros.
DataShootAI ShootAI::heightRowFor(float d) const {
    if (dataShootAI.empty()) return {};
    for (int i = 0; i + 1 < dataShootAI.count(); ++i) {
        const DataShootAI& a = dataShootAI[i];
        const DataShootAI& b = dataShootAI[i + 1];
        if (d <= b._distance) {
            const float span = b._distance - a._distance;
            const float t = span != 0 ? mathf::clamp01((d - a._distance) / span) : 0.0f;
            return DataShootAI::lerp(a, b, t);
        }
    }
    return dataShootAI.back();
}

// Yields steps + 1 points from points[0] to points[2]; fewer than three points or no steps give an
// empty list.
List<Vector3> ShootAI::samplePath(Ease ease, const List<Vector3>& points, int steps) {
    List<Vector3> out;
    if (points.count() < 3 || steps <= 0) return out;
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        out.push_back(geometry::bezierQuadraticEased(points[0], points[1], points[2], t, ease));
    }
    return out;
}

Vector3 ShootAI::findPointInPathAtZ(Ease ease, const List<Vector3>& points, int slide, float z) {
    const List<Vector3> s = samplePath(ease, points, slide);
    for (int i = 0; i < s.count(); ++i) {
        // The samples run toward lower z, so the first one below z closes the segment that
        // contains it. With a.z = -2, b.z = -4 and z = -3, t is 0.5.
        if (!(s[i].z < z)) continue;
        if (i == 0) return s[0];
        const Vector3& a = s[i - 1];
        const Vector3& b = s[i];
        const float span = b.z - a.z;
        const float t = span != 0 ? (z - a.z) / span : 0.0f;
        return Vector3::lerpUnclamped(a, b, t);
    }
    return Vector3::zero();
}

List<Vector3> ShootAI::createPath(Direction direction, float curveLevel, float difficulty, Vector3 B) {
    const float d = Vector2(mathf::abs(B.x), mathf::abs(B.z)).magnitude();
    if (direction == Direction::Both) direction = Random::range(0, 2) == 0 ? Direction::Left : Direction::Right;

    const DataShootAI row = heightRowFor(d);
    float yMid = Random::range(row._yMid_Min, row._yMid_Max);
    // u places the middle height within its range, and the end range is blended by the same share.
    // In the 16.5 row a middle of 3.45 gives u = 0.5 and ends between about 1.12 and 1.58.
    const float midSpan = mathf::abs(row._yMid_Max - row._yMid_Min);
    const float u = midSpan != 0 ? mathf::abs(yMid - row._yMid_Min) / midSpan : 0.0f;
    const float endLo = mathf::lerp(row._yEnd_Min_When_Mid_Min, row._yEnd_Min_When_Mid_Max, u);
    const float endHi = mathf::lerp(row._yEnd_Max_When_Mid_Min, row._yEnd_Max_When_Mid_Max, u);
    float yEndDraw = Random::range(endLo, endHi);

    // Higher difficulty moves the end point away from the goal's centre: |x| starts at 0 for
    // difficulty 0, at 1.65 for 0.5 and at 3.3 for 1.
    const float spread = mathf::lerp(0.0f, 3.3f, difficulty);
    const float x = direction == Direction::Right ? Random::range(spread, 3.45f) : Random::range(-3.45f, -spread);
    Vector3 E(x, yEndDraw, 0);

    if (mathf::abs(B.z) > 32) {
        _maxLeft = -3.5f;
        _maxRight = 3.5f;
    } else {
        // The curve's input runs from 0 at 16.5 m to 1 at 32 m. The bend limit on the side of the
        // shot shrinks toward k as the end point nears 3.4: with k = 0.7 and E.x = 1.7, _maxRight
        // is 2.1.
        const float k = mathf::lerp(0.0f, 3.5f, _animationCurve.evaluate((mathf::abs(B.z) - 16.5f) / 15.5f));
        _maxRight = mathf::lerp(3.5f, k, E.x / 3.4f);
        _maxLeft = mathf::lerp(-3.5f, -k, E.x / -3.4f);
    }

    // curveLevel raises the smallest bend: at 0 the shot may be straight, at 1 it bends by at
    // least 95% of the limit, such as 3.325 of 3.5.
    const float c = mathf::lerp(0.0f, 0.95f, curveLevel);
    const float left = Random::range(_maxLeft, c * _maxLeft);
    const float right = Random::range(c * _maxRight, _maxRight);
    const float offset = Random::range(0, 2) == 0 ? left : right;
    // Announced after _maxLeft and _maxRight are set, since ShootAIDebug reads them to place its
    // slider.
    EventChangeCurveRange(offset);

    // From more than 22 m the middle point sits 11 m in front of the ball, not halfway: -19 rather
    // than -15 for a ball at -30. At -22 both formulas give -11.
    float midZ = B.z < -22 ? B.z + 11 : (B.z + E.z) / 2;
    // With a Wall present but IsWall() false, the table heights give way to independent draws from
    // wider ranges, and the middle point returns to halfway.
    if (Wall* wall = Wall::share.get(); wall && !wall->IsWall()) {
        E.y = Random::range(0.145f, 2.8f);
        yMid = Random::range(0.145f, 4.3f);
        midZ = (B.z + E.z) / 2;
    }

    lastEndPoint = E;
    lastMidHeight = yMid;
    const List<Vector3> control{E, Vector3((B.x + E.x) / 2 + offset, yMid, midZ), B};
    const List<Vector3> samples = samplePath(easeType, control, 11);
    const Vector3 P = findPointInPathAtZ(easeType, control, 10, -3);

    List<Vector3> path;
    path.push_back(P);
    for (const Vector3& s : samples)
        if (s.z < -_ballControlLimit) path.push_back(s);
    // The last sample is the ball's own position, no use as a target. If no sample passed the
    // filter, this removes P instead, and Update ends the shot on the empty path.
    path.pop_back();
    return path;
}

void ShootAI::Update() {
    GoalKeeperHorizontalFly* fly = GoalKeeperHorizontalFly::share.get();
    if (fly && fly->IsAIControl() && willBeShootByUser) {
        shootUpdate();
        return;
    }
    if (!_isShooting || !_isShootByAI || !_ball || !_ballParent) return;
    if (_ballPath.empty() || _index < 0 || _index >= _ballPath.count()) {
        _index = -1;
        _isShootByAI = false;
        return;
    }
    // One frame may skip several waypoints: with entries at -20, -17 and -12 and the ball at -15,
    // the target becomes -12.
    const Vector3 ball = _ball->transform().position();
    while (_index > 0 && ball.z > _ballPath[_index].z) --_index;
    if (ball.z > _ballPath[0].z) {
        _index = -1;
        _isShootByAI = false;
        return;
    }
    const Vector3 target = _ballPath[_index];
    const Vector3 o = _ballParent->inverseTransformPoint(target) - _ballParent->inverseTransformPoint(ball);
    const Vector3 n = o.normalized();
    // The tangents turn the offset into sideways and upward speed: a local offset of (1, 0.5, 5)
    // at a forward speed of 24 asks for x = 4.8 and y = 2.4.
    const float a = mathf::atan2(n.x, n.z);
    const float b = mathf::atan2(n.y, n.z);
    yVelocityTarget = _zVelocity * mathf::tan(b);
    const Vector3 vel = _ball->velocity();
    // A ball at rest has unbounded time left: it takes the target velocity at once.
    _remainTimeToNextPointZ = vel.z != 0 ? mathf::abs(target.z - ball.z) / vel.z : mathf::Infinity;
    Vector3 v = _ballParent->inverseTransformDirection(vel);
    // The remaining time is the blend weight: 2.4 m to go at 24 m/s moves v.x a tenth of the way
    // this frame, so corrections soften near a waypoint.
    v.x = mathf::lerp(v.x, _zVelocity * mathf::tan(a), _remainTimeToNextPointZ);
    v.y = mathf::lerp(v.y, yVelocityTarget, _remainTimeToNextPointZ);
    v.z = _zVelocity;
    _ball->setVelocity(_ballParent->transformDirection(v));
}

}  // namespace dd
