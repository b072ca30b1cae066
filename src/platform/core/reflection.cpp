/*
 * Looks up reflected enums, fields, operations and types by linear search, where the first match
 * wins. Member lookups start at the type itself and follow base pointers, so a derived entry hides
 * a base one of the same name. Operation lookup also tests each candidate's parameters against the
 * arguments, without converting them.
 */
#include "platform/core/reflection.h"

#include <algorithm>

namespace dd {

const char* EnumInfo::nameOf(int v) const {
    for (auto& [n, x] : values)
        if (x == v) return n.c_str();
    return nullptr;
}

std::optional<int> EnumInfo::valueOf(std::string_view n) const {
    for (auto& [name, x] : values)
        if (name == n) return x;
    return std::nullopt;
}

namespace {
// Mirrors the fromValue conversions in the value traits; keep the two in step, or a chosen
// operation may fail to convert its arguments. Lists, structs and events are refused.
bool acceptsValue(const TypeDesc& d, const Value& v) {
    switch (d.kind) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::Float: return v.isNumber();
        case Kind::String: return v.isString();
        // A number passes even if no enumerator has that value; a string must be a listed name.
        case Kind::Enum: return v.isNumber() || (v.isString() && d.enumInfo && d.enumInfo->valueOf(v.as<std::string>()));
        case Kind::Vector2: return v.is<Vector2>();
        case Kind::Vector3: return v.is<Vector3>();
        case Kind::Vector4: return v.is<Vector4>();
        case Kind::Quaternion: return v.is<Quaternion>();
        case Kind::Color: return v.is<Color>();
        case Kind::Ref: {
            if (v.isNone()) return true;
            if (!v.isObject()) return false;
            Object* o = v.toObject();
            // An object value that resolves to null passes, since fromValue then stores a null
            // reference.
            return !o || coerceRef(o, *d.refTarget()) != nullptr;
        }
        default: return false;
    }
}
}  // namespace

void* FieldInfo::self(Object* o) const { return owner && owner->fromObject && o ? owner->fromObject(o) : nullptr; }
void* OpInfo::self(Object* o) const { return owner && owner->fromObject && o ? owner->fromObject(o) : nullptr; }

bool OpInfo::accepts(std::span<const Value> args) const {
    if (args.size() != params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!acceptsValue(*params[i], args[i])) return false;
    return true;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Order decides between overloads: with f(int) listed before f(float), the argument 2.5 picks
// f(int), because both take any number. A derived overload that refuses the arguments doesn't hide
// a base one that accepts them.
const OpInfo* TypeInfo::findOp(std::string_view n, std::span<const Value> args) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n && o.accepts(args)) return &o;
    return nullptr;
}

bool TypeInfo::hasOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) return true;
    return false;
}

bool TypeInfo::isAByBases(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to root, so it is read backwards to put base fields
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

// Duplicates are detected by address, not name; of two types sharing a name, find returns the
// earlier.
void TypeRegistry::add(const TypeInfo* t) {
    if (std::find(types_.begin(), types_.end(), t) == types_.end()) types_.push_back(t);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const TypeInfo* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

}  // namespace dd
