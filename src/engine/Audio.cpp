/*
 * Plays sound effects and music in two ways: SilentAudio only keeps track of what would be playing
 * and logs each request, while SdlAudio drives SDL_mixer and passes every call to an inner
 * SilentAudio when the device could not be opened. Both hand out effect handles from
 * EffectChannels, which lets a late call on an old handle be told apart from the sound now on that
 * channel. Files are loaded on first use and kept until unloaded. A failed path is remembered, so
 * it is not tried again until it is unloaded. When all channels are busy, a new effect takes over
 * the one EffectChannels::oldest() picks.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace eng {

namespace {

// A handle holds the channel number plus one in its low 16 bits and the channel's generation above
// them.
constexpr int CHANNEL_BITS = 16;
constexpr EffectHandle CHANNEL_MASK = (EffectHandle{1} << CHANNEL_BITS) - 1;
// Channel numbers are stored plus one, and this limit keeps the largest stored value, 65534,
// within the 16-bit mask.
constexpr int MAX_CHANNELS = static_cast<int>(CHANNEL_MASK) - 1;

// NaN would pass through std::clamp unchanged, so it is turned into full volume first.
float clampVolume(float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f); }

// Expects a clamped volume. MIX_MAX_VOLUME is 128, so 0.5 becomes 64 and 0.3 becomes 38.
int toMixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

int clampChannels(int n) { return std::clamp(n, 1, MAX_CHANNELS); }

// The root is put only before a relative, non-empty path. With root "/data", "a.mp3" becomes
// "/data/a.mp3"; if that is missing but "/data/a.ogg" exists, the latter is returned. If neither
// exists the .mp3 name comes back and the caller's load fails on it.
std::string resolve(const AudioOptions& o, const std::string& path) {
    std::string file = o.root.empty() || path.empty() || std::filesystem::path(path).is_absolute()
                           ? path
                           : (std::filesystem::path(o.root) / path).string();
    // The game names its sounds .mp3; ours are OGG Vorbis at the same stem.
    std::error_code ec;
    if (file.ends_with(".mp3") && !std::filesystem::exists(file, ec)) {
        std::string ogg = file.substr(0, file.size() - 4) + ".ogg";
        if (std::filesystem::exists(ogg, ec)) return ogg;
    }
    return file;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
namespace detail {

// A negative count gives an empty table, on which oldest() and channelOf() return -1.
void EffectChannels::resize(int count) { slots_.resize(static_cast<size_t>(std::max(count, 0))); }

// Raising the generation makes any earlier handle for this channel stale. Example: channel 2 at
// generation 5 gives (5 << 16) | 3 = 327683. A channel outside the table throws, through at().
EffectHandle EffectChannels::assign(int channel, const std::string& path, bool loop) {
    Slot& s = slots_.at(static_cast<size_t>(channel));
    ++s.generation;
    s.handle = (s.generation << CHANNEL_BITS) | static_cast<EffectHandle>(channel + 1);
    // A running count rather than a time, so two starts never tie in oldest().
    s.started = ++starts_;
    s.loop = loop;
    s.path = path;
    return s.handle;
}

// Returns -1 for a handle that is empty, out of range or stale. The range is checked before
// indexing, and then the whole handle is compared, so a reused channel with a newer generation
// does not match.
int EffectChannels::channelOf(EffectHandle h) const {
    if (h == NO_EFFECT) return -1;
    auto channel = static_cast<int>(h & CHANNEL_MASK) - 1;
    if (channel < 0 || channel >= size()) return -1;
    return slots_[static_cast<size_t>(channel)].handle == h ? channel : -1;
}

// The generation stays as it is, so the next assign() still gives a handle different from the
// released one.
void EffectChannels::release(int channel) {
    Slot& s = slots_.at(static_cast<size_t>(channel));
    s.handle = NO_EFFECT;
    s.path.clear();
}

// Picks the channel to give up, or -1 when none is in use. Example: a loop started 1st, a one-shot
// 5th and a one-shot 3rd: the loop is taken first, the 5th replaces it for being a one-shot, then
// the 3rd replaces that for being earlier. A loop is chosen only when nothing but loops is in use.
int EffectChannels::oldest() const {
    int best = -1;
    bool bestLoops = true;
    for (int i = 0; i < size(); ++i) {
        const Slot& s = slots_[static_cast<size_t>(i)];
        if (s.handle == NO_EFFECT) continue;
        // A one-shot always beats a loop; among equals the earlier start goes.
        bool better = best < 0 || (bestLoops && !s.loop) ||
                      (bestLoops == s.loop && s.started < slots_[static_cast<size_t>(best)].started);
        if (better) {
            best = i;
            bestLoops = s.loop;
        }
    }
    return best;
}

void FailedFiles::report(const std::string& what, const std::string& path, const std::string& why) {
    // insert() reports whether the path was new, which limits the log to one warning per path
    // until it is forgotten.
    if (!paths_.insert(path).second) return;
    log::warn("Audio: cannot load {} '{}': {}", what, path, why);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
SilentAudio::SilentAudio(Options options) : options_(std::move(options)) {
    // Clamped before both tables are sized, because channels_ and state_ are indexed by the same
    // channel number and must stay equally long.
    options_.channels = clampChannels(options_.channels);
    channels_.resize(options_.channels);
    state_.assign(static_cast<size_t>(options_.channels), EffectState::STOPPED);
}

void SilentAudio::record(const char* op, const std::string& path, bool loop, EffectHandle h) {
    requests_.push_back(AudioRequest{op, path, loop, h});
}

// Stands in for loading: the first success is remembered in the given set and the disk is not
// asked again until the path is unloaded. Without checkFiles every path that has not failed counts
// as loaded. Failures are shared between effects and music.
bool SilentAudio::readable(const std::string& what, const std::string& path, std::set<std::string>& loaded) {
    if (loaded.count(path)) return true;
    if (failed_.has(path)) return false;
    if (options_.checkFiles) {
        std::string file = resolve(options_, path);
        std::error_code ec;
        // The file type is checked as well, since opening a directory as a stream can succeed on
        // some systems.
        bool ok = std::filesystem::is_regular_file(file, ec) && std::ifstream(file, std::ios::binary).good();
        if (!ok) {
            failed_.report(what, path, "no readable file");
            return false;
        }
    }
    loaded.insert(path);
    return true;
}

bool SilentAudio::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    return readable("effect", path, loadedEffects_);
}

// Takes the first stopped channel, and only when there is none the oldest one in use. A paused
// effect still occupies its channel.
EffectHandle SilentAudio::playEffect(const std::string& path, bool loop) {
    EffectHandle h = NO_EFFECT;
    if (readable("effect", path, loadedEffects_)) {
        auto free = std::find(state_.begin(), state_.end(), EffectState::STOPPED);
        int channel = free != state_.end() ? static_cast<int>(free - state_.begin()) : channels_.oldest();
        if (channel >= 0) {
            h = channels_.assign(channel, path, loop);
            state_[static_cast<size_t>(channel)] = EffectState::PLAYING;
        }
    }
    // Recorded last because the handle is known only now. A failed play is logged too, with
    // NO_EFFECT.
    record("playEffect", path, loop, h);
    return h;
}

// The request is recorded even if the handle is stale; nothing else happens then.
void SilentAudio::stopEffect(EffectHandle h) {
    record("stopEffect", {}, false, h);
    int c = channels_.channelOf(h);
    if (c < 0) return;
    state_[static_cast<size_t>(c)] = EffectState::STOPPED;
    channels_.release(c);
}

void SilentAudio::pauseEffect(EffectHandle h) {
    record("pauseEffect", {}, false, h);
    int c = channels_.channelOf(h);
    if (c >= 0 && state_[static_cast<size_t>(c)] == EffectState::PLAYING)
        state_[static_cast<size_t>(c)] = EffectState::PAUSED;
}

// Only a paused effect goes on; one that has stopped is not brought back.
void SilentAudio::resumeEffect(EffectHandle h) {
    record("resumeEffect", {}, false, h);
    int c = channels_.channelOf(h);
    if (c >= 0 && state_[static_cast<size_t>(c)] == EffectState::PAUSED)
        state_[static_cast<size_t>(c)] = EffectState::PLAYING;
}

EffectState SilentAudio::effectState(EffectHandle h) const {
    int c = channels_.channelOf(h);
    return c < 0 ? EffectState::STOPPED : state_[static_cast<size_t>(c)];
}

void SilentAudio::stopAllEffects() {
    record("stopAllEffects");
    for (int c = 0; c < channels_.size(); ++c) {
        state_[static_cast<size_t>(c)] = EffectState::STOPPED;
        channels_.release(c);
    }
}

void SilentAudio::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& s : state_)
        if (s == EffectState::PLAYING) s = EffectState::PAUSED;
}

// Also resumes effects that were paused one by one, as no record is kept of who paused them.
void SilentAudio::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& s : state_)
        if (s == EffectState::PAUSED) s = EffectState::PLAYING;
}

// Stops each channel that holds this path before dropping it. Forgetting the failure lets a file
// that has since appeared be tried again.
void SilentAudio::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    for (int c = 0; c < channels_.size(); ++c) {
        if (channels_.inUse(c) && channels_.pathOf(c) == path) {
            state_[static_cast<size_t>(c)] = EffectState::STOPPED;
            channels_.release(c);
        }
    }
    loadedEffects_.erase(path);
    failed_.forget(path);
}

void SilentAudio::setEffectsVolume(float volume) {
    record("setEffectsVolume");
    effectsVolume_ = clampVolume(volume);
}

bool SilentAudio::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
    return readable("music", path, loadedMusic_);
}

// Asking for the piece that is already on keeps its position: it resumes if paused and does not
// count as a new start. If the new piece is not readable, the current one carries on.
bool SilentAudio::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, loop);
    if (path == music_ && musicState_ != EffectState::STOPPED) {
        musicState_ = EffectState::PLAYING;
        return true;
    }
    if (!readable("music", path, loadedMusic_)) return false;
    music_ = path;
    musicState_ = EffectState::PLAYING;
    ++musicStarts_;
    return true;
}

void SilentAudio::stopMusic() {
    record("stopMusic");
    music_.clear();
    musicState_ = EffectState::STOPPED;
}

void SilentAudio::pauseMusic() {
    record("pauseMusic");
    if (musicState_ == EffectState::PLAYING) musicState_ = EffectState::PAUSED;
}

void SilentAudio::resumeMusic() {
    record("resumeMusic");
    if (musicState_ == EffectState::PAUSED) musicState_ = EffectState::PLAYING;
}

void SilentAudio::unloadMusic(const std::string& path) {
    record("unloadMusic", path);
    if (path == music_) {
        music_.clear();
        musicState_ = EffectState::STOPPED;
    }
    loadedMusic_.erase(path);
    failed_.forget(path);
}

void SilentAudio::setMusicVolume(float volume) {
    record("setMusicVolume");
    musicVolume_ = clampVolume(volume);
}

// Mimics an effect reaching its end by itself. The slot is not released, so the handle still
// resolves and reports STOPPED until the channel is reused.
void SilentAudio::finishEffect(EffectHandle h) {
    int c = channels_.channelOf(h);
    if (c >= 0) state_[static_cast<size_t>(c)] = EffectState::STOPPED;
}

// The name stays in music_, but the STOPPED state makes the next playMusic() of the same path a
// fresh start.
void SilentAudio::finishMusic() { musicState_ = EffectState::STOPPED; }

std::vector<std::string> SilentAudio::playedEffects() const {
    std::vector<std::string> out;
    // Plays that got no channel or no file carry NO_EFFECT and are left out.
    for (const auto& r : requests_)
        if (r.op == "playEffect" && r.handle != NO_EFFECT) out.push_back(r.path);
    return out;
}

// ---------------------------------------------------------------------------------------------
namespace {
// SDL_mixer has one device and one channel table per process.
bool deviceHeld = false;
}  // namespace

// Keeps the rule the other methods depend on: whenever open_ is false, silent_ exists.
SdlAudio::SdlAudio(AudioOptions options) : options_(std::move(options)) {
    options_.channels = clampChannels(options_.channels);
    open_ = openDevice();
    if (!open_) {
        SilentAudio::Options silent;
        // Copies only the shared base part of the options. File checks are then turned on, so a
        // missing sound still gives false or NO_EFFECT without a device.
        static_cast<AudioOptions&>(silent) = options_;
        silent.checkFiles = true;
        silent_ = std::make_unique<SilentAudio>(silent);
    }
}

// Each failing step undoes the ones before it, and deviceHeld is set only at the end. A false
// result therefore leaves nothing for the destructor, which returns early when open_ is false.
bool SdlAudio::openDevice() {
    if (deviceHeld) {
        log::warn("Audio: the device is held by another SdlAudio; this one stays silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("Audio: no audio ({}); playing silently", SDL_GetError());
        return false;
    }
    constexpr int decoders = MIX_INIT_OGG | MIX_INIT_MP3;
    // A missing decoder is not fatal, since files in the other format can still play.
    if ((Mix_Init(decoders) & decoders) != decoders) log::info("Audio: some decoders are missing: {}", Mix_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warn("Audio: cannot open the audio device ({}); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int n = Mix_AllocateChannels(options_.channels);
    // Sized by what the mixer granted, not by what was asked for, so table and mixer agree on
    // channel numbers.
    channels_.resize(n);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    deviceHeld = true;
    log::info("Audio: {} on '{}', {} channels", MIX_DEFAULT_FREQUENCY, SDL_GetCurrentAudioDriver(), n);
    return true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // The order counts: playback stops before the sample data is freed, and the data is freed
    // before the mixer closes. The device flag is cleared last, when another SdlAudio can open it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    for (auto& [path, m] : musics_) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceHeld = false;
}

// Returns null if the file cannot be loaded. The chunk stays owned by chunks_, so the pointer
// holds only until unloadEffect() or destruction.
Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    if (failedEffects_.has(path)) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(resolve(options_, path).c_str());
    if (!c) {
        failedEffects_.report("effect", path, Mix_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

// Works like chunk(), but with its own failure list, so a path that failed as an effect can still
// be tried as music.
Mix_Music* SdlAudio::musicFor(const std::string& path) {
    if (auto it = musics_.find(path); it != musics_.end()) return it->second;
    if (failedMusic_.has(path)) return nullptr;
    Mix_Music* m = Mix_LoadMUS(resolve(options_, path).c_str());
    if (!m) {
        failedMusic_.report("music", path, Mix_GetError());
        return nullptr;
    }
    musics_[path] = m;
    return m;
}

bool SdlAudio::preloadEffect(const std::string& path) {
    if (!open_) return silent_->preloadEffect(path);
    return chunk(path) != nullptr;
}

EffectHandle SdlAudio::playEffect(const std::string& path, bool loop) {
    if (!open_) return silent_->playEffect(path, loop);
    Mix_Chunk* c = chunk(path);
    if (!c) return NO_EFFECT;
    // The mixer counts extra repeats for effects: 0 plays once, -1 repeats forever.
    int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, c, loops);
    if (channel < 0) {
        // No channel was free. The victim is halted and its channel reused; assign() below then
        // makes the victim's handle stale.
        int victim = channels_.oldest();
        if (victim >= 0) {
            Mix_HaltChannel(victim);
            channel = Mix_PlayChannel(victim, c, loops);
        }
    }
    // Covers both a failed start and a channel number beyond the table, which assign() would
    // answer with an exception.
    if (channel < 0 || channel >= channels_.size()) {
        log::warn("Audio: cannot play '{}': {}", path, Mix_GetError());
        return NO_EFFECT;
    }
    return channels_.assign(channel, path, loop);
}

void SdlAudio::stopEffect(EffectHandle h) {
    if (!open_) return silent_->stopEffect(h);
    int c = channels_.channelOf(h);
    if (c < 0) return;
    Mix_HaltChannel(c);
    channels_.release(c);
}

void SdlAudio::pauseEffect(EffectHandle h) {
    if (!open_) return silent_->pauseEffect(h);
    if (int c = channels_.channelOf(h); c >= 0) Mix_Pause(c);
}

void SdlAudio::resumeEffect(EffectHandle h) {
    if (!open_) return silent_->resumeEffect(h);
    if (int c = channels_.channelOf(h); c >= 0) Mix_Resume(c);
}

// An effect that ended by itself keeps its slot, so the mixer is asked whether the channel is
// still active. Mix_Playing() is also true for a paused channel, which is why pause is tested
// second.
EffectState SdlAudio::effectState(EffectHandle h) const {
    if (!open_) return silent_->effectState(h);
    int c = channels_.channelOf(h);
    if (c < 0 || !Mix_Playing(c)) return EffectState::STOPPED;
    return Mix_Paused(c) ? EffectState::PAUSED : EffectState::PLAYING;
}

void SdlAudio::stopAllEffects() {
    if (!open_) return silent_->stopAllEffects();
    Mix_HaltChannel(-1);
    for (int c = 0; c < channels_.size(); ++c) channels_.release(c);
}

void SdlAudio::pauseAllEffects() {
    if (!open_) return silent_->pauseAllEffects();
    Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (!open_) return silent_->resumeAllEffects();
    Mix_Resume(-1);
}

// Channels using the chunk are halted before it is freed, because the mixer reads its samples
// while playing.
void SdlAudio::unloadEffect(const std::string& path) {
    if (!open_) return silent_->unloadEffect(path);
    for (int c = 0; c < channels_.size(); ++c) {
        if (channels_.inUse(c) && channels_.pathOf(c) == path) {
            Mix_HaltChannel(c);
            channels_.release(c);
        }
    }
    if (auto it = chunks_.find(path); it != chunks_.end()) {
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }
    failedEffects_.forget(path);
}

void SdlAudio::setEffectsVolume(float volume) {
    if (!open_) return silent_->setEffectsVolume(volume);
    effectsVolume_ = clampVolume(volume);
    // Channel -1 means all channels, so effects already playing change too.
    Mix_Volume(-1, toMixVolume(effectsVolume_));
}

float SdlAudio::effectsVolume() const { return open_ ? effectsVolume_ : silent_->effectsVolume(); }

bool SdlAudio::preloadMusic(const std::string& path) {
    if (!open_) return silent_->preloadMusic(path);
    return musicFor(path) != nullptr;
}

bool SdlAudio::playMusic(const std::string& path, bool loop) {
    if (!open_) return silent_->playMusic(path, loop);
    // Mix_PlayingMusic() is also true while paused, so this covers both cases. A piece that has
    // ended falls through and starts again.
    if (path == music_ && Mix_PlayingMusic()) {
        if (Mix_PausedMusic()) Mix_ResumeMusic();
        return true;
    }
    Mix_Music* m = musicFor(path);
    // Returns before the halt below, so a failed load leaves the current music playing.
    if (!m) return false;
    Mix_HaltMusic();
    // For music 1 is "play once"; -1 repeats forever.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log::warn("Audio: cannot play music '{}': {}", path, Mix_GetError());
        // The previous piece was already halted, so no name may remain as the current one.
        music_.clear();
        return false;
    }
    music_ = path;
    return true;
}

void SdlAudio::stopMusic() {
    if (!open_) return silent_->stopMusic();
    Mix_HaltMusic();
    music_.clear();
}

void SdlAudio::pauseMusic() {
    if (!open_) return silent_->pauseMusic();
    if (Mix_PlayingMusic()) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (!open_) return silent_->resumeMusic();
    if (Mix_PausedMusic()) Mix_ResumeMusic();
}

// Paused music counts as playing for the mixer, so both questions are needed to tell the two
// states apart.
bool SdlAudio::isMusicPlaying() const {
    if (!open_) return silent_->isMusicPlaying();
    return !music_.empty() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlAudio::isMusicPaused() const {
    if (!open_) return silent_->isMusicPaused();
    return !music_.empty() && Mix_PlayingMusic() && Mix_PausedMusic();
}

std::string SdlAudio::currentMusic() const { return open_ ? music_ : silent_->currentMusic(); }

void SdlAudio::unloadMusic(const std::string& path) {
    if (!open_) return silent_->unloadMusic(path);
    // Stopped first so that music_ does not go on naming a piece that has been freed.
    if (path == music_) stopMusic();
    if (auto it = musics_.find(path); it != musics_.end()) {
        Mix_FreeMusic(it->second);
        musics_.erase(it);
    }
    failedMusic_.forget(path);
}

void SdlAudio::setMusicVolume(float volume) {
    if (!open_) return silent_->setMusicVolume(volume);
    musicVolume_ = clampVolume(volume);
    Mix_VolumeMusic(toMixVolume(musicVolume_));
}

float SdlAudio::musicVolume() const { return open_ ? musicVolume_ : silent_->musicVolume(); }

}  // namespace eng
