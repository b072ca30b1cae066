// ShootAI: the shot component of scenes where the computer can shoot. Keeps every swipe
// behaviour of Shoot; for a computer shot it plans a curved path from the ball to a point in
// the goal (by distance, difficulty and curve level) and steers the ball along it frame by
// frame at the shot's forward speed. Depends on the shot, the keeper flight, the wall,
// the path-marker holder, tween easing and geometry.
#pragma once
#include <vector>

#include "football/animation_curve.h"
#include "football/football_types.h"
#include "football/my_multi_selection.h"
#include "football/shoot.h"
#include "platform/core/list.h"
#include "platform/tween/easing.h"

namespace dd {

/// One row of the AI height table (metres).
struct DataShootAI {
    DD_STRUCT(DataShootAI)
    float _distance = 0;
    float _yMid_Min = 0;
    float _yEnd_Min_When_Mid_Min = 0;
    float _yEnd_Max_When_Mid_Min = 0;
    float _yMid_Max = 0;
    float _yEnd_Min_When_Mid_Max = 0;
    float _yEnd_Max_When_Mid_Max = 0;

    DataShootAI() = default;
    DataShootAI(float d, float midMin, float endMinMidMin, float endMaxMidMin, float midMax, float endMinMidMax,
                float endMaxMidMax)
        : _distance(d), _yMid_Min(midMin), _yEnd_Min_When_Mid_Min(endMinMidMin), _yEnd_Max_When_Mid_Min(endMaxMidMin),
          _yMid_Max(midMax), _yEnd_Min_When_Mid_Max(endMinMidMax), _yEnd_Max_When_Mid_Max(endMaxMidMax) {}
    /// Every column blended linearly between a and b by t.
    static DataShootAI lerp(const DataShootAI& a, const DataShootAI& b, float t);
};

class ShootAI : public Shoot {
    DD_OBJECT(ShootAI, Shoot)
public:
    ShootAI();
    ~ShootAI() override;

    /// The live AI shooter (it is Shoot::share as well).
    inline static Ref<ShootAI> shareAI;
    /// The sideways curve offset chosen for a shot (m).
    inline static Signal<float> EventChangeCurveRange;

    /// The six-row height table, built at construction.
    List<DataShootAI> dataShootAI;
    List<Vector3> _ballPath;
    int _index = -1;
    bool _isShootByAI = false;
    Ref<MyMultiSelection> _multiSelection;
    float _remainTimeToNextPointZ = 0;
    float yVelocityTarget = 0;
    float _maxLeft = -3.5f;
    float _maxRight = 3.5f;
    float _curveLevel = 0;
    float _difficulty = 0.5f;
    Direction _shootDirection = Direction::Both;
    bool willBeShootByUser = true;
    Ease easeType = Ease::InOutCubic;
    AnimationCurve _animationCurve;
    /// The end point and apex height of the last planned path (for the tuning panel and tests).
    Vector3 lastEndPoint;
    float lastMidHeight = 0;
    /// Heights the tuning panel writes (no effect on the path planning).
    float yMiddle = 0;
    float yEnd = 0;

    void Awake() override;
    void Start() override;
    void goalEvent(bool isGoal, Area area) override;
    void Update() override;
    void reset() override;
    void reset(float x, float z) override;

    /// A computer shot with the authored direction, curve level and difficulty.
    void shoot();
    /// A computer shot.
    void shoot(Direction shootDirection, float curveLevel, float difficulty);
    /// The planned path from near the goal to next to the ball (world positions).
    List<Vector3> createPath(Direction direction, float curveLevel, float difficulty, Vector3 ballPostion);
    /// The point at z of the Bezier curve over points sampled at slide + 1 eased steps; zero when none lies below z.
    static Vector3 findPointInPathAtZ(Ease ease, const List<Vector3>& points, int slide, float z);
    /// The Bezier curve over three control points sampled at steps + 1 eased parameters.
    static List<Vector3> samplePath(Ease ease, const List<Vector3>& points, int steps);

    /// The height row for a ball d metres from the goal centre.
    DataShootAI heightRowFor(float d) const;
    /// The built-in height table.
    static List<DataShootAI> defaultTable();

    /// The easing as its content name ("InOutCubic").
    std::string easeTypeName() const;
    void setEaseTypeName(const std::string& name);

private:
    void clearMarkers();
};

}  // namespace dd
