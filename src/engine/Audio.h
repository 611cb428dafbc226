#pragma once
// Sound effects and music behind one interface. SdlAudio mixes through SDL_mixer; SilentAudio
// plays nothing but answers exactly as SdlAudio would, and records what the game asked for.
//
// Paths are file paths; a relative one is taken under Options::root when that is set.
// A file that is missing or cannot be decoded is logged once and then skipped quietly
// (handle 0, false) until unloadEffect / unloadMusic forgets it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// One playing of an effect. Handles are never reused, so an old handle cannot reach the sound
// that later took its channel. 0 is "nothing was played".
using EffectHandle = std::uint64_t;
inline constexpr EffectHandle NO_EFFECT = 0;

enum class EffectState { STOPPED, PLAYING, PAUSED };

class Audio {
public:
    virtual ~Audio() = default;

    // --- effects: short sounds, each on a channel of its own. When every channel is busy the
    // oldest non-looping effect (else the oldest effect) gives its channel up.
    virtual bool preloadEffect(const std::string& path) = 0;
    virtual EffectHandle playEffect(const std::string& path, bool loop = false) = 0;
    // The handle calls do nothing for 0, a finished effect, or a stale handle.
    virtual void stopEffect(EffectHandle h) = 0;
    virtual void pauseEffect(EffectHandle h) = 0;
    virtual void resumeEffect(EffectHandle h) = 0;
    virtual EffectState effectState(EffectHandle h) const = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    // Resumes every paused effect, also those paused one by one.
    virtual void resumeAllEffects() = 0;
    // Stops the effects playing the file, frees it and forgets that it failed to load.
    virtual void unloadEffect(const std::string& path) = 0;
    // 0..1, clamped; applies to the effects playing now and later.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    // --- music: one stream at a time
    virtual bool preloadMusic(const std::string& path) = 0;
    // Asking for the music already playing keeps it going (a paused one resumes); other music
    // replaces it. Returns false when the file cannot be played.
    virtual bool playMusic(const std::string& path, bool loop = true) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music plays and is not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual bool isMusicPaused() const = 0;
    // The music last started and not stopped since ("" for none); it may have run out.
    virtual std::string currentMusic() const = 0;
    virtual void unloadMusic(const std::string& path) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;
};

struct AudioOptions {
    int channels = 16;  // effects mixed at once
    std::string root;   // where relative paths are looked up ("" = as given)
};

namespace detail {

// Which playing owns each channel. A handle is generation << 16 | (channel + 1), with a
// generation per channel that only grows, so no handle is ever handed out twice.
class EffectChannels {
public:
    explicit EffectChannels(int count = 0) { resize(count); }
    void resize(int count);
    int size() const { return static_cast<int>(slots_.size()); }
    EffectHandle assign(int channel, const std::string& path, bool loop);
    // The channel the handle still owns, or -1.
    int channelOf(EffectHandle h) const;
    void release(int channel);
    bool inUse(int channel) const { return slots_[static_cast<size_t>(channel)].handle != NO_EFFECT; }
    const std::string& pathOf(int channel) const { return slots_[static_cast<size_t>(channel)].path; }
    // The channel to take when none is free: the oldest non-looping, else the oldest; -1 if empty.
    int oldest() const;

private:
    struct Slot {
        EffectHandle handle = NO_EFFECT;
        std::uint64_t generation = 0;
        std::uint64_t started = 0;
        bool loop = false;
        std::string path;
    };
    std::vector<Slot> slots_;
    std::uint64_t starts_ = 0;
};

// Remembers files that failed so each is reported once.
class FailedFiles {
public:
    bool has(const std::string& path) const { return paths_.count(path) > 0; }
    void report(const std::string& what, const std::string& path, const std::string& why);
    void forget(const std::string& path) { paths_.erase(path); }

private:
    std::set<std::string> paths_;
};

}  // namespace detail

// One thing the game asked of a SilentAudio.
struct AudioRequest {
    std::string op;  // the method name: "playEffect", "stopMusic", ...
    std::string path;
    bool loop = false;
    EffectHandle handle = NO_EFFECT;  // the handle given out or acted on
    bool operator==(const AudioRequest&) const = default;
};

class SilentAudio : public Audio {
public:
    struct Options : AudioOptions {
        // Treat files that cannot be opened as missing, like SdlAudio does. Off, any path plays,
        // so tests of game code need no sound files.
        bool checkFiles = false;
    };
    SilentAudio() : SilentAudio(Options{}) {}
    explicit SilentAudio(Options options);

    bool preloadEffect(const std::string& path) override;
    EffectHandle playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(EffectHandle h) override;
    void pauseEffect(EffectHandle h) override;
    void resumeEffect(EffectHandle h) override;
    EffectState effectState(EffectHandle h) const override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop = true) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicState_ == EffectState::PLAYING; }
    bool isMusicPaused() const override { return musicState_ == EffectState::PAUSED; }
    std::string currentMusic() const override { return music_; }
    void unloadMusic(const std::string& path) override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    // --- for tests
    // The sound came to its own end (a silent effect otherwise plays until stopped).
    void finishEffect(EffectHandle h);
    void finishMusic();
    const std::vector<AudioRequest>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // The paths of every effect started, in order.
    std::vector<std::string> playedEffects() const;
    // How many times music started from its beginning.
    int musicStarts() const { return musicStarts_; }
    // The channel an effect plays on, or -1 (shows channel reuse).
    int channelOf(EffectHandle h) const { return channels_.channelOf(h); }

private:
    Options options_;
    detail::EffectChannels channels_;
    std::vector<EffectState> state_;  // per channel
    detail::FailedFiles failed_;
    std::set<std::string> loadedEffects_, loadedMusic_;
    std::vector<AudioRequest> requests_;
    float effectsVolume_ = 1, musicVolume_ = 1;
    std::string music_;
    EffectState musicState_ = EffectState::STOPPED;
    int musicStarts_ = 0;

    bool readable(const std::string& what, const std::string& path, std::set<std::string>& loaded);
    void record(const char* op, const std::string& path = {}, bool loop = false, EffectHandle h = NO_EFFECT);
};

// SDL_mixer on the default audio device (SDL_AUDIODRIVER picks the driver). It opens the device
// itself; if it cannot, or another SdlAudio holds it, it logs why and acts as a SilentAudio.
class SdlAudio : public Audio {
public:
    SdlAudio() : SdlAudio(AudioOptions{}) {}
    explicit SdlAudio(AudioOptions options);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when it fell back to silence.
    bool isOpen() const { return open_; }

    bool preloadEffect(const std::string& path) override;
    EffectHandle playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(EffectHandle h) override;
    void pauseEffect(EffectHandle h) override;
    void resumeEffect(EffectHandle h) override;
    EffectState effectState(EffectHandle h) const override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override;

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop = true) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    bool isMusicPaused() const override;
    std::string currentMusic() const override;
    void unloadMusic(const std::string& path) override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override;

    // The channel an effect plays on, or -1 (shows channel reuse).
    int channelOf(EffectHandle h) const { return open_ ? channels_.channelOf(h) : -1; }

private:
    AudioOptions options_;
    bool open_ = false;
    std::unique_ptr<SilentAudio> silent_;  // stands in when the device did not open
    detail::EffectChannels channels_;
    detail::FailedFiles failedEffects_, failedMusic_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> musics_;
    float effectsVolume_ = 1, musicVolume_ = 1;
    std::string music_;

    bool openDevice();
    Mix_Chunk* chunk(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
};

}  // namespace eng
