// Asset validator: loads every scene and template file under an asset root against the
// reflection registry (a dry run: nothing wakes, nothing stays) and checks the build list.
// Used by the tests and the tools; depends on the scene loader.
#pragma once
#include <string>
#include <vector>

namespace dd {

struct AssetReport {
    int filesChecked = 0;
    /// One line per broken file (or build-list fault), in path order.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Checks build.json, scenes/**/*.json and templates/**/*.json under root; logs nothing.
AssetReport validateAssets(const std::string& root);

}  // namespace dd
