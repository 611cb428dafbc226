/*
 * Checks when DZSound passes a request on to the audio backend and when it holds it back. A silent
 * backend records the requests, and a callback hands over the fixture's settings, so a test can
 * flip a switch halfway through. DZSound keeps its state in statics and the voice flag is a
 * global, so tests have to leave both as they found them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/games/dz/common/DZSound.h"
#include "engine/Audio.h"

namespace felt {
namespace {

class DZSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        DZSound::reset();
        audio = std::make_shared<eng::SilentAudio>();
        DZSound::setAudio(audio);
        // The callback reads the member at each call, so later changes to it take effect without
        // registering again.
        setSoundSettingsSource([this] { return settings; });
    }
    void TearDown() override {
        DZSound::reset();
        DZSound::setAudio(nullptr);
        // The callback holds the fixture pointer, so it has to be dropped before the fixture is
        // destroyed.
        setSoundSettingsSource({});
    }
    static std::string effect(const char* key) { return std::string(DZSound::effectFile(key)); }
    static std::string music(const char* key) { return std::string(DZSound::musicFile(key)); }

    std::shared_ptr<eng::SilentAudio> audio;
    SoundSettings settings;
};

TEST_F(DZSoundTest, EffectsOffGiveNoHandleAndStoppingNoHandleDoesNothing) {
    // For these switches 1 means off; 0 leaves the sound on.
    settings.musiceffect = 1;
    eng::EffectHandle h = DZSound::playEffectLoop(effect("MY_TURN_LEFT_FIVE_SECOND"));
    EXPECT_EQ(h, eng::NO_EFFECT);
    DZSound::stopEffect(h);
    // Neither the refused play nor the stop of the empty handle got as far as the backend.
    EXPECT_TRUE(audio->requests().empty());
    settings.musiceffect = 0;
    settings.music = 1;  // the other switches do not gate effects
    settings.voice = 1;
    EXPECT_NE(DZSound::playEffect(effect("DEALCARD")), eng::NO_EFFECT);
}

TEST_F(DZSoundTest, TheLoopedWarningRunsUntilItsHandleIsStopped) {
    eng::EffectHandle h = DZSound::playEffectLoop(effect("MY_TURN_LEFT_FIVE_SECOND"));
    ASSERT_NE(h, eng::NO_EFFECT);
    // The recorded request holds the operation, the path, the loop flag and the same handle the
    // caller was given.
    EXPECT_EQ(audio->requests().back(), (eng::AudioRequest{"playEffect", "sound/dz_0504.mp3", true, h}));
    DZSound::stopEffect(h);
    EXPECT_EQ(audio->effectState(h), eng::EffectState::STOPPED);
}

TEST_F(DZSoundTest, AVoiceMessageInUseSilencesEffectsAndNewMusic) {
    GLOBALE_IS_VOICE_IN_USE = true;
    EXPECT_EQ(DZSound::playEffect(effect("CHIPS_MOVE")), eng::NO_EFFECT);
    DZSound::playMusic(music("BACK_GROUND_MUSIC"), true);
    EXPECT_EQ(audio->musicStarts(), 0);
    EXPECT_FALSE(DZSound::musicName().has_value()) << "not asked for while music could play";
    // Clearing the flag does not start the refused track by itself; it has to be asked for again.
    GLOBALE_IS_VOICE_IN_USE = false;
    DZSound::playMusic(music("BACK_GROUND_MUSIC"), true);
    EXPECT_EQ(audio->musicStarts(), 1);
}

TEST_F(DZSoundTest, TheSameTrackIsNotRestartedWhilePlayingButIsAfterAStop) {
    const std::string lobby = music("BACK_GROUND_MUSIC");
    DZSound::playMusic(lobby, true);
    // Same name while it is still playing, so the start count stays at 1. After the stop, the same
    // call counts as a new start and makes it 2.
    DZSound::playMusic(lobby, true);
    EXPECT_EQ(audio->musicStarts(), 1);
    EXPECT_EQ(audio->currentMusic(), "sound/dz_bg.mp3") << "found under the resource folder";
    DZSound::stopMusic();
    DZSound::playMusic(lobby, true);
    EXPECT_EQ(audio->musicStarts(), 2);
}

TEST_F(DZSoundTest, LobbyTableLobbySwitchesTracks) {
    DZSound::playMusic(music("BACK_GROUND_MUSIC"), true);
    DZSound::playMusic(music("TABLE_BG_MUSIC"), true);
    EXPECT_EQ(audio->currentMusic(), "sound/dz_table_bg.mp3");
    DZSound::playMusic(music("BACK_GROUND_MUSIC"), true);
    EXPECT_EQ(audio->currentMusic(), "sound/dz_bg.mp3");
    EXPECT_EQ(audio->musicStarts(), 3);
    // The remembered name keeps its "res/" prefix, while the backend reports the path without it.
    EXPECT_EQ(DZSound::musicName(), "res/sound/dz_bg.mp3");
}

TEST_F(DZSoundTest, MusicOffStartsNothingAndResumesNothing) {
    DZSound::playMusic(music("BACK_GROUND_MUSIC"), true);
    DZSound::pauseMusic();
    settings.music = 1;
    // With music switched off the resume is ignored and the track stays paused. The request for
    // the table track below is ignored too, so both the current track and the remembered name stay
    // the same.
    DZSound::resumeMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    DZSound::playMusic(music("TABLE_BG_MUSIC"), true);
    EXPECT_EQ(audio->currentMusic(), "sound/dz_bg.mp3");
    EXPECT_EQ(DZSound::musicName(), "res/sound/dz_bg.mp3");
    settings.music = 2;  // anything but 1 is on
    DZSound::resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST_F(DZSoundTest, PreloadTakesEveryFileOnce) {
    DZSound::preLoadSoundResouce();
    // Sets hold distinct paths, so the sizes below count files and not requests.
    std::set<std::string> effects, tracks;
    for (const auto& r : audio->requests()) {
        if (r.op == "preloadEffect") effects.insert(r.path);
        if (r.op == "preloadMusic") tracks.insert(r.path);
    }
    // 32 keys, but the turn-start and ten-second warning share one file.
    EXPECT_EQ(effects.size(), 31u);
    EXPECT_EQ(tracks, (std::set<std::string>{"sound/dz_bg.mp3", "sound/dz_table_bg.mp3"}));
}

TEST(DZSoundFiles, KeysAreUniqueAndTheTenSecondWarningSharesTheStartFile) {
    std::set<std::string_view> keys;
    for (const auto& e : DZSound::DZ_SOUND_EFFECT_FILES) {
        // The insert reports false for a key already seen, which names the duplicate in the
        // failure message.
        EXPECT_TRUE(keys.insert(e.key).second) << e.key;
        EXPECT_EQ(e.file.substr(0, 6), "sound/") << e.key;
    }
    EXPECT_EQ(DZSound::effectFile("ROUND_START"), DZSound::effectFile("MY_TURN_LEFT_TEN_SECOND"));
    // An unknown key gives an empty path and does not throw.
    EXPECT_EQ(DZSound::effectFile("NO_SUCH_SOUND"), "");
    EXPECT_EQ(DZSound::musicFile("TABLE_BG_MUSIC"), "res/sound/dz_table_bg.mp3");
}

}  // namespace
}  // namespace felt
