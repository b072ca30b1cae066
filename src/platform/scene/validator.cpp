/*
 * Checks an asset root by really loading it: the build list first, then each scene file, then each
 * template, all into a scratch scene of a private World. Errors are collected in the report and
 * don't stop the run. The asset root is shared loader state, so it is switched for the checks and
 * put back at the end.
 */
#include "platform/scene/validator.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/world.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_loader.h"

namespace dd {
namespace fs = std::filesystem;

namespace {

// Asset names of the .json files under dir, relative and without extension, sorted.
std::vector<std::pair<std::string, std::string>> jsonFiles(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    // A missing folder counts as having no files, not as an error.
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // "scenes/caves/one.json" becomes "caves/one"; generic_string() keeps forward slashes on
        // every platform, as asset names use them.
        std::string rel = fs::relative(it->path(), dir, ec).replace_extension().generic_string();
        out.push_back({rel, it->path().string()});
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

AssetReport validateAssets(const std::string& root) {
    AssetReport report;
    const std::string previousRoot = SceneLoader::assetRoot();
    SceneLoader::setAssetRoot(root);
    {
        // The inner block destroys this world before the previous asset root is restored.
        World world;  // a private world: the checks touch nothing of the running game
        const int scratch = world.createScene("validation", -1);
        LoadOptions opt;
        opt.dryRun = true;
        opt.logErrors = false;

        std::vector<std::string> build;
        std::string error;
        if (!detail::readBuildList(SceneLoader::assetRoot(), build, error)) report.errors.push_back(error);
        for (const std::string& name : build) {
            std::error_code ec;
            const std::string path = SceneLoader::assetRoot() + "/scenes/" + name + ".json";
            if (!fs::is_regular_file(path, ec))
                report.errors.push_back(SceneLoader::displayPath(SceneLoader::assetRoot() + "/build.json") + ": scene \"" +
                                        name + "\" has no file " + SceneLoader::displayPath(path));
        }

        for (auto& [name, path] : jsonFiles(fs::path(SceneLoader::assetRoot()) / "scenes")) {
            // Counted before the name check, so files with a bad name are included; build-list
            // entries are not.
            ++report.filesChecked;
            if (!SceneLoader::isSafeAssetName(name)) {
                report.errors.push_back(SceneLoader::displayPath(path) + ": not a valid scene name");
                continue;
            }
            // A copy per file, so expectedName never reaches the template checks, which use opt as
            // it is.
            LoadOptions o = opt;
            o.expectedName = name;
            LoadResult r = SceneLoader::loadFile(path, scratch, o);
            if (!r.ok) report.errors.push_back(r.error);
        }
        for (auto& [name, path] : jsonFiles(fs::path(SceneLoader::assetRoot()) / "templates")) {
            ++report.filesChecked;
            if (!SceneLoader::isSafeAssetName(name)) {
                report.errors.push_back(SceneLoader::displayPath(path) + ": not a valid template name");
                continue;
            }
            // Loaded by name, as the game does; the path serves only the name error above.
            LoadResult r = SceneLoader::instantiateTemplate(name, scratch, nullptr, opt);
            if (!r.ok) report.errors.push_back(r.error);
        }
    }
    SceneLoader::setAssetRoot(previousRoot);
    return report;
}

}  // namespace dd
