// Audio clips: sounds loaded by resource path without extension ("Sound/shoot" finds
// Sound/shoot.wav in the generated assets folder, then in the source assets folder).
// A clip holds 16-bit PCM in memory; back ends turn it into whatever they mix. A missing
// or unreadable clip is null, reported once per path, and playing null is silent.
// Depends on core/log.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dd {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels);

    /// Resource path the clip was loaded from ("Sound/shoot"), or the name it was made with.
    const std::string& name() const { return name_; }
    /// Seconds of sound at normal pitch.
    float length() const { return length_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// 1 (mono) or 2 (stereo, interleaved).
    int channels() const { return channels_; }
    /// Sample frames (one per channel group).
    int frames() const { return static_cast<int>(samples_.size() / channels_); }
    /// Interleaved signed 16-bit samples.
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int frequency_;
    int channels_;
    float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    /// The clip at a resource path (no extension), cached; null with one warning per path
    /// when no readable WAV is found.
    static AudioClipPtr load(std::string_view resourcePath);
    /// The file a resource path resolves to, if any.
    static std::optional<std::string> findFile(std::string_view resourcePath);
    /// Folders searched in order (generated assets first, then source assets).
    static const std::vector<std::string>& searchPaths();
    /// Replaces the search folders (tests, packaged builds).
    static void setSearchPaths(std::vector<std::string> paths);
    /// Forgets loaded clips and reported misses.
    static void clearCache();
    /// Parses a RIFF/WAVE image (8- or 16-bit PCM, mono or stereo); null when malformed.
    static AudioClipPtr decodeWav(std::string name, std::span<const std::uint8_t> bytes);
    /// Makes a clip of silence lasting `seconds` (tests and placeholders).
    static AudioClipPtr silence(std::string name, float seconds, int frequency = 22050);
};

}  // namespace dd
