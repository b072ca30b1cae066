#include "platform/scene/scene_loader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/scene/json_fields.h"

#ifndef DD_SOURCE_ASSETS
#define DD_SOURCE_ASSETS "assets"
#endif

namespace dd {
namespace fs = std::filesystem;

namespace {

// Deep enough for any authored hierarchy, shallow enough that hostile files can't exhaust the stack.
constexpr int kMaxDepth = 64;
// Templates nest, so a small file can ask for an enormous tree; a load beyond this is refused.
constexpr std::size_t kMaxObjects = 200000;

struct Globals {
    std::string root = DD_SOURCE_ASSETS;
    std::unordered_map<std::string, CustomFieldFn> custom;
    std::unordered_map<std::string, std::shared_ptr<const SceneJson>> templates;  // by file path
};
Globals& globals() {
    static Globals g;
    return g;
}

// Thrown inside a load only; never derives from std::exception so no component code can swallow it.
struct LoadError {
    std::string line;
};

struct FileRef {
    std::string display;
};

std::string shorten(const std::string& s) { return s.size() <= 80 ? s : s.substr(0, 77) + "..."; }
std::string inQuotes(const std::string& s) { return "\"" + shorten(s) + "\""; }

std::string kindOf(const SceneJson& j) {
    switch (j.type()) {
        case SceneJson::value_t::null: return "null";
        case SceneJson::value_t::boolean: return "true/false";
        case SceneJson::value_t::string: return "a string";
        case SceneJson::value_t::array: return "an array";
        case SceneJson::value_t::object: return "an object";
        case SceneJson::value_t::number_float:
        case SceneJson::value_t::number_integer:
        case SceneJson::value_t::number_unsigned: return "a number";
        default: return "an unknown value";
    }
}

[[noreturn]] void fail(const FileRef& file, const std::string& object, const std::string& key, const std::string& msg) {
    std::string line = file.display;
    if (!object.empty()) line += ": " + object;
    if (!key.empty()) line += ": " + key;
    line += ": " + msg;
    throw LoadError{std::move(line)};
}

const SceneJson* find(const SceneJson& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

void checkKeys(const SceneJson& j, std::initializer_list<const char*> allowed, const FileRef& file, const std::string& object,
               const std::string& prefix) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            if (it.key() == a) {
                ok = true;
                break;
            }
        if (!ok) fail(file, object, prefix + "key " + inQuotes(it.key()), "unknown key");
    }
}

SceneJson parseText(std::string_view text, const FileRef& file) {
    try {
        return SceneJson::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const SceneJson::parse_error& e) {
        // Line and column of the byte where parsing stopped.
        std::size_t end = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string why = e.what();
        if (auto p = why.find("column "); p != std::string::npos)
            if (auto c = why.find(": ", p); c != std::string::npos) why = why.substr(c + 2);
        fail(file, "", "", "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                               shorten(why));
    }
}

bool readFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// ---- the loader -----------------------------------------------------------------------

// Where a block of fields came from: its file, the object it sits on and the template
// instance that "./" paths start from.
struct Layer {
    const SceneJson* fields;
    const FileRef* file;
    std::string instanceRoot;
    std::string objectPath;
};

struct Job {
    Component* component;
    std::string typeName;
    std::vector<Layer> layers;
    const SceneJson* enabled = nullptr;
};

class Loader {
public:
    Loader(World& w, int scene, const LoadOptions& o) : world_(w), scene_(scene), options_(o) {}

    template <class Build>
    LoadResult run(Build&& build) {
        LoadResult r;
        world_.beginBatch();
        try {
            build();
            setFields();
            r.ok = true;
        } catch (const LoadError& e) {
            r.error = e.line;
        } catch (const std::exception& e) {
            r.error = (top_ ? top_->display : std::string("scene data")) + ": " + e.what();
        }
        // A failed load leaves nothing behind; a dry run checks and then removes its objects
        // before anything wakes.
        if (!r.ok || options_.dryRun) {
            // One pass for all of them: freeing the roots one by one walks the world each time.
            std::vector<GameObject*> roots;
            for (auto it = created_.rbegin(); it != created_.rend(); ++it)
                if (auto* g = dynamic_cast<GameObject*>(Object::resolve(*it))) roots.push_back(g);
            world_.destroyImmediate(roots);
        } else {
            for (ObjectId id : created_)
                if (auto* g = static_cast<GameObject*>(Object::resolve(id))) r.roots.push_back(Ref<GameObject>(g));
        }
        world_.endBatch();
        if (!r.ok && options_.logErrors) log::error(r.error);
        return r;
    }

    const FileRef& file(std::string display) {
        files_.push_back(FileRef{std::move(display)});
        return files_.back();
    }

    void scene(std::string_view text, const std::string& display) {
        const FileRef& f = file(display);
        top_ = &f;
        topIsScene_ = true;
        // The fields pass reads the document after this returns.
        keep_.push_back(std::make_shared<const SceneJson>(parseText(text, f)));
        const SceneJson& doc = *keep_.back();
        if (!doc.is_object()) fail(f, "", "", "a scene file is an object with \"name\" and \"objects\", got " + kindOf(doc));
        checkKeys(doc, {"name", "objects"}, f, "", "");
        if (const SceneJson* n = find(doc, "name")) {
            if (!n->is_string()) fail(f, "", "name", "expected a string, got " + kindOf(*n));
            if (!options_.expectedName.empty() && n->get_ref<const std::string&>() != options_.expectedName)
                fail(f, "", "name", inQuotes(n->get_ref<const std::string&>()) + " differs from the scene's name " +
                                         inQuotes(options_.expectedName));
        }
        const SceneJson* objects = find(doc, "objects");
        if (!objects) return;
        if (!objects->is_array()) fail(f, "", "objects", "expected an array, got " + kindOf(*objects));
        for (std::size_t i = 0; i < objects->size(); ++i)
            node((*objects)[i], nullptr, "", f, "", 0, true, "objects[" + std::to_string(i) + "]");
    }

    void templateInstance(const std::string& name, Transform* parent) {
        const FileRef& f = file("Templates.load");
        top_ = &f;
        static const SceneJson kEmpty = SceneJson::object();
        instance(kEmpty, &name, parent, "", f, 0, true);
    }

private:
    // ---- pass 1: objects and components ------------------------------------------------

    void node(const SceneJson& j, Transform* parent, const std::string& parentPath, const FileRef& f,
              const std::string& instanceRoot, int depth, bool loadRoot, const std::string& where) {
        const std::string at = parentPath.empty() ? "" : parentPath;
        if (!j.is_object()) fail(f, at, where, "expected an object, got " + kindOf(j));
        if (depth > kMaxDepth) fail(f, at, where, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        if (find(j, "template")) {
            instance(j, nullptr, parent, parentPath, f, depth, loadRoot);
            return;
        }
        if (find(j, "overrides")) fail(f, at, where, "\"overrides\" only apply to a template instance");
        plain(j, nullptr, nullptr, parent, parentPath, f, instanceRoot, depth, loadRoot, "GameObject");
    }

    void instance(const SceneJson& j, const std::string* forcedName, Transform* parent, const std::string& parentPath,
                  const FileRef& f, int depth, bool loadRoot) {
        std::string name;
        if (forcedName) {
            name = *forcedName;
        } else {
            const SceneJson& t = j["template"];
            if (!t.is_string()) fail(f, parentPath + "/?", "template", "expected a template name, got " + kindOf(t));
            name = t.get<std::string>();
        }
        std::string shown = name;
        if (const SceneJson* n = find(j, "name"); n && n->is_string()) shown = n->get<std::string>();
        const std::string at = parentPath + "/" + shorten(shown);
        const std::string key = "template " + inQuotes(name);
        if (!SceneLoader::isSafeAssetName(name)) fail(f, at, key, "not a valid template name");
        for (const std::string& open : templateStack_)
            if (open == name) fail(f, at, key, "the template contains itself");
        if (depth > kMaxDepth) fail(f, at, key, "templates nested more than " + std::to_string(kMaxDepth) + " deep");

        const std::string path = SceneLoader::assetRoot() + "/templates/" + name + ".json";
        const std::string display = SceneLoader::displayPath(path);
        const FileRef& tf = file(topIsScene_ ? display + " (in " + top_->display + ")" : display);
        std::shared_ptr<const SceneJson> doc;
        auto& cache = globals().templates;
        if (auto it = cache.find(path); it != cache.end()) {
            doc = it->second;
        } else {
            std::string text;
            if (!readFile(path, text)) fail(f, at, key, "no template file " + display);
            doc = std::make_shared<const SceneJson>(parseText(text, tf));
            cache[path] = doc;
        }
        keep_.push_back(doc);
        if (!doc->is_object()) fail(tf, "", "", "a template file is one object, got " + kindOf(*doc));
        if (find(*doc, "template") || find(*doc, "overrides"))
            fail(tf, "", "template", "a template's root can't itself be a template instance");
        templateStack_.push_back(name);
        // An instance is named after its template unless the template or the instance names it.
        const std::string defaultName = name.substr(name.rfind('/') + 1);
        plain(*doc, &j, &f, parent, parentPath, tf, "", depth + 1, loadRoot, defaultName);
        templateStack_.pop_back();
    }

    // def: the object's own definition; inst (with its file): the template instance that
    // places it, whose header, components, children and overrides come on top.
    void plain(const SceneJson& def, const SceneJson* inst, const FileRef* instFile, Transform* parent,
               const std::string& parentPath, const FileRef& f, const std::string& instanceRoot, int depth, bool loadRoot,
               const std::string& defaultName) {
        std::string name = defaultName;
        auto readName = [&](const SceneJson& d, const FileRef& df) {
            if (const SceneJson* n = find(d, "name")) {
                if (!n->is_string()) fail(df, parentPath + "/?", "name", "expected a string, got " + kindOf(*n));
                name = n->get<std::string>();
            }
        };
        readName(def, f);
        if (inst) readName(*inst, *instFile);
        const std::string path = parentPath + "/" + name;
        const std::string shownPath = parentPath + "/" + shorten(name);
        checkKeys(def, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}, f,
                  shownPath, "");
        if (inst)
            checkKeys(*inst, {"template", "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                              "children", "overrides"},
                      *instFile, shownPath, "");
        if (++objectCount_ > kMaxObjects) fail(f, shownPath, "", "more than " + std::to_string(kMaxObjects) + " objects");

        GameObject& go = world_.createObject(name, scene_);
        if (loadRoot) created_.push_back(go.id());
        if (parent) go.transform().setParent(parent, false);
        paths_.emplace(path, &go);  // the first of equally named siblings answers the path

        header(go, def, f, shownPath);
        if (inst) header(go, *inst, *instFile, shownPath);
        const std::string& root = inst ? path : instanceRoot;
        components(go, def, f, shownPath, path, root);
        children(go, def, f, path, root, depth);
        if (inst) {
            components(go, *inst, *instFile, shownPath, path, root);
            children(go, *inst, *instFile, path, root, depth);
            overrides(go, *inst, *instFile, path);
        }
    }

    void header(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& at) {
        if (const SceneJson* t = find(d, "tag")) {
            if (!t->is_string()) fail(f, at, "tag", "expected a string, got " + kindOf(*t));
            go.setTag(t->get<std::string>());
        }
        if (const SceneJson* l = find(d, "layer")) {
            int layer = readInt(*l, f, at, "layer");
            if (layer < 0 || layer > 31) fail(f, at, "layer", "must be 0..31, got " + std::to_string(layer));
            go.setLayer(layer);
        }
        if (const SceneJson* a = find(d, "active")) {
            if (!a->is_boolean()) fail(f, at, "active", "expected true/false, got " + kindOf(*a));
            go.setActive(a->get<bool>());
        }
        if (const SceneJson* p = find(d, "position")) go.transform().setLocalPosition(readVector3(*p, f, at, "position"));
        if (const SceneJson* r = find(d, "rotation")) {
            if (r->is_array() && r->size() == 4) {
                Vector4 q = readVector4(*r, f, at, "rotation");
                Quaternion qq{q.x, q.y, q.z, q.w};
                const float n = std::sqrt(qq.x * qq.x + qq.y * qq.y + qq.z * qq.z + qq.w * qq.w);
                if (!(n > 1e-6f)) fail(f, at, "rotation", "a quaternion of zero length");
                go.transform().setLocalRotation({qq.x / n, qq.y / n, qq.z / n, qq.w / n});
            } else {
                go.transform().setLocalRotation(Quaternion::euler(readVector3(*r, f, at, "rotation")));
            }
        }
        if (const SceneJson* s = find(d, "scale")) go.transform().setLocalScale(readVector3(*s, f, at, "scale"));
    }

    void components(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& at, const std::string& path,
                    const std::string& root) {
        const SceneJson* list = find(d, "components");
        if (!list) return;
        if (!list->is_array()) fail(f, at, "components", "expected an array, got " + kindOf(*list));
        for (std::size_t i = 0; i < list->size(); ++i) {
            const SceneJson& c = (*list)[i];
            const std::string where = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) fail(f, at, where, "expected an object, got " + kindOf(c));
            const SceneJson* type = find(c, "type");
            if (!type || !type->is_string()) fail(f, at, where, "needs a \"type\" name");
            const std::string& typeName = type->get_ref<const std::string&>();
            const std::string key = "component " + inQuotes(typeName);
            checkKeys(c, {"type", "fields", "enabled"}, f, at, key + ": ");
            const TypeInfo* t = TypeRegistry::instance().find(typeName);
            if (!t) fail(f, at, key, "unknown type");
            if (!t->isComponent) fail(f, at, key, "not a component type");
            if (t->isA(Transform::staticType()))
                fail(f, at, key, "every object has its Transform; set it with position, rotation and scale");
            if (!t->addTo) fail(f, at, key, "an abstract type can't be added");
            const SceneJson* enabled = find(c, "enabled");
            if (enabled) {
                if (!enabled->is_boolean()) fail(f, at, key + ": enabled", "expected true/false, got " + kindOf(*enabled));
                if (!t->isA(Behaviour::staticType())) fail(f, at, key + ": enabled", "only a Behaviour can be switched off");
            }
            const SceneJson* fields = find(c, "fields");
            if (fields && !fields->is_object()) fail(f, at, key + ": fields", "expected an object, got " + kindOf(*fields));
            Component* comp = go.addComponent(*t);
            if (!comp) fail(f, at, key, "could not be added");
            Job job{comp, typeName, {}, enabled};
            if (fields) job.layers.push_back(Layer{fields, &f, root, at});
            jobOf_[comp] = jobs_.size();
            jobs_.push_back(std::move(job));
        }
        (void)path;
    }

    void children(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& path, const std::string& root,
                  int depth) {
        const SceneJson* list = find(d, "children");
        if (!list) return;
        if (!list->is_array()) fail(f, shorten(path), "children", "expected an array, got " + kindOf(*list));
        for (std::size_t i = 0; i < list->size(); ++i)
            node((*list)[i], &go.transform(), path, f, root, depth + 1, false, "children[" + std::to_string(i) + "]");
    }

    // "Type" names a component of the instance root, "Child/Path:Type" one of a descendant.
    void overrides(GameObject& go, const SceneJson& inst, const FileRef& f, const std::string& path) {
        const SceneJson* ov = find(inst, "overrides");
        if (!ov) return;
        const std::string at = shorten(path);
        if (!ov->is_object()) fail(f, at, "overrides", "expected an object, got " + kindOf(*ov));
        for (auto it = ov->begin(); it != ov->end(); ++it) {
            const std::string& selector = it.key();
            const std::string key = "overrides " + inQuotes(selector);
            std::string childPath, typeName = selector;
            if (auto colon = selector.rfind(':'); colon != std::string::npos) {
                childPath = selector.substr(0, colon);
                typeName = selector.substr(colon + 1);
            }
            GameObject* target = &go;
            std::string targetPath = path;
            if (!childPath.empty()) {
                Transform* t = go.transform().find(childPath);
                if (!t) fail(f, at, key, "no child " + inQuotes(childPath) + " in the template");
                target = &t->gameObject();
                targetPath = path + "/" + childPath;
            }
            const TypeInfo* type = TypeRegistry::instance().find(typeName);
            if (!type || !type->isComponent) fail(f, at, key, "unknown component type " + inQuotes(typeName));
            Component* c = target->getComponent(*type);
            if (!c) fail(f, shorten(targetPath), key, "no " + typeName + " on this object");
            if (!it->is_object()) fail(f, at, key, "expected an object of fields, got " + kindOf(*it));
            auto found = jobOf_.find(c);
            if (found == jobOf_.end()) {  // a Transform: only reachable through overrides
                jobOf_[c] = jobs_.size();
                jobs_.push_back(Job{c, typeName, {}, nullptr});
                found = jobOf_.find(c);
            }
            jobs_[found->second].layers.push_back(Layer{&*it, &f, path, shorten(targetPath)});
        }
    }

    // ---- pass 2: fields, references and event lists -------------------------------------

    void setFields() {
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            Job& job = jobs_[i];
            Component* c = job.component;
            const TypeInfo& t = c->type();
            for (const Layer& layer : job.layers)
                for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it)
                    setField(c, t, job.typeName, it.key(), *it, layer);
            if (job.enabled) static_cast<Behaviour*>(c)->setEnabled(job.enabled->get<bool>());
        }
    }

    void setField(Component* c, const TypeInfo& t, const std::string& typeName, const std::string& name, const SceneJson& v,
                  const Layer& L) {
        const std::string key = typeName + "." + shorten(name);
        const FieldInfo* f = t.field(name);
        if (!f) fail(*L.file, L.objectPath, key, "unknown field");
        if (f->isStatic) fail(*L.file, L.objectPath, key, "a static field can't be set from scene data");
        void* self = f->self(c);
        if (!self) fail(*L.file, L.objectPath, key, "field of another type");
        if (f->addr) {
            writeValue(f->addr(self), *f->type, v, L, key);
        } else if (f->set) {
            Value val = toValue(*f->type, v, L, key);
            bool ok = false;
            try {
                ok = f->set(self, val);
            } catch (const std::exception& e) {
                fail(*L.file, L.objectPath, key, std::string("setting it failed: ") + e.what());
            }
            if (!ok) fail(*L.file, L.objectPath, key, "value rejected");
        } else {
            fail(*L.file, L.objectPath, key, "read-only");
        }
    }

    [[noreturn]] void wrong(const Layer& L, const std::string& key, const char* expected, const SceneJson& v) {
        fail(*L.file, L.objectPath, key, std::string("expected ") + expected + ", got " + kindOf(v));
    }

    void writeValue(void* p, const TypeDesc& d, const SceneJson& v, const Layer& L, const std::string& key) {
        switch (d.kind) {
            case Kind::List: {
                if (!v.is_array()) wrong(L, key, "an array", v);
                if (!d.resize || !d.at || !d.elem) fail(*L.file, L.objectPath, key, "a list that can't be filled");
                d.resize(p, v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    writeValue(d.at(p, i), *d.elem, v[i], L, key + "[" + std::to_string(i) + "]");
                return;
            }
            case Kind::Struct: {
                if (!v.is_object()) wrong(L, key, "an object", v);
                const TypeInfo* s = d.structInfo ? d.structInfo() : nullptr;
                if (!s) fail(*L.file, L.objectPath, key, "an unregistered struct");
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const std::string k = key + "." + shorten(it.key());
                    const FieldInfo* f = s->field(it.key());
                    if (!f) fail(*L.file, L.objectPath, k, "unknown field");
                    if (f->addr) {
                        writeValue(f->addr(p), *f->type, *it, L, k);
                    } else if (f->set) {
                        if (!f->set(p, toValue(*f->type, *it, L, k))) fail(*L.file, L.objectPath, k, "value rejected");
                    } else {
                        fail(*L.file, L.objectPath, k, "read-only");
                    }
                }
                return;
            }
            case Kind::Event: events(asEventList(p), v, L, key); return;
            case Kind::Custom: {
                auto& custom = globals().custom;
                auto it = custom.find(d.name);
                if (it == custom.end()) fail(*L.file, L.objectPath, key, "no reader for fields of type " + inQuotes(d.name));
                std::string msg;
                bool ok = false;
                try {
                    ok = it->second(p, JsonField(v), [&](const std::string& m) { msg = m; });
                } catch (const std::exception& e) {
                    msg = e.what();
                }
                if (!ok) fail(*L.file, L.objectPath, key, msg.empty() ? "value rejected" : msg);
                return;
            }
            default: {
                Value val = toValue(d, v, L, key);
                if (!d.set || !d.set(p, val)) fail(*L.file, L.objectPath, key, "value rejected");
                return;
            }
        }
    }

    Value toValue(const TypeDesc& d, const SceneJson& v, const Layer& L, const std::string& key) {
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
                return Value(Quaternion{q.x, q.y, q.z, q.w});
            }
            case Kind::Color: return Value(readColor(v, f, at, key));
            case Kind::Enum: {
                const std::string enumName = d.enumInfo ? d.enumInfo->name : d.name;
                if (v.is_string()) {
                    const std::string& s = v.get_ref<const std::string&>();
                    auto n = d.enumInfo ? d.enumInfo->valueOf(s) : std::nullopt;
                    if (!n) fail(f, at, key, "unknown " + enumName + " value " + inQuotes(s));
                    return Value(*n);
                }
                if (v.is_number()) return Value(readInt(v, f, at, key));
                fail(f, at, key, "expected a " + enumName + " name or number, got " + kindOf(v));
            }
            case Kind::Ref: {
                if (v.is_null()) return Value();
                if (!v.is_string()) wrong(L, key, "an object path or null", v);
                GameObject* go = resolve(v.get_ref<const std::string&>(), L, key);
                const TypeInfo* want = d.refTarget ? d.refTarget() : nullptr;
                Object* target = want ? coerceRef(go, *want) : go;
                if (!target)
                    fail(f, at, key, "object " + inQuotes(v.get_ref<const std::string&>()) + " has no " + (want ? want->name : "target"));
                return Value::object(target);
            }
            default: fail(f, at, key, "a " + d.name + " can't be written here");
        }
    }

    GameObject* resolve(const std::string& s, const Layer& L, const std::string& key) {
        std::string full;
        if (!s.empty() && s[0] == '/') {
            full = s;
        } else if (s == "." || s.rfind("./", 0) == 0) {
            if (L.instanceRoot.empty()) fail(*L.file, L.objectPath, key, "a \"./\" path only works inside a template instance");
            full = L.instanceRoot + s.substr(1);
        } else {
            fail(*L.file, L.objectPath, key, "a reference is an object path starting with \"/\" or \"./\", got " + inQuotes(s));
        }
        auto it = paths_.find(full);
        if (it == paths_.end()) fail(*L.file, L.objectPath, key, "no object at " + inQuotes(s));
        return it->second;
    }

    void events(EventListBase* list, const SceneJson& v, const Layer& L, const std::string& key) {
        const FileRef& f = *L.file;
        const std::string& at = L.objectPath;
        if (!v.is_array()) wrong(L, key, "an array of event entries", v);
        list->persistent.clear();  // an override replaces the template's entries
        for (std::size_t i = 0; i < v.size(); ++i) {
            const SceneJson& e = v[i];
            const std::string k = key + "[" + std::to_string(i) + "]";
            if (!e.is_object()) wrong(L, k, "an object", e);
            checkKeys(e, {"target", "component", "op", "arg", "dynamic"}, f, at, k + ": ");
            const SceneJson* target = find(e, "target");
            if (!target) fail(f, at, k, "needs a \"target\" path");
            if (!target->is_string()) wrong(L, k + ".target", "an object path", *target);
            GameObject* go = resolve(target->get_ref<const std::string&>(), L, k + ".target");
            Object* obj = go;
            const TypeInfo* type = &GameObject::staticType();
            if (const SceneJson* comp = find(e, "component")) {
                if (!comp->is_string()) wrong(L, k + ".component", "a type name", *comp);
                const std::string& cn = comp->get_ref<const std::string&>();
                const TypeInfo* t = TypeRegistry::instance().find(cn);
                if (!t || !t->isComponent) fail(f, at, k + ".component", "unknown component type " + inQuotes(cn));
                Component* c = go->getComponent(*t);
                if (!c) fail(f, at, k + ".component", "object " + inQuotes(target->get<std::string>()) + " has no " + cn);
                obj = c;
                type = &c->type();
            }
            const SceneJson* op = find(e, "op");
            if (!op) fail(f, at, k, "needs an \"op\" name");
            if (!op->is_string()) wrong(L, k + ".op", "an operation name", *op);
            const std::string& opName = op->get_ref<const std::string&>();
            if (!type->hasOp(opName)) fail(f, at, k + ".op", "unknown operation " + inQuotes(opName) + " on " + type->name);
            bool dynamic = false;
            if (const SceneJson* dyn = find(e, "dynamic")) {
                if (!dyn->is_boolean()) wrong(L, k + ".dynamic", "true/false", *dyn);
                dynamic = dyn->get<bool>();
            }
            std::vector<const OpInfo*> unary;
            bool nullary = false;
            for (const TypeInfo* t = type; t; t = t->base)
                for (const OpInfo& o : t->ops) {
                    if (o.name != opName) continue;
                    if (o.params.size() == 1) unary.push_back(&o);
                    if (o.params.empty()) nullary = true;
                }
            Value arg;
            if (const SceneJson* a = find(e, "arg")) {
                if (a->is_null()) fail(f, at, k + ".arg", "an argument can't be null");
                if (unary.empty()) fail(f, at, k + ".arg", "operation " + inQuotes(opName) + " takes no argument");
                // The first overload that can take the value decides how it is read.
                std::string firstError;
                bool ok = false;
                for (const OpInfo* o : unary) {
                    try {
                        arg = toValue(*o->params[0], *a, L, k + ".arg");
                        ok = true;
                        break;
                    } catch (const LoadError& err) {
                        if (firstError.empty()) firstError = err.line;
                    }
                }
                if (!ok) throw LoadError{firstError};
            } else if (dynamic) {
                if (unary.empty()) fail(f, at, k + ".dynamic", "operation " + inQuotes(opName) + " takes no argument");
            } else if (!nullary) {
                fail(f, at, k + ".op", "operation " + inQuotes(opName) + " needs an argument");
            }
            list->addPersistent(obj, opName, std::move(arg), dynamic);
        }
    }

    // ---- scalars -------------------------------------------------------------------------

    static int readInt(const SceneJson& v, const FileRef& f, const std::string& at, const std::string& key) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT_MAX)) fail(f, at, key, "number out of range");
            return static_cast<int>(u);
        }
        if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (i < INT_MIN || i > INT_MAX) fail(f, at, key, "number out of range");
            return static_cast<int>(i);
        }
        if (v.is_number_float()) {
            double x = v.get<double>();
            if (!std::isfinite(x) || x != std::floor(x)) fail(f, at, key, "expected a whole number");
            if (x < INT_MIN || x > INT_MAX) fail(f, at, key, "number out of range");
            return static_cast<int>(x);
        }
        fail(f, at, key, "expected a whole number, got " + kindOf(v));
    }

    static float readFloat(const SceneJson& v, const FileRef& f, const std::string& at, const std::string& key) {
        if (!v.is_number()) fail(f, at, key, "expected a number, got " + kindOf(v));
        double x = v.get<double>();
        if (!std::isfinite(x) || std::fabs(x) > FLT_MAX) fail(f, at, key, "number out of range");
        return static_cast<float>(x);
    }

    static void readFloats(const SceneJson& v, float* out, std::size_t minN, std::size_t maxN, const FileRef& f,
                           const std::string& at, const std::string& key, const char* shape) {
        if (!v.is_array() || v.size() < minN || v.size() > maxN)
            fail(f, at, key, std::string("expected ") + shape + ", got " + (v.is_array() ? std::to_string(v.size()) + " numbers" : kindOf(v)));
        for (std::size_t i = 0; i < v.size(); ++i) out[i] = readFloat(v[i], f, at, key + "[" + std::to_string(i) + "]");
    }

    static Vector3 readVector3(const SceneJson& v, const FileRef& f, const std::string& at, const std::string& key) {
        float a[3];
        readFloats(v, a, 3, 3, f, at, key, "[x, y, z]");
        return {a[0], a[1], a[2]};
    }

    static Vector4 readVector4(const SceneJson& v, const FileRef& f, const std::string& at, const std::string& key) {
        float a[4];
        readFloats(v, a, 4, 4, f, at, key, "[x, y, z, w]");
        return {a[0], a[1], a[2], a[3]};
    }

    static Color readColor(const SceneJson& v, const FileRef& f, const std::string& at, const std::string& key) {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            auto hex = [](char c) -> int {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                return -1;
            };
            bool ok = s.size() == 7 || s.size() == 9;
            ok = ok && s[0] == '#';
            for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
            if (!ok) fail(f, at, key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + inQuotes(s));
            auto byte = [&](std::size_t i) { return static_cast<float>(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
            return Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        }
        float a[4] = {0, 0, 0, 1};
        readFloats(v, a, 3, 4, f, at, key, "[r, g, b, a] or \"#rrggbb\"");
        return Color(a[0], a[1], a[2], a[3]);
    }

    World& world_;
    int scene_;
    LoadOptions options_;
    const FileRef* top_ = nullptr;
    bool topIsScene_ = false;
    std::deque<FileRef> files_;  // stable addresses for the layers
    std::vector<std::shared_ptr<const SceneJson>> keep_;
    std::unordered_map<std::string, GameObject*> paths_;
    std::vector<ObjectId> created_;
    std::vector<Job> jobs_;
    std::unordered_map<const Component*, std::size_t> jobOf_;
    std::vector<std::string> templateStack_;
    std::size_t objectCount_ = 0;
};

}  // namespace

// ---- SceneLoader ----------------------------------------------------------------------

LoadResult SceneLoader::loadText(std::string_view text, const std::string& displayName, int sceneHandle,
                                 const LoadOptions& options) {
    Loader l(World::current(), sceneHandle, options);
    return l.run([&] { l.scene(text, displayName); });
}

LoadResult SceneLoader::loadFile(const std::string& path, int sceneHandle, const LoadOptions& options) {
    std::string text;
    if (!readFile(path, text)) {
        LoadResult r;
        r.error = displayPath(path) + ": can't read the file";
        if (options.logErrors) log::error(r.error);
        return r;
    }
    return loadText(text, displayPath(path), sceneHandle, options);
}

LoadResult SceneLoader::instantiateTemplate(const std::string& name, int sceneHandle, Transform* parent,
                                            const LoadOptions& options) {
    Loader l(World::current(), sceneHandle, options);
    return l.run([&] { l.templateInstance(name, parent); });
}

void SceneLoader::registerCustomField(const std::string& typeName, CustomFieldFn fn) {
    globals().custom[typeName] = std::move(fn);
}

void SceneLoader::setAssetRoot(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    globals().root = p;
    clearCache();
}

const std::string& SceneLoader::assetRoot() { return globals().root; }

void SceneLoader::clearCache() { globals().templates.clear(); }

std::string SceneLoader::displayPath(const std::string& path) {
    const std::string& root = globals().root;
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
        std::string base = fs::path(root).filename().string();
        return (base.empty() ? root : base) + path.substr(root.size());
    }
    return path;
}

bool SceneLoader::isSafeAssetName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.' || c == ' ';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace dd
