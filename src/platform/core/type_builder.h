// TypeBuilder: how a .cpp registers its component or struct with the reflection registry.
//
//   DD_REGISTER(GoalKeeper) {
//       t.field("_ballControlLimit", &GoalKeeper::_ballControlLimit);
//       t.op("setLevel", &GoalKeeper::setLevel);
//   }
#pragma once
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace dd {

// An event list has no Value form: toValue() gives none and fromValue() refuses. The descriptor
// assigns no get or set either, so a field of this kind reads as none and rejects writes.
template <class... A>
struct ValueTraits<EventList<A...>> {
    static Value toValue(const EventList<A...>&) { return Value(); }
    static bool fromValue(const Value&, EventList<A...>&) { return false; }
    static const TypeDesc* desc() {
        // Built on first use, once for each argument list, and kept until the program ends, so
        // FieldInfo can hold the bare pointer.
        static TypeDesc d = [] {
            TypeDesc t;
            t.kind = Kind::Event;
            t.name = "EventList";
            t.copy = [](void* dst, const void* src) {
                *static_cast<EventList<A...>*>(dst) = *static_cast<const EventList<A...>*>(src);
            };
            return t;
        }();
        return &d;
    }
};

/// The event list inside a field of kind Event.
inline EventListBase* asEventList(void* p) { return static_cast<EventListBase*>(static_cast<EventList<>*>(p)); }

namespace detail {

// Strips const and references so that a parameter such as const std::string& finds the ValueTraits
// of std::string.
template <class T>
using Bare = std::remove_cvref_t<T>;

// Picks the Value form at compile time. Value stores no double, so a double is narrowed to float;
// pointers and Object types turn into an object id, which resolves to null once the object is
// gone; the rest goes through ValueTraits.
template <class T>
Value toValueAny(const T& v) {
    if constexpr (std::is_same_v<T, double>) return Value(static_cast<float>(v));
    else if constexpr (std::is_pointer_v<T>) return Value::object(v);
    else if constexpr (std::is_base_of_v<Object, T>) return Value::object(&v);
    else return ValueTraits<T>::toValue(v);
}

// Holds one converted argument for the length of a call. load() must succeed before get() is used,
// and T must be default constructible because the holder exists before its value is known.
template <class A>
struct ArgHolder {
    using T = Bare<A>;
    T value{};
    bool load(const Value& v) { return ValueTraits<T>::fromValue(v, value); }
    A get() { return static_cast<A>(value); }
};
// For a plain type the callee gets a reference to the holder's own copy, so what it writes there
// is lost after the call. For an Object type it gets the live object itself.
template <class A>
struct ArgHolder<A&> {
    // Objects passed by reference are resolved like references; null is an error.
    using T = Bare<A>;
    T* ptr = nullptr;
    // An Object type is never held by value, so a char fills the place of a copy that may be
    // impossible to make.
    std::conditional_t<std::is_base_of_v<Object, T>, char, T> value{};
    bool load(const Value& v) {
        if constexpr (std::is_base_of_v<Object, T>) {
            Ref<T> r;
            if (!ValueTraits<Ref<T>>::fromValue(v, r) || !r) return false;
            ptr = r.get();
            return true;
        } else {
            if (!ValueTraits<T>::fromValue(v, value)) return false;
            // The pointer aims into this same holder, so a holder must not be copied or moved
            // between load() and get().
            ptr = &value;
            return true;
        }
    }
    A& get() { return *ptr; }
};

// Describes an Object passed by reference as a Ref, matching how ArgHolder loads it.
template <class A>
const TypeDesc* paramDesc() {
    using T = Bare<A>;
    if constexpr (std::is_base_of_v<Object, T>) return ValueTraits<Ref<T>>::desc();
    else return ValueTraits<T>::desc();
}

// Turns the argument values into typed ones and calls f. Count and kinds are checked before f
// runs, so a bad call throws without having had a partial effect.
template <class R, class... A, class F, std::size_t... I>
Value callWith(F&& f, std::span<const Value> args, std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) throw InvalidOperationError("wrong number of arguments");
    std::tuple<ArgHolder<A>...> holders;
    // The fold loads from left to right and stops converting at the first failure: if the second
    // of three arguments has the wrong kind, the third is not loaded.
    bool ok = true;
    ((ok = ok && std::get<I>(holders).load(args[I])), ...);
    if (!ok) throw InvalidOperationError("argument of the wrong kind");
    if constexpr (std::is_void_v<R>) {
        f(std::get<I>(holders).get()...);
        return Value();
    } else {
        // The result is converted while the holders still exist, which matters when f returns a
        // reference to one of its arguments.
        return toValueAny<Bare<R>>(f(std::get<I>(holders).get()...));
    }
}

}  // namespace detail

// Fills a TypeInfo through chained calls. The builder is a short-lived helper, so the stored
// lambdas capture member pointers, function pointers or addresses, never the builder itself; the
// TypeInfo must stay at its address, because each entry keeps it as owner.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A plain field (authored: copied when the object is cloned).
    template <class F>
    TypeBuilder& field(const char* name, F C::*member, bool authored = true) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<F>::desc();
        f.authored = authored;
        // self has lost its type, so it must point to a C exactly, as fromObject returns it. A
        // pointer to another base of the same object could have a different address and would read
        // the wrong memory.
        f.addr = [member](void* self) -> void* { return &(static_cast<C*>(self)->*member); };
        const TypeDesc* d = f.type;
        f.get = [member, d](void* self) -> Value {
            // Some kinds, event lists among them, can be described but not read as a Value; they
            // give none here.
            if (!d->get) return Value();
            return d->get(&(static_cast<C*>(self)->*member));
        };
        f.set = [member, d](void* self, const Value& v) -> bool {
            if (!d->set) return false;
            return d->set(&(static_cast<C*>(self)->*member), v);
        };
        f.owner = &info_;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A computed property; pass nullptr as setter for a read-only one.
    template <class G, class S>
    TypeBuilder& property(const char* name, G getter, S setter) {
        using R = detail::Bare<std::invoke_result_t<G, C&>>;
        FieldInfo f;
        f.name = name;
        f.type = detail::paramDesc<R>();
        // The value is computed, so there is nothing to copy on cloning, and addr stays unassigned
        // because no storage address is known.
        f.authored = false;
        f.get = [getter](void* self) -> Value { return detail::toValueAny<R>(std::invoke(getter, *static_cast<C*>(self))); };
        // Decided at compile time: with nullptr as setter this branch is not even compiled, and
        // set stays unassigned. Callers must test set before using it.
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.set = [setter](void* self, const Value& v) -> bool {
                detail::ArgHolder<R> h;
                // A value of the wrong kind is reported by returning false and the setter is not
                // called, whereas callWith() throws for a bad argument.
                if (!h.load(v)) return false;
                std::invoke(setter, *static_cast<C*>(self), h.get());
                return true;
            };
        }
        f.owner = &info_;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A static property (reachable without an instance).
    template <class R>
    TypeBuilder& staticProperty(const char* name, R (*getter)(), void (*setter)(R)) {
        FieldInfo f;
        f.name = name;
        f.type = detail::paramDesc<R>();
        f.authored = false;
        f.isStatic = true;
        f.get = [getter](void*) -> Value { return detail::toValueAny<detail::Bare<R>>(getter()); };
        // Here the setter is an ordinary function pointer, so whether the property is read-only is
        // tested at run time.
        if (setter) {
            f.set = [setter](void*, const Value& v) -> bool {
                detail::ArgHolder<R> h;
                if (!h.load(v)) return false;
                setter(h.get());
                return true;
            };
        }
        f.owner = &info_;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A static field (a manager's shared instance, say), read/write unless readOnly.
    template <class F>
    TypeBuilder& staticField(const char* name, F* field, bool readOnly = false) {
        FieldInfo f;
        f.name = name;
        f.type = detail::paramDesc<F>();
        f.authored = false;
        f.isStatic = true;
        // Captures the address, not the value, so each read sees what the static holds at that
        // moment; the static must outlive the registry's use of it.
        f.get = [field](void*) -> Value { return detail::toValueAny<F>(*field); };
        if (!readOnly) {
            f.set = [field](void*, const Value& v) -> bool {
                detail::ArgHolder<F> h;
                if (!h.load(v)) return false;
                *field = h.get();
                return true;
            };
        }
        f.owner = &info_;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A static event of the class's bus, reachable as a static operation that raises it with
    /// the given arguments (scripts and scene bindings can play a bus event).
    template <class... A>
    TypeBuilder& event(const char* name, Signal<A...>* signal) {
        // The operation returns none and ignores self. The signal is kept by address, so it must
        // live as long as the registered type.
        return addOp<void, A...>(name, true, [signal](void*, std::span<const Value> args) {
            return detail::callWith<void, A...>([&](auto&&... a) { (*signal)(std::forward<decltype(a)>(a)...); }, args,
                                                std::index_sequence_for<A...>{});
        });
    }

    /// A public operation.
    template <class R, class... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...)) {
        return addOp<R, A...>(name, false, [fn](void* self, std::span<const Value> args) {
            C* c = static_cast<C*>(self);
            // The explicit R return type keeps a returned reference a reference. With plain
            // deduction the lambda would return a copy, which fails for types that cannot be
            // copied.
            return detail::callWith<R, A...>([&](auto&&... a) -> R { return (c->*fn)(std::forward<decltype(a)>(a)...); },
                                             args, std::index_sequence_for<A...>{});
        });
    }
    // A pointer to a const member function has its own type, which the overload above does not
    // match.
    template <class R, class... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...) const) {
        return addOp<R, A...>(name, false, [fn](void* self, std::span<const Value> args) {
            C* c = static_cast<C*>(self);
            return detail::callWith<R, A...>([&](auto&&... a) -> R { return (c->*fn)(std::forward<decltype(a)>(a)...); },
                                                  args, std::index_sequence_for<A...>{});
        });
    }
    /// An operation written as a free function of the object (a captureless lambda with a
    /// leading +): for a member whose own signature a script cannot express.
    template <class R, class... A>
    TypeBuilder& opFn(const char* name, R (*fn)(C&, A...)) {
        // The leading C& is supplied from self and is not a parameter of the operation: a function
        // taking (C&, int, float) is called with two arguments.
        return addOp<R, A...>(name, false, [fn](void* self, std::span<const Value> args) {
            C* c = static_cast<C*>(self);
            return detail::callWith<R, A...>([&](auto&&... a) -> R { return fn(*c, std::forward<decltype(a)>(a)...); },
                                             args, std::index_sequence_for<A...>{});
        });
    }
    /// A static operation.
    template <class R, class... A>
    TypeBuilder& staticOp(const char* name, R (*fn)(A...)) {
        return addOp<R, A...>(name, true, [fn](void*, std::span<const Value> args) {
            return detail::callWith<R, A...>([&](auto&&... a) -> R { return fn(std::forward<decltype(a)>(a)...); }, args,
                                                  std::index_sequence_for<A...>{});
        });
    }

private:
    // Common end of every kind of operation. The parameter descriptors are pushed in declaration
    // order, and their number is the one callWith() demands of the arguments.
    template <class R, class... A, class Call>
    TypeBuilder& addOp(const char* name, bool isStatic, Call call) {
        OpInfo o;
        o.name = name;
        o.isStatic = isStatic;
        (o.params.push_back(detail::paramDesc<A>()), ...);
        o.call = call;
        o.owner = &info_;
        info_.ops.push_back(std::move(o));
        return *this;
    }
    TypeInfo& info_;
};

namespace detail {
// Builds the record in dependency order: base first, then lineage, then the members, and only then
// the registry entry, so the registry receives a filled record. A null reflect registers the type
// without members.
template <class C>
TypeInfo* buildType(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    auto* info = new TypeInfo();  // lives for the whole run, like the registry
    info->name = name;
    if constexpr (IsReflectedStruct<C>::value) {
        info->isStruct = true;
    } else {
        using Base = typename C::Super;
        // Asking for the base's type builds and registers it if that has not happened yet, so the
        // order in which source files initialise does not matter. The chain ends at Object.
        if constexpr (!std::is_same_v<Base, Object>) info->base = &Base::staticType();
        info->isComponent = std::is_base_of_v<Component, C>;
        info->fromObject = [](Object* o) -> void* { return dynamic_cast<C*>(o); };
        // addTo stays unassigned for a component that is abstract or lacks a default constructor,
        // as it cannot be created by name alone.
        if constexpr (std::is_base_of_v<Component, C> && std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            info->addTo = [](GameObject& g) -> Component* { return &g.addComponent<C>(); };
        }
    }
    // The lineage runs from the topmost base down to the type itself: if B has no registered base
    // and A derives from B, B holds {B} and A holds {B, A}.
    if (info->base) info->lineage = info->base->lineage;
    if (!info->base || !info->lineage.empty()) info->lineage.push_back(info);
    TypeBuilder<C> b(*info);
    if (reflect) reflect(b);
    TypeRegistry::instance().add(info);
    return info;
}
}  // namespace detail

}  // namespace dd

/// Registers a class declared with DD_OBJECT; the block that follows fills in its fields
/// and operations through `t`. The class is registered under its own name.
#define DD_REGISTER(Class) DD_REGISTER_AS(Class, #Class)
// staticType() builds the record on its first call, and the static reference below it forces that
// call at startup even if nobody asks for the type. The macro ends in an open function signature,
// so the block written after it becomes the body of the reflect function, declared beforehand.
#define DD_REGISTER_AS(Class, Name)                                                              \
    static void ddReflect_##Class(::dd::TypeBuilder<Class>& t);                                  \
    const ::dd::TypeInfo& Class::staticType() {                                                   \
        static ::dd::TypeInfo* info = ::dd::detail::buildType<Class>(Name, &ddReflect_##Class);    \
        return *info;                                                                             \
    }                                                                                             \
    [[maybe_unused]] static const ::dd::TypeInfo& ddRegistered_##Class = Class::staticType();      \
    static void ddReflect_##Class([[maybe_unused]] ::dd::TypeBuilder<Class>& t)
