// The surface textures the library generates under "Materials/": grass (with mowing
// stripes), asphalt, brick, roof tiles, wood, fabric, pavement, plaster, concrete, leaves,
// bark, brushed metal. Every one tiles seamlessly. Internal to the texture library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dd {

/// The names makeSurfaceTexture knows.
const std::vector<std::string>& surfaceTextureNames();
/// Fills a tileable texture for one of those names (rows bottom first); false for any other name.
bool makeSurfaceTexture(const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace dd
