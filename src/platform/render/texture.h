// Textures: RGBA8 images the game names by resource path ("white", "Materials/Brick",
// "Uniform/UniformFootball_Brazil", ...). No image files ship with the game: every named
// texture is generated. The library makes its own ("white", "black", "Default-Particle" and
// the surface materials under "Materials/", see docs/rendering.md); the game registers
// generators for its own families of names (kits and shirt numbers in football/, skins in
// flow/), run the first time a name is asked for. An unknown name gets a magenta checker
// and one warning. Depends on core objects and reflection.
#pragma once
#include <cstdint>
#include <functional>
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
    /// Replaces the w x h pixels from (x, y) (rgba holds w x h x 4 bytes, bottom row first);
    /// a rectangle reaching outside the texture or data of another size changes nothing.
    bool setPixels(int x, int y, int w, int h, const std::vector<std::uint8_t>& rgba);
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

/// Makes the pixels of one texture of its family: fills width, height and rgba (bottom row
/// first) and returns true, or returns false for a name it does not make.
using TextureGenerator = std::function<bool(const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba)>;

class Textures {
public:
    /// Registers a generator for every name that starts with prefix (later registrations of
    /// the same prefix replace earlier ones). Safe to call from static initialisers.
    static void addGenerator(const std::string& prefix, TextureGenerator generator);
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
};

}  // namespace dd
