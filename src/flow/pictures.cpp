// Pictures: textures "Pictures/<path>" read from the PNG files under the asset folder's
// pictures/ (assets/pictures/<path>.png), for the few images that are renders of the game
// itself rather than drawn in code: the mission screen's stills from each level's fly-over,
// written by tools/scenegen/mission/thumbnails.py. Read the first time a name is asked for
// (never in headless runs, which draw nothing). A name that could leave the folder or names
// no readable picture makes nothing, and the library shows its placeholder.
// Depends on render (Textures), scene (the asset folder) and stb_image.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_loader.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dd {
namespace {

constexpr const char* kPrefix = "Pictures/";

bool readPicture(const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
    const std::string path = name.substr(std::string(kPrefix).size());
    if (!SceneLoader::isSafeAssetName(path)) {
        log::error("Picture '" + name + "': not a name under the pictures folder");
        return false;
    }
    const std::string file = SceneLoader::assetRoot() + "/pictures/" + path + ".png";
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        log::error("Picture '" + name + "': cannot read " + SceneLoader::displayPath(file));
        return false;
    }
    // The file's rows run top to bottom; textures keep the bottom row first.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    px.resize(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * row, row, px.begin() + static_cast<std::ptrdiff_t>(y * row));
    stbi_image_free(data);
    return true;
}

[[maybe_unused]] const bool registered = (Textures::addGenerator(kPrefix, readPicture), true);

}  // namespace
}  // namespace dd
