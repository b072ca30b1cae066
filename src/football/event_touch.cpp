/*
 * Update samples the primary pointer once a frame, stores position, delta, time and phase in the
 * public fields, and then raises signals with the dispatcher as argument, so listeners read those
 * fields during the call. The signal for the phase comes first and eventTouch last; at a release,
 * a swipe or tap comes before eventTouchEnded. While several fingers are down the single-pointer
 * state is left alone, and it restarts in the first frame after that.
 */
#include "football/event_touch.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(EventTouch) {
    t.staticProperty<Ref<EventTouch>>("share", &EventTouch::share, nullptr);
    // The dispatcher's own events, raised with the dispatcher as a binding would see them.
    t.opFn("eventTouch", +[](EventTouch& e) { e.eventTouch(e); });
    t.opFn("eventSwipeLeft", +[](EventTouch& e) { e.eventSwipeLeft(e); });
    t.opFn("eventSwipeRight", +[](EventTouch& e) { e.eventSwipeRight(e); });
    t.opFn("eventSwipeUp", +[](EventTouch& e) { e.eventSwipeUp(e); });
    t.opFn("eventSwipeDown", +[](EventTouch& e) { e.eventSwipeDown(e); });
    t.opFn("eventTap", +[](EventTouch& e) { e.eventTap(e); });
    t.opFn("eventTouchBegan", +[](EventTouch& e) { e.eventTouchBegan(e); });
    t.opFn("eventTouchStationary", +[](EventTouch& e) { e.eventTouchStationary(e); });
    t.opFn("eventTouchMoved", +[](EventTouch& e) { e.eventTouchMoved(e); });
    t.opFn("eventTouchEnded", +[](EventTouch& e) { e.eventTouchEnded(e); });
    t.opFn("eventTouchMultiTouchBegan", +[](EventTouch& e) { e.eventTouchMultiTouchBegan(e); });
    t.opFn("eventTouchMultiTouchEnded", +[](EventTouch& e) { e.eventTouchMultiTouchEnded(e); });
    t.field("_previousPos", &EventTouch::_previousPos);
    t.field("_currentPos", &EventTouch::_currentPos);
    t.field("_deltaPos", &EventTouch::_deltaPos);
    t.field("_deltaTime", &EventTouch::_deltaTime);
    t.field("_currentTime", &EventTouch::_currentTime);
    t.field("_phase", &EventTouch::_phase);
    t.field("_touchThresHold", &EventTouch::_touchThresHold);
    t.field("_isMoved", &EventTouch::_isMoved);
    t.field("_isMultiTouchBegan", &EventTouch::_isMultiTouchBegan);
}

EventTouch::EventTouch() = default;
EventTouch::~EventTouch() = default;

// The cached instance is dropped in OnApplicationQuit, so a call after that would create a new
// object.
Ref<EventTouch> EventTouch::share() {
    if (!_instance) {
        GameObject& go = GameObject::create("EventTouchSingleTon");
        _instance = Ref<EventTouch>(go.addComponent<EventTouch>());
    }
    return _instance;
}

void EventTouch::raise(const Signal<EventTouch&>& s) {
    if (!s.empty()) s(*this);
}

void EventTouch::Update() {
    const float now = Time::time();
    if (Input::touchCount() > 1) {
        _isMultiTouchBegan = true;
        // Raised on every frame with two or more fingers, not just on the first.
        raise(eventTouchMultiTouchBegan);
        return;
    }
    const PointerInfo p = Input::primaryPointer();
    const Vector3 pos(p.position.x, p.position.y, 0);
    if (_isMultiTouchBegan) {
        // The extra fingers just lifted: start the single-pointer state afresh.
        raise(eventTouchMultiTouchEnded);
        _currentPos = pos;
        _currentTime = now;
        _deltaPos = Vector3::zero();
        _deltaTime = 0;
        _isMultiTouchBegan = false;
        _isMoved = false;
        _phase = TouchPhase::Began;
        return;
    }
    const Signal<EventTouch&>* phaseSignal = nullptr;
    if (p.down) {
        _previousPos = pos;
        _currentPos = pos;
        _currentTime = now;
        _phase = TouchPhase::Began;
        _deltaPos = Vector3::zero();
        _deltaTime = 0;
        _isMoved = false;
        phaseSignal = &eventTouchBegan;
    } else if (p.held && pos != _previousPos) {
        // The pointer is compared with the position before the last one, so x values of 0 (press),
        // 10, 10, 10 give a move of 10, a move of 0, then stationary. That zero move means a rest
        // before release is not taken for a swipe. The time runs from the last move or press,
        // since stationary frames leave _currentTime alone.
        _deltaTime = now - _currentTime;
        _currentTime = now;
        _deltaPos = pos - _currentPos;
        _previousPos = _currentPos;
        _currentPos = pos;
        _phase = TouchPhase::Moved;
        _isMoved = true;
        phaseSignal = &eventTouchMoved;
    } else if (p.held) {
        _phase = TouchPhase::Stationary;
        phaseSignal = &eventTouchStationary;
    } else if (p.up) {
        _phase = TouchPhase::Ended;
        _previousPos = _currentPos;
        _currentPos = pos;
        // Works on the delta of the last moved frame; the release position goes into _currentPos
        // but not into _deltaPos.
        swipeTest();
        // A tap is a release with no moved frame since the press, however long the pointer was
        // held.
        if (!_isMoved) raise(eventTap);
        phaseSignal = &eventTouchEnded;
    } else {
        // An idle pointer has no phase signal, but eventTouch is still raised below.
        _phase = TouchPhase::Canceled;
    }
    if (phaseSignal) raise(*phaseSignal);
    raise(eventTouch);
}

// The axis with the larger movement decides, and a tie goes to the vertical one. The threshold is
// a speed: a last move of dx 2 and dy 1 in 0.02 s gives 100 per second, above the default 50, so
// it is a swipe right.
void EventTouch::swipeTest() {
    const float dx = _deltaPos.x, dy = _deltaPos.y, dt = _deltaTime;
    // A move in zero time counts as infinitely fast, as the division does.
    auto speed = [dt](float d) { return dt != 0 ? mathf::abs(d / dt) : (d != 0 ? mathf::Infinity : 0.0f); };
    if (mathf::abs(dx) > mathf::abs(dy)) {
        if (speed(dx) >= _touchThresHold && dx != 0) raise(dx > 0 ? eventSwipeRight : eventSwipeLeft);
    } else {
        if (speed(dy) > _touchThresHold && dy != 0) raise(dy > 0 ? eventSwipeUp : eventSwipeDown);
    }
}

void EventTouch::OnApplicationQuit() {
    for (auto* s : {&eventTouch, &eventSwipeLeft, &eventSwipeRight, &eventSwipeUp, &eventSwipeDown, &eventTap,
                    &eventTouchBegan, &eventTouchStationary, &eventTouchMoved, &eventTouchEnded})
        s->clear();
    if (GameObject* go = _instance ? &_instance->gameObject() : nullptr) destroy(go);
    _instance = nullptr;
}

}  // namespace dd
