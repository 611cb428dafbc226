/*
 * Tests the voice message service: which names may reach the voice store, the desktop
 * implementation on SDL's dummy audio driver, the replaceable slot behind yvTool(), and the fake
 * that can fill it. Results come through the call-backs installed with setYVCallbacks, on a later
 * director frame for the desktop tool and on deliverPending for the fake. Desktop tests therefore
 * make a call, run a frame and then read the list of events, often checking first that it was
 * still empty. Their recordings and store lie in a temporary directory for each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "platform/DesktopYVTool.h"
#include "platform/FakeYVTool.h"
#include "platform/YVTool.h"

namespace felt::platform {
namespace {

namespace fs = std::filesystem;

// --- names from outside

struct NameCase {
    std::string name;
    bool plain;
};

class VoiceStoreNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(VoiceStoreNames, OnlyPlainNamesReachTheStore) {
    const auto& [name, plain] = GetParam();
    VoiceStore store("/tmp/store");
    // Three gates must give the same verdict: the check itself, the path lookup and the way back
    // from an address. If one were laxer, a name from outside could pass there.
    EXPECT_EQ(VoiceStore::isPlainName(name), plain);
    EXPECT_EQ(store.pathOf(name).has_value(), plain);
    EXPECT_EQ(VoiceStore::idOfAddress(VoiceStore::addressOf(name)).has_value(), plain);
    if (plain) {
        EXPECT_EQ(store.pathOf(name)->parent_path(), store.dir());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VoiceStoreNames,
                         ::testing::Values(NameCase{"abc_1-2", true}, NameCase{"1700000000_3a9f-0c1d2e3f", true},
                                           NameCase{"../x", false}, NameCase{"/etc/passwd", false},
                                           NameCase{"a/b", false}, NameCase{"", false}, NameCase{"..", false},
                                           NameCase{".", false}, NameCase{"a\\b", false}, NameCase{"a b", false},
                                           NameCase{"a|b", false}, NameCase{"a#1", false},
                                           NameCase{std::string(65, 'a'), false}));

TEST(VoiceStoreAddress, ForeignAddressesNameNothing) {
    EXPECT_FALSE(VoiceStore::idOfAddress("http://host/abc").has_value());
    EXPECT_FALSE(VoiceStore::idOfAddress("felt-voice:").has_value());
    // Voice text is an address, a bar and a file id. The cut falls at the bar, and text without
    // one comes back whole.
    EXPECT_EQ(VoiceStore::addressOfVoiceText("felt-voice:ab|n#2"), "felt-voice:ab");
    EXPECT_EQ(VoiceStore::addressOfVoiceText("no-bar"), "no-bar");
}

TEST(RecordName, TwoRecordingsInOneSecondGetTwoPlainNames) {
    // Both times fall into second 1700000000, so the names can differ just by what follows the
    // underscore.
    const std::string a = newRecordName(1700000000.2), b = newRecordName(1700000000.9);
    EXPECT_NE(a, b);
    for (const auto& n : {a, b}) {
        EXPECT_TRUE(n.starts_with("1700000000_")) << n;
        EXPECT_TRUE(VoiceStore::isPlainName(n)) << n;  // so no "|" or "#" either
    }
}

// --- the desktop service on SDL's dummy driver

struct Event {
    // Names the call-back that fired. Fields which that call-back does not supply stay zero or
    // empty, and a finish event keeps its message in a.
    std::string kind;
    int result = 0;
    std::int64_t ms = 0;
    std::string a, b;  // path and ext, or file id and address
};

class DesktopYVToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::Director::reset();
        // Process id and test name keep parallel runs apart; a directory left by an earlier run is
        // removed before use.
        dir = fs::temp_directory_path() /
              ("felt-yv-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Call-backs are matched by position, with the two unused slots left empty. They store
        // copies and assert nothing, so a test can check how many events came as well as their
        // content.
        setYVCallbacks({
            [this](std::int64_t ms, const std::string& path, const std::string& ext, int r, const std::string&) {
                events.push_back({"record", r, ms, path, ext});
            },
            [this](int r, const std::string&, const std::string& id, const std::string& url) {
                events.push_back({"upload", r, 0, id, url});
            },
            [this](int r, const std::string& m) { events.push_back({"finish", r, 0, m, ""}); },
            {},
            {},
            [this](int r, const std::string&) { events.push_back({"login", r, 0, "", ""}); },
        });
    }
    void TearDown() override {
        // The tool goes first, while the call-backs and the director it worked with are still in
        // place. The call-backs capture this fixture and must be gone before it is.
        tool.reset();
        setYVCallbacks({});
        eng::Director::reset();
        fs::remove_all(dir);
    }

    // The fixture keeps ownership, so the returned reference ends with the next make or with
    // TearDown. Passing dir to initSDK makes it the writable directory, and the store lies in
    // voice-store below it.
    DesktopYVTool& make(DesktopYVTool::Options o = {}) {
        tool = std::make_unique<DesktopYVTool>(o);
        EXPECT_TRUE(tool->initSDK("1000001", dir.string(), false));
        return *tool;
    }
    // Moves the director on by dt seconds; waiting answers are delivered and playback runs out in
    // here, without real waiting.
    void frame(float dt = 1.0f / 60) { eng::Director::getInstance().update(dt); }

    // A 0.5 s tone, so the round trip has something to hear.
    fs::path writeTone(const std::string& name) {
        // 8000 samples at the 16000 per second given to writeWav make the 0.5 s; a step of 0.2
        // radians per sample is a tone of about 509 Hz.
        std::vector<std::int16_t> s(8000);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.2));
        fs::path p = dir / name;
        EXPECT_TRUE(DesktopYVTool::writeWav(p, s, 16000));
        return p;
    }

    static std::string bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
    std::unique_ptr<DesktopYVTool> tool;
    std::vector<Event> events;
};

TEST_F(DesktopYVToolTest, LoginAnswersOnTheNextFrame) {
    make().cpLogin("阿明", "10086");
    EXPECT_TRUE(events.empty());
    frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "login");
    EXPECT_EQ(events[0].result, 0);
}

TEST_F(DesktopYVToolTest, RecordingWithoutCaptureDeviceFailsThroughTheCallBack) {
    DesktopYVTool::Options o;
    // Opening a device of this name is meant to fail, which drives the error route even on a
    // machine that has a microphone.
    o.captureDevice = "no such microphone";
    auto& yv = make(o);
    const std::string path = (dir / "1700000000_1.amr").string();
    yv.startRecord(path, 0, "1700000000_1");
    EXPECT_FALSE(yv.isRecording());
    EXPECT_TRUE(events.empty());
    yv.stopRecord();  // nothing runs: harmless
    frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "record");
    EXPECT_EQ(events[0].result, static_cast<int>(YVResult::NoCaptureDevice));
    EXPECT_EQ(events[0].ms, 0);
    // A failed recording still carries its path and ext, so the receiver can tell which request it
    // answers.
    EXPECT_EQ(events[0].a, path);
    EXPECT_EQ(events[0].b, "1700000000_1");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(DesktopYVToolTest, CallsBeforeInitFailCleanly) {
    // A separate tool instead of make(), because make() would call initSDK.
    DesktopYVTool yv;
    yv.startRecord((dir / "x.amr").string(), 0, "x");
    yv.upLoadFile((dir / "x.amr").string(), "x#1");
    yv.playRecord((dir / "x").string(), "");
    frame();
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) EXPECT_EQ(e.result, static_cast<int>(YVResult::NotInitialised)) << e.kind;
}

TEST_F(DesktopYVToolTest, UploadThenPlayFromTheStore) {
    auto& yv = make();
    const fs::path rec = writeTone("1700000000_7.amr");
    yv.upLoadFile(rec.string(), "1700000000_7#1");
    EXPECT_TRUE(events.empty());
    frame();
    ASSERT_EQ(events.size(), 1u);
    // Copied, since events is cleared below while the address and file id are still needed.
    const Event up = events[0];
    EXPECT_EQ(up.kind, "upload");
    EXPECT_EQ(up.result, 0);
    EXPECT_EQ(up.a, "1700000000_7#1");
    auto id = VoiceStore::idOfAddress(up.b);
    ASSERT_TRUE(id) << up.b;
    EXPECT_EQ(bytes(*yv.store().pathOf(*id)), bytes(rec));
    EXPECT_EQ(yv.store().dir(), dir / "voice-store");

    // The receiver's side: its local path does not exist, the store has the message.
    fs::remove(rec);
    events.clear();
    yv.playRecord((dir / "1700000000_7").string(), up.b + "|" + up.a);
    EXPECT_TRUE(yv.isPlaying());
    // 0.3 s is short of the 0.5 s tone; the 0.4 s that follow bring the total to 0.7 s, past its
    // end.
    frame(0.3f);
    EXPECT_TRUE(events.empty()) << "finished before the 0.5 s message was over";
    frame(0.4f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "finish");
    EXPECT_EQ(events[0].result, 0);
    EXPECT_FALSE(yv.isPlaying());
}

TEST_F(DesktopYVToolTest, StopPlayEndsWithoutCallBack) {
    auto& yv = make();
    const fs::path rec = writeTone("own.amr");
    yv.playRecord(rec.string(), "");
    frame();
    yv.stopPlay();
    yv.stopPlay();
    // Two seconds would carry the 0.5 s tone to its end if it still ran, so an empty list shows
    // that the stop held.
    frame(2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(yv.isPlaying());
}

TEST_F(DesktopYVToolTest, TwoUploadsOfOneFileKeepTwoEntries) {
    auto& yv = make();
    const fs::path rec = writeTone("same.amr");
    // Same file and same id on purpose: each upload needs an address of its own, or a later
    // message would replace an earlier one.
    yv.upLoadFile(rec.string(), "same#1");
    yv.upLoadFile(rec.string(), "same#1");
    frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].b, events[1].b);
}

struct PlayCase {
    std::string label;
    std::string local;  // under the writable directory
    // Address, bar and file id as in a received message, or empty when there is just a local file.
    std::string voiceText;
    YVResult result;
};

class DesktopYVToolPlay : public DesktopYVToolTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(DesktopYVToolPlay, NamesThatLeaveTheStoreAreRefused) {
    auto& yv = make();
    // Puts a playable file just outside the store, so felt-voice:../own.amr would lead to real
    // audio if the id were simply joined to the store path. The refusal must come from the name,
    // not from a missing file.
    writeTone("own.amr");
    const auto& c = GetParam();
    yv.playRecord((dir / c.local).string(), c.voiceText);
    EXPECT_FALSE(yv.isPlaying());
    frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "finish");
    EXPECT_EQ(events[0].result, static_cast<int>(c.result)) << events[0].a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesktopYVToolPlay,
    ::testing::Values(PlayCase{"DotDotId", "x", "felt-voice:../own.amr|x#1", YVResult::BadName},
                      PlayCase{"AbsoluteId", "x", "felt-voice:/etc/passwd|x#1", YVResult::BadName},
                      PlayCase{"SlashId", "x", "felt-voice:a/b|x#1", YVResult::BadName},
                      PlayCase{"EmptyId", "x", "felt-voice:|x#1", YVResult::BadName},
                      PlayCase{"MissingId", "x", "felt-voice:abc_1-2|x#1", YVResult::NotFound},
                      PlayCase{"LocalOutside", "../../etc/passwd", "http://elsewhere|../../etc/passwd#1",
                               YVResult::BadName},
                      PlayCase{"Directory", "voice-store", "", YVResult::NotFound},
                      PlayCase{"EmptyText", "missing", "", YVResult::NotFound}),
    [](const auto& param) { return param.param.label; });

TEST_F(DesktopYVToolTest, NotAWavFinishesWithBadAudio) {
    auto& yv = make();
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // played. make() has to come first, as SetUp removed the directory and a stream does not
    // create one.
    std::ofstream(dir / "junk") << "not a wav";
    yv.playRecord((dir / "junk").string(), "");
    frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].result, static_cast<int>(YVResult::BadAudio));
}

// The dummy driver captures silence in real time: record a little, then play our own file back.
TEST_F(DesktopYVToolTest, PlaysWhatItRecorded) {
    auto& yv = make();
    const std::string path = (dir / (newRecordName(1700000000) + ".amr")).string();
    yv.startRecord(path, 0, "ext");
    ASSERT_TRUE(yv.isRecording());
    // Waits about 5 s at most, 500 rounds of 10 ms, and goes on as soon as some sound is captured.
    for (int i = 0; i < 500 && yv.recordedMs() == 0; ++i) {
        SDL_Delay(10);
        frame();
    }
    ASSERT_GT(yv.recordedMs(), 0) << "the capture device gave nothing";
    yv.stopRecord();
    EXPECT_FALSE(yv.isRecording());
    EXPECT_TRUE(events.empty());
    frame();
    ASSERT_EQ(events.size(), 1u);
    const Event rec = events[0];
    EXPECT_EQ(rec.kind, "record");
    EXPECT_EQ(rec.result, 0);
    EXPECT_EQ(rec.a, path);
    EXPECT_EQ(rec.b, "ext");

    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &buf, &len));
    SDL_FreeWAV(buf);
    EXPECT_EQ(spec.channels, 1);
    // The length is worked out again from the file: bytes / 2 gives the mono 16-bit samples, and
    // times 1000 over the rate gives milliseconds. At 16000 Hz, 3200 bytes are 1600 samples or 100
    // ms. Integer division drops the remainder, and the reported length must match exactly.
    EXPECT_EQ(rec.ms, static_cast<std::int64_t>(len / 2) * 1000 / spec.freq);

    events.clear();
    yv.playRecord(path, "");
    EXPECT_TRUE(yv.isPlaying());
    // One long frame, the message plus 0.2 s to spare, has to end the playback.
    frame(static_cast<float>(rec.ms) / 1000 + 0.2f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "finish");
    EXPECT_EQ(events[0].result, 0);
}

TEST(YVToolSlot, DesktopUnlessReplacedAndRestoredByNull) {
    // The test holds no pointer to the default tool, so it checks the type instead of the address.
    EXPECT_NE(dynamic_cast<DesktopYVTool*>(&yvTool()), nullptr);
    auto fake = std::make_shared<FakeYVTool>();
    setYVTool(fake);
    EXPECT_EQ(&yvTool(), fake.get());
    // Null brings the desktop tool back and returns the fake, which leaves the global slot as
    // other tests expect it.
    EXPECT_EQ(setYVTool(nullptr), fake);
    EXPECT_NE(dynamic_cast<DesktopYVTool*>(&yvTool()), nullptr);
}

// The fake keeps the service's promises: nothing arrives inside a call, stopPlay is silent.
TEST(FakeYVTool, AnswersOnlyWhenDeliveredAndStopPlayIsSilent) {
    std::vector<std::string> log;
    // These capture the local log by reference, so the last line of the test has to remove them
    // before log is destroyed.
    setYVCallbacks({[&](std::int64_t ms, const std::string& path, const std::string& ext, int, const std::string&) {
                        log.push_back("record " + std::to_string(ms) + " " + path + " " + ext);
                    },
                    [&](int, const std::string&, const std::string& id, const std::string& url) {
                        log.push_back("upload " + id + " " + url);
                    },
                    [&](int, const std::string&) { log.push_back("finish"); },
                    {},
                    {},
                    {}});
    FakeYVTool fake;
    fake.setRecordMs(1001);
    fake.startRecord("/w/n.amr", 0, "n");
    fake.stopRecord();
    // A second stop must not add a second record entry.
    fake.stopRecord();
    fake.upLoadFile("/w/n.amr", "n#2");
    fake.playRecord("/w/n", "felt-voice:fake|n#2");
    fake.stopPlay();
    fake.finishPlay();  // stopped: nothing to finish
    fake.playRecord("/w/n", "felt-voice:fake|n#2");
    fake.finishPlay();
    EXPECT_TRUE(log.empty());
    fake.deliverPending();
    // Entries follow the order of the calls. The single finish belongs to the second playback, as
    // the first was stopped.
    EXPECT_EQ(log, (std::vector<std::string>{"record 1001 /w/n.amr n", "upload n#2 felt-voice:fake", "finish"}));
    setYVCallbacks({});
}

}  // namespace
}  // namespace felt::platform
