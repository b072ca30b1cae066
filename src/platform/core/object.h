// Object identity and checked references.
// Every GameObject and Component is an Object with a slot in one registry; a Ref<T> holds
// (slot, generation) and resolves to null once its target is destroyed. Dereferencing a
// null Ref raises NullReferenceError instead of touching freed memory.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/errors.h"

namespace dd {

struct TypeInfo;

struct ObjectId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// This object's identity; stays the same for its whole life.
    ObjectId id() const { return id_; }
    /// Process-unique number for this object (never reused).
    std::uint64_t instanceId() const { return serial_; }
    /// The reflected type of this object.
    virtual const TypeInfo& type() const = 0;

    /// Resolves an id to its live object, or nullptr once destroyed.
    static Object* resolve(ObjectId id);
    /// Number of objects alive (game objects, components, meshes, materials...).
    static std::size_t liveCount();

protected:
    Object();

private:
    ObjectId id_;
    std::uint64_t serial_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) id_ = static_cast<const Object*>(p)->id();
    }
    Ref(T& p) : id_(static_cast<const Object&>(p).id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    /// The live target, or nullptr when null or destroyed.
    T* get() const {
        Object* o = Object::resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    /// The live target; raises NullReferenceError when there is none.
    T* operator->() const {
        T* p = get();
        if (!p) throwNullError(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        T* a = get();
        U* b = o.get();
        return static_cast<const void*>(a ? static_cast<const Object*>(a) : nullptr) ==
               static_cast<const void*>(b ? static_cast<const Object*>(b) : nullptr);
    }
    bool operator==(const T* p) const { return get() == p; }

    /// The same target seen as U, or null when it is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace dd
