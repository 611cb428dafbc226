/*
 * Logs the client's commands with their arguments as text and puts each outcome in a queue instead
 * of reporting it at once. deliverPending then runs the queued outcomes in the order they were
 * added. The recording and playing flags change inside the call itself, so a test sees the new
 * state before any call-back has run. A recording's outcome is queued by stopRecord, a playback's
 * by finishPlay.
 */
#include "platform/FakeYVTool.h"

namespace felt::platform {

namespace {
int code(YVResult r) { return static_cast<int>(r); }
}  // namespace

void FakeYVTool::deliverPending() {
    // Call-backs queued while delivering wait for the next delivery, as they would in a frame.
    auto batch = std::move(pending_);
    // A moved-from deque has no promised content, so it is emptied before the call-backs start
    // adding to it.
    pending_.clear();
    for (auto& fn : batch) fn();
}

std::vector<std::string> FakeYVTool::methodsCalled() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.method);
    return out;
}

bool FakeYVTool::initSDK(const std::string& appId, const std::string& writablePath, bool test) {
    calls_.push_back({"initSDK", {appId, writablePath, test ? "true" : "false"}});
    return true;
}

void FakeYVTool::cpLogin(const std::string& nickname, const std::string& userId) {
    calls_.push_back({"cpLogin", {nickname, userId}});
    // The slot is read at delivery, so call-backs replaced in the meantime are the ones that
    // answer.
    pending_.push_back([] {
        if (const auto& cb = yvCallbacks().cpLoginCallBack) cb(code(YVResult::Ok), "");
    });
}

void FakeYVTool::startRecord(const std::string& path, int mode, const std::string& ext) {
    calls_.push_back({"startRecord", {path, std::to_string(mode), ext}});
    if (noCapture_ || recording_) {
        // A missing device wins over a running recording when both hold.
        const YVResult r = noCapture_ ? YVResult::NoCaptureDevice : YVResult::Busy;
        // Length 0 marks the failure; a recording already running keeps its path and text.
        pending_.push_back([path, ext, r] {
            if (const auto& cb = yvCallbacks().gRecordCallBack) cb(0, path, ext, code(r), "fake failure");
        });
        return;
    }
    recording_ = true;
    recordPath_ = path;
    recordExt_ = ext;
}

void FakeYVTool::stopRecord() {
    calls_.push_back({"stopRecord", {}});
    if (!recording_) return;
    recording_ = false;
    // Copied now, so a startRecord or setRecordMs before the delivery cannot alter this result.
    pending_.push_back([ms = recordMs_, path = recordPath_, ext = recordExt_] {
        if (const auto& cb = yvCallbacks().gRecordCallBack) cb(ms, path, ext, code(YVResult::Ok), "");
    });
}

void FakeYVTool::upLoadFile(const std::string& path, const std::string& ext) {
    calls_.push_back({"upLoadFile", {path, ext}});
    // The address is fixed at the call; the file itself is not opened.
    pending_.push_back([ext, url = url_] {
        const YVResult r = url.empty() ? YVResult::FileError : YVResult::Ok;
        if (const auto& cb = yvCallbacks().gUpLoadFileCallBack) cb(code(r), "", ext, url);
    });
}

void FakeYVTool::playRecord(const std::string& localPath, const std::string& voiceText) {
    calls_.push_back({"playRecord", {localPath, voiceText}});
    playing_ = true;
}

void FakeYVTool::finishPlay() {
    if (!playing_) return;
    playing_ = false;
    pending_.push_back([] {
        if (const auto& cb = yvCallbacks().gFinishPlayCallBack) cb(code(YVResult::Ok), "");
    });
}

void FakeYVTool::stopPlay() {
    calls_.push_back({"stopPlay", {}});
    // Nothing is queued, and a later finishPlay finds nothing playing and does nothing.
    playing_ = false;
}

}  // namespace felt::platform
