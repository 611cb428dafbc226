/*
 * Drives the installed voice call-backs through a fake voice tool and checks which custom events
 * they raise. The tests make the fake record, upload or play and then call deliverPending, because
 * the fake holds its answers back until then. Listeners set up by the fixture copy what they hear
 * into heard, and a test casts the payload back to its type from there. The tool, the call-backs
 * and LocalVoiceFilePath are global state, so SetUp puts them in place and TearDown takes them
 * back for the next test.
 */
#include "app/common/VoiceCallBacks.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "platform/FakeYVTool.h"
#include "platform/YVTool.h"

namespace felt {
namespace {

using platform::FakeYVTool;

// The call-backs installed over a scripted voice service, with every voice event they raise kept.
class VoiceCallBacksTest : public eng::test::EngineTest {
protected:
    struct Heard {
        std::string name;
        // A copy of the event's payload, so it can be read after the dispatch has ended. It has no
        // value when the event was raised without a payload.
        std::any data;
    };

    void SetUp() override {
        EngineTest::SetUp();
        fake = std::make_shared<FakeYVTool>();
        platform::setYVTool(fake);
        installVoiceCallbacks();
        // Fixed listeners are tied to no node, so they go on recording after a scene node has been
        // removed. Tests rely on that to tell a raised event from one that a scene heard.
        for (const char* name : {EVENT_CHAT_UPLOAD.name, EVENT_CHAT_VOICE_UPLOAD.name, EVENT_CHAT_FINISH_END.name})
            eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
                name, [this, name](eng::EventCustom& e) { heard.push_back({name, e.data}); }, 1);
    }
    // Undoes SetUp in reverse order: first the call-backs, then the tool they were installed over,
    // then the engine whose dispatcher they raise events on.
    void TearDown() override {
        uninstallVoiceCallbacks();
        platform::setYVTool(nullptr);
        EngineTest::TearDown();
    }

    // One recording of the fake's length, delivered.
    void record(const std::string& path, const std::string& ext) {
        fake->startRecord(path, 0, ext);
        fake->stopRecord();
        fake->deliverPending();
    }
    // EXPECT_EQ does not leave the function, so with nothing heard it is at(0) that throws and
    // fails the test instead of reading past the end. The result refers into heard and is valid
    // only until heard changes.
    const ChatUpLoadData& onlyUpLoad() const {
        EXPECT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard.at(0).name, EVENT_CHAT_UPLOAD.name);
        return std::any_cast<const ChatUpLoadData&>(heard.at(0).data);
    }

    std::shared_ptr<FakeYVTool> fake;
    std::vector<Heard> heard;
};

struct LengthCase {
    int64_t ms;
    int64_t seconds;
};
// gtest prints a failing parameter with this operator; without it the report would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const LengthCase& c) { return os << c.ms << " ms"; }

class RecordLengthTest : public VoiceCallBacksTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(RecordLengthTest, RaisesUpLoadWithTheSecondsRoundedUpAndAppendedToTheExtension) {
    fake->setRecordMs(GetParam().ms);
    record("/data/1700000000.amr", "1700000000_1ab");

    const ChatUpLoadData& d = onlyUpLoad();
    EXPECT_EQ(d.path, "/data/1700000000.amr");
    // The seconds follow a # at the end of the extension: 2300 ms gives "1700000000_1ab#3".
    EXPECT_EQ(d.ext, "1700000000_1ab#" + std::to_string(GetParam().seconds));
    EXPECT_EQ(d.time, GetParam().seconds);
    // The path is also left in this global, which uninstalling the call-backs empties again.
    EXPECT_EQ(LocalVoiceFilePath, "/data/1700000000.amr");
}

// 1000 ms and 1001 ms lie on either side of a full second and give 1 and 2. A length of 0 stays 0
// and is not raised to 1, because 0 seconds is how a failed recording is told apart.
INSTANTIATE_TEST_SUITE_P(Lengths, RecordLengthTest,
                         ::testing::Values(LengthCase{2300, 3}, LengthCase{400, 1}, LengthCase{1, 1},
                                           LengthCase{1000, 1}, LengthCase{1001, 2}, LengthCase{0, 0},
                                           LengthCase{60000, 60}));

TEST(VoiceSecondsTest, TheLargestLengthRoundsUpWithoutOverflow) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    // The maximum ends in 807, so the division drops a rest and one more second is due. Adding 999
    // before dividing would overflow int64_t, so the rounding cannot be done that way.
    EXPECT_EQ(voiceSecondsOf(max), max / 1000 + 1);
}

TEST_F(VoiceCallBacksTest, AFailedRecordingStillReachesTheSceneAsZeroSeconds) {
    fake->setNoCaptureDevice(true);
    // Without a capture device the start alone produces a report, so no stopRecord is needed here.
    fake->startRecord("/data/a.amr", 0, "A");
    fake->deliverPending();

    const ChatUpLoadData& d = onlyUpLoad();
    EXPECT_EQ(d.ext, "A#0");
    EXPECT_EQ(d.time, 0) << "the scene drops it instead of uploading";
    EXPECT_EQ(d.path, "/data/a.amr");
}

struct UploadCase {
    const char* what;
    std::string url;  // "" makes the fake's upload fail
    bool ok;
};
std::ostream& operator<<(std::ostream& os, const UploadCase& c) { return os << c.what; }

class UploadTest : public VoiceCallBacksTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadTest, RaisesVoiceUpLoadWithTheAddressTheExtensionAsFileIdAndTheResult) {
    fake->setUploadAddress(GetParam().url);
    fake->upLoadFile("/data/b.amr", "B#3");
    EXPECT_TRUE(heard.empty()) << "nothing before the service answers";
    fake->deliverPending();

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, EVENT_CHAT_VOICE_UPLOAD.name);
    const auto& d = std::any_cast<const ChatVoiceUpLoadData&>(heard[0].data);
    EXPECT_EQ(d.voice_url, GetParam().url);
    // The time is 1 although the extension ends in #3, so voice_time does not follow the seconds
    // written there.
    EXPECT_EQ(d.voice_time, 1);
    EXPECT_EQ(d.fileId, "B#3");
    // Compares only zero against non-zero, which leaves the code of a failure open.
    EXPECT_EQ(d.result == 0, GetParam().ok) << "a failed upload must not reach the scene as a success";
}

INSTANTIATE_TEST_SUITE_P(Results, UploadTest,
                         ::testing::Values(UploadCase{"uploaded", "felt-voice:B-0001", true},
                                           UploadCase{"failed", "", false}));

TEST_F(VoiceCallBacksTest, AFinishedPlaybackRaisesFinishEndWithoutPayload) {
    fake->playRecord("/data/c", "felt-voice:c|c#2");
    fake->finishPlay();
    fake->deliverPending();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, EVENT_CHAT_FINISH_END.name);
    EXPECT_FALSE(heard[0].data.has_value());
}

TEST_F(VoiceCallBacksTest, PlayLocalPlaysTheLastRecordingWithThePlayKeyAndAnEmptyPathBeforeAny) {
    const auto& speech = platform::yvCallbacks().gSpeechCallBack;
    ASSERT_TRUE(speech);
    // Nothing has been recorded yet, and playRecord is still called, with an empty path.
    speech(0, "key-1");
    record("/data/e.amr", "E");
    speech(0, "key-2");

    // record() goes through the same fake, so only the playRecord calls are picked out for the
    // comparison.
    std::vector<std::vector<std::string>> played;
    for (const auto& c : fake->calls())
        if (c.method == "playRecord") played.push_back(c.args);
    EXPECT_EQ(played, (std::vector<std::vector<std::string>>{{"", "key-1"}, {"/data/e.amr", "key-2"}}));
}

TEST_F(VoiceCallBacksTest, LoginAndAudioLevelReportsRaiseNothingAndCallNothing) {
    fake->cpLogin("Nick", "42");
    fake->deliverPending();
    platform::yvCallbacks().gRecordVoiceCallBack(55);
    EXPECT_TRUE(heard.empty());
    // cpLogin is the test's own call; a further entry would be one made by a call-back.
    EXPECT_EQ(fake->methodsCalled(), std::vector<std::string>{"cpLogin"});
}

TEST_F(VoiceCallBacksTest, ReportsAfterTheSceneListenerHasGoneAreHarmless) {
    auto table = eng::Node::create();
    scene->addChild(table);
    int sceneHeard = 0;
    for (const char* name : {EVENT_CHAT_UPLOAD.name, EVENT_CHAT_VOICE_UPLOAD.name, EVENT_CHAT_FINISH_END.name})
        eng::Director::getInstance().getEventDispatcher().addCustomListener(
            name, [&sceneHeard](eng::EventCustom&) { ++sceneHeard; }, table.get());

    // The table is left while a recording, an upload and a playback are still answering.
    fake->startRecord("/data/f.amr", 0, "F");
    fake->stopRecord();
    fake->upLoadFile("/data/g.amr", "G#1");
    fake->playRecord("/data/h", "felt-voice:h|h#1");
    fake->finishPlay();
    // The node and its listeners go while three answers are pending. The listeners must not run
    // afterwards, so sceneHeard has to stay 0 while the fixture's own listeners count three.
    table->removeFromParent();
    table.reset();
    frame(0);
    fake->deliverPending();

    EXPECT_EQ(sceneHeard, 0);
    EXPECT_EQ(heard.size(), 3u) << "the reports were still raised";
}

TEST_F(VoiceCallBacksTest, ReportsAfterTheCallBacksAreTakenBackAreDropped) {
    // Sets LocalVoiceFilePath, so that the last check shows it being emptied and not merely never
    // filled.
    record("/data/i.amr", "I");
    heard.clear();
    fake->startRecord("/data/j.amr", 0, "J");
    fake->stopRecord();
    fake->upLoadFile("/data/j.amr", "J#2");
    // Two answers are still pending at this point. TearDown calls this a second time, so
    // uninstalling has to bear being repeated.
    uninstallVoiceCallbacks();
    fake->deliverPending();

    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(LocalVoiceFilePath, "");
}

}  // namespace
}  // namespace felt
