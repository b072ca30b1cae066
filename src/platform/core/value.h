// Value: one reflected value as scene files, event lists and the scenario runner see it.
#pragma once
#include <string>
#include <variant>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dd {

struct ObjectValue {
    ObjectId id;
    bool operator==(const ObjectValue&) const = default;
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4,
                                 Quaternion, Color, ObjectValue>;
    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(Vector2 v) : v_(v) {}
    Value(Vector3 v) : v_(v) {}
    Value(Vector4 v) : v_(v) {}
    Value(Quaternion v) : v_(v) {}
    Value(Color v) : v_(v) {}
    Value(ObjectValue v) : v_(v) {}
    static Value object(const Object* o) { return Value(ObjectValue{o ? o->id() : ObjectId{}}); }

    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<int>(v_); }
    bool isFloat() const { return std::holds_alternative<float>(v_); }
    bool isNumber() const { return isInt() || isFloat() || isBool(); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectValue>(v_); }
    template <class T>
    bool is() const { return std::holds_alternative<T>(v_); }
    template <class T>
    const T& as() const { return std::get<T>(v_); }

    /// Numeric view (bool → 0/1, int, float); 0 for anything else.
    double number() const;
    int toInt() const { return static_cast<int>(number()); }
    float toFloat() const { return static_cast<float>(number()); }
    bool toBool() const { return number() != 0.0; }
    /// The live object this value refers to, or nullptr.
    Object* toObject() const { return isObject() ? Object::resolve(as<ObjectValue>().id) : nullptr; }
    /// Text form: numbers plainly, vectors as "x y z", objects by name, none as "null".
    std::string toString() const;
    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

}  // namespace dd
