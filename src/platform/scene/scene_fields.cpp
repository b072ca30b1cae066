// Field decoding: authored values, references, event lists and custom field kinds. Plain
// values are written as their component is added; the rest once every object of the load
// exists.
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/core/small_vector.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_loader_impl.h"

namespace dd::scene_detail {

namespace {
// A value that needs no other object of the load: it can be written as soon as its
// component exists. References, event lists, structs (whose fields may be properties) and
// custom kinds wait for the fields pass.
bool plainValue(const TypeDesc& d) {
    switch (d.kind) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::Float:
        case Kind::String:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion:
        case Kind::Color:
        // Without a direct setter on the type the value can't be written in place, so it is left
        // for the fields pass.
        case Kind::Enum: return d.set != nullptr;
        // A list is as plain as its elements: numbers or nested lists of numbers qualify, while a
        // list of references has to wait.
        case Kind::List: return d.resize && d.at && d.elem && plainValue(*d.elem);
        default: return false;
    }
}
// Writing a value of this kind runs code: a struct's fields may be properties, a custom
// kind has its reader.
bool writeRunsCode(const TypeDesc& d) {
    if (d.kind == Kind::Struct || d.kind == Kind::Custom) return true;
    return d.kind == Kind::List && d.elem && writeRunsCode(*d.elem);
}

// A field with an address is stored directly, so its type decides. One without an address is a
// property, and its setter is code. A field with neither is read-only and counts as running none;
// setField reports it later.
bool setRunsCode(const FieldInfo& f) { return f.addr ? f.type && writeRunsCode(*f.type) : f.set != nullptr; }
}  // namespace

// Looks through a layer's keys for a field whose writing runs code and raises the loader-wide
// codeInFields_, without writing anything. Once raised, the flag makes setPlainFields defer
// whatever it meets afterwards. Unknown keys are passed over here because setField reports them.
void Loader::noteCode(std::size_t li, const TypeInfo& t) {
    if (codeInFields_) return;
    const SceneJson& fields = *layers_[li].fields;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = t.field(it.key());
        if (f && setRunsCode(*f)) {
            codeInFields_ = true;
            return;
        }
    }
}

// Writes what it can of one layer while the component is being added and queues the rest in
// deferred_ for setFields. The queue holds pointers to the keys and values inside the layer's
// JSON, so that JSON must stay alive and unchanged until setFields has run.
void Loader::setPlainFields(std::size_t li, Component* c, const std::string& typeName) {
    Layer& layer = layers_[li];
    const TypeInfo& t = c->type();
    // deferred_ is shared by all layers; this marks where this layer's stretch begins.
    const std::size_t first = deferred_.size();
    try {
        for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it) {
            const std::string& name = it.key();
            const FieldInfo* f = t.field(name);
            // Code may look at other fields, so nothing written after it in the file may be set
            // ahead of it. Take a number, a reference, a property and another number in that
            // order: the first number is written now, the reference waits without raising the
            // flag, the property raises it, and the last number waits too.
            if (f && setRunsCode(*f)) codeInFields_ = true;  // this one and all after it wait
            // Plain fields only: no properties (their setters are the game's code).
            void* self = !codeInFields_ && f && !f->isStatic && f->addr && plainValue(*f->type) ? f->self(c) : nullptr;
            // Unknown, static and mistyped fields land here as well, so setField produces their
            // error messages.
            if (!self) {
                deferred_.emplace_back(&name, &*it);
                continue;
            }
            const Key type(typeName);
            writeValue(f->addr(self), *f->type, *it, layer, Key(type, name));
        }
    } catch (...) {
        // The fields pass sets the whole block in order and reports what is wrong where it
        // always has, after every object is built.
        deferred_.resize(first);
        // The layer is not marked early, so setFields goes through its whole block. Values written
        // before the failure are simply written again.
        return;
    }
    // Set after the loop has succeeded, together with the half-open range [deferFirst, deferEnd)
    // that setFields replays. The range is contiguous because this loop alone appends between the
    // two marks.
    layer.early = true;
    layer.deferFirst = first;
    layer.deferEnd = deferred_.size();
}

// Finishes the components once the objects exist, job by job in jobs_ order. Within a job the
// layers are followed through their next links, so where two layers set the same field the later
// one wins.
void Loader::setFields() {
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        Job& job = jobs_[i];
        Component* c = job.component;
        const TypeInfo& t = c->type();
        for (std::size_t l = job.firstLayer; l != Layer::kNoLayer; l = layers_[l].next) {
            const Layer& layer = layers_[l];
            if (layer.early) {
                // The plain fields of an early layer are already in place; just the queued ones
                // are left, still in file order.
                for (std::size_t k = layer.deferFirst; k < layer.deferEnd; ++k)
                    setField(c, t, job.typeName, *deferred_[k].first, *deferred_[k].second, layer);
                continue;
            }
            for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it)
                setField(c, t, job.typeName, it.key(), *it, layer);
        }
        // Comes after all layers, so setEnabled runs on a component whose fields are filled in.
        // The cast requires that enabled is set for Behaviours alone.
        if (job.enabled) static_cast<Behaviour*>(c)->setEnabled(job.enabled->get<bool>());
    }
}

// Sets one field by name, or fails with the file, object path and key. A field with an address is
// written in place, one with just a setter gets a converted Value, and one with neither is
// read-only.
void Loader::setField(Component* c, const TypeInfo& t, const std::string& typeName, const std::string& name, const SceneJson& v, const Layer& L) {
    const Key type(typeName);
    const Key key(type, name);
    const FieldInfo* f = t.field(name);
    if (!f) failKey(*L.file, L.objectPath, key, "unknown field");
    if (f->isStatic) failKey(*L.file, L.objectPath, key, "a static field can't be set from scene data");
    // Addresses and setters work on the object that self returns, not on c itself; null means the
    // field doesn't belong to this component.
    void* self = f->self(c);
    if (!self) failKey(*L.file, L.objectPath, key, "field of another type");
    if (f->addr) {
        writeValue(f->addr(self), *f->type, v, L, key);
    } else if (f->set) {
        // Converted outside the try block, so a badly written value keeps its own message and only
        // a failing setter is reported as "setting it failed".
        Value val = toValue(*f->type, v, L, key);
        bool ok = false;
        try {
            ok = f->set(self, val);
        } catch (const std::exception& e) {
            failKey(*L.file, L.objectPath, key, std::string("setting it failed: ") + e.what());
        }
        if (!ok) failKey(*L.file, L.objectPath, key, "value rejected");
    } else {
        failKey(*L.file, L.objectPath, key, "read-only");
    }
}

[[noreturn]] void Loader::wrong(const Layer& L, const Key& key, const char* expected, const SceneJson& v) {
    failKey(*L.file, L.objectPath, key, std::string("expected ") + expected + ", got " + kindOf(v));
}

// Writes a JSON value into memory at p as the type d describes, calling itself for list elements
// and struct members. Each level extends the key, so an error names the exact element. A failure
// part of the way through leaves the earlier elements or members written.
void Loader::writeValue(void* p, const TypeDesc& d, const SceneJson& v, const Layer& L, const Key& key) {
    switch (d.kind) {
        case Kind::List: {
            if (!v.is_array()) wrong(L, key, "an array", v);
            if (!d.resize || !d.at || !d.elem) failKey(*L.file, L.objectPath, key, "a list that can't be filled");
            // The list takes the array's length, so an override replaces a template's list instead
            // of adding to it; an empty array empties it.
            d.resize(p, v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                writeValue(d.at(p, i), *d.elem, v[i], L, Key(key, i));
            return;
        }
        case Kind::Struct: {
            if (!v.is_object()) wrong(L, key, "an object", v);
            const TypeInfo* s = d.structInfo ? d.structInfo() : nullptr;
            if (!s) failKey(*L.file, L.objectPath, key, "an unregistered struct");
            // Goes through the members the file names, in file order. Members it leaves out keep
            // their present values, so an override may give just part of a struct.
            for (auto it = v.begin(); it != v.end(); ++it) {
                const Key k(key, it.key());
                const FieldInfo* f = s->field(it.key());
                if (!f) failKey(*L.file, L.objectPath, k, "unknown field");
                if (f->addr) {
                    // p already points at the struct, so its members need no self step as
                    // components do.
                    writeValue(f->addr(p), *f->type, *it, L, k);
                } else if (f->set) {
                    if (!f->set(p, toValue(*f->type, *it, L, k))) failKey(*L.file, L.objectPath, k, "value rejected");
                } else {
                    failKey(*L.file, L.objectPath, k, "read-only");
                }
            }
            return;
        }
        case Kind::Event: events(asEventList(p), v, L, key); return;
        case Kind::Custom: {
            auto& custom = globals().custom;
            auto it = custom.find(d.name);
            if (it == custom.end()) failKey(*L.file, L.objectPath, key, "no reader for fields of type " + inQuotes(d.name));
            std::string msg;
            bool ok = false;
            try {
                // The reader signals failure by returning false; a message sent to the sink
                // matters in that case alone, and the last one sent is used. An exception leaves
                // ok false, so its text becomes the message.
                ok = it->second(p, JsonField(v), [&](const std::string& m) { msg = m; });
            } catch (const std::exception& e) {
                msg = e.what();
            }
            if (!ok) failKey(*L.file, L.objectPath, key, msg.empty() ? "value rejected" : msg);
            return;
        }
        default: {
            // Scalars, vectors, colours, enums and references share this path: convert first, then
            // let the type's setter store the result.
            Value val = toValue(d, v, L, key);
            if (!d.set || !d.set(p, val)) failKey(*L.file, L.objectPath, key, "value rejected");
            return;
        }
    }
}

// Turns JSON into a Value without touching the target. Kinds are not converted into each other:
// the string "1" is no number and 1 is no boolean.
Value Loader::toValue(const TypeDesc& d, const SceneJson& v, const Layer& L, const Key& key) {
    const FileRef& f = *L.file;
    const std::string& at = L.objectPath;
    switch (d.kind) {
        case Kind::Bool:
            if (!v.is_boolean()) wrong(L, key, "true/false", v);
            return Value(v.get<bool>());
        case Kind::Int: return Value(readInt(v, f, at, key));
        case Kind::Float: return Value(readFloat(v, f, at, key));
        case Kind::String:
            if (!v.is_string()) wrong(L, key, "a string", v);
            return Value(v.get<std::string>());
        case Kind::Vector2: {
            float a[2];
            readFloats(v, a, 2, 2, f, at, key, "[x, y]");
            return Value(Vector2{a[0], a[1]});
        }
        case Kind::Vector3: return Value(readVector3(v, f, at, key));
        case Kind::Vector4: return Value(readVector4(v, f, at, key));
        case Kind::Quaternion: {
            Vector4 q = readVector4(v, f, at, key);
            // The four numbers are taken as the raw x, y, z, w components, neither as angles nor
            // normalised here.
            return Value(Quaternion{q.x, q.y, q.z, q.w});
        }
        case Kind::Color: return Value(readColor(v, f, at, key));
        case Kind::Enum: {
            const std::string enumName = d.enumInfo ? d.enumInfo->name : d.name;
            // Names are looked up in the enum's table and must exist there. A number has to be
            // whole and fit an int, but is not compared with the table.
            if (v.is_string()) {
                const std::string& s = v.get_ref<const std::string&>();
                auto n = d.enumInfo ? d.enumInfo->valueOf(s) : std::nullopt;
                if (!n) failKey(f, at, key, "unknown " + enumName + " value " + inQuotes(s));
                return Value(*n);
            }
            if (v.is_number()) return Value(readInt(v, f, at, key));
            failKey(f, at, key, "expected a " + enumName + " name or number, got " + kindOf(v));
        }
        case Kind::Ref: {
            // An explicit null gives an empty Value, which lets an override clear a reference set
            // by a template.
            if (v.is_null()) return Value();
            if (!v.is_string()) wrong(L, key, "an object path or null", v);
            GameObject* go = resolve(v.get_ref<const std::string&>(), L, key);
            const TypeInfo* want = d.refTarget ? d.refTarget() : nullptr;
            // The path names a GameObject, while the field may want something else, such as a
            // component; coerceRef finds the matching target, and null means the object has none.
            // Without a wanted type the GameObject itself is used.
            Object* target = want ? coerceRef(go, *want) : go;
            if (!target)
                failKey(f, at, key, "object " + inQuotes(v.get_ref<const std::string&>()) + " has no " + (want ? want->name : "target"));
            return Value::object(target);
        }
        // Reached by lists, structs, events and custom kinds, for instance when a property or an
        // event argument has such a type: they are written in place by writeValue and have no
        // Value form here.
        default: failKey(f, at, key, "a " + d.name + " can't be written here");
    }
}

// Finds the object behind an authored path. It depends on paths_ holding the objects of the load,
// which is why references wait for the fields pass.
GameObject* Loader::resolve(const std::string& s, const Layer& L, const Key& key) {
    std::string full;
    if (!s.empty() && s[0] == '/') {
        full = s;
    } else if (s == "." || s.rfind("./", 0) == 0) {
        if (L.instanceRoot.empty()) failKey(*L.file, L.objectPath, key, "a \"./\" path only works inside a template instance");
        // Dropping just the dot keeps the slash: with instanceRoot "/Crowd/Fan", "./Hand" becomes
        // "/Crowd/Fan/Hand" and "." becomes the root itself. "../Hand" matches neither form and is
        // refused below, as is an empty string.
        full = L.instanceRoot + s.substr(1);
    } else {
        failKey(*L.file, L.objectPath, key, "a reference is an object path starting with \"/\" or \"./\", got " + inQuotes(s));
    }
    auto it = paths_.find(full);
    // Quotes the path as authored rather than the expanded one, so it can be found in the file.
    if (it == paths_.end()) failKey(*L.file, L.objectPath, key, "no object at " + inQuotes(s));
    return it->second;
}

// Fills an event list from entries such as {"target": "./Door", "component": "Door", "op":
// "open"}. For each entry it finds the object, optionally narrows it to a component, matches the
// op against the type's operations or writable fields, and checks the argument before the entry is
// added. Mistakes therefore surface at load time rather than when the event fires.
void Loader::events(EventListBase* list, const SceneJson& v, const Layer& L, const Key& key) {
    const FileRef& f = *L.file;
    const std::string& at = L.objectPath;
    if (!v.is_array()) wrong(L, key, "an array of event entries", v);
    list->persistent.clear();  // an override replaces the template's entries
    for (std::size_t i = 0; i < v.size(); ++i) {
        const SceneJson& e = v[i];
        const Key k(key, i);
        if (!e.is_object()) wrong(L, k, "an object", e);
        checkKeysUnder(e, {"target", "component", "op", "arg", "dynamic"}, f, at, k);
        const SceneJson* target = find(e, "target");
        if (!target) failKey(f, at, k, "needs a \"target\" path");
        if (!target->is_string()) wrong(L, Key(k, "target"), "an object path", *target);
        GameObject* go = resolve(target->get_ref<const std::string&>(), L, Key(k, "target"));
        Object* obj = go;
        // Without a "component" key the operation is looked up on the GameObject itself.
        const TypeInfo* type = &GameObject::staticType();
        if (const SceneJson* comp = find(e, "component")) {
            if (!comp->is_string()) wrong(L, Key(k, "component"), "a type name", *comp);
            const std::string& cn = comp->get_ref<const std::string&>();
            const TypeInfo* t = TypeRegistry::instance().find(cn);
            if (!t || !t->isComponent) failKey(f, at, Key(k, "component"), "unknown component type " + inQuotes(cn));
            Component* c = go->getComponent(*t);
            if (!c) failKey(f, at, Key(k, "component"), "object " + inQuotes(target->get<std::string>()) + " has no " + cn);
            obj = c;
            // Uses the component's actual type, which may derive from the one named, so operations
            // added by the derived type can be called too.
            type = &c->type();
        }
        const SceneJson* op = find(e, "op");
        if (!op) failKey(f, at, k, "needs an \"op\" name");
        if (!op->is_string()) wrong(L, Key(k, "op"), "an operation name", *op);
        const std::string& opName = op->get_ref<const std::string&>();
        // An entry may also name a writable field or property, which it sets to its argument.
        const FieldInfo* setField = nullptr;
        // An operation wins over a field of the same name. A field qualifies if it has a setter
        // and is not static.
        if (!type->hasOp(opName)) {
            setField = type->field(opName);
            if (!setField || !setField->set || setField->isStatic)
                failKey(f, at, Key(k, "op"), "unknown operation " + inQuotes(opName) + " on " + type->name);
        }
        bool dynamic = false;
        if (const SceneJson* dyn = find(e, "dynamic")) {
            if (!dyn->is_boolean()) wrong(L, Key(k, "dynamic"), "true/false", *dyn);
            dynamic = dyn->get<bool>();
        }
        if (setField) {
            Value arg;
            if (const SceneJson* a = find(e, "arg")) {
                // toValue reads null as an empty Value for references, which would look the same
                // as no argument at all, so null is refused before it gets there.
                if (a->is_null()) failKey(f, at, Key(k, "arg"), "an argument can't be null");
                arg = toValue(*setField->type, *a, L, Key(k, "arg"));
            } else if (!dynamic) {
                // A field has to be set to something: the entry gives "arg", or is dynamic and may
                // leave it out.
                failKey(f, at, Key(k, "arg"), "setting " + inQuotes(opName) + " needs an argument");
            }
            list->addPersistent(obj, opName, std::move(arg), dynamic);
            continue;
        }
        std::vector<const OpInfo*> unary;
        bool nullary = false;
        // Walks from the type to its bases, so a derived type's overloads are tried before
        // inherited ones. Overloads with two or more parameters are in neither group and can't
        // satisfy an entry.
        for (const TypeInfo* t = type; t; t = t->base)
            for (const OpInfo& o : t->ops) {
                if (o.name != opName) continue;
                if (o.params.size() == 1) unary.push_back(&o);
                if (o.params.empty()) nullary = true;
            }
        Value arg;
        if (const SceneJson* a = find(e, "arg")) {
            if (a->is_null()) failKey(f, at, Key(k, "arg"), "an argument can't be null");
            if (unary.empty()) failKey(f, at, Key(k, "arg"), "operation " + inQuotes(opName) + " takes no argument");
            // The first overload that can take the value decides how it is read.
            std::string firstError;
            bool ok = false;
            for (const OpInfo* o : unary) {
                try {
                    // With overloads taking an int and then a float, 2 is read as an int, while
                    // 1.5 fails readInt as not whole and goes on to the float. Listing order thus
                    // matters when several overloads fit.
                    arg = toValue(*o->params[0], *a, L, Key(k, "arg"));
                    ok = true;
                    break;
                } catch (const LoadError& err) {
                    // If no overload takes the value, the error from the first one tried is
                    // reported.
                    if (firstError.empty()) firstError = err.line;
                }
            }
            if (!ok) throw LoadError{firstError};
        } else if (dynamic) {
            // A dynamic entry without "arg" still needs an overload with one parameter.
            if (unary.empty()) failKey(f, at, Key(k, "dynamic"), "operation " + inQuotes(opName) + " takes no argument");
        } else if (!nullary) {
            failKey(f, at, Key(k, "op"), "operation " + inQuotes(opName) + " needs an argument");
        }
        list->addPersistent(obj, opName, std::move(arg), dynamic);
    }
}

// Reads a whole number that fits an int. A float without a fraction is accepted as well: 3.0 gives
// 3 and 1e3 gives 1000, while 2.5 is refused.
int Loader::readInt(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key) {
    // Must come before the signed test, since is_number_integer is also true for unsigned values.
    // Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) failKey(f, at, key, "number out of range");
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) failKey(f, at, key, "number out of range");
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double x = v.get<double>();
        if (!std::isfinite(x) || x != std::floor(x)) failKey(f, at, key, "expected a whole number");
        // Checked before the cast, because converting a double outside int's range is undefined
        // behaviour.
        if (x < INT_MIN || x > INT_MAX) failKey(f, at, key, "number out of range");
        return static_cast<int>(x);
    }
    failKey(f, at, key, "expected a whole number, got " + kindOf(v));
}

float Loader::readFloat(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key) {
    if (!v.is_number()) failKey(f, at, key, "expected a number, got " + kindOf(v));
    double x = v.get<double>();
    // The value is tested as a double, as narrowing one beyond FLT_MAX to float is undefined.
    // Within the range, extra precision is rounded away.
    if (!std::isfinite(x) || std::fabs(x) > FLT_MAX) failKey(f, at, key, "number out of range");
    return static_cast<float>(x);
}

// Reads minN to maxN numbers into out, which must have room for maxN. With a shorter array the
// remaining slots keep what the caller put there, and readColor relies on this for its default
// alpha.
void Loader::readFloats(const SceneJson& v, float* out, std::size_t minN, std::size_t maxN, const FileRef& f, const std::string& at, const Key& key, const char* shape) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN)
        failKey(f, at, key, std::string("expected ") + shape + ", got " + (v.is_array() ? std::to_string(v.size()) + " numbers" : kindOf(v)));
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = readFloat(v[i], f, at, Key(key, i));
}

Vector3 Loader::readVector3(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key) {
    float a[3];
    readFloats(v, a, 3, 3, f, at, key, "[x, y, z]");
    return {a[0], a[1], a[2]};
}

Vector4 Loader::readVector4(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key) {
    float a[4];
    readFloats(v, a, 4, 4, f, at, key, "[x, y, z, w]");
    return {a[0], a[1], a[2], a[3]};
}

Color Loader::readColor(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Seven characters are '#' and three pairs, nine add a pair for alpha; the short form
        // "#fff" is refused.
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        // All digits are checked before byte runs, so the -1 that hex returns for other characters
        // never enters a colour.
        for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
        if (!ok) failKey(f, at, key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + inQuotes(s));
        // Two hex digits become 0..1: in "#ff8000" red is 255 / 255 = 1, green 128 / 255, about
        // 0.502, and blue 0.
        auto byte = [&](std::size_t i) { return static_cast<float>(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
        return Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    }
    // Alpha starts at 1, so [1, 0.5, 0] is opaque. Array components are taken as they are, neither
    // clamped nor divided by 255.
    float a[4] = {0, 0, 0, 1};
    readFloats(v, a, 3, 4, f, at, key, "[r, g, b, a] or \"#rrggbb\"");
    return Color(a[0], a[1], a[2], a[3]);
}

}  // namespace dd::scene_detail
