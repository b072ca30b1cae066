// Reflection registry: every component type, authored struct and enum that scene data,
// event lists or the scenario runner can name is registered here under the game's names.
// A TypeDesc says how to read, write, copy and walk one kind of value in place; a TypeInfo
// lists a class's fields and operations (looked up through its base classes too).
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/list.h"
#include "platform/core/value.h"

namespace dd {

class Object;
class Component;
class GameObject;
class EventListBase;

enum class Kind { Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, Color, Enum, Ref, List, Struct, Event, Custom };

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    /// Name of value v, or nullptr.
    const char* nameOf(int v) const;
    /// Value named n, if any.
    std::optional<int> valueOf(std::string_view n) const;
};

struct TypeDesc {
    Kind kind = Kind::Custom;
    std::string name;
    // Scalars, enums and references: read and write through a Value.
    Value (*get)(const void*) = nullptr;
    bool (*set)(void*, const Value&) = nullptr;
    const EnumInfo* enumInfo = nullptr;
    const TypeInfo* (*refTarget)() = nullptr;  // the type a reference field wants
    // Lists.
    const TypeDesc* elem = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    // Structs.
    const TypeInfo* (*structInfo)() = nullptr;
    // Every kind: plain assignment from another value of the same type.
    void (*copy)(void* dst, const void* src) = nullptr;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    /// Address of the field inside an object of the owning type; empty for properties.
    std::function<void*(void*)> addr;
    /// Property access (also used for plain fields: built from addr).
    std::function<Value(void*)> get;
    std::function<bool(void*, const Value&)> set;
    bool isStatic = false;
    bool authored = true;  // copied when an object is cloned
    const TypeInfo* owner = nullptr;
    /// The pointer this field's accessors expect for object o (a cast to the owning type).
    void* self(Object* o) const;
};

struct OpInfo {
    std::string name;
    std::vector<const TypeDesc*> params;
    std::function<Value(void* self, std::span<const Value> args)> call;
    bool isStatic = false;
    const TypeInfo* owner = nullptr;
    /// The pointer this operation expects for object o (a cast to the owning type).
    void* self(Object* o) const;
    /// True when args can be converted to this operation's parameters.
    bool accepts(std::span<const Value> args) const;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    bool isStruct = false;
    /// Adds a new component of this type to g; empty for abstract types.
    std::function<Component*(GameObject&)> addTo;
    /// Casts an object to a pointer usable with this type's fields, or nullptr.
    void* (*fromObject)(Object*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    /// This type's chain from the root type down to itself, set when it is registered; lets
    /// isA answer with one look instead of a walk up the bases.
    std::vector<const TypeInfo*> lineage;

    /// The field of this name here or in a base type.
    const FieldInfo* field(std::string_view n) const;
    /// The best operation of this name for these arguments (count and kinds), or nullptr.
    const OpInfo* findOp(std::string_view n, std::span<const Value> args) const;
    /// True when an operation of this name exists here or in a base type.
    bool hasOp(std::string_view n) const;
    /// True when this type is other or derives from it.
    bool isA(const TypeInfo& other) const {
        const std::size_t depth = other.lineage.size();
        if (depth != 0 && !lineage.empty()) return depth <= lineage.size() && lineage[depth - 1] == &other;
        return isAByBases(other);
    }
    /// The same by walking up the bases (types registered without a lineage).
    bool isAByBases(const TypeInfo& other) const;
    /// The fields of the whole chain, base fields first.
    std::vector<const FieldInfo*> allFields() const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(const TypeInfo* t);
    /// The registered type of this name, or nullptr.
    const TypeInfo* find(std::string_view name) const;
    const std::vector<const TypeInfo*>& all() const { return types_; }

private:
    std::vector<const TypeInfo*> types_;
};

/// Converts an object to what a reference of the target type can hold: a component's
/// game object, a game object's component of the type, or nullptr.
Object* coerceRef(Object* o, const TypeInfo& target);

// ---- value traits ------------------------------------------------------------------

template <class T, class = void>
struct ValueTraits;  // specialised below for every reflectable kind

template <class T>
const TypeDesc* typeDescOf() {
    return ValueTraits<T>::desc();
}

namespace detail {
template <class T, Kind K>
struct ScalarTraits {
    static Value toValue(const T& v) { return Value(v); }
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t;
            t.kind = K;
            t.name = kindName(K);
            t.get = [](const void* p) { return Value(*static_cast<const T*>(p)); };
            t.set = [](void* p, const Value& v) { return ValueTraits<T>::fromValue(v, *static_cast<T*>(p)); };
            t.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
            return t;
        }();
        return &d;
    }
    static const char* kindName(Kind k);
};
template <class T, Kind K>
const char* ScalarTraits<T, K>::kindName(Kind k) {
    switch (k) {
        case Kind::Bool: return "bool";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        case Kind::Vector2: return "Vector2";
        case Kind::Vector3: return "Vector3";
        case Kind::Vector4: return "Vector4";
        case Kind::Quaternion: return "Quaternion";
        case Kind::Color: return "Color";
        default: return "value";
    }
}
}  // namespace detail

template <>
struct ValueTraits<bool> : detail::ScalarTraits<bool, Kind::Bool> {
    static bool fromValue(const Value& v, bool& out) {
        if (!v.isNumber()) return false;
        out = v.toBool();
        return true;
    }
};
template <>
struct ValueTraits<int> : detail::ScalarTraits<int, Kind::Int> {
    static bool fromValue(const Value& v, int& out) {
        if (!v.isNumber()) return false;
        out = v.toInt();
        return true;
    }
};
template <>
struct ValueTraits<float> : detail::ScalarTraits<float, Kind::Float> {
    static bool fromValue(const Value& v, float& out) {
        if (!v.isNumber()) return false;
        out = v.toFloat();
        return true;
    }
};
template <>
struct ValueTraits<std::string> : detail::ScalarTraits<std::string, Kind::String> {
    static bool fromValue(const Value& v, std::string& out) {
        if (!v.isString()) return false;
        out = v.as<std::string>();
        return true;
    }
};
#define DD_SIMPLE_VALUE_TRAITS(T)                                                        \
    template <>                                                                          \
    struct ValueTraits<T> : detail::ScalarTraits<T, Kind::T> {                           \
        static bool fromValue(const Value& v, T& out) {                                  \
            if (!v.is<T>()) return false;                                                \
            out = v.as<T>();                                                             \
            return true;                                                                 \
        }                                                                                \
    };
DD_SIMPLE_VALUE_TRAITS(Vector2)
DD_SIMPLE_VALUE_TRAITS(Vector3)
DD_SIMPLE_VALUE_TRAITS(Vector4)
DD_SIMPLE_VALUE_TRAITS(Quaternion)
DD_SIMPLE_VALUE_TRAITS(Color)
#undef DD_SIMPLE_VALUE_TRAITS

// Enums: declare names with DD_ENUM(Type, {"Name", value}, ...) inside namespace dd.
template <class E>
struct EnumNames;

#define DD_ENUM(E, ...)                                                                   \
    template <>                                                                           \
    struct EnumNames<E> {                                                                 \
        static const ::dd::EnumInfo& info() {                                             \
            static ::dd::EnumInfo i{#E, {__VA_ARGS__}};                                   \
            return i;                                                                     \
        }                                                                                 \
    };

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Value toValue(const E& v) { return Value(static_cast<int>(v)); }
    static bool fromValue(const Value& v, E& out) {
        const EnumInfo& info = EnumNames<E>::info();
        if (v.isString()) {
            auto n = info.valueOf(v.as<std::string>());
            if (!n) return false;
            out = static_cast<E>(*n);
            return true;
        }
        if (!v.isNumber()) return false;
        out = static_cast<E>(v.toInt());
        return true;
    }
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t;
            t.kind = Kind::Enum;
            t.enumInfo = &EnumNames<E>::info();
            t.name = t.enumInfo->name;
            t.get = [](const void* p) { return toValue(*static_cast<const E*>(p)); };
            t.set = [](void* p, const Value& v) { return fromValue(v, *static_cast<E*>(p)); };
            t.copy = [](void* d, const void* s) { *static_cast<E*>(d) = *static_cast<const E*>(s); };
            return t;
        }();
        return &d;
    }
};

// References to game objects and components.
template <class T>
struct ValueTraits<Ref<T>> {
    static Value toValue(const Ref<T>& r) { return Value(ObjectValue{r.get() ? static_cast<Object*>(r.get())->id() : ObjectId{}}); }
    static bool fromValue(const Value& v, Ref<T>& out) {
        if (v.isNone()) {
            out = nullptr;
            return true;
        }
        if (!v.isObject()) return false;
        Object* o = v.toObject();
        if (!o) {
            out = nullptr;
            return true;
        }
        Object* c = coerceRef(o, T::staticType());
        T* p = c ? dynamic_cast<T*>(c) : nullptr;
        if (!p) return false;
        out = Ref<T>(p);
        return true;
    }
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t;
            t.kind = Kind::Ref;
            t.name = "Ref";
            t.get = [](const void* p) { return toValue(*static_cast<const Ref<T>*>(p)); };
            t.set = [](void* p, const Value& v) { return fromValue(v, *static_cast<Ref<T>*>(p)); };
            t.refTarget = [] { return &T::staticType(); };
            t.copy = [](void* d, const void* s) { *static_cast<Ref<T>*>(d) = *static_cast<const Ref<T>*>(s); };
            return t;
        }();
        return &d;
    }
};

// Raw pointers are accepted as operation parameters (resolved like references).
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static bool fromValue(const Value& v, T*& out) {
        Ref<T> r;
        if (!ValueTraits<Ref<T>>::fromValue(v, r)) return false;
        out = r.get();
        return true;
    }
    static Value toValue(T* p) { return Value::object(p); }
    static const TypeDesc* desc() { return ValueTraits<Ref<T>>::desc(); }
};

namespace detail {
template <class V>
struct ListTraits {
    using T = typename V::value_type;
    static Value toValue(const V&) { return Value(); }
    static bool fromValue(const Value&, V&) { return false; }
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t;
            t.kind = Kind::List;
            t.elem = ValueTraits<T>::desc();
            t.name = "List<" + t.elem->name + ">";
            t.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
            t.at = [](void* p, std::size_t i) -> void* { return &static_cast<std::vector<T>*>(p)->at(i); };
            t.resize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
            t.copy = [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); };
            return t;
        }();
        return &d;
    }
};
}  // namespace detail

template <class T>
struct ValueTraits<List<T>> : detail::ListTraits<List<T>> {};
template <class T>
struct ValueTraits<std::vector<T>> : detail::ListTraits<std::vector<T>> {};

// Authored structs: a plain struct with DD_STRUCT(Name) in its body and DD_REGISTER_STRUCT in a .cpp.
template <class T>
struct IsReflectedStruct {
    template <class U>
    static auto test(int) -> decltype(U::ddIsStruct, std::true_type{});
    template <class>
    static std::false_type test(...);
    static constexpr bool value = decltype(test<T>(0))::value;
};

template <class T>
struct ValueTraits<T, std::enable_if_t<IsReflectedStruct<T>::value>> {
    static Value toValue(const T&) { return Value(); }
    static bool fromValue(const Value&, T&) { return false; }
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t;
            t.kind = Kind::Struct;
            t.structInfo = [] { return &T::staticType(); };
            t.name = T::staticType().name;
            t.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
            return t;
        }();
        return &d;
    }
};

/// Converts a Value to an operation argument of type A; false when it cannot.
template <class A>
bool argFromValue(const Value& v, A& out) {
    return ValueTraits<A>::fromValue(v, out);
}

}  // namespace dd

// Inside a class body: declares its reflected type.
#define DD_OBJECT(Class, Base)                                                      \
public:                                                                             \
    using Super = Base;                                                             \
    static const ::dd::TypeInfo& staticType();                                      \
    const ::dd::TypeInfo& type() const override { return staticType(); }            \
                                                                                    \
private:

#define DD_STRUCT(Class)                                                            \
public:                                                                             \
    static constexpr bool ddIsStruct = true;                                        \
    static const ::dd::TypeInfo& staticType();
