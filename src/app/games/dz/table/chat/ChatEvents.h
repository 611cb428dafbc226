#pragma once
// The events of the table chat: between the chat panel and the table scene, and the voice status
// the scene reports while it records or plays.
#include <cstdint>
#include <string>

#include "packages/mvc/Event.h"

namespace felt {

struct PlayVoiceData {
    std::string voice;    // the voice text
    int64_t userID = 0;   // its speaker
};

struct VoiceStatusData {
    int mType = 0;        // 1 recording, 2 playing
    bool isVoiceEnd = false;
};

inline constexpr Event<> EVENT_CHAT_FRESH_TAB{"Chat_FreshTab"};
inline constexpr Event<int64_t> EVENT_CHAT_FACE{"chat_Face"};              // face id
inline constexpr Event<std::string> EVENT_CHAT_USE_SPEECH{"chat_UseSpeech"};  // the phrase
inline constexpr Event<PlayVoiceData> EVENT_PLAY_VOICE{"Play_Voice"};
inline constexpr Event<VoiceStatusData> EVENT_CHAT_VOICE_STATUS_UPDATE{"Chat_VoiceStatusUpdate"};

}  // namespace felt
