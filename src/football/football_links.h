// Loose links from the shot, keeper and goal judge to the football parts they only touch
// in passing — the camera manager, the sound manager, the football activity manager and the
// keeper clone. They are reached by their registered names through the reflection registry,
// so a scene (or a test fixture) without one of them simply skips that step.
// Depends on core reflection, render camera and anim.
#pragma once
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/value.h"
#include "platform/render/camera.h"

namespace dd::football {

/// The first live component of the registered type name, or nullptr.
Component* find(const char* typeName);
/// Calls a registered operation of c; false when c is null or has no such operation.
bool call(Component* c, const char* op, std::initializer_list<Value> args = {});
/// The result of a registered operation (none when it could not be called).
Value callResult(Component* c, const char* op, std::initializer_list<Value> args = {});
/// A registered field of c (none when c is null or has no such field).
Value field(Component* c, const char* name);

/// The camera the shot projects touches through: the camera manager's main camera, else the main camera.
Ref<Camera> mainCamera();
/// Places the cameras for a new turn, when a camera manager exists.
void resetCameraManager();
/// Plays a football effect (a SOUND_NAME value) when a sound manager exists.
void playSound(int soundName);
/// SOUND_NAME values the shot, keeper and posts play.
constexpr int kSoundBallHitBar = 6;

/// Counts a goal with the football activity; true when that reached the level's target.
/// False when there is no activity manager.
bool goalChecker();
/// The level is won.
void activityComplete();

/// The keeper clone component, or nullptr.
Component* keeperClone();
/// The clone's animator, or null.
Ref<Animator> keeperCloneAnimator();
/// How far the clone's hands reach to its left / right (0 without a clone).
float cloneNearDistanceLeft();
float cloneNearDistanceRight();

}  // namespace dd::football
