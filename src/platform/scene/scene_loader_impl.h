// Private to dd_scene: the loader behind SceneLoader, shared by its source files:
// scene_loader.cpp (files, objects, components, children), scene_templates.cpp (template
// instances and their overrides) and scene_fields.cpp (decoding field values, references
// and event lists).
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/json_fields.h"
#include "platform/scene/scene_loader.h"

#ifndef DD_SOURCE_ASSETS
#define DD_SOURCE_ASSETS "assets"
#endif

namespace dd::scene_detail {

// Deep enough for any authored hierarchy, shallow enough that hostile files can't exhaust the stack.
inline constexpr int kMaxDepth = 64;
// Templates nest, so a small file can ask for an enormous tree; a load beyond this is refused.
inline constexpr std::size_t kMaxObjects = 200000;

struct Globals {
    std::string root = DD_SOURCE_ASSETS;
    std::unordered_map<std::string, CustomFieldFn> custom;
    std::unordered_map<std::string, std::shared_ptr<const SceneJson>> templates;  // by file path
};

// Thrown inside a load only; never derives from std::exception so no component code can swallow it.
struct LoadError {
    std::string line;
};

struct FileRef {
    std::string display;
};

Globals& globals();
std::string shorten(const std::string& s);
std::string inQuotes(const std::string& s);
std::string kindOf(const SceneJson& j);
[[noreturn]] void fail(const FileRef& file, const std::string& object, const std::string& key, const std::string& msg);
const SceneJson* find(const SceneJson& j, const char* key);
void checkKeys(const SceneJson& j, std::initializer_list<const char*> allowed, const FileRef& file, const std::string& object,
               const std::string& prefix);
SceneJson parseText(std::string_view text, const FileRef& file);

// The key an error line names ("Type.field[2].target"), put together only when a line is
// written: a load that succeeds builds none of them. A key holds views of names that
// outlive it (the document's keys, the job's type name).
class Key {
public:
    Key(const char* text) : text_(text) {}         // a key as it stands ("position")
    Key(const std::string& text) : text_(text) {}  // the same from a string that outlives the key
    Key(const Key& parent, std::string_view name) : parent_(&parent), text_(name) {}  // parent.name
    Key(const Key& parent, std::size_t index) : parent_(&parent), index_(index), indexed_(true) {}  // parent[index]
    std::string str() const;

private:
    const Key* parent_ = nullptr;
    std::string_view text_;
    std::size_t index_ = 0;
    bool indexed_ = false;
};
[[noreturn]] void failKey(const FileRef& file, const std::string& object, const Key& key, const std::string& msg);
// Only the keys in allowed; an unknown one is named after the key prefix (an event entry's, say).
void checkKeysUnder(const SceneJson& j, std::initializer_list<const char*> allowed, const FileRef& file,
                    const std::string& object, const Key& prefix);
bool readFile(const std::string& path, std::string& out);

// ---- the loader -----------------------------------------------------------------------

// Where a block of fields came from: its file, the object it sits on and the template
// instance that "./" paths start from.
// The paths are the loader's own copies, kept once per object for every layer of it.
struct Layer {
    const SceneJson* fields;
    const FileRef* file;
    const std::string& instanceRoot;
    const std::string& objectPath;
    std::size_t next = kNoLayer;  // the job's next layer in Loader::layers_
    // A component's own block of fields has its plain values (numbers, names, vectors,
    // enums and lists of them) set as the component is added, while its text is at hand;
    // the fields pass then sets only the rest, Loader::deferred_[deferFirst, deferEnd),
    // in their order. Any trouble on the way and the pass sets the whole block as usual.
    bool early = false;
    std::size_t deferFirst = 0;
    std::size_t deferEnd = 0;
    static constexpr std::size_t kNoLayer = ~std::size_t{0};
};

// A component's fields to set: its layers in order, chained through Loader::layers_.
struct Job {
    Component* component;
    std::string typeName;
    std::size_t firstLayer = Layer::kNoLayer;
    std::size_t lastLayer = Layer::kNoLayer;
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

    const FileRef& file(std::string display);
    void scene(std::string_view text, const std::string& display);
    void templateInstance(const std::string& name, Transform* parent);

private:
    // ---- objects and components (scene_loader.cpp) ----
    void node(const SceneJson& j, Transform* parent, const std::string& parentPath, const FileRef& f, const std::string& instanceRoot, int depth, bool loadRoot, const std::string& where);
    // def: the object's own definition; inst (with its file): the template instance that
    // places it, whose header, components, children and overrides come on top.
    void plain(const SceneJson& def, const SceneJson* inst, const FileRef* instFile, Transform* parent, const std::string& parentPath, const FileRef& f, const std::string& instanceRoot, int depth, bool loadRoot, const std::string& defaultName);
    void header(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& at);
    void components(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& at, const std::string& path, const std::string& root);
    /// Appends a layer of fields to job j (paths copied once into strings_ by the caller).
    void addLayer(std::size_t j, const SceneJson* fields, const FileRef& f, const std::string& instanceRoot,
                  const std::string& objectPath);
    /// A stable copy of s for layers to refer to.
    const std::string& keep(const std::string& s);
    void children(GameObject& go, const SceneJson& d, const FileRef& f, const std::string& path, const std::string& root, int depth);

    // ---- template instances and overrides (scene_templates.cpp) ----
    void instance(const SceneJson& j, const std::string* forcedName, Transform* parent, const std::string& parentPath, const FileRef& f, int depth, bool loadRoot);
    // "Type" names a component of the instance root, "Child/Path:Type" one of a descendant.
    void overrides(GameObject& go, const SceneJson& inst, const FileRef& f, const std::string& path);

    // ---- field values, references, event lists (scene_fields.cpp) ----
    void setFields();
    /// Sets the plain values of layer li (a component's first) now, leaving the others for setFields.
    void setPlainFields(std::size_t li, Component* c, const std::string& typeName);
    /// Raises codeInFields_ when setting one of layer li's fields (on a t) runs code.
    void noteCode(std::size_t li, const TypeInfo& t);
    void setField(Component* c, const TypeInfo& t, const std::string& typeName, const std::string& name, const SceneJson& v, const Layer& L);
    [[noreturn]] void wrong(const Layer& L, const Key& key, const char* expected, const SceneJson& v);
    void writeValue(void* p, const TypeDesc& d, const SceneJson& v, const Layer& L, const Key& key);
    Value toValue(const TypeDesc& d, const SceneJson& v, const Layer& L, const Key& key);
    GameObject* resolve(const std::string& s, const Layer& L, const Key& key);
    void events(EventListBase* list, const SceneJson& v, const Layer& L, const Key& key);
    static int readInt(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key);
    static float readFloat(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key);
    static void readFloats(const SceneJson& v, float* out, std::size_t minN, std::size_t maxN, const FileRef& f, const std::string& at, const Key& key, const char* shape);
    static Vector3 readVector3(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key);
    static Vector4 readVector4(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key);
    static Color readColor(const SceneJson& v, const FileRef& f, const std::string& at, const Key& key);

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
    std::vector<Layer> layers_;
    std::vector<std::pair<const std::string*, const SceneJson*>> deferred_;  // a layer's fields left for the pass
    // Raised by the first field met whose setting runs code (a property's setter, a
    // struct's, a custom reader): that code may read or write other fields, so from then on
    // every value waits for the fields pass and the code sees what it always saw. Template
    // instances set nothing early: their overrides add layers to components built before.
    bool codeInFields_ = false;
    std::deque<std::string> strings_;  // the paths layers refer to, at stable addresses
    // Which job a component has; only overrides ask, so it is filled on their first use.
    std::unordered_map<const Component*, std::size_t> jobOf_;
    bool jobOfFilled_ = false;
    std::vector<std::string> templateStack_;
    std::size_t objectCount_ = 0;
};

}  // namespace dd::scene_detail
