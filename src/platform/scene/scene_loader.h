// Scene loader: builds game objects from the game's JSON scene and template files
// (format in docs/scene_format.md). A load is all or nothing: every object, component,
// field, reference and event entry is checked against the reflection registry; the first
// problem fails the load with one error line naming the file, the object path and the key,
// and nothing it built stays behind. Awake / OnEnable run only after every field and
// reference is set, in file order. Depends on platform/core (nlohmann-json stays private;
// modules that read custom field kinds include scene/json_fields.h).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace dd {

class JsonField;  // one value of a scene file; defined in scene/json_fields.h

/// Receives the message of a custom field reader that rejects its value.
using ErrorSink = std::function<void(const std::string& message)>;
/// Reads a field of kind Custom from its scene-file value; false (after calling the sink) rejects it.
using CustomFieldFn = std::function<bool(void* field, const JsonField& value, const ErrorSink& error)>;

struct LoadOptions {
    /// Check everything, then destroy what was built without waking it (validator, tools).
    bool dryRun = false;
    /// Write the error line to the log (the validator collects it instead).
    bool logErrors = true;
    /// When set, the scene file's "name" must be this (the build-list name).
    std::string expectedName;
};

struct LoadResult {
    bool ok = false;
    /// The one error line of a failed load.
    std::string error;
    /// The root objects built, in file order (empty after a dry run or a failure).
    std::vector<Ref<GameObject>> roots;
};

class SceneLoader {
public:
    /// Builds a scene file's objects into scene `sceneHandle` of the current world.
    static LoadResult loadFile(const std::string& path, int sceneHandle, const LoadOptions& options = {});
    /// Same for scene text already in memory; `displayName` names it in error lines.
    static LoadResult loadText(std::string_view text, const std::string& displayName, int sceneHandle,
                               const LoadOptions& options = {});
    /// Builds an instance of templates/<name>.json under the asset root into scene `sceneHandle`.
    static LoadResult instantiateTemplate(const std::string& name, int sceneHandle, Transform* parent = nullptr,
                                          const LoadOptions& options = {});

    /// Installs the reader for fields of kind Custom whose TypeDesc is named `typeName`.
    static void registerCustomField(const std::string& typeName, CustomFieldFn fn);

    /// Folder holding scenes/, templates/ and build.json (default: the source tree's assets).
    static void setAssetRoot(const std::string& path);
    static const std::string& assetRoot();
    /// Drops the parsed templates kept between loads (they are re-read on next use).
    static void clearCache();
    /// How a file under the asset root is named in error lines ("assets/scenes/Foo.json").
    static std::string displayPath(const std::string& path);
    /// True for names usable as scene or template file names: segments of letters, digits,
    /// '_', '-', '.', ' ' separated by '/', never "." or ".." (scene data can't leave the asset root).
    static bool isSafeAssetName(std::string_view name);
};

}  // namespace dd
