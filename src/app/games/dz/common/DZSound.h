#pragma once
// The poker game's sound player: named effects and two music tracks, played through the engine's
// audio subject to the player's three sound switches, and silent while a table voice message is
// recorded or played. Used without instances.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Audio.h"

namespace felt {

// True while a table voice message is being recorded or played; the table scene owns it.
extern bool GLOBALE_IS_VOICE_IN_USE;

// The three sound switches as the player data service holds them: 1 is off, anything else on.
struct SoundSettings {
    int64_t music = 0;
    int64_t musiceffect = 0;
    int64_t voice = 0;
};
// Where the switches are read, at every call; until one is installed all three are on.
void setSoundSettingsSource(std::function<SoundSettings()> source);
bool GLOBAL_MUSIC_ENABLE();
bool GLOBAL_EFFECT_ENABLE();
bool GLOBAL_VOICE_ENABLE();

class DZSound {
public:
    struct Entry {
        std::string_view key;
        std::string_view file;
    };

    // Effect files are relative to the resources; the music files start with "res/" themselves.
    static constexpr std::array<Entry, 32> DZ_SOUND_EFFECT_FILES = {{
        Entry{"CARD_SMOKE_ANIMATION", "sound/dz_0702.mp3"},
        Entry{"CARD_WINNING_ANIMATION", "sound/dz_0701.mp3"},
        Entry{"CHAT_BOMB", "sound/dz_0602.mp3"},
        Entry{"CHAT_CHEERS", "sound/dz_0604.mp3"},
        Entry{"CHAT_CHICKEN", "sound/dz_0605.mp3"},
        Entry{"CHAT_FLOWER", "sound/dz_0601.mp3"},
        Entry{"CHAT_KISS", "sound/dz_0603.mp3"},
        Entry{"CHECK_KNOCK_TABLE", "sound/dz_0802.mp3"},
        Entry{"CHIPS_CALL", "sound/dz_0201.mp3"},
        Entry{"CHIPS_MOVE", "sound/dz_0203.mp3"},
        Entry{"CHIPS_RAISE_OR_ALLIN", "sound/dz_0202.mp3"},
        Entry{"DEALCARD", "sound/dz_0101.mp3"},
        Entry{"FEMALE_ALLIN", "sound/dz_0310.mp3"},
        Entry{"FEMALE_CALL", "sound/dz_0307.mp3"},
        Entry{"FEMALE_CHECK", "sound/dz_0306.mp3"},
        Entry{"FEMALE_FOLD", "sound/dz_0308.mp3"},
        Entry{"FEMALE_RAISE", "sound/dz_0309.mp3"},
        Entry{"FLIP_PUBLIC", "sound/dz_0102.mp3"},
        Entry{"FOLD", "sound/dz_0103.mp3"},
        Entry{"MALE_ALLIN", "sound/dz_0305.mp3"},
        Entry{"MALE_CALL", "sound/dz_0302.mp3"},
        Entry{"MALE_CHECK", "sound/dz_0301.mp3"},
        Entry{"MALE_FOLD", "sound/dz_0303.mp3"},
        Entry{"MALE_RAISE", "sound/dz_0304.mp3"},
        Entry{"MY_ALLIN", "sound/dz_0803.mp3"},
        Entry{"MY_TURN", "sound/dz_0502.mp3"},
        Entry{"MY_TURN_LEFT_FIVE_SECOND", "sound/dz_0504.mp3"},
        Entry{"MY_TURN_LEFT_TEN_SECOND", "sound/dz_0501.mp3"},
        Entry{"MY_WINNING", "sound/dz_0801.mp3"},
        Entry{"ROUND_END", "sound/dz_0505.mp3"},
        Entry{"ROUND_START", "sound/dz_0501.mp3"},
        Entry{"SURPRISE_ALLIN", "sound/dz_0311.mp3"},
    }};
    static constexpr std::array<Entry, 2> DZ_SOUND_MUSIC_FILES = {{
        Entry{"BACK_GROUND_MUSIC", "res/sound/dz_bg.mp3"},
        Entry{"TABLE_BG_MUSIC", "res/sound/dz_table_bg.mp3"},
    }};

    // The file of a key ("" for an unknown key).
    static std::string_view effectFile(std::string_view key);
    static std::string_view musicFile(std::string_view key);

    // The engine audio the player drives (a silent one until set); nullptr restores the silent one.
    static void setAudio(std::shared_ptr<eng::Audio> audio);
    static eng::Audio& audio();

    // Plays unless a voice message is in use or effects are off; NO_EFFECT when nothing played.
    static eng::EffectHandle playEffect(std::string_view file, bool loop = false);
    static eng::EffectHandle playEffectLoop(std::string_view file) { return playEffect(file, true); }
    static void stopEffect(eng::EffectHandle handle);
    // Unless a voice message is in use or music is off: keeps the track going when it is the one
    // last asked for and still plays, otherwise starts it; then remembers it as the last asked for.
    static void playMusic(std::string_view file, bool loop = true);
    static void resumeMusic();
    static void pauseMusic();
    static void stopMusic();
    static void pauseAllEffects();
    static void stopAllEffects();
    static void preLoadSoundResouce();

    // GLOBAL_MUSIC_NAME: the track last asked for while music could play; absent at start.
    static const std::optional<std::string>& musicName();
    // Back to the start of a run: no track asked for, no voice in use (tests).
    static void reset();
};

}  // namespace felt
