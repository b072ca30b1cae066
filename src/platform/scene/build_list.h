// Internal to dd_scene: reading assets/build.json (shared by the scene manager and the validator).
#pragma once
#include <string>
#include <vector>

namespace dd::detail {

/// Reads <root>/build.json into names. A missing file is an empty list; any fault gives false
/// and one error line in `error` (and leaves names empty, so no build index ever shifts).
bool readBuildList(const std::string& root, std::vector<std::string>& names, std::string& error);

}  // namespace dd::detail
