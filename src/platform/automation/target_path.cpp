/*
 * Follows text paths such as "@Type#2.list[0].x" or "/Root/Child.field" through the live world by
 * reflection, and reads or writes what they lead to. resolvePath turns the head of a path into an
 * object, then applies the remaining steps one by one to a cursor. The cursor stands on an object,
 * a typed address, a property or a plain value, and readCursor and writeCursor choose the access
 * that fits. resolveOwner stops one step early and hands back the last name, for calling an
 * operation. Cursors hold plain addresses, so use them while the objects and lists they passed
 * through stay in place.
 */
#include "platform/automation/target_path.h"

#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace dd {
namespace {

// One part of a path between dots: "grid[2][0]" has the name grid and the indices 2 and 0, applied
// in that order. The name may be empty only when there is an index.
struct Step {
    std::string name;
    std::vector<long> indices;
};

// Splits "a.b[2].c" into steps; dots inside brackets are not separators.
bool splitSteps(const std::string& s, std::vector<Step>& out, std::string& err) {
    out.clear();
    std::size_t i = 0;
    // The bound is <= so that a trailing dot is caught: for "a." the loop runs once more with i
    // equal to the size, finds no name and reports an empty step.
    while (i <= s.size()) {
        Step st;
        while (i < s.size() && s[i] != '.' && s[i] != '[') st.name += s[i++];
        while (i < s.size() && s[i] == '[') {
            std::size_t close = s.find(']', i);
            if (close == std::string::npos) {
                err = "missing ']' in '" + s + "'";
                return false;
            }
            std::string num = s.substr(i + 1, close - i - 1);
            char* end = nullptr;
            long v = std::strtol(num.c_str(), &end, 10);
            // "[]" needs its own test, because strtol leaves end on the terminator there as well.
            // A negative index passes here and is refused by stepIndex.
            if (num.empty() || *end != '\0') {
                err = "bad index '" + num + "'";
                return false;
            }
            st.indices.push_back(v);
            i = close + 1;
        }
        if (st.name.empty() && st.indices.empty()) {
            err = "empty step in '" + s + "'";
            return false;
        }
        out.push_back(std::move(st));
        if (i >= s.size()) break;
        // Only a dot or another bracket may follow a bracket, so "a[1]b" is an error and not a
        // step named b.
        if (s[i] != '.') {
            err = "unexpected '" + std::string(1, s[i]) + "' in '" + s + "'";
            return false;
        }
        ++i;
    }
    return true;
}

GameObject* asGameObject(Object* o) { return dynamic_cast<GameObject*>(o); }

// Puts the cursor on the object a value refers to, or on the value itself. slot and slotDesc
// remember where a reference is stored, so that writeCursor can replace the reference. It always
// returns true, which lets the step functions return its result directly.
bool fromValueToCursor(const Value& v, PathCursor& c, void* slot = nullptr, const TypeDesc* slotDesc = nullptr) {
    c = {};
    c.refSlot = slot;
    c.refDesc = slotDesc;
    if (v.isObject()) {
        c.object = v.toObject();
        // A null reference becomes a plain null value: it can be read and compared, and still be
        // written through refSlot, but a further named step fails.
        if (!c.object) {
            c.value = Value();
            c.hasValue = true;
        }
        return true;
    }
    c.value = v;
    c.hasValue = true;
    return true;
}

// A component of a vector, quaternion or colour value: .x .y .z .w (colours also .r .g .b .a).
bool vectorComponent(const Value& v, const std::string& name, Value& out) {
    // Pairs names with comps by position, so both lists must keep the same order and names must
    // not be the longer one.
    auto pick = [&](std::initializer_list<float> comps, std::initializer_list<const char*> names) {
        int i = 0;
        auto c = comps.begin();
        for (const char* n : names) {
            if (name == n) {
                out = Value(*(c + i));
                return true;
            }
            ++i;
        }
        return false;
    };
    if (v.is<Vector2>()) {
        Vector2 a = v.as<Vector2>();
        return pick({a.x, a.y}, {"x", "y"});
    }
    if (v.is<Vector3>()) {
        Vector3 a = v.as<Vector3>();
        return pick({a.x, a.y, a.z}, {"x", "y", "z"});
    }
    if (v.is<Vector4>()) {
        Vector4 a = v.as<Vector4>();
        return pick({a.x, a.y, a.z, a.w}, {"x", "y", "z", "w"});
    }
    if (v.is<Quaternion>()) {
        Quaternion a = v.as<Quaternion>();
        return pick({a.x, a.y, a.z, a.w}, {"x", "y", "z", "w"});
    }
    if (v.is<Color>()) {
        Color a = v.as<Color>();
        // The r g b a names are tried first, then x y z w over the same four numbers, so x reads r
        // and w reads a.
        return pick({a.r, a.g, a.b, a.a}, {"r", "g", "b", "a"}) || pick({a.r, a.g, a.b, a.a}, {"x", "y", "z", "w"});
    }
    return false;
}

// One named step from cursor c.
bool stepName(PathCursor& c, const std::string& name, std::string& err) {
    if (c.object) {
        Object* o = c.object;
        const TypeInfo& t = o->type();
        // The type's own fields come first, so a field called transform or gameObject, or named
        // like a component type, hides the built-in step below.
        if (const FieldInfo* f = t.field(name)) {
            void* self = f->isStatic ? nullptr : f->self(o);
            // A field with an address is stepped into in place, and a reference is followed to its
            // object at once. A field without one is kept as a property, and its getter is not
            // called until the value is needed.
            if (f->addr) {
                PathCursor n;
                n.ptr = f->addr(self);
                n.desc = f->type;
                if (f->type->kind == Kind::Ref) return fromValueToCursor(f->type->get(n.ptr), c, n.ptr, f->type);
                c = n;
                return true;
            }
            PathCursor n;
            n.property = f;
            n.propertySelf = self;
            c = n;
            return true;
        }
        if (name == "gameObject") {
            if (auto* comp = dynamic_cast<Component*>(o)) {
                c = {};
                c.object = &comp->gameObject();
                return true;
            }
            // On a game object this step stays where it is, so the same path tail works from a
            // component and from its game object.
            if (asGameObject(o)) return true;
        }
        if (name == "transform") {
            GameObject* g = asGameObject(o);
            if (!g) g = &static_cast<Component*>(o)->gameObject();
            c = {};
            c.object = &g->transform();
            return true;
        }
        // A component type's name steps to that component on the same game object, which lets a
        // path go from one component to its neighbour.
        if (const TypeInfo* ct = TypeRegistry::instance().find(name); ct && ct->isComponent) {
            GameObject* g = asGameObject(o);
            if (!g) g = &static_cast<Component*>(o)->gameObject();
            Component* comp = g->getComponent(*ct);
            if (!comp) {
                err = "'" + g->name() + "' has no " + name;
                return false;
            }
            c = {};
            c.object = comp;
            return true;
        }
        err = "'" + t.name + "' has no field '" + name + "'";
        return false;
    }
    if (c.property) {
        // Step through the value a property returns.
        Value v = c.property->get(c.propertySelf);
        // The component is a copy, so the cursor keeps neither the property nor an address. It can
        // be read, but writeCursor refuses it.
        if (Value comp; vectorComponent(v, name, comp)) {
            c = {};
            c.value = comp;
            c.hasValue = true;
            return true;
        }
        PathCursor n;
        fromValueToCursor(v, n);
        if (!n.object) {
            err = "'" + c.property->name + "' has no field '" + name + "'";
            return false;
        }
        c = n;
        // n stands on an object now, and the object branch above returns on each of its paths, so
        // this recursion goes one level deep.
        return stepName(c, name, err);
    }
    if (c.ptr && c.desc) {
        if (c.desc->get) {
            // As with a property, this is a copied number: the whole vector can be written, a
            // single component cannot.
            if (Value comp; vectorComponent(c.desc->get(c.ptr), name, comp)) {
                c = {};
                c.value = comp;
                c.hasValue = true;
                return true;
            }
        }
        // The size is taken as a value at this moment. It does not follow later changes to the
        // list and cannot be written.
        if (c.desc->kind == Kind::List && name == "count") {
            Value v(static_cast<int>(c.desc->size(c.ptr)));
            c = {};
            c.value = v;
            c.hasValue = true;
            return true;
        }
        if (c.desc->kind == Kind::Struct) {
            const TypeInfo* st = c.desc->structInfo();
            const FieldInfo* f = st->field(name);
            if (!f) {
                err = "'" + st->name + "' has no field '" + name + "'";
                return false;
            }
            if (f->addr) {
                PathCursor n;
                // The address lies inside the parent's own storage, so a write through it changes
                // the original struct and not a copy.
                n.ptr = f->addr(c.ptr);
                n.desc = f->type;
                if (f->type->kind == Kind::Ref) return fromValueToCursor(f->type->get(n.ptr), c, n.ptr, f->type);
                c = n;
                return true;
            }
            PathCursor n;
            n.property = f;
            // The accessors of a struct's property get the address of the struct, where those of
            // an object's field get what self returned.
            n.propertySelf = c.ptr;
            c = n;
            return true;
        }
        err = "a " + c.desc->name + " has no field '" + name + "'";
        return false;
    }
    // Reached when the cursor holds a plain value, for example after a null reference or a vector
    // component.
    err = "nothing to read '" + name + "' from";
    return false;
}

// Needs a list with an address. A cursor on a property has no ptr, so a list returned by a getter
// cannot be indexed. With a count of 3 the valid indices are 0 to 2.
bool stepIndex(PathCursor& c, long i, std::string& err) {
    if (!c.ptr || !c.desc || c.desc->kind != Kind::List) {
        err = "only lists can be indexed";
        return false;
    }
    const std::size_t n = c.desc->size(c.ptr);
    if (i < 0 || static_cast<std::size_t>(i) >= n) {
        err = "index " + std::to_string(i) + " is outside the list (count " + std::to_string(n) + ")";
        return false;
    }
    PathCursor r;
    r.ptr = c.desc->at(c.ptr, static_cast<std::size_t>(i));
    r.desc = c.desc->elem;
    // An element that is a reference is followed to its object, while its place in the list is
    // kept as the slot, so writing to list[0] replaces the element.
    if (r.desc->kind == Kind::Ref) return fromValueToCursor(r.desc->get(r.ptr), c, r.ptr, r.desc);
    c = r;
    return true;
}

bool resolveHead(const std::string& head, PathCursor& c, std::string& err) {
    c = {};
    if (head.empty()) {
        err = "empty target";
        return false;
    }
    if (head[0] == '@') {
        std::string type = head.substr(1);
        int nth = 1;
        // The ordinal counts from 1 and defaults to 1: "@Type#2" takes all[1], the second object
        // in the order findObjectsOfType returns.
        if (auto hash = type.find('#'); hash != std::string::npos) {
            nth = std::atoi(type.c_str() + hash + 1);
            type = type.substr(0, hash);
            // atoi gives 0 when no digits follow the #, so "@Type#" and "@Type#x" are refused here
            // along with "#0" and negative ordinals.
            if (nth < 1) {
                err = "bad ordinal in '" + head + "'";
                return false;
            }
        }
        const TypeInfo* t = TypeRegistry::instance().find(type);
        if (!t) {
            err = "unknown type '" + type + "'";
            return false;
        }
        if (!t->isComponent) {
            // Static members only (e.g. PrefsManager): reach them through a null self.
            err = "'" + type + "' is not a component type";
            return false;
        }
        auto all = findObjectsOfType(*t, true);
        if (static_cast<int>(all.size()) < nth) {
            err = "no live " + type + (nth > 1 ? " #" + std::to_string(nth) : "");
            return false;
        }
        c.object = all[static_cast<std::size_t>(nth - 1)];
        return true;
    }
    if (head[0] == '/') {
        c.object = findByHierarchyPath(head);
        if (!c.object) {
            err = "no object at '" + head + "'";
            return false;
        }
        return true;
    }
    err = "a target starts with @ or /";
    return false;
}

// Splits "/A/B.c.d" into head "/A/B" and rest "c.d"; "@T#2.x" into "@T#2" and "x".
void splitHead(const std::string& path, std::string& head, std::string& rest) {
    // The search for the dot starts at the last slash, so dots in the names of parents are kept:
    // "/A.1/B.c" gives the head "/A.1/B" and the rest "c". A dot in the last name does end the
    // head. Both callers refuse an empty path before path[0] is read.
    std::size_t start = path[0] == '/' ? path.rfind('/') : 0;
    std::size_t dot = path.find('.', start);
    if (dot == std::string::npos) {
        head = path;
        rest.clear();
    } else {
        head = path.substr(0, dot);
        rest = path.substr(dot + 1);
    }
}

}  // namespace

// Finds an object by its names from a root downwards, or returns null. Only objects without a
// parent and not about to be destroyed are taken as the root.
Object* findByHierarchyPath(const std::string& path) {
    if (path.size() < 2 || path[0] != '/') return nullptr;
    std::string p = path.substr(1);
    auto slash = p.find('/');
    // Without a slash the count is npos, and substr then returns the whole name.
    std::string root = p.substr(0, slash);
    for (auto& o : World::current().objects()) {
        if (o->transform().parent() || o->name() != root || o->destroyPending()) continue;
        if (slash == std::string::npos) return o.get();
        // When this root has no such child the loop goes on, so "/A/B" is still found under a
        // second root named A.
        if (Transform* t = o->transform().find(p.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// out is moved step by step, so after a failure it stands wherever the last good step left it. Use
// it only when the result is true.
bool resolvePath(const std::string& path, PathCursor& out, std::string& error) {
    if (path.empty()) {
        error = "empty target";
        return false;
    }
    std::string head, rest;
    splitHead(path, head, rest);
    if (!resolveHead(head, out, error)) return false;
    if (rest.empty()) return true;
    std::vector<Step> steps;
    if (!splitSteps(rest, steps, error)) return false;
    for (const Step& s : steps) {
        // The name is applied before its indices: for "list[2]" the cursor must stand on the list
        // before it can be indexed.
        if (!s.name.empty() && !stepName(out, s.name, error)) return false;
        for (long i : s.indices)
            if (!stepIndex(out, i, error)) return false;
    }
    return true;
}

// Splits off the last name and resolves what comes before it: "@Type.a.Op" gives last "Op" and the
// owner "@Type.a", while "@Type.Op" has the owner "@Type". The last name itself is not looked up
// here.
bool resolveOwner(const std::string& path, PathCursor& owner, std::string& last, std::string& error) {
    std::string head, rest;
    if (path.empty()) {
        error = "empty target";
        return false;
    }
    splitHead(path, head, rest);
    if (rest.empty()) {
        error = "'" + path + "' names no operation";
        return false;
    }
    auto dot = rest.rfind('.');
    last = dot == std::string::npos ? rest : rest.substr(dot + 1);
    std::string ownerPath = dot == std::string::npos ? head : head + "." + rest.substr(0, dot);
    if (!resolvePath(ownerPath, owner, error)) return false;
    // A property has to be read now, because only its value can tell whether there is an object to
    // call on.
    if (owner.property) {
        PathCursor n;
        fromValueToCursor(owner.property->get(owner.propertySelf), n);
        owner = n;
    }
    // Null references, plain values, structs and lists all end here, since none of them leaves an
    // object in the cursor.
    if (!owner.object) {
        error = "'" + ownerPath + "' is not an object";
        return false;
    }
    return true;
}

Value readCursor(const PathCursor& c) {
    // Must come first: a null reference has no object and is known only by its stored value.
    if (c.hasValue) return c.value;
    if (c.object) return Value::object(c.object);
    if (c.property) return c.property->get(c.propertySelf);
    if (c.ptr && c.desc) {
        if (c.desc->get) return c.desc->get(c.ptr);
        // A list without a getter of its own reads as its count, the same number that .count
        // gives.
        if (c.desc->kind == Kind::List) return Value(static_cast<int>(c.desc->size(c.ptr)));
    }
    return Value();
}

bool writeCursor(const PathCursor& c, const Value& v, std::string& error) {
    // Tested first because a followed reference also holds the object it leads to, and the write
    // must replace the reference. The cursor itself is not updated, so reading it afterwards still
    // gives the former object; resolve the path again to see the new one.
    if (c.refSlot && c.refDesc) {
        if (!c.refDesc->set(c.refSlot, v)) {
            error = "'" + v.toString() + "' does not fit this reference";
            return false;
        }
        return true;
    }
    if (c.property) {
        if (!c.property->set) {
            error = "'" + c.property->name + "' is read-only";
            return false;
        }
        if (!c.property->set(c.propertySelf, v)) {
            error = "'" + v.toString() + "' does not fit '" + c.property->name + "'";
            return false;
        }
        return true;
    }
    if (c.ptr && c.desc && c.desc->set) {
        if (!c.desc->set(c.ptr, v)) {
            error = "'" + v.toString() + "' does not fit a " + c.desc->name;
            return false;
        }
        return true;
    }
    // Left for cursors with no place to store into, such as a bare "@Type" head, a vector
    // component or a list's count, and for types without a setter.
    error = "this target cannot be written";
    return false;
}

}  // namespace dd
