/*
 * Turns resource paths into decoded clips and remembers the result, misses included. load() asks
 * the cache first, then findFile() checks the path and tries each search folder, and decodeWav()
 * turns the bytes into 16-bit samples. The cache and the folder list share one mutex, which is not
 * held during file access.
 */
#include "platform/audio/audio_clip.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/core/log.h"

namespace dd {

namespace {

// std::less<> lets load() look up a string_view without building a string first.
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;  // null entries: known misses
    std::vector<std::string> paths = defaultPaths();

    // The order decides which file wins when both folders hold the same path. With neither macro
    // defined the list is empty and nothing is found until setSearchPaths() is called.
    static std::vector<std::string> defaultPaths() {
        std::vector<std::string> p;
#ifdef DD_GENERATED_ASSETS
        p.push_back(DD_GENERATED_ASSETS);
#endif
#ifdef DD_SOURCE_ASSETS
        p.push_back(DD_SOURCE_ASSETS);
#endif
        return p;
    }
};

ClipCache& cache() {
    static ClipCache* c = new ClipCache();  // lives for the whole run
    return *c;
}

// The top byte is widened to unsigned before the shift, because shifting it as an int could reach
// the sign bit.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Resource paths name files inside the assets folders; anything that could climb out of
// them is not a resource path.
bool plausiblePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    if (p.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash produce one last empty part: for "Sound/" the second pass
    // starts at 6, equal to the size, and the path is refused.
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// A frequency of zero or less becomes 22050, and a channel count other than 2 becomes mono, so the
// divisions here and in frames() never meet zero. For example, 44100 stereo samples at 22050 Hz
// are 22050 frames, or 1 second.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frequency_(frequency > 0 ? frequency : 22050),
      channels_(channels == 2 ? 2 : 1) {
    length_ = static_cast<float>(static_cast<double>(samples_.size() / channels_) / frequency_);
}

// Walks the chunks after the 12-byte header, skipping unknown ones. "fmt " must come before
// "data", and the first data chunk decides the result. Running out of chunks without one gives
// null.
AudioClipPtr AudioClips::decodeWav(std::string name, std::span<const std::uint8_t> b) {
    if (b.size() < 12 || std::string_view(reinterpret_cast<const char*>(b.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(b.data() + 8), 4) != "WAVE")
        return nullptr;
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::string_view id(reinterpret_cast<const char*>(b.data() + pos), 4);
        std::size_t size = le32(b.data() + pos + 4);
        std::size_t body = pos + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap,
        // whatever size the chunk claims.
        if (size > b.size() - body) {
            if (id != "data") return nullptr;
            size = b.size() - body;  // a truncated data chunk still plays what it has
        }
        if (id == "fmt ") {
            if (size < 16) return nullptr;
            format = le16(b.data() + body);
            channels = le16(b.data() + body + 2);
            rate = static_cast<int>(le32(b.data() + body + 4));
            bits = le16(b.data() + body + 14);
            if (format == 0xFFFE && size >= 26) format = le16(b.data() + body + 24);  // extensible: sub-format
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt || format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate <= 0 ||
                rate > 384000)
                return nullptr;
            const std::size_t bytesPerFrame = static_cast<std::size_t>(channels) * (bits / 8);
            // Whole frames only: 7 bytes of 16-bit stereo, at 4 bytes a frame, give 1 frame and
            // the other 3 bytes are dropped.
            const std::size_t frames = size / bytesPerFrame;
            std::vector<std::int16_t> pcm(frames * channels);
            const std::uint8_t* p = b.data() + body;
            for (std::size_t i = 0; i < pcm.size(); ++i) {
                // 8-bit WAV samples are unsigned with silence at 128, so they are centred and then
                // scaled: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
                if (bits == 16)
                    pcm[i] = static_cast<std::int16_t>(le16(p + i * 2));
                else
                    pcm[i] = static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) << 8);
            }
            return std::make_shared<AudioClip>(std::move(name), std::move(pcm), rate, channels);
        }
        // An odd-sized chunk has a pad byte that its size leaves out: a size of 5 moves on by 6.
        pos = body + size + (size & 1);  // chunks are word-aligned
    }
    return nullptr;
}

std::optional<std::string> AudioClips::findFile(std::string_view resourcePath) {
    if (!plausiblePath(resourcePath)) return std::nullopt;
    std::vector<std::string> paths;
    {
        // The folder list is copied under the lock so that slow file probing runs without it.
        std::lock_guard lock(cache().mutex);
        paths = cache().paths;
    }
    for (const std::string& dir : paths) {
        std::string file = dir + "/" + std::string(resourcePath) + ".wav";
        if (std::ifstream(file, std::ios::binary).good()) return file;
    }
    return std::nullopt;
}

// The lock must be released before findFile(), which takes the same non-recursive mutex. Two
// threads may therefore load one path at the same time; emplace keeps the first entry, and the
// later caller still gets its own clip.
AudioClipPtr AudioClips::load(std::string_view resourcePath) {
    ClipCache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.clips.find(resourcePath); it != c.clips.end()) return it->second;
    }
    AudioClipPtr clip;
    std::string problem = "no such sound";
    if (auto file = findFile(resourcePath)) {
        std::ifstream in(*file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        clip = decodeWav(std::string(resourcePath), bytes);
        if (!clip) problem = "unreadable WAV " + *file;
    }
    if (!clip) log::warning("AudioClip '" + std::string(resourcePath) + "': " + problem + "; it plays silently");
    std::lock_guard lock(c.mutex);
    // A null clip is stored too, so a missing sound is neither searched for nor reported again
    // until the cache is cleared.
    c.clips.emplace(std::string(resourcePath), clip);
    return clip;
}

const std::vector<std::string>& AudioClips::searchPaths() { return cache().paths; }

void AudioClips::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard lock(cache().mutex);
    cache().paths = std::move(paths);
    // Both clips and misses were resolved in the old folders, so they are dropped with them. Clips
    // still held elsewhere live on through their shared pointers.
    cache().clips.clear();
}

void AudioClips::clearCache() {
    std::lock_guard lock(cache().mutex);
    cache().clips.clear();
}

AudioClipPtr AudioClips::silence(std::string name, float seconds, int frequency) {
    // Adding 0.5 rounds to the nearest frame, and a negative length gives an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(frequency) + 0.5f);
    return std::make_shared<AudioClip>(std::move(name), std::vector<std::int16_t>(frames, 0), frequency, 1);
}

}  // namespace dd
