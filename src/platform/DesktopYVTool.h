#pragma once
// The voice service on one desktop machine. Records from SDL's capture device into a WAV file
// (whatever extension the client gives the path), uploads by copying into a VoiceStore under the
// writable directory (shared by every client that uses the same data directory), and plays WAV
// files on an SDL output device of its own (silently when there is none; the playback still
// takes its length and then finishes).
//
// Call-backs are posted to the engine's scheduler and run in the next frame. The end of a
// playback is timed on the engine's clock, so a manual clock drives it in tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/YVTool.h"

namespace felt::platform {

class DesktopYVTool : public YVTool {
public:
    struct Options {
        std::string captureDevice;          // SDL capture device name; "" = the default one
        std::filesystem::path storeDir;     // "" = <writable path>/voice-store
        int sampleRate = 16000;             // recordings are mono 16-bit PCM
        std::int64_t maxRecordMs = 60000;   // a recording stops by itself after this long
    };

    DesktopYVTool() : DesktopYVTool(Options{}) {}
    explicit DesktopYVTool(Options options);
    ~DesktopYVTool() override;
    DesktopYVTool(const DesktopYVTool&) = delete;
    DesktopYVTool& operator=(const DesktopYVTool&) = delete;

    bool initSDK(const std::string& appId, const std::string& writablePath, bool test) override;
    void cpLogin(const std::string& nickname, const std::string& userId) override;
    void startRecord(const std::string& path, int mode, const std::string& ext) override;
    void stopRecord() override;
    void upLoadFile(const std::string& path, const std::string& ext) override;
    void playRecord(const std::string& localPath, const std::string& voiceText) override;
    void stopPlay() override;
    bool isRecording() const override { return captureDev_ != 0; }
    bool isPlaying() const override { return playing_; }

    const VoiceStore& store() const { return store_; }
    // Milliseconds captured so far by the running recording.
    std::int64_t recordedMs() const;

    // Writes mono 16-bit PCM as a WAV file; false when it cannot.
    static bool writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int rate);

private:
    Options options_;
    bool audioInit_ = false;
    bool initialised_ = false;
    std::filesystem::path writable_;
    VoiceStore store_{""};
    std::string nickname_, userId_;

    // recording
    std::uint32_t captureDev_ = 0;
    int captureRate_ = 0;
    std::string recordPath_, recordExt_;
    std::vector<std::int16_t> captured_;
    int lastLevel_ = -1;

    // playback
    std::uint32_t playDev_ = 0;
    bool playing_ = false;

    unsigned posted_ = 0;

    void post(std::function<void()> fn);
    bool ensureAudio();
    void drainCapture();
    void onRecordFrame();
    void finishRecord();
    void postRecordFailure(const std::string& path, const std::string& ext, YVResult r, const std::string& why);
    void postFinish(YVResult r, const std::string& message);
    void closePlayDevice();
    // The file a playRecord plays, or an error.
    std::optional<std::filesystem::path> resolvePlay(const std::string& localPath, const std::string& voiceText,
                                                     YVResult& why, std::string& message) const;
};

}  // namespace felt::platform
