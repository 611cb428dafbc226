/*
 * Checks the replaceable slot behind activityBridge(), the desktop bridge that fills it by
 * default, and the fake that plays the activity in tests. The fake cases script an outcome, call
 * the bridge and then call deliverPending, which runs the installed call-backs; these append to a
 * log that the test compares. Nothing may be logged before delivery, so the order of script, call
 * and delivery matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ActivityBridge.h"
#include "platform/ActivityCallbacks.h"
#include "platform/DesktopActivityBridge.h"
#include "platform/FakeActivityBridge.h"

namespace felt::platform {
namespace {

TEST(DesktopActivityBridge, IsNotAndroidAndReachesNothing) {
    DesktopActivityBridge desktop;
    EXPECT_FALSE(desktop.isAndroid());
    EXPECT_EQ(desktop.getDeivceInfo().error, BridgeError::NotAvailable);
    EXPECT_EQ(desktop.getChannelId().error, BridgeError::NotAvailable);
    EXPECT_EQ(desktop.isShowVirtualKey().error, BridgeError::NotAvailable);
    EXPECT_FALSE(desktop.gamePay("o", "g", "g", "1", "2").ok());
}

TEST(ActivityBridgeSlot, DesktopUnlessReplacedAndRestoredByNull) {
    EXPECT_FALSE(activityBridge().isAndroid());
    auto fake = std::make_shared<FakeActivityBridge>();
    setActivityBridge(fake);
    EXPECT_EQ(&activityBridge(), fake.get());
    // setActivityBridge hands back the bridge it replaces, and null puts the desktop one back, so
    // the global slot is left as other tests expect it.
    auto previous = setActivityBridge(nullptr);
    EXPECT_EQ(previous, fake);
    EXPECT_FALSE(activityBridge().isAndroid());
}

// The stand-in plays the activity's side against whatever call-backs are installed.
class FakeActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambdas are matched by position: login, login failure, payment, payment failure.
        // They capture this fixture, so TearDown has to drop them before it is destroyed.
        setActivityCallbacks({[this](const std::string& s) {
                                  log.push_back("login:" + s);
                                  return 1;
                              },
                              [this](const std::string& s) { log.push_back("fail:" + s); },
                              [this](const std::string& s) { log.push_back("paid:" + s); },
                              [this](const std::string& s) { log.push_back("payfail:" + s); }});
    }
    void TearDown() override { setActivityCallbacks({}); }

    FakeActivityBridge fake;
    std::vector<std::string> log;
};

TEST_F(FakeActivityTest, OutcomesWaitForDeliveryAndKeepTheirOrder) {
    fake.setLoginScript({FakeActivityBridge::LoginScript::Kind::Fail, "x"});
    fake.initVarloSDKinit("", "");
    // The first login keeps its Fail outcome although the script changes before delivery, so a
    // script has to be read when the call is made.
    fake.setLoginScript({FakeActivityBridge::LoginScript::Kind::Success, R"({"uid":"1"})"});
    fake.regiestVarlo("a", "b");
    fake.gamePay("O1", "g", "g", "100", "5");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fake.pendingCount(), 3u);
    fake.deliverPending();
    // The payment text is compared as a string, so its key order counts; cpUserInfo is the fifth
    // argument of gamePay and orderId the first.
    EXPECT_EQ(log, (std::vector<std::string>{"fail:x", R"(login:{"uid":"1"})", R"(paid:{"cpUserInfo":"5","orderId":"O1"})"}));
    EXPECT_EQ(fake.lastLoginAnswer(), 1);
    EXPECT_EQ(fake.pendingCount(), 0u);
}

TEST_F(FakeActivityTest, SilentServicesNeverAnswer) {
    fake.setLoginScript({FakeActivityBridge::LoginScript::Kind::Silent, ""});
    fake.setPayScript({FakeActivityBridge::PayScript::Kind::Silent});
    fake.initVarloSDKinit("", "");
    fake.gamePay("O1", "g", "g", "100", "5");
    fake.deliverPending();
    EXPECT_TRUE(log.empty());
}

TEST_F(FakeActivityTest, AFailingMethodRecordsTheCallAndStartsNothing) {
    fake.failMethod("gamePay", BridgeError::ExceptionRaised);
    auto r = fake.gamePay("O1", "g", "g", "100", "5");
    EXPECT_EQ(r.error, BridgeError::ExceptionRaised);
    EXPECT_EQ(r.code(), -4);
    EXPECT_EQ(fake.pendingCount(), 0u);
    // A refused call is still recorded. The size is asserted because the next line indexes the
    // list.
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(fake.calls()[0].signature,
              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
}

TEST_F(FakeActivityTest, ChangeParfromSetsThePlatformOfLaterLogins) {
    EXPECT_TRUE(fake.changeParfrom(static_cast<int>(LoginPlatform::Guest)).ok());
    EXPECT_EQ(fake.platformCode(), 2);
}

}  // namespace
}  // namespace felt::platform
