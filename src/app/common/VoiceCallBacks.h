#pragma once
// The client's call-backs of the voice-message service. Each one turns the service's report into a
// custom event for the table scene and keeps no logic of its own: results are logged and passed on,
// so a failed recording (0 ms) or upload (its result) still reaches the scene, which decides.
#include <cstdint>
#include <string>

#include "packages/mvc/Event.h"

namespace felt {

// "Chat_UpLoad": a recording ended.
struct ChatUpLoadData {
    std::string path;
    std::string ext;    // the extension text given to startRecord, "#", the seconds
    int64_t time = 0;   // whole seconds, rounded up
};

// "Chat_VoiceUpLoad": an upload ended.
struct ChatVoiceUpLoadData {
    std::string voice_url;
    int voice_time = 1;
    std::string fileId;
    int result = 0;     // the service's result; 0 is success
};

inline constexpr Event<ChatUpLoadData> EVENT_CHAT_UPLOAD{"Chat_UpLoad"};
inline constexpr Event<ChatVoiceUpLoadData> EVENT_CHAT_VOICE_UPLOAD{"Chat_VoiceUpLoad"};
inline constexpr Event<> EVENT_CHAT_FINISH_END{"Chat_FinishEnd"};

// The path of the last finished recording; empty until one has finished.
extern std::string LocalVoiceFilePath;

// A length in milliseconds as whole seconds, rounded up (0 stays 0).
int64_t voiceSecondsOf(int64_t ms);

// Parameters in the service's order; the unused ones are only logged.
void gRecordCallBack(int64_t ms, const std::string& path, const std::string& ext, int result,
                     const std::string& message);
void gUpLoadFileCallBack(int result, const std::string& message, const std::string& fileId, const std::string& url);
void gFinishPlayCallBack(int result, const std::string& message);
void gSpeechCallBack(int result, const std::string& playKey);
void gRecordVoiceCallBack(int level);
void cpLoginCallBack(int result, const std::string& message);

// Hands the call-backs to the voice service; done at start, before the service is first used.
void installVoiceCallbacks();
// Takes them back (later reports are dropped) and forgets the last recording.
void uninstallVoiceCallbacks();

}  // namespace felt
