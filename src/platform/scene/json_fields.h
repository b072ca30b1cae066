// For modules that read their own field kinds from scene files: the JSON value behind a
// JsonField. Only modules that need it include this header (it brings in nlohmann-json);
// game code never does. Scene files are read with nlohmann::ordered_json so that fields are
// set in the order they are written.
//   SceneLoader::registerCustomField("AnimationCurve",
//       [](void* field, const SceneJson& j, const ErrorSink& error) { ...; return true; });
#pragma once
#include <nlohmann/json.hpp>

#include "platform/scene/scene_loader.h"

namespace dd {

using SceneJson = nlohmann::ordered_json;

class JsonField {
public:
    explicit JsonField(const SceneJson& j) : json_(j) {}
    /// The value as written in the file.
    const SceneJson& json() const { return json_; }
    /// Lets readers take `const SceneJson&` directly.
    operator const SceneJson&() const { return json_; }

private:
    const SceneJson& json_;
};

}  // namespace dd
