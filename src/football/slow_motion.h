// SlowMotion: turns every fourth shot (by default) into slow motion once the ball comes
// within a few metres of the goal: the game then runs at a tenth of its speed for six
// seconds of real time. Its physics-step driver owns the global time scale while enabled.
// Depends on core, the shot events and the keeper's ball.
#pragma once
#include <string>

#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class SlowMotion : public Behaviour {
    DD_OBJECT(SlowMotion, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<SlowMotion> share;

    bool _slowMotion = false;
    float _slowMotionRange = 3;
    float _slowMotionTimeScale = 0.1f;
    float _slowMotionTime = 6;
    float _slowMotionTimeCount = 0;
    bool _slowMotionActive = false;
    int _count = 0;
    std::string _mode = "Sometimes";
    int _slowMotionAfterCount = 4;
    float _currentTimeScale = 1;
    Ref<Transform> _cachedTrans;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    /// EventShoot handler: decides whether this shot is slow.
    void eventShootStart();
    /// New turn: slow motion over, driver on, normal speed.
    void reset();
    /// Freezes the game and stops the driver.
    void pause();
    void unPause();
    void onChanged_SlowMotion() {}

private:
    Connection shootConnection_;
};

}  // namespace dd
