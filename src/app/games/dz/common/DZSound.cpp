/*
 * Plays effects and music through a replaceable audio backend, subject to the player's settings
 * and a voice flag. Settings source, backend and current music name live in function-local
 * statics, created on first use and shared by all callers. File names pass through audioPath() on
 * their way to the backend, while the music name is remembered as the caller gave it.
 */
#include "app/games/dz/common/DZSound.h"

namespace felt {

bool GLOBALE_IS_VOICE_IN_USE = false;

namespace {

std::function<SoundSettings()>& settingsSource() {
    static std::function<SoundSettings()> source;
    return source;
}

SoundSettings currentSettings() {
    const auto& source = settingsSource();
    return source ? source() : SoundSettings{};
}

// Starts with a silent backend, and setAudio() replaces null with another, so audio() can
// dereference the slot unchecked.
std::shared_ptr<eng::Audio>& audioSlot() {
    static std::shared_ptr<eng::Audio> audio = std::make_shared<eng::SilentAudio>();
    return audio;
}

std::optional<std::string>& musicNameSlot() {
    static std::optional<std::string> name;
    return name;
}

// Our audio looks files up under the resource folder, which the music names already carry.
std::string audioPath(std::string_view file) {
    constexpr std::string_view RES = "res/";
    if (file.substr(0, RES.size()) == RES) file.remove_prefix(RES.size());
    return std::string(file);
}

// An unknown key gives an empty view.
std::string_view lookUp(std::string_view key, const auto& table) {
    for (const auto& e : table)
        if (e.key == key) return e.file;
    return {};
}

}  // namespace

void setSoundSettingsSource(std::function<SoundSettings()> source) { settingsSource() = std::move(source); }
// Only the value 1 switches a sound kind off. The source is asked at each call, so a changed
// setting counts from the next one.
bool GLOBAL_MUSIC_ENABLE() { return currentSettings().music != 1; }
bool GLOBAL_EFFECT_ENABLE() { return currentSettings().musiceffect != 1; }
bool GLOBAL_VOICE_ENABLE() { return currentSettings().voice != 1; }

std::string_view DZSound::effectFile(std::string_view key) { return lookUp(key, DZ_SOUND_EFFECT_FILES); }
std::string_view DZSound::musicFile(std::string_view key) { return lookUp(key, DZ_SOUND_MUSIC_FILES); }

void DZSound::setAudio(std::shared_ptr<eng::Audio> audio) {
    audioSlot() = audio ? std::move(audio) : std::make_shared<eng::SilentAudio>();
}

eng::Audio& DZSound::audio() { return *audioSlot(); }

eng::EffectHandle DZSound::playEffect(std::string_view file, bool loop) {
    // The flag blocks new sounds only; those already playing go on.
    if (GLOBALE_IS_VOICE_IN_USE || !GLOBAL_EFFECT_ENABLE()) return eng::NO_EFFECT;
    return audio().playEffect(audioPath(file), loop);
}

void DZSound::stopEffect(eng::EffectHandle handle) {
    // playEffect() returns NO_EFFECT when it refuses, so callers may hand its result back here
    // unchecked.
    if (handle != eng::NO_EFFECT) audio().stopEffect(handle);
}

void DZSound::playMusic(std::string_view file, bool loop) {
    if (GLOBALE_IS_VOICE_IN_USE || !GLOBAL_MUSIC_ENABLE()) return;
    auto& name = musicNameSlot();
    // Asking for the music already playing lets it run on instead of restarting it. The name alone
    // is not enough, because stopMusic() leaves it set.
    if (!(name && *name == file && audio().isMusicPlaying())) audio().playMusic(audioPath(file), loop);
    name = std::string(file);
}

void DZSound::resumeMusic() {
    if (GLOBAL_MUSIC_ENABLE()) audio().resumeMusic();
}

void DZSound::pauseMusic() { audio().pauseMusic(); }
void DZSound::stopMusic() { audio().stopMusic(); }
void DZSound::pauseAllEffects() { audio().pauseAllEffects(); }
void DZSound::stopAllEffects() { audio().stopAllEffects(); }

void DZSound::preLoadSoundResouce() {
    // Preloading ignores the settings and the voice flag.
    for (const auto& e : DZ_SOUND_EFFECT_FILES) audio().preloadEffect(audioPath(e.file));
    for (const auto& e : DZ_SOUND_MUSIC_FILES) audio().preloadMusic(audioPath(e.file));
}

const std::optional<std::string>& DZSound::musicName() { return musicNameSlot(); }

// Clears only the name and the flag; the backend, the settings source and any running sound stay
// as they are.
void DZSound::reset() {
    musicNameSlot().reset();
    GLOBALE_IS_VOICE_IN_USE = false;
}

}  // namespace felt
