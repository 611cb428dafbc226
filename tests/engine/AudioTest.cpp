/*
 * Holds two audio implementations to one set of expectations: a silent one, and one that drives
 * SDL_mixer through SDL's dummy driver. Each shared test receives a Backend, whose functions build
 * the audio object and reach the details that differ between the two. SetUp writes wave files into
 * a temporary folder and builds the audio over it with two channels, so a third sound has to push
 * one out. The later tests cover one side alone: mixer volumes, bad files and device trouble for
 * SDL, and the recorded requests for the silent one.
 */
#include "engine/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"

namespace eng {
namespace {

using test::LogCapture;
using test::TempDir;

// A mono 8-bit PCM WAV of `seconds` of a quiet square wave; long enough never to run out
// during a test.
std::string wavBytes(int seconds, int rate = 8000) {
    // WAV numbers are little-endian, so the low byte goes first. The braces build the string from
    // a list of chars, which keeps zero bytes that a C string would end at.
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; };
    std::string data;
    // Unsigned 8-bit samples rest at 0x80, so 0x7c and 0x84 swing 4 either side of silence. The
    // level flips after 20 samples, a period of 40, which at 8000 samples a second gives 200 Hz.
    for (int i = 0; i < seconds * rate; ++i) data.push_back(static_cast<char>((i / 20) % 2 ? 0x84 : 0x7c));
    auto size = static_cast<std::uint32_t>(data.size());
    // The RIFF size counts what follows it: 36 bytes of remaining header plus the samples, so 20
    // seconds at 8000 gives 160000 + 36 = 160036. With one channel of one byte per sample, the
    // byte rate equals the sample rate and the block size is 1.
    return "RIFF" + u32(36 + size) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(static_cast<std::uint32_t>(rate)) +
           u32(static_cast<std::uint32_t>(rate)) + u16(1) + u16(8) + "data" + u32(size) + data;
}

// What differs between the two implementations for these tests.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<Audio>(const AudioOptions&)> make;
    // Takes the base class because tests hold an Audio; each backend casts down to its own type,
    // and a mismatch would throw std::bad_cast.
    std::function<int(Audio&, EffectHandle)> channelOf;
    // Puts the playing music at a mark, and later tells whether it started over since.
    std::function<void(Audio&)> markMusic;
    std::function<bool(Audio&)> restartedSinceMark;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter,
// where it would otherwise dump the raw bytes of the struct.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

Backend silentBackend() {
    auto silent = [](Audio& a) -> SilentAudio& { return dynamic_cast<SilentAudio&>(a); };
    // Shared ownership because the lambdas below are copied along with the Backend: the one that
    // sets the mark and the one that reads it must see the same number.
    auto marks = std::make_shared<int>(0);
    return {"Silent",
            [](const AudioOptions& o) {
                SilentAudio::Options so;
                // Assigns just the base part, so the channels and root chosen by the test come
                // over while the fields added by SilentAudio::Options keep their defaults.
                static_cast<AudioOptions&>(so) = o;
                // Without this any name plays, and the missing-file tests could not hold for both
                // backends.
                so.checkFiles = true;
                return std::make_unique<SilentAudio>(so);
            },
            [=](Audio& a, EffectHandle h) { return silent(a).channelOf(h); },
            [=](Audio& a) { *marks = silent(a).musicStarts(); },
            [=](Audio& a) { return silent(a).musicStarts() != *marks; }};
}

// Must lie well inside the 20-second test songs. Music that was left alone reads 4 seconds or
// more, while music that started over reads less as long as the check comes within 4 seconds of
// the restart.
constexpr double MARK_SECONDS = 4.0;

Backend sdlBackend() {
    return {"Sdl",
            [](const AudioOptions& o) {
                ::setenv("SDL_AUDIODRIVER", "dummy", 1);
                // The driver name has to be in the environment before this constructor runs, since
                // SDL looks it up when audio is initialised.
                auto a = std::make_unique<SdlAudio>(o);
                // An EXPECT rather than an ASSERT, because ASSERT returns without a value and this
                // lambda has to return the audio object.
                EXPECT_TRUE(a->isOpen()) << "the dummy audio driver did not open";
                return a;
            },
            [](Audio& a, EffectHandle h) { return dynamic_cast<SdlAudio&>(a).channelOf(h); },
            // Seeking ahead: a restart would bring the position back near zero.
            [](Audio&) { ASSERT_EQ(Mix_SetMusicPosition(MARK_SECONDS), 0) << Mix_GetError(); },
            [](Audio&) { return Mix_GetMusicPosition(nullptr) < MARK_SECONDS; }};
}

class AudioContract : public ::testing::TestWithParam<Backend> {
protected:
    // Runs afresh for each test and backend. The root lets tests use bare names such as "a.wav",
    // and two channels are the fewest that can show which of several sounds gives way.
    void SetUp() override {
        for (const char* name : {"a.wav", "b.wav", "c.wav", "song1.wav", "song2.wav"})
            TempDir::write(dir / name, wavBytes(20));
        AudioOptions o;
        o.channels = 2;
        o.root = dir.path().string();
        audio = GetParam().make(o);
    }
    // Closes the audio while the folder and the log capture still exist, and before the next test
    // opens its own.
    void TearDown() override { audio.reset(); }
    int channelOf(EffectHandle h) { return GetParam().channelOf(*audio, h); }

    LogCapture logs;
    TempDir dir;
    std::unique_ptr<Audio> audio;
};

TEST_P(AudioContract, StaleHandleNeverReachesTheSoundThatTookItsChannel) {
    EffectHandle first = audio->playEffect("a.wav", true);
    ASSERT_NE(first, NO_EFFECT);
    int channel = channelOf(first);
    audio->stopEffect(first);
    EffectHandle second = audio->playEffect("b.wav", true);
    ASSERT_NE(second, NO_EFFECT);
    // Without this the rest would prove nothing: the old handle is a threat to the second sound
    // only if both used the same channel.
    ASSERT_EQ(channelOf(second), channel) << "the freed channel should be taken again";
    EXPECT_NE(second, first);

    audio->pauseEffect(first);
    EXPECT_EQ(audio->effectState(second), EffectState::PLAYING);
    audio->stopEffect(first);
    EXPECT_EQ(audio->effectState(second), EffectState::PLAYING);
    audio->pauseEffect(second);
    // The second sound is paused first so that a stale resume would show up as PLAYING.
    audio->resumeEffect(first);
    EXPECT_EQ(audio->effectState(second), EffectState::PAUSED);
    EXPECT_EQ(audio->effectState(first), EffectState::STOPPED);

    // Many reuses of one channel still never repeat a handle.
    std::set<EffectHandle> seen{first, second};
    for (int i = 0; i < 50; ++i) {
        audio->stopAllEffects();
        // The insert fails on a repeated handle, and also from the second time on if playEffect
        // were to return NO_EFFECT.
        EXPECT_TRUE(seen.insert(audio->playEffect("c.wav", true)).second);
    }
}

TEST_P(AudioContract, BusyChannelsGiveWayOneShotsFirstThenOldest) {
    EffectHandle loopA = audio->playEffect("a.wav", true);
    EffectHandle shotB = audio->playEffect("b.wav", false);
    EffectHandle loopC = audio->playEffect("c.wav", true);  // both channels were busy
    ASSERT_NE(loopC, NO_EFFECT);
    EXPECT_EQ(audio->effectState(shotB), EffectState::STOPPED) << "the one-shot goes before an older loop";
    EXPECT_EQ(audio->effectState(loopA), EffectState::PLAYING);
    // The evicted one-shot's handle is now stale, and stopping it must not silence the loop that
    // took over its channel.
    audio->stopEffect(shotB);
    EXPECT_EQ(audio->effectState(loopC), EffectState::PLAYING);

    // Loops A and C hold the two channels, and A started first, so A gives way to D.
    EffectHandle loopD = audio->playEffect("a.wav", true);  // only loops left: the oldest goes
    EXPECT_EQ(audio->effectState(loopA), EffectState::STOPPED);
    EXPECT_EQ(audio->effectState(loopC), EffectState::PLAYING);
    EXPECT_EQ(audio->effectState(loopD), EffectState::PLAYING);
}

TEST_P(AudioContract, PauseAndResumeOneAndAll) {
    EffectHandle a = audio->playEffect("a.wav", true);
    EffectHandle b = audio->playEffect("b.wav", true);
    // Reads both states anew on each call, so one comparison checks the sound that was addressed
    // and the one that should be untouched.
    auto states = [&] { return std::pair{audio->effectState(a), audio->effectState(b)}; };
    using S = EffectState;

    audio->pauseEffect(a);
    EXPECT_EQ(states(), std::pair(S::PAUSED, S::PLAYING));
    audio->pauseAllEffects();
    EXPECT_EQ(states(), std::pair(S::PAUSED, S::PAUSED));
    audio->resumeEffect(a);
    EXPECT_EQ(states(), std::pair(S::PLAYING, S::PAUSED));
    audio->pauseEffect(a);
    // Resuming all covers a sound paused on its own as well as one paused by pauseAllEffects.
    audio->resumeAllEffects();
    EXPECT_EQ(states(), std::pair(S::PLAYING, S::PLAYING));
    audio->stopAllEffects();
    EXPECT_EQ(states(), std::pair(S::STOPPED, S::STOPPED));

    // Nothing-handles are harmless everywhere.
    for (EffectHandle h : {NO_EFFECT, a, b}) {
        audio->pauseEffect(h);
        audio->resumeEffect(h);
        audio->stopEffect(h);
        EXPECT_EQ(audio->effectState(h), S::STOPPED);
    }
}

TEST_P(AudioContract, UnloadStopsOnlyThatFile) {
    EffectHandle a = audio->playEffect("a.wav", true);
    EffectHandle b = audio->playEffect("b.wav", true);
    audio->unloadEffect("a.wav");
    EXPECT_EQ(audio->effectState(a), EffectState::STOPPED);
    EXPECT_EQ(audio->effectState(b), EffectState::PLAYING);
    // Unloading must leave the name usable: the next play reads the file from disk again.
    EXPECT_NE(audio->playEffect("a.wav", true), NO_EFFECT) << "an unloaded file loads again";
}

TEST_P(AudioContract, MissingFileIsReportedOnceAndSkipped) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(audio->preloadEffect("gone.wav"));
        EXPECT_EQ(audio->playEffect("gone.wav", true), NO_EFFECT);
        EXPECT_FALSE(audio->playMusic("gone.ogg"));
    }
    // Three rounds ask for the file through both preload and play, six requests in all, yet one
    // problem is logged because the failure is remembered by file.
    EXPECT_EQ(logs.problems("gone.wav"), 1);
    EXPECT_EQ(logs.problems("gone.ogg"), 1);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");
    EXPECT_NE(audio->playEffect("a.wav", true), NO_EFFECT) << "other sounds still play";

    // A file that shows up later is picked up once the failure is forgotten.
    TempDir::write(dir / "gone.wav", wavBytes(20));
    // The file exists now but the remembered failure still answers; unloadEffect is what clears
    // it.
    EXPECT_EQ(audio->playEffect("gone.wav", true), NO_EFFECT);
    audio->unloadEffect("gone.wav");
    EXPECT_NE(audio->playEffect("gone.wav", true), NO_EFFECT);
}

TEST_P(AudioContract, AnMp3NamePlaysTheOggOfItsStem) {
    // Only the .ogg name exists on disk, so success shows that the extension was swapped. The
    // content is still a wave, which SDL_mixer recognises by its header rather than by the name.
    TempDir::write(dir / "chip.ogg", wavBytes(20));
    EXPECT_TRUE(audio->preloadEffect("chip.mp3"));
    EXPECT_NE(audio->playEffect("chip.mp3"), NO_EFFECT);
    EXPECT_FALSE(audio->preloadEffect("none.mp3"));
}

TEST_P(AudioContract, AskingForThePlayingMusicDoesNotRestartIt) {
    const Backend& be = GetParam();
    ASSERT_TRUE(audio->playMusic("song1.wav"));
    EXPECT_TRUE(audio->isMusicPlaying());
    // For the silent backend this stores a start count of 1; for SDL it seeks to 4 seconds.
    // Repeating song1 must leave the count at 1, or the position at 4 or beyond.
    be.markMusic(*audio);
    ASSERT_TRUE(audio->playMusic("song1.wav"));
    EXPECT_FALSE(be.restartedSinceMark(*audio));

    audio->pauseMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_FALSE(audio->isMusicPlaying());
    ASSERT_TRUE(audio->playMusic("song1.wav"));  // resumes, does not start over
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_FALSE(be.restartedSinceMark(*audio));

    // A different name does replace the music: the silent count goes from 1 to 2, and the SDL
    // position falls back near zero.
    ASSERT_TRUE(audio->playMusic("song2.wav"));
    EXPECT_EQ(audio->currentMusic(), "song2.wav");
    EXPECT_TRUE(be.restartedSinceMark(*audio));

    audio->pauseMusic();
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_EQ(audio->currentMusic(), "");
    ASSERT_TRUE(audio->playMusic("song2.wav"));  // stopped music starts again
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_TRUE(be.restartedSinceMark(*audio));
}

TEST_P(AudioContract, VolumesAreClamped) {
    struct Case {
        float asked, kept;
    };
    // One value inside the range 0 to 1, one above and one below, so 3.0 is kept as 1.0 and -1.0
    // as 0.0.
    for (Case c : {Case{0.25f, 0.25f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
        audio->setEffectsVolume(c.asked);
        audio->setMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(audio->effectsVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(audio->musicVolume(), c.kept) << c.asked;
    }
}

// Building the two Backends here only stores functions; a device is opened later, when SetUp calls
// make. The names become test name suffixes, so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Audio, AudioContract, ::testing::Values(silentBackend(), sdlBackend()),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- SDL only

class SdlAudioTest : public ::testing::Test {
protected:
    // Set again for each test, because one test below puts a bad driver name into the environment
    // and it would otherwise stay for the rest of the process.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    LogCapture logs;
    TempDir dir;
};

TEST_F(SdlAudioTest, UndecodableFileIsReportedOnceAndSkipped) {
    TempDir::write(dir / "noise.wav", "RIFF this is not a wave file at all");
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    std::string path = (dir / "noise.wav").string();
    EXPECT_EQ(audio.playEffect(path), NO_EFFECT);
    EXPECT_EQ(audio.playEffect(path), NO_EFFECT);
    EXPECT_FALSE(audio.preloadEffect(path));
    // Two plays and a preload of the same broken file share a single report.
    EXPECT_EQ(logs.problems("noise.wav"), 1);
}

TEST_F(SdlAudioTest, VolumeReachesTheMixer) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.setEffectsVolume(0.5f);
    audio.setMusicVolume(0.0f);
    // A volume of -1 asks the mixer for its current value without changing it. MIX_MAX_VOLUME is
    // 128, so 0.5 arrives as 64.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(SdlAudioTest, WithoutADeviceItBehavesSilently) {
    TempDir::write(dir / "a.wav", wavBytes(1));
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    EXPECT_FALSE(audio.isOpen());
    EXPECT_GE(logs.problems("silent"), 1);
    // With no device the object still hands out handles and tracks their states, so callers need
    // no special case; a missing file is still refused and reported.
    EffectHandle h = audio.playEffect((dir / "a.wav").string(), true);
    EXPECT_NE(h, NO_EFFECT);
    audio.pauseEffect(h);
    EXPECT_EQ(audio.effectState(h), EffectState::PAUSED);
    EXPECT_EQ(audio.playEffect((dir / "gone.wav").string()), NO_EFFECT);
    EXPECT_EQ(logs.problems("gone.wav"), 1);
}

TEST_F(SdlAudioTest, ASecondInstanceStaysSilentAndLeavesTheFirstAlone) {
    TempDir::write(dir / "a.wav", wavBytes(20));
    std::string a = (dir / "a.wav").string();
    SdlAudio first;
    ASSERT_TRUE(first.isOpen());
    EffectHandle h = first.playEffect(a, true);
    {
        SdlAudio second;
        EXPECT_FALSE(second.isOpen());
        // SDL_mixer keeps its channels per process, so this call, or the second object's
        // destruction at the end of the block, could silence the first if it reached the mixer.
        second.stopAllEffects();
    }
    EXPECT_EQ(first.effectState(h), EffectState::PLAYING);
}

// --- what game tests read back

TEST(SilentAudio, RecordsWhatWasAsked) {
    SilentAudio audio;  // no file checks: any name plays
    EffectHandle h = audio.playEffect("sound/chip.mp3");
    audio.stopEffect(h);
    audio.playMusic("sound/bg.mp3");
    audio.playMusic("sound/bg.mp3");
    EXPECT_EQ(audio.playedEffects(), std::vector<std::string>{"sound/chip.mp3"});
    // Both requests for the same music are recorded below, but the second finds it playing and
    // does not count as a start.
    EXPECT_EQ(audio.musicStarts(), 1);
    // Requests keep the order and the names as asked, so "chip.mp3" is not turned into .ogg here.
    // A stop carries an empty name and is matched by its handle.
    std::vector<AudioRequest> expected{{"playEffect", "sound/chip.mp3", false, h},
                                       {"stopEffect", "", false, h},
                                       {"playMusic", "sound/bg.mp3", true, NO_EFFECT},
                                       {"playMusic", "sound/bg.mp3", true, NO_EFFECT}};
    EXPECT_EQ(audio.requests(), expected);

    h = audio.playEffect("sound/deal.mp3");
    // Nothing really plays, so a test ends a sound by hand to stand for one that ran out.
    audio.finishEffect(h);
    EXPECT_EQ(audio.effectState(h), EffectState::STOPPED);
    audio.finishMusic();
    audio.playMusic("sound/bg.mp3");
    EXPECT_EQ(audio.musicStarts(), 2) << "music that ran out starts again";
}

}  // namespace
}  // namespace eng
