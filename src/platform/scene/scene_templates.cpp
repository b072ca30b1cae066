// Template instances: a template file placed as an object, with the instance's own header,
// components and children on top, and overrides that reach into the template's components.
#include "platform/core/type_builder.h"
#include "platform/scene/scene_loader_impl.h"

namespace dd::scene_detail {

// Run-time entry point: no enclosing document describes the instance, so an empty object stands in
// for its JSON and the name travels as forcedName. There is then nothing to override, and errors
// about the request itself are reported against "Templates.load".
void Loader::templateInstance(const std::string& name, Transform* parent) {
    const FileRef& f = file("Templates.load");
    top_ = &f;
    static const SceneJson kEmpty = SceneJson::object();
    instance(kEmpty, &name, parent, "", f, 0, true);
}

// Resolves the template name, refuses bad or circular ones, fetches the parsed document and hands
// it to plain() together with the instance's own JSON. The statements after each fail() count on
// it not returning.
void Loader::instance(const SceneJson& j, const std::string* forcedName, Transform* parent, const std::string& parentPath, const FileRef& f, int depth, bool loadRoot) {
    std::string name;
    if (forcedName) {
        name = *forcedName;
    } else {
        const SceneJson& t = j["template"];
        if (!t.is_string()) fail(f, parentPath + "/?", "template", "expected a template name, got " + kindOf(t));
        name = t.get<std::string>();
    }
    // Error paths show the instance's own name when it has one. Template "props/crate" with name
    // "Box" under "/Room" reports as "/Room/Box", before any shortening.
    std::string shown = name;
    if (const SceneJson* n = find(j, "name"); n && n->is_string()) shown = n->get<std::string>();
    const std::string at = parentPath + "/" + shorten(shown);
    const std::string key = "template " + inQuotes(name);
    // Checked before the name becomes part of a file path below.
    if (!SceneLoader::isSafeAssetName(name)) fail(f, at, key, "not a valid template name");
    // The stack holds the templates being expanded right now. With A containing B containing A,
    // the second A meets [A, B] and fails; two A's side by side pass, since the first is popped
    // before the second starts.
    for (const std::string& open : templateStack_)
        if (open == name) fail(f, at, key, "the template contains itself");
    if (depth > kMaxDepth) fail(f, at, key, "templates nested more than " + std::to_string(kMaxDepth) + " deep");

    const std::string path = SceneLoader::assetRoot() + "/templates/" + name + ".json";
    const std::string display = SceneLoader::displayPath(path);
    const FileRef& tf = file(topIsScene_ ? display + " (in " + top_->display + ")" : display);
    std::shared_ptr<const SceneJson> doc;
    // Keyed by full path, asset root included, so two roots with a template of the same name don't
    // share an entry. A document is stored only after parseText() returns.
    auto& cache = globals().templates;
    if (auto it = cache.find(path); it != cache.end()) {
        doc = it->second;
    } else {
        std::string text;
        if (!readFile(path, text)) fail(f, at, key, "no template file " + display);
        doc = std::make_shared<const SceneJson>(parseText(text, tf));
        cache[path] = doc;
    }
    // Shares ownership, so pointers into the document stay good even if its cache entry goes.
    keep_.push_back(doc);
    if (!doc->is_object()) fail(tf, "", "", "a template file is one object, got " + kindOf(*doc));
    if (find(*doc, "template") || find(*doc, "overrides"))
        fail(tf, "", "template", "a template's root can't itself be a template instance");
    templateStack_.push_back(name);
    // An instance is named after its template unless the template or the instance names it.
    const std::string defaultName = name.substr(name.rfind('/') + 1);
    // The default name is the part after the last slash: "props/crate" gives "crate". Without a
    // slash rfind() gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    plain(*doc, &j, &f, parent, parentPath, tf, "", depth + 1, loadRoot, defaultName);
    templateStack_.pop_back();
}

// "Type" names a component of the instance root, "Child/Path:Type" one of a descendant.
void Loader::overrides(GameObject& go, const SceneJson& inst, const FileRef& f, const std::string& path) {
    const SceneJson* ov = find(inst, "overrides");
    if (!ov) return;
    const std::string at = shorten(path);
    if (!ov->is_object()) fail(f, at, "overrides", "expected an object, got " + kindOf(*ov));
    for (auto it = ov->begin(); it != ov->end(); ++it) {
        const std::string& selector = it.key();
        const std::string key = "overrides " + inQuotes(selector);
        std::string childPath, typeName = selector;
        // Splits at the last colon: "Lid/Hinge:Door" gives child "Lid/Hinge" and type "Door".
        // Plain "Door" leaves childPath empty and so means the instance root.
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
        // The component-to-job index is filled on the first override that gets this far, then
        // reused for later ones.
        if (!jobOfFilled_) {
            jobOfFilled_ = true;
            for (std::size_t j = 0; j < jobs_.size(); ++j) jobOf_[jobs_[j].component] = j;
        }
        auto found = jobOf_.find(c);
        if (found == jobOf_.end()) {  // a Transform: only reachable through overrides
            // The index is taken before the push, so it is the new job's position: with 7 jobs
            // present, the new one is number 7.
            jobOf_[c] = jobs_.size();
            jobs_.push_back(Job{c, typeName, Layer::kNoLayer, Layer::kNoLayer, nullptr});
            found = jobOf_.find(c);
        }
        // targetPath ends with this iteration, so the layer gets kept copies of the paths. The
        // next line counts on the new layer being the last in layers_.
        addLayer(found->second, &*it, f, keep(path), keep(shorten(targetPath)));
        noteCode(layers_.size() - 1, c->type());
    }
}

}  // namespace dd::scene_detail
