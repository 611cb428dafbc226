/*
 * Turns the voice service's reports into log lines and events. A finished recording leaves its
 * path in LocalVoiceFilePath, which gSpeechCallBack later reads to play that file. Install and
 * uninstall swap the whole set of call-backs at once.
 */
#include "app/common/VoiceCallBacks.h"

#include "engine/Log.h"
#include "platform/YVTool.h"

namespace felt {

std::string LocalVoiceFilePath;

// For example, 2300 ms gives 2 + 1 = 3 and 2000 ms gives 2 + 0 = 2.
int64_t voiceSecondsOf(int64_t ms) {
    // No "+ 999": that overflows for a length near the top of the range.
    return ms / 1000 + (ms % 1000 > 0 ? 1 : 0);
}

void gRecordCallBack(int64_t ms, const std::string& path, const std::string& ext, int result,
                     const std::string& message) {
    if (result != 0) eng::log::warn("gRecordCallBack failed {}: {}", result, message);
    eng::log::info("gRecordCallBack {} ms {} {}", ms, path, ext);
    LocalVoiceFilePath = path;
    const int64_t seconds = voiceSecondsOf(ms);
    // The seconds go out twice, as a number and inside the text: extension "a" with 2300 ms
    // becomes "a#3".
    raise(EVENT_CHAT_UPLOAD, ChatUpLoadData{path, ext + "#" + std::to_string(seconds), seconds});
}

void gUpLoadFileCallBack(int result, const std::string& message, const std::string& fileId, const std::string& url) {
    if (result != 0) eng::log::warn("gUpLoadFileCallBack failed {}: {}", result, message);
    eng::log::info("gUpLoadFileCallBack {} {}", fileId, url);
    // The report carries no length, so voice_time is fixed at 1 here; the measured seconds travel
    // with EVENT_CHAT_UPLOAD.
    raise(EVENT_CHAT_VOICE_UPLOAD, ChatVoiceUpLoadData{url, 1, fileId, result});
}

void gFinishPlayCallBack(int result, const std::string& message) {
    if (result != 0) eng::log::warn("gFinishPlayCallBack failed {}: {}", result, message);
    eng::log::info("gFinishPlayCallBack");
    raise(EVENT_CHAT_FINISH_END);
}

void gSpeechCallBack(int result, const std::string& playKey) {
    eng::log::info("gSpeechCallBack {} {}", result, playKey);
    // The report has no file path, so what plays is the path gRecordCallBack stored last.
    platform::yvTool().playRecord(LocalVoiceFilePath, playKey);
}

void gRecordVoiceCallBack(int level) { eng::log::debug("gRecordVoiceCallBack {}", level); }

void cpLoginCallBack(int result, const std::string& message) {
    eng::log::info("cpLoginCallBack {} {}", result, message);
}

void installVoiceCallbacks() {
    // The entries are matched by position. Three of them take the same (int, text) parameters, so
    // swapping those would still compile but send reports to the wrong handler.
    platform::setYVCallbacks({
        [](int64_t ms, const std::string& path, const std::string& ext, int result, const std::string& message) {
            gRecordCallBack(ms, path, ext, result, message);
        },
        [](int result, const std::string& message, const std::string& fileId, const std::string& url) {
            gUpLoadFileCallBack(result, message, fileId, url);
        },
        [](int result, const std::string& message) { gFinishPlayCallBack(result, message); },
        [](int result, const std::string& playKey) { gSpeechCallBack(result, playKey); },
        [](int level) { gRecordVoiceCallBack(level); },
        [](int result, const std::string& message) { cpLoginCallBack(result, message); },
    });
}

void uninstallVoiceCallbacks() {
    platform::setYVCallbacks({});
    LocalVoiceFilePath.clear();
}

}  // namespace felt
