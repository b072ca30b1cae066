/*
 * Looks components up by type name in the registry, then reads their fields or runs their
 * operations by name, so callers need no header of those classes. The named helpers below are thin
 * wrappers over find, call, callResult and field, which pass a null component through as an empty
 * result.
 */
#include "football/football_links.h"

#include <vector>

#include "platform/core/reflection.h"

namespace dd::football {

Component* find(const char* typeName) {
    const TypeInfo* t = TypeRegistry::instance().find(typeName);
    if (!t) return nullptr;
    return findObjectOfType(*t);
}

Value callResult(Component* c, const char* op, std::initializer_list<Value> args) {
    if (!c) return {};
    std::vector<Value> a(args);
    // The arguments take part in the lookup along with the name, so a call must pass values that
    // fit the registered operation.
    const OpInfo* o = c->type().findOp(op, a);
    if (!o) return {};
    return o->call(o->self(c), a);
}

bool call(Component* c, const char* op, std::initializer_list<Value> args) {
    if (!c) return false;
    std::vector<Value> a(args);
    const OpInfo* o = c->type().findOp(op, a);
    if (!o) return false;
    o->call(o->self(c), a);
    // True says only that the operation was found and run; its own result is dropped.
    return true;
}

Value field(Component* c, const char* name) {
    if (!c) return {};
    const FieldInfo* f = c->type().field(name);
    if (!f || !f->get) return {};
    return f->get(f->self(c));
}

Ref<Camera> mainCamera() {
    Value v = field(find("CameraManager"), "_cameraMainComponent");
    // The cast gives null for anything that is not a camera, which leads to the fallback.
    if (auto* cam = dynamic_cast<Camera*>(v.toObject())) return Ref<Camera>(cam);
    return Camera::main();
}

void resetCameraManager() { call(find("CameraManager"), "reset"); }

void playSound(int soundName) { call(find("SoundManager"), "playSoundSFX", {Value(soundName)}); }

bool goalChecker() { return callResult(find("FootBallGameManager"), "GoalChecker").toBool(); }

void activityComplete() { call(find("FootBallGameManager"), "ActivityComplete"); }

Component* keeperClone() { return find("GoalKeeperClone"); }

Ref<Animator> keeperCloneAnimator() {
    Component* c = keeperClone();
    if (!c) return {};
    return c->getComponent<Animator>();
}

float cloneNearDistanceLeft() { return field(keeperClone(), "nearDistanceLeft").toFloat(); }
float cloneNearDistanceRight() { return field(keeperClone(), "nearDistanceRight").toFloat(); }

}  // namespace dd::football
