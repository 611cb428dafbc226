/*
 * Records, stores and plays voice messages through SDL audio devices, driven by the engine's
 * scheduler. initSDK has to succeed first, since recording, upload and playback are refused until
 * then. A recording is drained once a frame until stopRecord or the time limit leads to
 * finishRecord, which writes the WAV file; a playback is ended by a timer. Non-zero captureDev_
 * and playDev_ mean an open device. Results of requests go through post(), while the level and the
 * normal end of a playback are reported straight from their scheduled functions.
 */
#include "platform/DesktopYVTool.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scheduler.h"

namespace felt::platform {

namespace fs = std::filesystem;
namespace log = eng::log;

namespace {

// One fixed key is enough because playRecord stops the previous playback before it schedules a new
// end. stopPlay cancels the timer by this key.
constexpr const char* PLAY_KEY = "DesktopYVTool_play";
// The output device still holds a little audio when the queue is handed over; let it drain.
constexpr float PLAY_TAIL = 0.1f;

int code(YVResult r) { return static_cast<int>(r); }

eng::Scheduler& scheduler() { return eng::Director::getInstance().getScheduler(); }

// Writes the low bytes of v, lowest first, whatever the byte order of the host: 16000 is 0x3E80,
// so four bytes come out as 80 3E 00 00.
void putLE(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xffu));
}

}  // namespace

DesktopYVTool::DesktopYVTool(Options options) : options_(std::move(options)) {}

DesktopYVTool::~DesktopYVTool() {
    // The scheduled functions capture this, so they must go before the object does. The engine may
    // already be gone at exit, hence the test.
    if (eng::directorAlive()) eng::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
    // Both devices are closed before the audio subsystem they belong to is shut down. The flag
    // keeps the quit paired with one successful init.
    if (captureDev_) SDL_CloseAudioDevice(captureDev_);
    closePlayDevice();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The counter gives each post its own key, so several waiting call-backs stay separate entries.
// Keys end in a number and therefore never equal PLAY_KEY. Passing this as the target lets the
// destructor remove them all.
void DesktopYVTool::post(std::function<void()> fn) {
    std::string key = "DesktopYVTool_" + std::to_string(++posted_);
    scheduler().scheduleOnce([fn = std::move(fn)](float) { fn(); }, this, 0, false, key);
}

// Audio starts on the first recording or playback that needs it. A failure leaves audioInit_
// false, so the next call tries again.
bool DesktopYVTool::ensureAudio() {
    if (audioInit_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("YVTool: no audio ({})", SDL_GetError());
        return false;
    }
    audioInit_ = true;
    return true;
}

bool DesktopYVTool::initSDK(const std::string& appId, const std::string& writablePath, bool /*test*/) {
    std::string error;
    // A failed call also clears initialised_, so it disables a tool that an earlier call had set
    // up.
    if (writablePath.empty() || !eng::Paths::ensureDir(writablePath, &error)) {
        log::error("YVTool: initSDK: no writable directory '{}': {}", writablePath, error);
        initialised_ = false;
        return false;
    }
    std::error_code ec;
    // resolvePlay compares paths by their text alone, so this side must be absolute and free of
    // ".." as well.
    writable_ = fs::absolute(writablePath, ec).lexically_normal();
    store_ = VoiceStore(options_.storeDir.empty() ? writable_ / "voice-store" : options_.storeDir);
    initialised_ = true;
    log::info("YVTool: initSDK app {} at {}, store {}", appId, writable_.string(), store_.dir().string());
    return true;
}

// No account is checked: once initSDK has succeeded, a login succeeds with any name and id.
void DesktopYVTool::cpLogin(const std::string& nickname, const std::string& userId) {
    if (!initialised_) {
        post([] {
            if (const auto& cb = yvCallbacks().cpLoginCallBack) cb(code(YVResult::NotInitialised), "not initialised");
        });
        return;
    }
    nickname_ = nickname;
    userId_ = userId;
    log::info("YVTool: cpLogin user {}", userId);
    post([] {
        if (const auto& cb = yvCallbacks().cpLoginCallBack) cb(code(YVResult::Ok), "");
    });
}

// --- recording

void DesktopYVTool::postRecordFailure(const std::string& path, const std::string& ext, YVResult r,
                                      const std::string& why) {
    log::warn("YVTool: recording {} failed: {}", path, why);
    post([path, ext, r, why] {
        if (const auto& cb = yvCallbacks().gRecordCallBack) cb(0, path, ext, code(r), why);
    });
}

// Each refusal returns before any recording state changes, so a Busy answer leaves the running
// recording and its path untouched. Failures arrive through gRecordCallBack with a length of 0.
void DesktopYVTool::startRecord(const std::string& path, int /*mode*/, const std::string& ext) {
    if (!initialised_) return postRecordFailure(path, ext, YVResult::NotInitialised, "not initialised");
    if (captureDev_) return postRecordFailure(path, ext, YVResult::Busy, "a recording already runs");
    if (!ensureAudio()) return postRecordFailure(path, ext, YVResult::NoCaptureDevice, "no audio subsystem");
    // SDL returns a negative number when it cannot list the devices. Only an exact 0 is refused
    // here; otherwise the open call below decides.
    if (SDL_GetNumAudioDevices(1) == 0)
        return postRecordFailure(path, ext, YVResult::NoCaptureDevice, "no capture device");

    SDL_AudioSpec want{};
    want.freq = options_.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    // A null name asks SDL for the default capture device.
    const char* name = options_.captureDevice.empty() ? nullptr : options_.captureDevice.c_str();
    // No allowed changes: SDL converts from whatever the device does to 16-bit mono for us.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(name, 1, &want, &have, 0);
    if (dev == 0)
        return postRecordFailure(path, ext, YVResult::NoCaptureDevice,
                                 std::string("cannot open the capture device: ") + SDL_GetError());

    // SDL opens devices paused, so the state can be reset before the first sample arrives. SDL
    // never returns 0 for an open device, which leaves 0 free to mean "not recording".
    captureDev_ = dev;
    captureRate_ = have.freq;
    recordPath_ = path;
    recordExt_ = ext;
    captured_.clear();
    // -1 lies outside the range 0 to 100, so the first level is reported even when it is 0.
    lastLevel_ = -1;
    SDL_PauseAudioDevice(dev, 0);
    scheduler().scheduleUpdate([this](float) { onRecordFrame(); }, this, 0, false);
    log::info("YVTool: recording into {}", path);
}

// The sound is mono, so one sample is one frame: 8000 samples at 16000 Hz give 8000 * 1000 / 16000
// = 500 ms. The count is widened to 64 bits before it is multiplied. The result is 0 before the
// first recording and again after one ends.
std::int64_t DesktopYVTool::recordedMs() const {
    return captureRate_ > 0 ? static_cast<std::int64_t>(captured_.size()) * 1000 / captureRate_ : 0;
}

void DesktopYVTool::drainCapture() {
    std::array<std::int16_t, 2048> buf{};
    for (;;) {
        // SDL counts in bytes, so got is divided by the sample size below. A pass takes at most
        // 4096 bytes, which is 2048 samples, and the loop runs until the queue is empty.
        Uint32 got = SDL_DequeueAudio(captureDev_, buf.data(), sizeof(buf));
        if (got == 0) break;
        captured_.insert(captured_.end(), buf.begin(), buf.begin() + got / sizeof(std::int16_t));
    }
}

// Only the samples that arrived since the last frame count towards the level. A frame without new
// samples leaves the level as it was.
void DesktopYVTool::onRecordFrame() {
    const size_t before = captured_.size();
    drainCapture();
    if (captured_.size() > before) {
        int peak = 0;
        // Widening to int first lets abs(-32768) give 32768, which does not fit 16 bits. The
        // integer division below then rounds down to a step of ten: a peak of 20000 gives 200000 /
        // 32768 = 6, so level 60, and a peak of 3276 still gives 0.
        for (size_t i = before; i < captured_.size(); ++i) peak = std::max(peak, std::abs(int{captured_[i]}));
        // Tens of percent: the level changes only when the voice really gets louder or quieter.
        const int level = std::min(100, peak * 10 / 32768 * 10);
        if (level != lastLevel_) {
            lastLevel_ = level;
            // This runs at once, inside the frame. If the call-back stops the recording, captured_
            // is empty afterwards, so the test below sees 0 ms and, with a positive limit, does
            // not finish it a second time.
            if (const auto& cb = yvCallbacks().gRecordVoiceCallBack) cb(level);
        }
    }
    // The limit is tested after draining, so a recording can run over it by what one frame
    // delivered.
    if (recordedMs() >= options_.maxRecordMs) finishRecord();
}

void DesktopYVTool::stopRecord() {
    if (captureDev_) finishRecord();
}

// Needs an open capture device; both callers make sure of that. The order matters: pausing stops
// new input, draining fetches what SDL still holds, and closing would throw that rest away.
void DesktopYVTool::finishRecord() {
    SDL_PauseAudioDevice(captureDev_, 1);
    drainCapture();
    SDL_CloseAudioDevice(captureDev_);
    captureDev_ = 0;
    scheduler().unscheduleUpdate(this);

    // Taken now because the samples it is computed from are cleared below.
    const std::int64_t ms = recordedMs();
    if (!writeWav(recordPath_, captured_, captureRate_)) {
        postRecordFailure(recordPath_, recordExt_, YVResult::FileError, "cannot write " + recordPath_);
    } else {
        log::info("YVTool: recorded {} ms into {}", ms, recordPath_);
        // Path and extension are copied, since a new startRecord may replace the members before
        // the call-back runs.
        post([ms, path = recordPath_, ext = recordExt_] {
            if (const auto& cb = yvCallbacks().gRecordCallBack) cb(ms, path, ext, code(YVResult::Ok), "");
        });
    }
    // clear() alone would keep the memory: a minute at 16000 Hz is 960000 samples, or 1.92 MB.
    captured_.clear();
    captured_.shrink_to_fit();
}

bool DesktopYVTool::writeWav(const fs::path& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Two bytes per sample: 16000 samples make 32000 data bytes. The size after "RIFF" leaves out
    // its own first 8 bytes, so it is 36 + 32000 = 32036, and the whole file has 32044 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto byteRate = static_cast<std::uint32_t>(rate) * 2;
    out.write("RIFF", 4);
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);  // PCM header size
    putLE(out, 1, 2);   // PCM
    putLE(out, 1, 2);   // mono
    putLE(out, static_cast<std::uint32_t>(rate), 4);
    putLE(out, byteRate, 4);
    putLE(out, 2, 2);   // block align
    putLE(out, 16, 2);  // bits per sample
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE and is written as FE
    // FF.
    for (std::int16_t s : samples) putLE(out, static_cast<std::uint16_t>(s), 2);
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream state returned below.
    out.close();
    return static_cast<bool>(out);
}

// --- upload

void DesktopYVTool::upLoadFile(const std::string& path, const std::string& ext) {
    // Logs at once but reports in a later frame, with an empty address as the last argument. The
    // inner function holds copies because the parameters are gone by then.
    auto fail = [this, ext](YVResult r, std::string why) {
        log::warn("YVTool: upload failed: {}", why);
        post([ext, r, why] {
            if (const auto& cb = yvCallbacks().gUpLoadFileCallBack) cb(code(r), why, ext, "");
        });
    };
    if (!initialised_) return fail(YVResult::NotInitialised, "not initialised");
    std::error_code ec;
    // With ec given, a path that cannot be examined counts as "no file" instead of throwing.
    if (!fs::is_regular_file(path, ec)) return fail(YVResult::FileError, "no file " + path);
    std::string error;
    // The stem is the file name without directory and last extension: "rec/a1.amr" gives "a1".
    auto id = store_.put(path, fs::path(path).stem().string(), &error);
    if (!id) return fail(YVResult::FileError, error);
    std::string url = VoiceStore::addressOf(*id);
    log::info("YVTool: uploaded {} as {}", path, url);
    post([ext, url] {
        if (const auto& cb = yvCallbacks().gUpLoadFileCallBack) cb(code(YVResult::Ok), "", ext, url);
    });
}

// --- playback

std::optional<fs::path> DesktopYVTool::resolvePlay(const std::string& localPath, const std::string& voiceText,
                                                   YVResult& why, std::string& message) const {
    std::error_code ec;
    // A store address in the text takes precedence over localPath. If it is malformed or its file
    // is absent, the request fails and does not fall back to the local file.
    const std::string_view address = VoiceStore::addressOfVoiceText(voiceText);
    if (address.starts_with(VoiceStore::ADDRESS_PREFIX)) {
        auto id = VoiceStore::idOfAddress(address);
        if (!id) {
            why = YVResult::BadName;
            message = "not a store address: " + std::string(address);
            return std::nullopt;
        }
        fs::path p = *store_.pathOf(*id);
        if (!fs::is_regular_file(p, ec)) {
            why = YVResult::NotFound;
            message = "not in the store: " + *id;
            return std::nullopt;
        }
        return p;
    }
    // No message of ours: the local recording, which must stay inside the writable directory
    // (its name may come from another player's text).
    if (localPath.empty()) {
        why = YVResult::NotFound;
        message = "nothing to play";
        return std::nullopt;
    }
    // With /data/w as the writable directory, /data/w/../x becomes /data/x, whose relative path
    // ../x is refused, while /data/w/a.wav gives a.wav. The relative path is empty when the roots
    // differ. The directory itself gives "." and is refused later as not a regular file.
    const fs::path local = fs::absolute(localPath, ec).lexically_normal();
    const fs::path rel = local.lexically_relative(writable_);
    if (rel.empty() || *rel.begin() == "..") {
        why = YVResult::BadName;
        message = "outside the writable directory: " + localPath;
        return std::nullopt;
    }
    if (!fs::is_regular_file(local, ec)) {
        why = YVResult::NotFound;
        message = "no file " + localPath;
        return std::nullopt;
    }
    return local;
}

void DesktopYVTool::postFinish(YVResult r, const std::string& message) {
    if (r != YVResult::Ok) log::warn("YVTool: cannot play: {}", message);
    post([r, message] {
        if (const auto& cb = yvCallbacks().gFinishPlayCallBack) cb(code(r), message);
    });
}

void DesktopYVTool::playRecord(const std::string& localPath, const std::string& voiceText) {
    // Comes before every check, so even a request that fails ends the current playback, and that
    // one's finish call-back is not sent.
    stopPlay();
    if (!initialised_) return postFinish(YVResult::NotInitialised, "not initialised");
    YVResult why = YVResult::Ok;
    std::string message;
    auto file = resolvePlay(localPath, voiceText, why, message);
    if (!file) return postFinish(why, message);

    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file->c_str(), &spec, &buf, &len)) return postFinish(YVResult::BadAudio, SDL_GetError());
    // Bytes of one sample for all channels: 16-bit mono gives 1 * (16 / 8) = 2, so 32000 bytes at
    // 16000 Hz are 16000 frames and last 1 second. A zero rate or frame size gives length 0
    // instead of a division by zero.
    const int frameBytes = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    const float seconds = spec.freq > 0 && frameBytes > 0
                              ? static_cast<float>(len / static_cast<Uint32>(frameBytes)) / static_cast<float>(spec.freq)
                              : 0.0f;

    if (ensureAudio()) {
        // SDL_QueueAudio works only on a device that was opened without a call-back.
        spec.callback = nullptr;
        spec.userdata = nullptr;
        // A short device buffer: stopPlay and the end of the message close the device at once.
        spec.samples = 512;
        // With no spec asked back, SDL converts from the file's format to what the device plays.
        playDev_ = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
        if (playDev_ == 0) {
            log::info("YVTool: no output device ({}); playing silently", SDL_GetError());
        } else if (SDL_QueueAudio(playDev_, buf, len) != 0) {
            log::warn("YVTool: cannot queue audio ({}); playing silently", SDL_GetError());
            closePlayDevice();
        } else {
            SDL_PauseAudioDevice(playDev_, 0);
        }
    }
    // SDL_QueueAudio has copied the data, so the buffer can go now, whichever branch was taken
    // above.
    SDL_FreeWAV(buf);

    playing_ = true;
    log::info("YVTool: playing {} ({:.2f} s)", file->string(), seconds);
    // This timer, not the device, decides when the playback ends, so it is set even without sound.
    // A 1 second message ends after 1.1 seconds. State is cleared before the call-back, which
    // therefore sees isPlaying() as false.
    scheduler().scheduleOnce(
        [this](float) {
            closePlayDevice();
            playing_ = false;
            if (const auto& cb = yvCallbacks().gFinishPlayCallBack) cb(code(YVResult::Ok), "");
        },
        this, seconds + PLAY_TAIL, false, PLAY_KEY);
}

// Resetting the id makes a repeated call harmless, as when stopPlay runs with nothing playing.
void DesktopYVTool::closePlayDevice() {
    if (playDev_) SDL_CloseAudioDevice(playDev_);
    playDev_ = 0;
}

// Cancelling the timer also drops its finish call-back, so a stopped playback reports nothing.
void DesktopYVTool::stopPlay() {
    if (eng::directorAlive()) scheduler().unschedule(PLAY_KEY, this);
    closePlayDevice();
    playing_ = false;
}

}  // namespace felt::platform
