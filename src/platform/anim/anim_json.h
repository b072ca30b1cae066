// Private to dd_anim: JSON helpers shared by the controller and timeline loaders. Only the
// module's .cpp files include this (nlohmann-json stays out of the public headers).
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace dd::animjson {

using Json = nlohmann::json;

/// Bad content: the loader catches it and logs one line naming the file and the key.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fail(const std::string& where, const std::string& what) { throw ContentError(where + ": " + what); }

inline float number(const Json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<float>();
}

inline float numberOr(const Json& o, const char* key, float def, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    return number(*it, where + "." + key);
}

inline bool boolOr(const Json& o, const char* key, bool def, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    if (!it->is_boolean()) fail(where + "." + key, "expected true or false");
    return it->get<bool>();
}

inline std::string stringOr(const Json& o, const char* key, const std::string& def, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    if (!it->is_string()) fail(where + "." + key, "expected a string");
    return it->get<std::string>();
}

inline Vector3 vec3(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) fail(where, "expected [x, y, z]");
    return {number(j[0], where), number(j[1], where), number(j[2], where)};
}

inline Vector3 vec3Or(const Json& o, const char* key, Vector3 def, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    return vec3(*it, where + "." + key);
}

/// A rotation: [x, y, z] Euler degrees or [x, y, z, w] quaternion.
inline Quaternion rotation(const Json& j, const std::string& where) {
    if (j.is_array() && j.size() == 3) return Quaternion::euler(vec3(j, where));
    if (j.is_array() && j.size() == 4)
        return Quaternion(number(j[0], where), number(j[1], where), number(j[2], where), number(j[3], where)).normalized();
    fail(where, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

/// A plain argument value: bool, int, float, string, or a 2/3/4-number array as a vector.
inline Value plainValue(const Json& j, const std::string& where) {
    if (j.is_null()) return Value();
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(j.get<int>());
    if (j.is_number()) return Value(j.get<float>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_array() && j.size() == 2) return Value(Vector2(number(j[0], where), number(j[1], where)));
    if (j.is_array() && j.size() == 3) return Value(vec3(j, where));
    if (j.is_array() && j.size() == 4)
        return Value(Vector4(number(j[0], where), number(j[1], where), number(j[2], where), number(j[3], where)));
    fail(where, "unsupported value");
}

}  // namespace dd::animjson
