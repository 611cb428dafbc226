/*
 * Drives the game's calls to the Android activity through a fake bridge and checks both
 * directions. Outwards, each wrapper must reach the bridge with the right method name, signature
 * and text arguments, or not at all when the device is not Android. Inwards, the activity's
 * call-backs must come out as engine events, which the fixture listens to and records in order.
 * The fake keeps login and purchase outcomes back until deliverPending() or, when told so, the
 * next frame, since the real answers come after the call too. The last tests decode and redact the
 * texts without a bridge.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/PlatformCalls.h"
#include "engine/EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "platform/ActivityBridge.h"
#include "platform/ActivityCallbacks.h"
#include "platform/FakeActivityBridge.h"

namespace felt {
namespace {

using platform::FakeActivityBridge;

// Records every event the activity's call-backs raise: name and text payload (or none).
class ActivityTest : public eng::test::EngineTest {
protected:
    // An absent text and an empty one are different here: an event without payload is recorded as
    // nullopt.
    struct Heard {
        std::string name;
        std::optional<std::string> text;
    };

    void SetUp() override {
        EngineTest::SetUp();
        // Must run before any call-back comes in, as it connects the activity's call-backs to the
        // engine events heard below.
        installActivityCallbacks();
        for (const char* name : {EVENT_PLATFORM_LOGIN.name, EVENT_REMOVE_LOADING.name, EVENT_PAY_CALL_SUCCESS.name, EVENT_PAY_CALL_FAIL.name})
            eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
                name,
                [this, name](eng::EventCustom& e) {
                    std::optional<std::string> text;
                    // any_cast throws for another type, so an event that carries its payload as
                    // something other than std::string cannot pass unnoticed.
                    if (e.data.has_value()) text = std::any_cast<std::string>(e.data);
                    heard.push_back({name, text});
                },
                1);
    }
    void TearDown() override {
        // Bridge and call-backs are process-wide and would otherwise reach into the next test, so
        // they go before the engine does.
        platform::setActivityBridge(nullptr);
        platform::setActivityCallbacks({});
        EngineTest::TearDown();
    }
    // The test keeps one reference and the platform layer another, so calls can be read and
    // outcomes scripted while the fake is in use.
    std::shared_ptr<FakeActivityBridge> useFake() {
        auto fake = std::make_shared<FakeActivityBridge>();
        platform::setActivityBridge(fake);
        return fake;
    }

    std::vector<Heard> heard;
};

TEST_F(ActivityTest, OffAndroidEveryCallDoesNothingAndAnswersNothing) {
    // No fake is installed here; the default bridge is not Android, and the test depends on that.
    ASSERT_FALSE(platform::activityBridge().isAndroid());
    EXPECT_EQ(isShowVirtualKey(), std::nullopt);
    EXPECT_EQ(getDeviceInfo(), std::nullopt);
    EXPECT_EQ(getGameChannelId(), std::nullopt);
    changeplatform(2);
    callAccountandCode("", "");
    registerVarlo("a", "b");
    payGameOrder("o", "g", "g", "600", "3");
    callOpenBackAgent();
    sendScriptException("x.cpp_1", "trace", "C++");
    // The calls without a result are covered by this: none of them raised an event.
    EXPECT_TRUE(heard.empty());
}

TEST_F(ActivityTest, AnAndroidDeviceThatIsNotAndroidGetsNoCall) {
    auto fake = useFake();
    // The bridge is there but says it is not Android. The wrappers must ask that first, as even a
    // refused call would show in calls().
    fake->setAndroid(false);
    EXPECT_EQ(getDeviceInfo(), std::nullopt);
    callAccountandCode("", "");
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(ActivityTest, AccountLoginRoundTripRaisesPlatformLoginWithTheText) {
    auto fake = useFake();
    // The uid lies above 4294967295, the largest unsigned 32-bit value, so a narrower type on the
    // way would change it.
    std::string json = FakeActivityBridge::loginResultJson("1700000123", "4294967296123", "abc");
    fake->setLoginScript({FakeActivityBridge::LoginScript::Kind::Success, json});

    changeplatform(0);
    callAccountandCode("player", "secret");
    EXPECT_TRUE(heard.empty()) << "the outcome comes later, never inside the call";
    fake->deliverPending();

    ASSERT_EQ(heard.size(), 1u);
    // Event and method names are matched letter for letter with the names in use, odd spellings
    // included.
    EXPECT_EQ(heard[0].name, "platfrom_login");
    EXPECT_EQ(heard[0].text, json);
    // The call-back's return value as the activity receives it; 1 is what loginGamePlatform()
    // answers.
    EXPECT_EQ(fake->lastLoginAnswer(), 1);
    ASSERT_EQ(fake->calls().size(), 2u);
    EXPECT_EQ(fake->calls()[0].method, "changeParfrom");
    // A JNI signature: one int in, nothing back. The arguments themselves are recorded as text,
    // hence "0" below.
    EXPECT_EQ(fake->calls()[0].signature, "(I)V");
    EXPECT_EQ(fake->calls()[0].args, std::vector<std::string>{"0"});
    EXPECT_EQ(fake->calls()[1].method, "initVarloSDKinit");
    EXPECT_EQ(fake->calls()[1].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(fake->calls()[1].args, (std::vector<std::string>{"player", "secret"}));

    // The second half of the trip: the event's text is decoded into fields as the login code would
    // do it.
    auto login = decodePlatformLogin(*heard[0].text);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->uid, 4294967296123) << "a uid above 32 bits survives the text";
    EXPECT_EQ(login->timestamp, "1700000123");
    EXPECT_EQ(login->check, "abc");
}

TEST_F(ActivityTest, FailedLoginRemovesTheLoadingOverlayWithNoPayload) {
    auto fake = useFake();
    fake->setLoginScript({FakeActivityBridge::LoginScript::Kind::Fail, "whatever"});
    registerVarlo("new", "pw");
    fake->deliverPending();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "remove_loading");
    // The text from the failed login is dropped on the way: the event carries no payload at all.
    EXPECT_EQ(heard[0].text, std::nullopt);
    EXPECT_EQ(fake->methodsCalled(), std::vector<std::string>{"regiestVarlo"});
}

TEST_F(ActivityTest, PurchaseRoundTrips) {
    auto fake = useFake();
    // This is the first recorded call, so ORDER-1 is at index 1 when the arguments are read at the
    // end.
    EXPECT_EQ(getGameChannelId(), 1);
    payGameOrder("ORDER-1", "60钻石", "60钻石", "600", "7");
    // The script counts for orders placed after it. ORDER-1 keeps the fake's default success,
    // although both outcomes are delivered together further down.
    fake->setPayScript({FakeActivityBridge::PayScript::Kind::Fail, "cancelled by user"});
    payGameOrder("ORDER-2", "60钻石", "60钻石", "600", "7");
    fake->deliverPending();

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, "DZ_payCallSuccess");
    // The success text decodes into fields, while the failure below hands on its reason as plain
    // text.
    auto paid = decodePayCallResult(*heard[0].text);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->orderId, "ORDER-1");
    EXPECT_EQ(paid->goodsId, "7");
    EXPECT_EQ(heard[1].name, "DZ_payCallFail");
    EXPECT_EQ(heard[1].text, "cancelled by user");
    EXPECT_EQ(fake->calls()[1].args, (std::vector<std::string>{"ORDER-1", "60钻石", "60钻石", "600", "7"}));
}

TEST_F(ActivityTest, ABridgeFailureGivesNothingBackAndStartsNothing) {
    auto fake = useFake();
    // Three kinds of failure: the default one, a Java exception and a wrong signature. The
    // wrappers give the same empty answer for the two that return a value.
    fake->failMethod("getDeivceInfo");
    fake->failMethod("initVarloSDKinit", platform::BridgeError::ExceptionRaised);
    fake->failMethod("isShowVirtualKey", platform::BridgeError::WrongSignature);
    EXPECT_EQ(getDeviceInfo(), std::nullopt);
    EXPECT_EQ(isShowVirtualKey(), std::nullopt);
    callAccountandCode("a", "b");
    EXPECT_EQ(fake->pendingCount(), 0u) << "a login that failed to start has no outcome";
    // Failed attempts are recorded too, so all three calls are counted.
    EXPECT_EQ(fake->calls().size(), 3u);
}

TEST_F(ActivityTest, AnswersComeBackOnAndroid) {
    auto fake = useFake();
    fake->setDeviceInfo("9|phone-x");
    fake->setShowsVirtualKeys(true);
    fake->setChannelId(17);
    EXPECT_EQ(getDeviceInfo(), "9|phone-x");
    EXPECT_EQ(isShowVirtualKey(), true);
    EXPECT_EQ(getGameChannelId(), 17);
    callOpenBackAgent();
    // The trace has a line break in it, which must arrive unchanged.
    sendScriptException("TableView.cpp_12", "boom\n#0 ...", "C++");
    EXPECT_EQ(fake->methodsCalled(), (std::vector<std::string>{"getDeivceInfo", "isShowVirtualKey", "getChannelId",
                                                               "showUMengBackAgent", "sendScriptException"}));
    EXPECT_EQ(fake->calls().back().args, (std::vector<std::string>{"TableView.cpp_12", "boom\n#0 ...", "C++"}));
}

TEST_F(ActivityTest, CallBacksPostedToTheMainLoopArriveInTheNextFrame) {
    auto fake = useFake();
    // From here outcomes are posted to the main loop, so no deliverPending() is needed: the frame
    // below brings them.
    fake->deliverOnMainLoop();
    callAccountandCode("", "");
    EXPECT_TRUE(heard.empty());
    frame(0.016f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "platfrom_login");
}

TEST_F(ActivityTest, LoginGamePlatformAnswersOneWhateverTheText) {
    // Called directly, as the activity would. The text is passed on unread, so even text that is
    // not JSON gives 1 and an event.
    EXPECT_EQ(loginGamePlatform("not json"), 1);
    loginGameFail("");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].text, "not json");
    EXPECT_EQ(heard[1].name, "remove_loading");
}

// One text to decode. The uid counts only when decodes is true; the failing cases just fill it
// with 0.
struct LoginTextCase {
    const char* json;
    bool decodes;
    int64_t uid;
};

// Lets gtest name a failing case by its JSON; without it the struct would be printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const LoginTextCase& c) { return os << c.json; }

class DecodeLoginTest : public ::testing::TestWithParam<LoginTextCase> {};

TEST_P(DecodeLoginTest, Uid) {
    auto login = decodePlatformLogin(GetParam().json);
    ASSERT_EQ(login.has_value(), GetParam().decodes) << GetParam().json;
    if (login) {
        EXPECT_EQ(login->uid, GetParam().uid);
    }
}

// The uid may be a string or a number, and the other fields may be absent. 9223372036854775807 is
// the largest int64_t and still decodes; 99999999999999999999 overflows and is refused. A trailing
// letter, an empty uid, a missing uid, an array and broken JSON give an empty result and no
// exception.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeLoginTest,
    ::testing::Values(LoginTextCase{R"({"uid":"123","timestamp":1,"check":"c"})", true, 123},
                      LoginTextCase{R"({"uid":456})", true, 456},
                      LoginTextCase{R"({"uid":"9223372036854775807"})", true, 9223372036854775807},
                      LoginTextCase{R"({"uid":"12x"})", false, 0}, LoginTextCase{R"({"uid":""})", false, 0},
                      LoginTextCase{R"({"uid":"99999999999999999999"})", false, 0},
                      LoginTextCase{R"({"timestamp":1})", false, 0}, LoginTextCase{R"([1,2])", false, 0},
                      LoginTextCase{"{broken", false, 0}));

TEST(RedactJson, HidesSecretsKeepsTheRest) {
    auto out = nlohmann::json::parse(redactJson(R"({"uid":"5","check":"s3cr3t"})", {"check"}));
    EXPECT_EQ(out["check"], "***");
    EXPECT_EQ(out["uid"], "5");
    // Text that does not parse has no fields to pick out, so it is replaced whole: otherwise the
    // value would appear in it.
    EXPECT_EQ(redactJson("check=s3cr3t", {"check"}), "<not json>");
}

}  // namespace
}  // namespace felt
