/*
 * Turns scene JSON into live objects. Each public load call makes one Loader for the current world
 * and hands run() the step that builds the tree, depth first: an object is created and linked to
 * its parent, then gets its header, components and children. Field blocks are queued as jobs with
 * chained layers; some plain values are stored at once, the others wait until every path is known.
 * A fault travels as a thrown LoadError holding the finished message. The asset root, custom field
 * readers and template cache live in one Globals shared by all loads.
 */
#include "platform/scene/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_loader_impl.h"

#ifndef DD_SOURCE_ASSETS
// Fallback for builds that don't define the path. Being relative, it depends on the working
// directory.
#define DD_SOURCE_ASSETS "assets"
#endif

namespace dd::scene_detail {

namespace fs = std::filesystem;

// Built on first use, so a custom field can be registered from another file's static initialiser
// whatever order those run in.
Globals& globals() {
    static Globals g;
    return g;
}

// Keeps error lines readable: 80 bytes pass unchanged, 81 become the first 77 plus "...", again
// 80.
std::string shorten(const std::string& s) { return s.size() <= 80 ? s : s.substr(0, 77) + "..."; }
std::string inQuotes(const std::string& s) { return "\"" + shorten(s) + "\""; }

// Words chosen to follow "got " in a message. The library's three number types are one kind to an
// author, so they share a name.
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

// Joins the parts that aren't empty with ": ", for example "assets/a.json: /Door: layer: must be
// 0..31, got 40". It throws and never returns, so callers carry on after it as if the check had
// passed.
[[noreturn]] void fail(const FileRef& file, const std::string& object, const std::string& key, const std::string& msg) {
    std::string line = file.display;
    if (!object.empty()) line += ": " + object;
    if (!key.empty()) line += ": " + key;
    line += ": " + msg;
    throw LoadError{std::move(line)};
}

// Null means the key is absent. A key written with a null value still gives a pointer, so "tag":
// null is refused as not a string and not treated as left out. The pointer leads into j and lives
// no longer than it.
const SceneJson* find(const SceneJson& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Stops at the first key that isn't allowed, so a misspelt "postion" is an error and not silently
// ignored.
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

// Builds the text from the outermost key inwards: a type Enemy, its field drops and index 2 give
// "Enemy.drops[2]". Keys are only linked to their parents until then, so each parent must outlive
// its children, and the string is paid for only when an error needs it.
std::string Key::str() const {
    if (!parent_) return std::string(text_);
    std::string s = parent_->str();
    if (indexed_) return s + "[" + std::to_string(index_) + "]";
    return s + "." + shorten(std::string(text_));
}

void failKey(const FileRef& file, const std::string& object, const Key& key, const std::string& msg) { fail(file, object, key.str(), msg); }

// Same test as checkKeys, but the prefix text is made only once a bad key is found. checkKeys then
// scans again, meets the same key and throws.
void checkKeysUnder(const SceneJson& j, std::initializer_list<const char*> allowed, const FileRef& file,
                    const std::string& object, const Key& prefix) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            if (it.key() == a) {
                ok = true;
                break;
            }
        if (!ok) checkKeys(j, allowed, file, object, prefix.str() + ": ");  // names the first unknown key
    }
}

SceneJson parseText(std::string_view text, const FileRef& file) {
    try {
        // The arguments mean no callback, faults thrown as exceptions, and comments in the file
        // skipped.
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
        // The library's text has its own position in front, ending in "column N: ". Only what
        // follows is kept, as the line and column are already given; if that pattern isn't there,
        // the text stays whole.
        std::string why = e.what();
        if (auto p = why.find("column "); p != std::string::npos)
            if (auto c = why.find(": ", p); c != std::string::npos) why = why.substr(c + 2);
        fail(file, "", "", "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                               shorten(why));
    }
}

bool readFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // Rules out directories, which some platforms let a stream open. With the error code argument,
    // a failed lookup gives false and doesn't throw.
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file inserts nothing and sets the fail bit on ss, but str() is still "" and the
    // result true, so an empty scene file is reported by the parser as malformed.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Layers keep a pointer to the returned entry until the fields pass, so files_ must not move its
// elements when it grows.
const FileRef& Loader::file(std::string display) {
    files_.push_back(FileRef{std::move(display)});
    return files_.back();
}

void Loader::scene(std::string_view text, const std::string& display) {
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
        // With no expected name in the options, the file may call the scene anything. The name
        // only serves this check; it isn't stored here.
        if (!options_.expectedName.empty() && n->get_ref<const std::string&>() != options_.expectedName)
            fail(f, "", "name", inQuotes(n->get_ref<const std::string&>()) + " differs from the scene's name " +
                                     inQuotes(options_.expectedName));
    }
    const SceneJson* objects = find(doc, "objects");
    // A file without "objects" is a valid empty scene.
    if (!objects) return;
    if (!objects->is_array()) fail(f, "", "objects", "expected an array, got " + kindOf(*objects));
    // Top-level objects start with no parent, an empty path, no instance root and depth 0, and are
    // marked as roots of the load.
    for (std::size_t i = 0; i < objects->size(); ++i)
        node((*objects)[i], nullptr, "", f, "", 0, true, "objects[" + std::to_string(i) + "]");
}

void Loader::node(const SceneJson& j, Transform* parent, const std::string& parentPath, const FileRef& f, const std::string& instanceRoot, int depth, bool loadRoot, const std::string& where) {
    const std::string at = parentPath.empty() ? "" : parentPath;
    if (!j.is_object()) fail(f, at, where, "expected an object, got " + kindOf(j));
    // Tested before anything is created for this node, which bounds the recursion through
    // children. Depth starts at 0, so an object at exactly kMaxDepth is still accepted.
    if (depth > kMaxDepth) fail(f, at, where, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    if (find(j, "template")) {
        // instanceRoot isn't passed on: an instance nested in another one becomes the base for its
        // own "./" paths.
        instance(j, nullptr, parent, parentPath, f, depth, loadRoot);
        return;
    }
    if (find(j, "overrides")) fail(f, at, where, "\"overrides\" only apply to a template instance");
    plain(j, nullptr, nullptr, parent, parentPath, f, instanceRoot, depth, loadRoot, "GameObject");
}

// def: the object's own definition; inst (with its file): the template instance that
// places it, whose header, components, children and overrides come on top.
void Loader::plain(const SceneJson& def, const SceneJson* inst, const FileRef* instFile, Transform* parent, const std::string& parentPath, const FileRef& f, const std::string& instanceRoot, int depth, bool loadRoot, const std::string& defaultName) {
    // Later sources win: the default, then the definition's name, then the one given by the
    // instance. Until it is known, errors show the object as "/?".
    std::string name = defaultName;
    auto readName = [&](const SceneJson& d, const FileRef& df) {
        if (const SceneJson* n = find(d, "name")) {
            if (!n->is_string()) fail(df, parentPath + "/?", "name", "expected a string, got " + kindOf(*n));
            name = n->get<std::string>();
        }
    };
    readName(def, f);
    if (inst) readName(*inst, *instFile);
    // The full path is the key for lookups and must not be shortened, or references to long names
    // would miss. shownPath is for messages only.
    const std::string path = parentPath + "/" + name;
    const std::string shownPath = parentPath + "/" + shorten(name);
    checkKeys(def, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}, f,
              shownPath, "");
    if (inst)
        checkKeys(*inst, {"template", "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                          "children", "overrides"},
                  *instFile, shownPath, "");
    // Counted before the object is created, so the load stops at the limit and not one object past
    // it.
    if (++objectCount_ > kMaxObjects) fail(f, shownPath, "", "more than " + std::to_string(kMaxObjects) + " objects");

    GameObject& go = world_.createObject(name, scene_);
    if (loadRoot) created_.push_back(go.id());
    // Linked before header() runs, because position, rotation and scale there are local to the
    // parent.
    if (parent) go.transform().setParent(parent, false);
    paths_.emplace(path, &go);  // the first of equally named siblings answers the path

    // The definition is applied first and the instance second, so the instance's values replace
    // the template's.
    header(go, def, f, shownPath);
    if (inst) header(go, *inst, *instFile, shownPath);
    // For an instance, its own path becomes the base of "./" references in everything below,
    // including the template's components and children. A plain object passes on the base it was
    // given.
    const std::string& root = inst ? path : instanceRoot;
    components(go, def, f, shownPath, path, root);
    children(go, def, f, path, root, depth);
    // Overrides go last, when the components and children from both the template and the instance
    // exist.
    if (inst) {
        components(go, *inst, *instFile, shownPath, path, root);
        children(go, *inst, *instFile, path, root, depth);
        overrides(go, *inst, *instFile, path);
    }
}

// Applies only the keys that are present. That lets plain() call it twice: a key the instance
// leaves out keeps the template's value.
void Loader::header(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& at) {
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
        // Four numbers are a quaternion in x, y, z, w order; anything else is read as three Euler
        // angles, and readVector3 reports a wrong shape. The quaternion is scaled to length 1, so
        // [0, 0, 0, 2] becomes [0, 0, 0, 1]; a near-zero length is refused because it can't be
        // divided by.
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

// Adds the components of one definition and queues their fields. An entry's keys, type and value
// kinds are all checked before addComponent, so a faulty entry adds no component.
void Loader::components(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& at, const std::string& path, const std::string& root) {
    const SceneJson* list = find(d, "components");
    if (!list) return;
    if (!list->is_array()) fail(f, at, "components", "expected an array, got " + kindOf(*list));
    const std::string* rootKept = nullptr;  // this object's paths, kept once for all its layers
    const std::string* atKept = nullptr;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const SceneJson& c = (*list)[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) fail(f, at, where, "expected an object, got " + kindOf(c));
        const SceneJson* type = find(c, "type");
        if (!type || !type->is_string()) fail(f, at, where, "needs a \"type\" name");
        const std::string& typeName = type->get_ref<const std::string&>();
        // What error lines name this component by; put together only for one.
        struct ComponentKey {
            const std::string& type;
            operator std::string() const { return "component " + inQuotes(type); }
            std::string operator+(const char* more) const { return std::string(*this) + more; }
        } key{typeName};
        for (auto k = c.begin(); k != c.end(); ++k)
            if (k.key() != "type" && k.key() != "fields" && k.key() != "enabled")
                fail(f, at, key + ": " + ("key " + inQuotes(k.key())), "unknown key");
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
        // Queued even without fields, because the enabled switch is applied from the job too. The
        // job points into the document for it.
        jobs_.push_back(Job{comp, typeName, Layer::kNoLayer, Layer::kNoLayer, enabled});
        // jobOf_ finds a component's job. While it hasn't been filled there is nothing to
        // maintain; afterwards each new job must be entered or lookups would miss it.
        if (jobOfFilled_) jobOf_[comp] = jobs_.size() - 1;
        if (fields) {
            if (!rootKept) rootKept = &keep(root);
            if (!atKept) atKept = &keep(at);
            addLayer(jobs_.size() - 1, fields, f, *rootKept, *atKept);
            // An empty root means the object is outside any template instance, and only then are
            // plain values stored early. Blocks within an instance wait whole for the fields pass,
            // and noteCode checks whether they hold code that later components must not overtake.
            if (root.empty() && !codeInFields_) setPlainFields(layers_.size() - 1, comp, jobs_.back().typeName);
            else noteCode(layers_.size() - 1, *t);
        }
    }
    (void)path;
}

// components() still uses the first reference after keeping a second string, so strings_ must not
// move its elements when it grows.
const std::string& Loader::keep(const std::string& s) { return strings_.emplace_back(s); }

// Appends a field block to the end of job j's chain. If a template's block is layer 4 and the
// instance's is layer 9, firstLayer stays 4, layer 4's next becomes 9 and lastLayer is 9, so the
// instance's values are written last. Links are indexes, which stay valid as layers_ grows.
void Loader::addLayer(std::size_t j, const SceneJson* fields, const FileRef& f, const std::string& instanceRoot,
                      const std::string& objectPath) {
    layers_.push_back(Layer{fields, &f, instanceRoot, objectPath});
    Job& job = jobs_[j];
    const std::size_t at = layers_.size() - 1;
    if (job.lastLayer == Layer::kNoLayer) job.firstLayer = at;
    else layers_[job.lastLayer].next = at;
    job.lastLayer = at;
}

// Children go back through node(), so each may itself be a template instance. They get the full
// path and the same "./" base, one level deeper, and aren't marked as roots of the load.
void Loader::children(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& path, const std::string& root, int depth) {
    const SceneJson* list = find(d, "children");
    if (!list) return;
    if (!list->is_array()) fail(f, shorten(path), "children", "expected an array, got " + kindOf(*list));
    for (std::size_t i = 0; i < list->size(); ++i)
        node((*list)[i], &go.transform(), path, f, root, depth + 1, false, "children[" + std::to_string(i) + "]");
}

}  // namespace dd::scene_detail

namespace dd {
namespace fs = std::filesystem;
using scene_detail::Loader;
using scene_detail::globals;
using scene_detail::readFile;

// ---- SceneLoader ----------------------------------------------------------------------

LoadResult SceneLoader::loadText(std::string_view text, const std::string& displayName, int sceneHandle,
                                 const LoadOptions& options) {
    Loader l(World::current(), sceneHandle, options);
    return l.run([&] { l.scene(text, displayName); });
}

LoadResult SceneLoader::loadFile(const std::string& path, int sceneHandle, const LoadOptions& options) {
    std::string text;
    // An unreadable file is returned as a failed result before any Loader exists, so the world
    // isn't touched.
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
    // A second registration under the same name replaces the first. The name must equal the field
    // type's own name, by which writeValue looks it up.
    globals().custom[typeName] = std::move(fn);
}

void SceneLoader::setAssetRoot(const std::string& path) {
    // Trailing slashes go, so "assets//" becomes "assets", while a lone "/" stays. displayPath
    // depends on this, as it expects the slash right after the root.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    globals().root = p;
    // Cached templates came from the old root and would otherwise be used under the new one.
    clearCache();
}

const std::string& SceneLoader::assetRoot() { return globals().root; }

void SceneLoader::clearCache() { globals().templates.clear(); }

std::string SceneLoader::displayPath(const std::string& path) {
    const std::string& root = globals().root;
    // With root "/game/assets", "/game/assets/a.json" shows as "assets/a.json". The slash test
    // keeps "/game/assets2/a.json" from matching, and the size test ensures there is a character
    // to look at.
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
        std::string base = fs::path(root).filename().string();
        return (base.empty() ? root : base) + path.substr(root.size());
    }
    return path;
}

bool SceneLoader::isSafeAssetName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // Runs once more when start equals the size, so a trailing slash yields an empty last segment
    // and is refused, like a leading or doubled one. "." and ".." are refused so that a name can't
    // step out of its folder.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg) {
            // A fixed ASCII set, so the result doesn't depend on the locale. Backslash, colon and
            // non-ASCII bytes are refused.
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.' || c == ' ';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace dd
