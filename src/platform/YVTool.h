#pragma once
// The voice-message service as the client sees it: record a short message, upload it, play one
// (own or received). Every outcome comes back through the client's call-backs (YVCallbacks),
// always later on the main loop, never from inside the call that caused it.
//
// A message travels as "address|name#seconds": the address is what the upload call-back reports,
// "name#seconds" is the file id (the extension text given to upLoadFile, reported back unchanged).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace felt::platform {

// Result codes carried by the call-backs (0 is success).
enum class YVResult : int {
    Ok = 0,
    NotInitialised = 1,
    NoCaptureDevice = 2,
    Busy = 3,        // a recording already runs
    FileError = 4,   // cannot read or write the file
    BadName = 5,     // a name or address from outside that is not a plain store name
    NotFound = 6,    // the message is not in the store
    BadAudio = 7,    // the file is not a recording we can play
};

// The client's global functions the service calls. Parameters are in the service's order; the
// client uses only some of them. Empty slots are skipped.
struct YVCallbacks {
    // A recording ended: 1 length in ms (0 when it failed), 2 file path, 3 the extension text given
    // to startRecord, then the result and a message saying why it failed.
    std::function<void(std::int64_t ms, const std::string& path, const std::string& ext, int result,
                       const std::string& message)>
        gRecordCallBack;
    // An upload ended: 1 result, 2 message, 3 file id, 4 download address ("" when it failed).
    std::function<void(int result, const std::string& message, const std::string& fileId, const std::string& url)>
        gUpLoadFileCallBack;
    // A playback ended by itself (stopPlay does not call it): 1 result, 2 message.
    std::function<void(int result, const std::string& message)> gFinishPlayCallBack;
    // The service asks to play a message itself: 1 result, 2 play key.
    std::function<void(int result, const std::string& playKey)> gSpeechCallBack;
    // The recording's input level changed: 1 level 0..100.
    std::function<void(int level)> gRecordVoiceCallBack;
    // cpLogin answered: 1 result, 2 message.
    std::function<void(int result, const std::string& message)> cpLoginCallBack;
};

const YVCallbacks& yvCallbacks();
// Replaces the call-backs; returns the previous ones. The service reads them when it delivers.
YVCallbacks setYVCallbacks(YVCallbacks callbacks);

class YVTool {
public:
    virtual ~YVTool() = default;

    // appId: the service's application id; writablePath: where recordings and the store live.
    // False when the writable directory cannot be made; later calls then fail with NotInitialised.
    virtual bool initSDK(const std::string& appId, const std::string& writablePath, bool test) = 0;
    virtual void cpLogin(const std::string& nickname, const std::string& userId) = 0;
    // Records into `path` until stopRecord; then gRecordCallBack(ms, path, ext). mode is unused.
    virtual void startRecord(const std::string& path, int mode, const std::string& ext) = 0;
    // Ends the running recording (its call-back follows); harmless when none runs.
    virtual void stopRecord() = 0;
    // gUpLoadFileCallBack with `ext` as the file id and an address other clients can play.
    virtual void upLoadFile(const std::string& path, const std::string& ext) = 0;
    // Plays the message the voice text names, else the local recording at localPath; then
    // gFinishPlayCallBack. A new playRecord replaces the one playing.
    virtual void playRecord(const std::string& localPath, const std::string& voiceText) = 0;
    // Stops playback without a call-back; harmless when nothing plays.
    virtual void stopPlay() = 0;

    virtual bool isRecording() const = 0;
    virtual bool isPlaying() const = 0;
};

// The service of this run (the desktop one unless replaced, e.g. by a test double).
YVTool& yvTool();
// Replaces the service; nullptr restores the desktop one. Returns the previous service.
std::shared_ptr<YVTool> setYVTool(std::shared_ptr<YVTool> tool);

// A name for a new recording: the wall clock's whole seconds, "_", a per-process counter and a
// random part, so two recordings in the same second (also from two clients) never share a file.
// Never contains "|" or "#", which separate the parts of a voice text.
std::string newRecordName(double wallSeconds);

// The uploaded messages of this machine: one file per message, named by its id, in one directory.
// Ids and addresses can come from other players, so only plain names are ever looked up.
class VoiceStore {
public:
    static constexpr std::string_view ADDRESS_PREFIX = "felt-voice:";

    explicit VoiceStore(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }

    // Letters, digits, "_" and "-" only, 1 to 64 of them: nothing that can leave the directory.
    static bool isPlainName(std::string_view name);
    static std::string addressOf(std::string_view id) { return std::string(ADDRESS_PREFIX) + std::string(id); }
    // The id an address names; nullopt when it is not one of ours or the id is not plain.
    static std::optional<std::string> idOfAddress(std::string_view address);
    // The address part of a voice text (before the first "|"; the whole text when there is none).
    static std::string_view addressOfVoiceText(std::string_view voiceText);

    // Where the message lives; nullopt for a name that is not plain.
    std::optional<std::filesystem::path> pathOf(std::string_view id) const;
    // Copies the file in under a new unique id (derived from `stem` when it is plain).
    // nullopt with `error` set when the copy fails.
    std::optional<std::string> put(const std::filesystem::path& file, std::string_view stem,
                                   std::string* error = nullptr) const;

private:
    std::filesystem::path dir_;
};

}  // namespace felt::platform
