/*
 * Gives a Value its numeric and text views by testing which alternative it holds. Other kinds do
 * not throw: number() falls back to 0 and toString() to a question mark.
 */
#include "platform/core/value.h"

#include <cstdio>

#include "platform/core/game_object.h"

namespace dd {

double Value::number() const {
    // as() throws on a mismatch, so each read comes after its own kind test.
    if (isBool()) return as<bool>() ? 1.0 : 0.0;
    if (isInt()) return as<int>();
    if (isFloat()) return as<float>();
    return 0.0;
}

namespace {
std::string num(float f) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 0.5 gives 0.5 and 1234567 gives
    // 1.23457e+06, so the text may not read back to the same float.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
}  // namespace

std::string Value::toString() const {
    if (isNone()) return "null";
    if (isBool()) return as<bool>() ? "true" : "false";
    if (isInt()) return std::to_string(as<int>());
    if (isFloat()) return num(as<float>());
    if (isString()) return as<std::string>();
    if (is<Vector2>()) return num(as<Vector2>().x) + " " + num(as<Vector2>().y);
    if (is<Vector3>()) {
        auto v = as<Vector3>();
        return num(v.x) + " " + num(v.y) + " " + num(v.z);
    }
    if (is<Vector4>()) {
        auto v = as<Vector4>();
        return num(v.x) + " " + num(v.y) + " " + num(v.z) + " " + num(v.w);
    }
    if (is<Quaternion>()) {
        auto v = as<Quaternion>();
        return num(v.x) + " " + num(v.y) + " " + num(v.z) + " " + num(v.w);
    }
    if (is<Color>()) {
        auto v = as<Color>();
        return num(v.r) + " " + num(v.g) + " " + num(v.b) + " " + num(v.a);
    }
    if (isObject()) {
        // A value can outlive its object; the id then resolves to nothing and prints like none.
        Object* o = toObject();
        if (!o) return "null";
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->name();
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().name() + " (" + c->type().name + ")";
        return "object";
    }
    return "?";
}

}  // namespace dd
