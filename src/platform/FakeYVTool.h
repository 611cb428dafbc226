#pragma once
// A voice service for tests of the client: records every call, and answers as the service would,
// but only when the test says (deliverPending), so a test can check what happens between the call
// and its call-back. A recording lasts whatever the test sets; playback ends on finishPlay().
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/YVTool.h"

namespace felt::platform {

class FakeYVTool : public YVTool {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };

    // --- scripting
    void setRecordMs(std::int64_t ms) { recordMs_ = ms; }
    // Later recordings fail as on a machine without a microphone.
    void setNoCaptureDevice(bool on) { noCapture_ = on; }
    // The address the next uploads report; "" makes them fail.
    void setUploadAddress(std::string url) { url_ = std::move(url); }

    // --- delivery
    size_t pendingCount() const { return pending_.size(); }
    void deliverPending();
    // The playing message came to its end: its call-back is queued.
    void finishPlay();

    // --- what the client did
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> methodsCalled() const;

    bool initSDK(const std::string& appId, const std::string& writablePath, bool test) override;
    void cpLogin(const std::string& nickname, const std::string& userId) override;
    void startRecord(const std::string& path, int mode, const std::string& ext) override;
    void stopRecord() override;
    void upLoadFile(const std::string& path, const std::string& ext) override;
    void playRecord(const std::string& localPath, const std::string& voiceText) override;
    void stopPlay() override;
    bool isRecording() const override { return recording_; }
    bool isPlaying() const override { return playing_; }

private:
    std::vector<Call> calls_;
    std::deque<std::function<void()>> pending_;
    std::int64_t recordMs_ = 2300;
    bool noCapture_ = false;
    std::string url_ = "felt-voice:fake";
    bool recording_ = false, playing_ = false;
    std::string recordPath_, recordExt_;
};

}  // namespace felt::platform
