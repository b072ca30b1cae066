// SoundManager: the football scene's sound player. Each sound is loaded by resource path the
// first time it is asked for and gets its own child object with one two-dimensional audio
// source, reused afterwards. Two switches, background music and effects, mute everything
// made so far; both are kept in the progress store, and the application's pause silences
// the manager until it resumes. Depends on core, audio, store.
#pragma once
#include <map>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace dd {

enum class SOUND_NAME {
    Shoot = 0,
    GoalKeeper_Catch = 1,
    Whistle = 2,
    Crowd_Goal = 3,
    Crowd_Out = 4,
    Button = 5,
    Ball_Hit_Bar = 6,
    Ball_Hit_Net = 7,
    Ball_Hit_Player_Wall = 8,
    Ball_Hit_Goal = 9,
    Ball_Hit_Goal_Extra = 10,
    BG_Crowd = 11,
    BG_Menu = 12,
    BG_Menu1 = 13,
    None = 14,
};
DD_ENUM(SOUND_NAME, {"Shoot", 0}, {"GoalKeeper_Catch", 1}, {"Whistle", 2}, {"Crowd_Goal", 3}, {"Crowd_Out", 4},
        {"Button", 5}, {"Ball_Hit_Bar", 6}, {"Ball_Hit_Net", 7}, {"Ball_Hit_Player_Wall", 8}, {"Ball_Hit_Goal", 9},
        {"Ball_Hit_Goal_Extra", 10}, {"BG_Crowd", 11}, {"BG_Menu", 12}, {"BG_Menu1", 13}, {"None", 14})

class SoundManager : public Behaviour {
    DD_OBJECT(SoundManager, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<SoundManager> share;
    /// Raised with (music on, effects on) at the start of every re-check.
    static inline Signal<bool, bool> EventRecheckAllSound;
    /// Store keys of the two switches (1 on, 0 off).
    static constexpr const char* kSFXKey = "SoundSFXOn";
    static constexpr const char* kBGKey = "SoundBGMusicOn";

    std::map<SOUND_NAME, Ref<GameObject>> soundBG;
    std::map<SOUND_NAME, Ref<GameObject>> soundSFX;
    SOUND_NAME currentThemeSound = SOUND_NAME::None;
    bool isSFXOn = true;
    bool isBGMusicOn = true;
    bool _backUpStateSFX = true;
    bool _backUpStateBG = true;

    bool IsSFXOn() const { return isSFXOn; }
    /// Stores the switch (also in the progress store) and re-checks every sound.
    void setIsSFXOn(bool on);
    bool IsBGMusicOn() const { return isBGMusicOn; }
    void setIsBGMusicOn(bool on);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    /// Plays an effect from its start; returns its sound object.
    Ref<GameObject> playSoundSFX(SOUND_NAME name);
    /// Switches the looping background track; null when that track already plays.
    Ref<GameObject> playSoundBackGround(SOUND_NAME name);
    /// Applies both switches to every sound object made so far.
    void recheckAllSound();
    void muteAllBGMusic();
    void unMuteAllCurrentBGMusic();
    void muteAllSFXMusic();
    void unMuteAllCurrentSFX();
    /// Silences everything, remembering the switches for recoverSoundState.
    void turnOffSoundTemporary();
    void recoverSoundState();
    /// Forgets every sound object without destroying it.
    void clearAll();
    /// The clip of a sound, or null (None and unknown values have no clip).
    static AudioClipPtr getSound(SOUND_NAME name);
    /// The resource path of a sound; "" for None and anything above 13.
    static std::string soundPath(SOUND_NAME name);
    /// Plays the button click through the shared instance (for button bindings).
    void onClick_Button();

private:
    Ref<GameObject> makeSoundObject(SOUND_NAME name);
    void setMuteAll(std::map<SOUND_NAME, Ref<GameObject>>& table, bool mute);
    void setSFXSwitch(bool on);
    void setBGSwitch(bool on);
};

}  // namespace dd
