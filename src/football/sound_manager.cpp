/*
 * Keeps one child object with an audio source per sound, in separate tables for effects and
 * background tracks, and builds each on first request. Playing, switching and pausing all end in
 * recheckAllSound, which copies the two switches onto the mute flags of the sources. Muted sources
 * keep playing silently, so a track is heard again at once when its switch returns. The public
 * setters save the player's choice, while the private ones only apply a value. Table entries can
 * outlive their objects, so each is tested before use.
 */
#include "football/sound_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/store/prefs.h"

namespace dd {
namespace {
// The map is sorted by key, so the list follows the enum's values; entries whose object is gone
// are copied too.
List<Ref<GameObject>> soundObjects(const std::map<SOUND_NAME, Ref<GameObject>>& made) {
    List<Ref<GameObject>> out;
    for (const auto& [name, object] : made) out.push_back(object);
    return out;
}
}  // namespace

namespace {
// A missing object and a missing source give the same empty result, so callers need one test for
// both.
Ref<AudioSource> sourceOf(const Ref<GameObject>& go) {
    GameObject* g = go.get();
    return g ? g->getComponent<AudioSource>() : Ref<AudioSource>();
}
}  // namespace

// A new sound needs a case here besides its entries in the enum and its name table; without one it
// takes the default and has no clip.
std::string SoundManager::soundPath(SOUND_NAME name) {
    switch (name) {
        case SOUND_NAME::Shoot: return "Sound/shoot";
        case SOUND_NAME::GoalKeeper_Catch: return "Sound/goalkeeper_catch";
        case SOUND_NAME::Whistle: return "Sound/whistle";
        case SOUND_NAME::Crowd_Goal: return "Sound/crowd_goal";
        case SOUND_NAME::Crowd_Out: return "Sound/crowd_out";
        case SOUND_NAME::Button: return "Sound/button";
        case SOUND_NAME::Ball_Hit_Bar: return "Sound/ball_hit_bar";
        case SOUND_NAME::Ball_Hit_Net: return "Sound/ball_hit_net";
        case SOUND_NAME::Ball_Hit_Player_Wall: return "Sound/ball_hit_player_wall";
        case SOUND_NAME::Ball_Hit_Goal: return "Sound/ball_hit_goal_signal";
        case SOUND_NAME::Ball_Hit_Goal_Extra: return "Sound/ball_hit_goal_extra_signal";
        case SOUND_NAME::BG_Crowd: return "Sound/BG_crowd";
        case SOUND_NAME::BG_Menu: return "Sound/BG_Football_Menu";
        case SOUND_NAME::BG_Menu1: return "Sound/BG_Football_Fast";
        default: return "";
    }
}

AudioClipPtr SoundManager::getSound(SOUND_NAME name) {
    const std::string path = soundPath(name);
    if (path.empty()) return nullptr;
    return AudioClips::load(path);
}

// The stored values go straight into the fields, since using the setters would save them again and
// raise the re-check event.
void SoundManager::Awake() {
    share = this;
    soundBG.clear();
    soundSFX.clear();
    currentThemeSound = SOUND_NAME::None;
    _backUpStateSFX = true;
    _backUpStateBG = true;
    // The player's choice outlives the scene; without one the scene's values stand.
    if (Prefs::hasKey(kSFXKey)) isSFXOn = Prefs::getInt(kSFXKey, 1) != 0;
    if (Prefs::hasKey(kBGKey)) isBGMusicOn = Prefs::getInt(kBGKey, 1) != 0;
}

// Copies the switches as loaded, so a recoverSoundState that comes before the first silencing
// keeps the player's choice instead of turning both on.
void SoundManager::Start() {
    _backUpStateSFX = isSFXOn;
    _backUpStateBG = isBGMusicOn;
}

void SoundManager::setIsSFXOn(bool on) {
    Prefs::setInt(kSFXKey, on ? 1 : 0);
    setSFXSwitch(on);
}

void SoundManager::setIsBGMusicOn(bool on) {
    Prefs::setInt(kBGKey, on ? 1 : 0);
    setBGSwitch(on);
}

// Temporary silences go through these, so a pause never overwrites the player's stored choice.
void SoundManager::setSFXSwitch(bool on) {
    isSFXOn = on;
    recheckAllSound();
}

void SoundManager::setBGSwitch(bool on) {
    isBGMusicOn = on;
    recheckAllSound();
}

// The object becomes a child of the manager, so it shares the manager's lifetime. It has no clip
// yet: callers set one and start the source themselves, which is why playOnAwake is off.
Ref<GameObject> SoundManager::makeSoundObject(SOUND_NAME name) {
    GameObject& go = GameObject::create("AudioSource");
    auto& src = go.addComponent<AudioSource>();
    src.playOnAwake = false;
    src.spatialBlend = 0;
    go.transform().setParent(&transform(), false);
    const char* n = EnumNames<SOUND_NAME>::info().nameOf(static_cast<int>(name));
    // A value missing from the name table still gets a usable object name.
    go.setName(n ? n : "None");
    return &go;
}

// A repeated effect restarts its one source, so it does not overlap itself, while different
// effects can sound together.
Ref<GameObject> SoundManager::playSoundSFX(SOUND_NAME name) {
    if (auto it = soundSFX.find(name); it != soundSFX.end()) {
        if (it->second) {
            if (auto src = sourceOf(it->second)) src->play();
            recheckAllSound();
            return it->second;
        }
        // The object was destroyed elsewhere; its entry is dropped and a fresh one is made below.
        soundSFX.erase(it);
    }
    Ref<GameObject> go = makeSoundObject(name);
    auto src = sourceOf(go);
    src->setClip(getSound(name));
    soundSFX[name] = go;
    src->spatialBlend = 0;
    src->loop = false;
    src->play();
    // A new source starts unmuted, so the switches are applied at once; otherwise the first play
    // of an effect would be heard with effects off.
    recheckAllSound();
    return go;
}

Ref<GameObject> SoundManager::playSoundBackGround(SOUND_NAME name) {
    // Besides saving work, this keeps the stop block below from silencing the track just started,
    // as old and new would be the same entry.
    if (name == currentThemeSound) return {};
    Ref<GameObject> found;
    if (auto it = soundBG.find(name); it != soundBG.end()) {
        if (it->second) {
            found = it->second;
            if (auto src = sourceOf(found)) {
                src->play();
                // A reused track returns to full volume in case it was changed since its last
                // play.
                src->volume = 1;
            }
        } else {
            soundBG.erase(it);
        }
    }
    if (!found) {
        found = makeSoundObject(name);
        soundBG[name] = found;
        auto src = sourceOf(found);
        src->setClip(getSound(name));
        src->loop = true;
        src->spatialBlend = 0;
        src->volume = 1;
        src->play();
    }
    // The old track is stopped but kept for reuse. With BG_Menu playing, a request for BG_Crowd
    // starts BG_Crowd, stops BG_Menu and then updates currentThemeSound, which must hold the old
    // name until this block is done.
    if (currentThemeSound != SOUND_NAME::None) {
        if (auto it = soundBG.find(currentThemeSound); it != soundBG.end()) {
            if (it->second) {
                if (auto src = sourceOf(it->second)) src->stop();
            } else {
                soundBG.erase(it);
            }
        }
    }
    currentThemeSound = name;
    recheckAllSound();
    return found;
}

// Runs on every play as well as on switch changes, so the event is raised often. A handler that
// plays a sound would come back in here before the first pass has finished.
void SoundManager::recheckAllSound() {
    EventRecheckAllSound(isBGMusicOn, isSFXOn);
    if (isBGMusicOn) unMuteAllCurrentBGMusic();
    else muteAllBGMusic();
    if (isSFXOn) unMuteAllCurrentSFX();
    else muteAllSFXMusic();
}

// Entries without a live source are skipped and left in the table; the play methods remove them
// when that sound is next asked for.
void SoundManager::setMuteAll(std::map<SOUND_NAME, Ref<GameObject>>& table, bool mute) {
    for (auto& [name, go] : table) {
        if (auto src = sourceOf(go)) src->mute = mute;
    }
}

void SoundManager::muteAllBGMusic() { setMuteAll(soundBG, true); }
void SoundManager::unMuteAllCurrentBGMusic() { setMuteAll(soundBG, false); }
void SoundManager::muteAllSFXMusic() { setMuteAll(soundSFX, true); }
void SoundManager::unMuteAllCurrentSFX() { setMuteAll(soundSFX, false); }

// The switches are saved before they go off, since the setters overwrite them. Each setter
// re-checks all sounds, so listeners hear of this twice. Calls pair with recoverSoundState: the
// backup holds one state, not a stack.
void SoundManager::turnOffSoundTemporary() {
    _backUpStateSFX = isSFXOn;
    _backUpStateBG = isBGMusicOn;
    setSFXSwitch(false);
    setBGSwitch(false);
}

void SoundManager::recoverSoundState() {
    setSFXSwitch(_backUpStateSFX);
    setBGSwitch(_backUpStateBG);
}

// With the tables empty, the next request for a sound builds a new object, and the switches no
// longer reach the old ones.
void SoundManager::clearAll() {
    soundBG.clear();
    soundSFX.clear();
}

// Pausing and resuming the application must alternate for the saved switches to come back as they
// were.
void SoundManager::OnApplicationPause(bool paused) {
    log::info(std::string("Pause : ") + (paused ? "True" : "False"));
    if (paused) turnOffSoundTemporary();
    else recoverSoundState();
}

// Goes through share rather than this object, and does nothing when there is no shared instance.
void SoundManager::onClick_Button() {
    if (SoundManager* s = share.get()) s->playSoundSFX(SOUND_NAME::Button);
}

DD_REGISTER(SoundManager) {
    t.staticField("share", &SoundManager::share, true);
    t.event("EventRecheckAllSound", &SoundManager::EventRecheckAllSound);
    // The sound objects made so far, in the order of SOUND_NAME.
    t.property("soundBG", [](SoundManager& m) { return soundObjects(m.soundBG); }, nullptr);
    t.property("soundSFX", [](SoundManager& m) { return soundObjects(m.soundSFX); }, nullptr);
    // The resource path of the clip that plays for a sound; empty when it cannot be loaded.
    t.staticOp("getSound", +[](SOUND_NAME name) {
        AudioClipPtr clip = SoundManager::getSound(name);
        return clip ? clip->name() : std::string();
    });
    t.field("isSFXOn", &SoundManager::isSFXOn);
    t.field("isBGMusicOn", &SoundManager::isBGMusicOn);
    t.field("currentThemeSound", &SoundManager::currentThemeSound, false);
    t.field("_backUpStateSFX", &SoundManager::_backUpStateSFX, false);
    t.field("_backUpStateBG", &SoundManager::_backUpStateBG, false);
    // Writing these two properties saves and applies the switch; the fields isSFXOn and
    // isBGMusicOn above only take the value, which reaches the sources at the next re-check.
    t.property("IsSFXOn", &SoundManager::IsSFXOn, &SoundManager::setIsSFXOn);
    t.property("IsBGMusicOn", &SoundManager::IsBGMusicOn, &SoundManager::setIsBGMusicOn);
    t.op("playSoundSFX", &SoundManager::playSoundSFX);
    t.op("playSoundBackGround", &SoundManager::playSoundBackGround);
    t.op("recheckAllSound", &SoundManager::recheckAllSound);
    t.op("muteAllBGMusic", &SoundManager::muteAllBGMusic);
    t.op("unMuteAllCurrentBGMusic", &SoundManager::unMuteAllCurrentBGMusic);
    t.op("muteAllSFXMusic", &SoundManager::muteAllSFXMusic);
    t.op("unMuteAllCurrentSFX", &SoundManager::unMuteAllCurrentSFX);
    t.op("turnOffSoundTemporary", &SoundManager::turnOffSoundTemporary);
    t.op("recoverSoundState", &SoundManager::recoverSoundState);
    t.op("clearAll", &SoundManager::clearAll);
    t.op("onClick_Button", &SoundManager::onClick_Button);
}

}  // namespace dd
