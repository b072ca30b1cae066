// EventTouch: a single-pointer gesture dispatcher. Once a frame it turns the primary
// pointer (first touch or left mouse button) into touch-phase callbacks, a tap and four
// swipes, and reports a second finger. Depends on core and input.
#pragma once
#include <functional>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace dd {

class EventTouch;
using EventTouchDelegate = std::function<void(EventTouch&)>;

class EventTouch : public Behaviour {
    DD_OBJECT(EventTouch, Behaviour)
public:
    EventTouch();
    ~EventTouch() override;

    Vector3 _previousPos;
    Vector3 _currentPos;
    Vector3 _deltaPos;
    float _deltaTime = 0;
    float _currentTime = 0;
    TouchPhase _phase = TouchPhase::Canceled;

    Signal<EventTouch&> eventTouch;
    Signal<EventTouch&> eventSwipeLeft;
    Signal<EventTouch&> eventSwipeRight;
    Signal<EventTouch&> eventSwipeUp;
    Signal<EventTouch&> eventSwipeDown;
    Signal<EventTouch&> eventTap;
    Signal<EventTouch&> eventTouchBegan;
    Signal<EventTouch&> eventTouchStationary;
    Signal<EventTouch&> eventTouchMoved;
    Signal<EventTouch&> eventTouchEnded;
    Signal<EventTouch&> eventTouchMultiTouchBegan;
    Signal<EventTouch&> eventTouchMultiTouchEnded;

    float _touchThresHold = 50;
    bool _isMoved = false;
    bool _isMultiTouchBegan = false;

    /// The shared dispatcher, made on first call on an object "EventTouchSingleTon".
    static Ref<EventTouch> share();

    void Update() override;
    void OnApplicationQuit() override;

    /// The swipe test on the last move (only at release).
    void swipeTest();

private:
    inline static Ref<EventTouch> _instance;
    void raise(const Signal<EventTouch&>& s);
};

}  // namespace dd
