// Textures: RGBA8 images the game names by resource path ("Uniform/UniformFootball_Brazil",
// "Numbers/number7", "Skins/skin2", "white"). No image files ship with the game: every
// named texture is generated on first use of the library. An unknown name gets a
// magenta checker and one warning. Depends on core objects and reflection, the font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace dd {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture final : public Object {
    DD_OBJECT(Texture, Object)
public:
    Texture(std::string name, int width, int height);
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixels, 4 bytes each, row 0 at the bottom (the order GL uploads).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Colour of pixel (x, y) with y up; out-of-range coordinates are clamped.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
    /// Replaces every pixel; the size must match width x height x 4 or nothing changes.
    bool setPixels(std::vector<std::uint8_t> rgba);
    /// Bumped on every change so that a back end can upload again.
    std::uint64_t version() const { return version_; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

private:
    std::string name_;
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

class Textures {
public:
    /// The texture of this resource name; unknown names give the shared fallback (and one warning per name).
    static Ref<Texture> get(const std::string& name);
    /// The texture of this name, or null; never warns.
    static Ref<Texture> find(const std::string& name);
    /// True when name is one of the generated or added textures.
    static bool exists(const std::string& name);
    /// Adds (or replaces the pixels of) a texture under name; returns it.
    static Ref<Texture> add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    /// The magenta checker shown for unknown names.
    static Ref<Texture> fallback();
    /// Every known resource name, generated ones first.
    static std::vector<std::string> names();
    /// The national kit names in the order of the game's country list.
    static const std::vector<std::string>& countryNames();
};

}  // namespace dd
