// SdlMixerAudio: the real mixer. Each clip becomes one Mix_Chunk (built from the clip's PCM
// through an in-memory WAV, so SDL converts it to the output format), each voice one mixer
// channel. All calls come from the main thread; no mixer callbacks are used.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace dd {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// Slots of owner_ match mixer channels by index, so the two must grow together. An object whose
// open did not succeed owns nothing, and its destructor returns at once.
class SdlMixerAudio final : public AudioDevice {
public:
    ~SdlMixerAudio() override {
        if (!opened_) return;
        // Channels play straight from chunk memory, so they are halted before the chunks are
        // freed, and the chunks go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string_view name() const override { return "sdl_mixer"; }

    VoiceId play(const AudioClipPtr& clip, const VoiceDef& def) override {
        if (!clip) return 0;
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return 0;
        int ch = Mix_PlayChannel(-1, chunk, def.loop ? -1 : 0);
        // Doubling takes the mixer from 32 to 64, 128 and then 256 channels. At 256 it stops
        // growing, and a sound that finds no free channel gets id 0, which channelOf treats as no
        // voice.
        if (ch < 0 && static_cast<int>(owner_.size()) < kMaxChannels) {
            // every channel busy: grow the mixer rather than drop the sound
            Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2);
            owner_.resize(owner_.size() * 2, 0);
            ch = Mix_PlayChannel(-1, chunk, def.loop ? -1 : 0);
        }
        if (ch < 0 || ch >= static_cast<int>(owner_.size())) return 0;
        // Ids count up from 1 and are not reused when a channel is. Overwriting the slot makes the
        // channel's former voice unknown to channelOf, so a late stop or setVoice for it cannot
        // touch the new sound.
        const VoiceId id = ++next_;
        owner_[ch] = id;
        apply(ch, def.volume, def.pan);
        return id;
    }

    void stop(VoiceId voice) override {
        if (int ch = channelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            owner_[ch] = 0;
        }
    }

    void setVoice(VoiceId voice, float volume, float pan) override {
        if (int ch = channelOf(voice); ch >= 0) apply(ch, volume, pan);
    }

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
        const char* driver = SDL_GetCurrentAudioDriver();
        // These two drivers open without error but reach no speakers, so they count as a failure
        // and the caller falls back to the silent device.
        if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return fail(driver ? std::string("the '") + driver + "' driver has no speakers" : "no audio driver");
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            // The message is copied before the subsystem shuts down, because later SDL calls may
            // overwrite the shared error text.
            std::string why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return fail(why);
        }
        // The mixer's channel count and owner_ start at the same size, which the index lookup
        // relies on.
        Mix_AllocateChannels(kFirstChannels);
        owner_.assign(kFirstChannels, 0);
        opened_ = true;
        log::info(std::string("Audio: SDL_mixer on '") + driver + "'");
        return true;
    }

private:
    static bool fail(const std::string& why) {
        log::info("Audio: no sound output (" + why + "); sounds play silently");
        return false;
    }

    // Returns -1 for voice 0 and for a voice whose channel was stopped or handed to another sound;
    // callers then do nothing.
    int channelOf(VoiceId voice) const {
        if (voice == 0) return -1;
        for (std::size_t i = 0; i < owner_.size(); ++i)
            if (owner_[i] == voice) return static_cast<int>(i);
        return -1;
    }

    static void apply(int ch, float volume, float pan) {
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        pan = std::clamp(pan, -1.0f, 1.0f);
        // Panning only lowers the far side: pan 0.5 gives left 255 * 0.5, rounded to 128, and
        // right 255. Pan 0 gives 255 on both sides.
        const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
        const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
        Mix_SetPanning(ch, left, right);  // 255/255 removes the effect again
    }

    // Builds a clip's chunk on first use and returns the stored one afterwards, including a stored
    // null for a clip that was refused.
    Mix_Chunk* chunkFor(const AudioClipPtr& clip) {
        if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
        const auto& pcm = clip->samples();
        // Samples are 16-bit, two bytes each. A clip of 1000 samples gives 2000 data bytes, a
        // 2044-byte buffer and a RIFF size field of 2036, which leaves out the first 8 bytes.
        const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
        std::vector<std::uint8_t> wav(44 + dataBytes);
        // WAV fields are little-endian, so bytes are written low to high by shifting, whatever the
        // byte order of the machine.
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        auto put16 = [&](std::size_t at, std::uint16_t v) {
            wav[at] = static_cast<std::uint8_t>(v);
            wav[at + 1] = static_cast<std::uint8_t>(v >> 8);
        };
        std::memcpy(&wav[0], "RIFF", 4);
        put32(4, 36 + dataBytes);
        std::memcpy(&wav[8], "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, static_cast<std::uint16_t>(clip->channels()));
        put32(24, static_cast<std::uint32_t>(clip->frequency()));
        put32(28, static_cast<std::uint32_t>(clip->frequency() * clip->channels() * 2));
        put16(32, static_cast<std::uint16_t>(clip->channels() * 2));
        put16(34, 16);
        std::memcpy(&wav[36], "data", 4);
        put32(40, dataBytes);
        for (std::size_t i = 0; i < pcm.size(); ++i) put16(44 + i * 2, static_cast<std::uint16_t>(pcm[i]));
        // The final 1 makes the loader close the stream object. The buffer under it is local and
        // has to last only until this call returns.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) log::warning("AudioClip '" + clip->name() + "': the mixer refused it (" + Mix_GetError() + ")");
        chunks_[clip] = chunk;  // a refused clip stays refused, reported once
        return chunk;
    }

    std::map<AudioClipPtr, Mix_Chunk*> chunks_;  // holds the clips so no address is reused
    std::vector<VoiceId> owner_;                 // the voice each channel last started
    VoiceId next_ = 0;
    bool opened_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> createSdlMixerAudio() {
    auto device = std::make_unique<SdlMixerAudio>();
    // The device that failed to open is destroyed here, and callers still get a usable, silent
    // one.
    if (!device->open()) return std::make_unique<NullAudio>();
    return device;
}

}  // namespace dd
