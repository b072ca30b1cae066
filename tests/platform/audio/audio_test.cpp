// Audio: clips by resource path, sources on the headless device, the generated sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace dd {
namespace {

// Tests sources, clips and devices without speakers. The world steps an AudioSystem on a NullAudio
// device, which keeps the voices sounding now and a log of those started; the tests compare both
// with what the sources say of themselves. A source changes its own state at once, but the device
// follows at the next step, so a test steps the world before it looks at the device. Frames last
// 0.1 seconds, which makes clip times easy to count. WAV decoding and the choice of device need no
// world and are tested without the fixture.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        // The cache also remembers paths that were not found, so without this a miss in an earlier
        // test would swallow the warning a later one counts.
        AudioClips::clearCache();
        sys = &world.addSystem(std::make_unique<AudioSystem>());
        // The world owns the system; sys and dev are borrowed pointers that hold as long as the
        // world does.
        dev = sys->nullDevice();
        ASSERT_NE(dev, nullptr);
        world.setHeadlessFrameTime(0.1f);
    }
    AudioSource& makeSource(const char* name = "Speaker") {
        auto& go = GameObject::create(name);
        return go.addComponent<AudioSource>();
    }
    World world;
    AudioSystem* sys = nullptr;
    NullAudio* dev = nullptr;
    AudioClipPtr halfSecond = AudioClips::silence("half", 0.5f);
};

TEST_F(AudioTest, MissingClipIsSilentAndReportedOnce) {
    log::Capture cap;
    EXPECT_EQ(AudioClips::load("Sound/no_such_sound"), nullptr);
    EXPECT_EQ(AudioClips::load("Sound/no_such_sound"), nullptr);
    EXPECT_EQ(cap.count("Sound/no_such_sound"), 1);
    EXPECT_EQ(cap.countLevel(LogLevel::Warning), 1);

    // Paths that would leave the assets folders are never looked up.
    EXPECT_EQ(AudioClips::findFile("../Sound/shoot"), std::nullopt);
    EXPECT_EQ(AudioClips::findFile("/etc/passwd"), std::nullopt);

    AudioSource& src = makeSource();
    src.clipPath = "Sound/no_such_sound";
    // The source looks its path up through the same cache, so this third miss adds no warning. The
    // one-shots below get a null clip, which plays nothing and is no error.
    src.play();
    src.playOneShot(nullptr);
    src.playOneShot(src.clip(), 1);
    world.stepFrames(3);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(dev->played().empty());
    EXPECT_EQ(cap.count("Sound/no_such_sound"), 1);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource& src = makeSource();
    src.setClip(AudioClips::silence("long", 2.0f));
    src.play();
    src.playOneShot(halfSecond);
    src.playOneShot(halfSecond, 0.5f);
    world.step(0.1f);
    EXPECT_EQ(dev->playingCount("half"), 2);
    EXPECT_EQ(dev->playingCount("long"), 1);
    EXPECT_EQ(src.oneShotCount(), 2);
    ASSERT_EQ(dev->played().size(), 3u);
    // The log is in starting order: the long clip, the one-shot at full volume, then the one at
    // half.
    EXPECT_FLOAT_EQ(dev->played()[2].volume, 0.5f);

    // Restarting the clip leaves the one-shots running.
    src.play();
    world.step(0.1f);
    EXPECT_EQ(dev->playingCount("long"), 1);
    EXPECT_EQ(dev->playingCount("half"), 2);

    // The one-shots have now run 0.1 + 0.1 + 0.4 = 0.6 seconds, past their 0.5; the restarted clip
    // is 0.5 seconds into its 2.
    world.runFor(0.4f);
    EXPECT_EQ(src.oneShotCount(), 0);
    EXPECT_EQ(dev->playingCount("half"), 0);
    EXPECT_TRUE(src.isPlaying());  // the clip is still on
}

TEST_F(AudioTest, NonLoopingClipEndsAfterItsLengthInRealTime) {
    Time::setTimeScale(0);  // sounds ignore the game's time scale
    AudioSource& src = makeSource();
    src.setClip(halfSecond);
    src.play();
    // Four frames reach 0.4 of 0.5 seconds. The fifth reaches the end, which stops the source,
    // sets its time back to 0 and frees the voice.
    world.stepFrames(4);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.4f, 1e-5);
    EXPECT_EQ(dev->playingCount("half"), 1);
    world.stepFrames(1);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
    EXPECT_EQ(dev->playingCount("half"), 0);

    src.loop = true;
    src.play();
    // 12 frames are 1.2 seconds; less two rounds of 0.5, that leaves 0.2.
    world.stepFrames(12);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.2f, 1e-4);  // wrapped twice
    src.stop();
    world.stepFrames(1);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(dev->playingCount("half"), 0);
}

TEST_F(AudioTest, MuteSilencesWithoutStopping) {
    AudioSource& src = makeSource();
    src.setClip(halfSecond);
    src.volume = 0.8f;
    src.play();
    src.mute = true;  // muted in the frame it starts: never heard at all
    world.stepFrames(1);
    ASSERT_EQ(dev->voices().size(), 1u);
    // played() holds the volume a voice started with, while voices() holds the current one, so
    // both must be 0 for the sound never to have been heard.
    EXPECT_EQ(dev->played().back().volume, 0.0f);
    EXPECT_EQ(dev->voices()[0].def.volume, 0.0f);

    world.stepFrames(1);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.2f, 1e-5);

    src.mute = false;
    world.stepFrames(1);
    // Still the same single voice: unmuting raises its volume back to 0.8 and does not start the
    // clip again.
    ASSERT_EQ(dev->voices().size(), 1u);
    EXPECT_FLOAT_EQ(dev->voices()[0].def.volume, 0.8f);
}

TEST_F(AudioTest, EnablingPlaysOnAwakeAndDestroyingStops) {
    AudioSource& src = makeSource();
    src.clipPath = "Sound/whistle";
    src.loop = true;
    src.setEnabled(false);
    // The path was set after the component was added, so the source is switched off and on to make
    // playOnAwake act with a clip to play.
    src.setEnabled(true);  // playOnAwake
    EXPECT_TRUE(src.isPlaying());
    world.stepFrames(1);
    EXPECT_EQ(dev->playingCount("Sound/whistle"), 1);

    src.setEnabled(false);
    EXPECT_FALSE(src.isPlaying());
    world.stepFrames(1);
    EXPECT_EQ(dev->playingCount("Sound/whistle"), 0);

    src.setEnabled(true);
    world.stepFrames(1);
    EXPECT_EQ(dev->playingCount("Sound/whistle"), 1);
    // src must not be used from here on, as it goes with its object; the device alone is asked.
    destroy(&src.gameObject());
    world.stepFrames(2);
    EXPECT_TRUE(dev->voices().empty());
}

// A placed source is heard from the first active listener in the order the objects were
// made, whichever came on first; the next one takes over when it goes, and with none the
// source plays at full loudness in the middle.
TEST_F(AudioTest, PlacedSourcesAreHeardFromTheFirstActiveListener) {
    auto ears = [](const char* name, Vector3 at) -> GameObject& {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(at);
        return g;
    };
    GameObject& near = ears("Near", {0, 0, 0});   // made first, switched on last
    GameObject& far = ears("Far", {40, 0, 0});
    // Switched off before it gets its listener, so Far's listener is the first to come on although
    // Near was made first.
    near.setActive(false);
    near.addComponent<AudioListener>();
    far.addComponent<AudioListener>();
    AudioSource& src = makeSource();
    src.transform().setPosition({4, 0, 0});
    src.spatialBlend = 1;
    src.minDistance = 1;
    src.maxDistance = 100;
    // Looping keeps one voice alive through the steps below, however many the half-second clip
    // would last.
    src.loop = true;
    src.setClip(halfSecond);
    src.play();
    // Steps first, so that the device has taken in the latest listener and position, then copies
    // the voice; with no voice it gives a default one.
    auto heard = [&] {
        world.step(0.1f);
        return dev->voices().empty() ? VoiceDef{} : dev->voices().front().def;
    };
    // Loudness is minDistance over distance: 1 / (40 - 4) = 1/36 from Far, and 1/4 = 0.25 from
    // Near. Near looks along +z, so a source on its +x side is fully right, pan 1.
    EXPECT_NEAR(heard().volume, 1.0f / 36, 1e-4f) << "from Far, 36 away";
    near.setActive(true);
    VoiceDef v = heard();
    EXPECT_NEAR(v.volume, 0.25f, 1e-4f) << "from Near, made first";
    EXPECT_NEAR(v.pan, 1, 1e-4f);
    near.getComponent<AudioListener>()->setEnabled(false);
    EXPECT_NEAR(heard().volume, 1.0f / 36, 1e-4f) << "Far again";
    // Near's listener is still off, so no listener is left once Far goes.
    destroy(&far);
    v = heard();
    EXPECT_NEAR(v.volume, 1, 1e-4f) << "no listener left";
    EXPECT_NEAR(v.pan, 0, 1e-4f);
}

TEST_F(AudioTest, EveryFootballSoundPathIsGenerated) {
    const char* football[] = {
        "Sound/shoot", "Sound/goalkeeper_catch", "Sound/whistle", "Sound/crowd_goal", "Sound/crowd_out",
        "Sound/button", "Sound/ball_hit_bar", "Sound/ball_hit_net", "Sound/ball_hit_player_wall",
        "Sound/ball_hit_goal_signal", "Sound/ball_hit_goal_extra_signal", "Sound/BG_crowd",
        "Sound/BG_Football_Menu", "Sound/BG_Football_Fast"};
    const char* others[] = {"Sound/sword_hit", "Sound/sword_swing", "Sound/coin", "Sound/win", "Sound/fail",
                            "Sound/footstep", "Sound/click", "Sound/arrow_shoot", "Sound/arrow_hit",
                            "Sound/fruit_smash", "Sound/explosion", "Sound/music_menu", "Sound/music_game"};
    ASSERT_FALSE(AudioClips::searchPaths().empty());
    const std::filesystem::path generated = AudioClips::searchPaths().front();
    // A fatal assertion leaves just this lambda, so the remaining paths are still checked, and the
    // trace names the one that failed.
    auto check = [&](const char* path, float minLength) {
        SCOPED_TRACE(path);
        auto file = AudioClips::findFile(path);
        ASSERT_TRUE(file.has_value());
        // Two steps up from a file such as Sound/shoot in the generated folder is that folder
        // itself, so a file found under another search path fails here.
        EXPECT_EQ(std::filesystem::path(*file).parent_path().parent_path(), generated);
        AudioClipPtr clip = AudioClips::load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->length(), minLength);
        bool audible = false;
        // Samples are 16-bit, so a peak above 1000 is about 3% of full scale; a silent or nearly
        // silent file does not pass.
        for (auto s : clip->samples()) audible = audible || s > 1000 || s < -1000;
        EXPECT_TRUE(audible);
    };
    for (const char* p : football) check(p, 0.03f);
    for (const char* p : others) check(p, 0.03f);
    for (const char* p : {"Sound/BG_crowd", "Sound/BG_Football_Menu", "Sound/BG_Football_Fast", "Sound/music_menu",
                          "Sound/music_game"})
        check(p, 3.0f);  // music and ambience loop, so they need some length
}

TEST(AudioClipDecode, AcceptsPcmWavAndRejectsDamage) {
    // Builds a minimal PCM file: the RIFF header with its size left at 0, a 16-byte fmt chunk of
    // format 1, then the data. Numbers go low byte first, as WAV requires.
    auto wav = [](int channels, int bits, int rate, std::vector<std::uint8_t> data) {
        std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0};
        auto p16 = [&](int v) { b.push_back(v & 255), b.push_back((v >> 8) & 255); };
        auto p32 = [&](int v) { p16(v & 0xffff), p16((v >> 16) & 0xffff); };
        p16(channels);
        p32(rate);
        p32(rate * channels * bits / 8);
        p16(channels * bits / 8);
        p16(bits);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        p32(static_cast<int>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    // Eight bytes over two channels make 4 frames, and at 4 frames a second they last 1 second.
    // Samples are interleaved, so index 2 is the left side of the second frame. 8-bit samples are
    // unsigned around 128: (255 - 128) << 8 = 32512.
    auto stereo8 = AudioClips::decodeWav("s8", wav(2, 8, 4, {128, 128, 255, 0, 128, 128, 128, 128}));
    ASSERT_NE(stereo8, nullptr);
    EXPECT_EQ(stereo8->frames(), 4);
    EXPECT_FLOAT_EQ(stereo8->length(), 1.0f);
    EXPECT_EQ(stereo8->samples()[2], 127 << 8);

    // Low byte first, 00 80 is 0x8000, the lowest 16-bit value, and ff 7f is 0x7fff, the highest.
    auto mono16 = AudioClips::decodeWav("m16", wav(1, 16, 2, {0x00, 0x80, 0xff, 0x7f}));
    ASSERT_NE(mono16, nullptr);
    EXPECT_EQ(mono16->samples()[0], -32768);
    EXPECT_EQ(mono16->samples()[1], 32767);

    // The pattern for the damaged files: those derived from it differ in one point, so a refusal
    // can be put down to that point.
    std::vector<std::uint8_t> good = wav(1, 16, 22050, {0, 0, 0, 0});
    std::vector<std::vector<std::uint8_t>> broken = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 20),  // cut inside fmt
        wav(3, 16, 22050, {0, 0}),                                   // three channels
        wav(1, 12, 22050, {0, 0}),                                   // odd sample width
        wav(1, 16, 0, {0, 0}),                                       // no rate
    };
    std::vector<std::uint8_t> notRiff = good;
    notRiff[0] = 'X';
    broken.push_back(notRiff);
    for (std::size_t i = 0; i < broken.size(); ++i) EXPECT_EQ(AudioClips::decodeWav("bad", broken[i]), nullptr) << i;
}

TEST(AudioDevices, RealDeviceFallsBackToNullWithoutSpeakers) {
    log::setEcho(false);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    log::Capture cap;
    auto dev = createAudioDevice(false);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->name(), "null");
    // Having no speakers is an ordinary case: it is told once as information, not as an error. The
    // counts are read before the second device is made, so they cover this fallback alone.
    EXPECT_EQ(cap.countLevel(LogLevel::Info), 1);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
    EXPECT_EQ(createAudioDevice(true)->name(), "null");
}

}  // namespace
}  // namespace dd
