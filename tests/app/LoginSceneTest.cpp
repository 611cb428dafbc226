// The login scene as the player meets it, against the test peer: the login host, the three
// buttons on and off the phone, the phone's login result, the move to the lobby, the exit dialog
// and the debug server picker.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ClientMessage.pb.h"
#include "LoginSceneFixture.h"
#include "app/common/PlatformCalls.h"
#include "app/common/QmConstant.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/loading/BigLoadingView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/hall/login/LoginGameView.h"
#include "app/games/hall/login/RunningSceneScreens.h"
#include "app/games/hall/login/SelectSvrView.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

namespace felt::test {
namespace {

using Call = platform::FakeActivityBridge::Call;

// Uses LoginScene itself, never entered, because the fixture's subclass would put the peer's port
// in place of 29200.
TEST_F(LoginSceneTest, TheLoginHostIsTheSettingElseTheBuiltInOneAtPort29200) {
    LoginScene plain;
    auto unset = plain.loginConfig();
    EXPECT_EQ(unset.name, "login");
    EXPECT_EQ(unset.host, LoginLogic::defaultHost());
    EXPECT_EQ(unset.port, 29200);
    // The same scene object is asked again, so this also shows that the setting is read at each
    // call and not kept from construction.
    settings->setString("ip", "10.20.30.40");
    auto set = plain.loginConfig();
    EXPECT_EQ(set.host, "10.20.30.40");
    EXPECT_EQ(set.port, 29200);
}

TEST_F(LoginSceneTest, SetUpRegistersTheLoginShowsTheVersionAndStartsAtPlatformZero) {
    // A global read by the scene, so it has to be set before entering; it is cleared at the end to
    // keep the value out of later tests.
    QM_HALL_VERSION = "3.1.4";
    auto* s = enterLogin();
    EXPECT_EQ(running()->getName(), LoginScene::NAME);
    EXPECT_EQ(Registry::shared().get<LoginLogic>("LoginLogic"), login.get());
    EXPECT_TRUE(loginConnected()) << "the login connection starts at once";
    auto* version = eng::findNode<eng::Label>(s->getResourceNode(), "Text_version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "3.1.4");
    // The label and the login button must hang under the background sprite, not merely exist
    // somewhere in the layout.
    EXPECT_EQ(version->getParent(), getNode(s->getResourceNode(), "Sprite_bg"));
    EXPECT_EQ(getNode(s->getResourceNode(), "Button_login")->getParent(), version->getParent());
    EXPECT_EQ(s->loginPlatfrom(), LoginScene::PLATFORM_VARLO);
    EXPECT_EQ(getNode(s, "Button_changeSvr"), nullptr) << "the picker is a debug build's";
    QM_HALL_VERSION.clear();
}

TEST_F(LoginSceneTest, GuestLoginOffThePhoneSendsTheQuickLoginAtOnceUnderTheOverlay) {
    // Swaps the recording screens for ones that put real nodes into the running scene; without
    // this there would be no overlay node to look up by tag.
    setSessionScreens(std::make_shared<RunningSceneScreens>());
    auto* s = enterLogin();
    ASSERT_TRUE(loginConnected());
    tap(s->getResourceNode(), "Button_login");
    // Before any frame: the overlay is up, with its backdrop and the login text.
    auto* overlay = dynamic_cast<BigLoadingView*>(running()->getChildByTag(QmConstant::LOADING_TAG));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->kind(), BigLoadingView::Kind::Big);
    EXPECT_EQ(overlay->text(), LoginLogic::LOGIN_TXT);
    EXPECT_TRUE(getNode(overlay, "Image_1")->isVisible());
    // The overlay is up at once, but the message needs frames to travel to the peer, hence the
    // wait.
    ASSERT_TRUE(runUntil([&] { return !server->ids(Conversation::Login).empty(); }));
    auto frames = server->frames(Conversation::Login);
    EXPECT_EQ(frames[0].id, 100);
    EXPECT_EQ(bodyOf<QuickLoginClientMsg>(frames[0]).device(), "1234567_abc");
    EXPECT_TRUE(bridge->calls().empty()) << "off the phone the account service is not asked";
    EXPECT_EQ(s->loginPlatfrom(), LoginScene::PLATFORM_VARLO);
}

// Each way in, on the phone and off it: what the account service is told, the platform code
// kept, and whether the overlay goes up.
struct WayCase {
    const char* name;
    bool android;
    // Runs once the login connection is up and does the whole action: a tap, an event, or one
    // after the other.
    std::function<void(LoginSceneTest&, LoginScene&)> act;
    // Each inner list is one call in the order made, for example {"initVarloSDKinit", "player1",
    // "pw-secret"}; an empty outer list means the account service must not be called.
    std::vector<std::vector<std::string>> calls;  // method then arguments
    // What loginPlatfrom() returns after the action; 0 is also the value the scene starts with.
    int platform;
    bool overlay;
};
// Googletest finds this by name and prints the case's name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class LoginWayTest : public LoginSceneTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(LoginWayTest, TellsTheAccountServiceAndKeepsThePlatformCode) {
    const WayCase& c = GetParam();
    bridge->setAndroid(c.android);
    // The fake takes the login call but gives no result, which freezes the flow at the point where
    // the phone has been asked. The checks below depend on that.
    bridge->setLoginScript({platform::FakeActivityBridge::LoginScript::Kind::Silent, {}});
    auto* s = enterLogin();
    ASSERT_TRUE(loginConnected());
    c.act(*this, *s);
    // Flattens each call into method plus arguments, so that one comparison covers names,
    // arguments, order and the absence of further calls.
    std::vector<std::vector<std::string>> calls;
    for (const Call& call : bridge->calls()) {
        std::vector<std::string> v{call.method};
        v.insert(v.end(), call.args.begin(), call.args.end());
        calls.push_back(v);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(s->loginPlatfrom(), c.platform);
    EXPECT_EQ(screens->loading, c.overlay);
    // Gives a message sent too early time to arrive, so that the empty list below means something.
    run(0.5);
    EXPECT_TRUE(server->ids(Conversation::Login).empty()) << "nothing reaches the server before the phone answers";
}

// On the phone the guest button gives code 2, weixin 1 and an account login 0, and changeParfrom
// comes before initVarloSDKinit each time. Off the phone the listed ways make no call, leave the
// code at 0 and raise no overlay. The guest button off the phone is missing here because it sends
// a quick login directly, which has its own test.
const WayCase WAYS[] = {
    {"guest_on_phone", true, [](auto& t, auto& s) { t.tapNamed(s.getResourceNode(), "Button_login"); },
     {{"changeParfrom", "2"}, {"initVarloSDKinit", "", ""}}, 2, true},
    {"weixin_on_phone", true, [](auto& t, auto& s) { t.tapNamed(s.getResourceNode(), "Button_weixin"); },
     {{"changeParfrom", "1"}, {"initVarloSDKinit", "", ""}}, 1, true},
    {"weixin_off_phone", false, [](auto& t, auto& s) { t.tapNamed(s.getResourceNode(), "Button_weixin"); }, {}, 0, false},
    {"account_on_phone", true,
     [](auto& t, auto&) { t.raiseEvent(EVENT_LOGIN_VARLO.name, VarloAccount{"player1", "pw-secret"}); },
     {{"changeParfrom", "0"}, {"initVarloSDKinit", "player1", "pw-secret"}}, 0, true},
    {"account_off_phone", false,
     [](auto& t, auto&) { t.raiseEvent(EVENT_LOGIN_VARLO.name, VarloAccount{"player1", "pw-secret"}); }, {}, 0, false},
    {"register_on_phone_keeps_the_code", true,
     [](auto& t, auto& s) {
         // The tap first moves the code from 0 to 1. Registering then adds only regiestVarlo, with
         // no changeParfrom, so the code must still be 1; starting from 0, a reset would go
         // unnoticed.
         t.tapNamed(s.getResourceNode(), "Button_weixin");
         t.raiseEvent(EVENT_REGSITER_VARLO.name, VarloAccount{"player2", "pw2"});
     },
     {{"changeParfrom", "1"}, {"initVarloSDKinit", "", ""}, {"regiestVarlo", "player2", "pw2"}}, 1, true},
    {"register_off_phone", false,
     [](auto& t, auto&) { t.raiseEvent(EVENT_REGSITER_VARLO.name, VarloAccount{"player2", "pw2"}); }, {}, 0, false},
};

// The case's name becomes the suffix of the test's name, so names must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Ways, LoginWayTest, ::testing::ValuesIn(WAYS),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoginSceneTest, ThePasswordOfAnAccountLoginIsNeverLogged) {
    bridge->setAndroid(true);
    bridge->setLoginScript({platform::FakeActivityBridge::LoginScript::Kind::Silent, {}});
    auto* s = enterLogin();
    // Goes through the real popup and its text fields, so logging anywhere on the way from the
    // field to the bridge is covered, not just in the event's handler.
    tap(s->getResourceNode(), "Button_varlo");
    auto* popup = dynamic_cast<LoginGameView*>(running()->getChildByName(LoginGameView::NAME));
    ASSERT_NE(popup, nullptr);
    popup->accountField()->setString("player1");
    popup->codeField()->setString("pw-secret");
    tap(popup, "Button_queding");
    run(0.5);
    // Shows that the login really got as far as the account service; without it, a missing
    // password in the log would prove nothing.
    ASSERT_EQ(bridge->methodsCalled(), (std::vector<std::string>{"changeParfrom", "initVarloSDKinit"}));
    // The account name has to be in the log: it proves that the log is captured and that this
    // login wrote to it.
    EXPECT_TRUE(logged("player1"));
    EXPECT_FALSE(logged("pw-secret"));
}

// The phone's login result becomes the record of 110; the device information decides OS,
// hardware and login type.
struct RecordCase {
    const char* name;
    bool android;
    // Text before the first bar gives the OS version, the rest the hardware.
    const char* deviceInfo;
    const char* os;
    const char* hardware;
    const char* loginType;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class LoginRecordTest : public LoginSceneTest, public ::testing::WithParamInterface<RecordCase> {};

// buildLoginRecord is called without a scene, so only the bridge's state, the result text and the
// platform code decide the record. The uid arrives as the text "42" and must come out as the
// number 42.
TEST_P(LoginRecordTest, DeviceInformationFillsOsHardwareAndLoginType) {
    const RecordCase& c = GetParam();
    bridge->setAndroid(c.android);
    bridge->setDeviceInfo(c.deviceInfo);
    auto r = LoginScene::buildLoginRecord(platform::FakeActivityBridge::loginResultJson("1700000000", "42", "chk"), 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->uid, 42);
    EXPECT_EQ(r->timestamp, "1700000000");
    EXPECT_EQ(r->check, "chk");
    EXPECT_EQ(r->channelID, 1);
    EXPECT_EQ(r->appid, 1);
    EXPECT_EQ(r->OS, c.os);
    EXPECT_EQ(r->Hardware, c.hardware);
    EXPECT_EQ(r->loginType, c.loginType);
}

// "12|tab|pro" splits at the first bar only, into "Android12" and "tab|pro". "13" has no bar, so
// the hardware stays empty. In the last row the same device text is set but the bridge is not
// Android: OS, hardware and login type are then all empty, although platform code 2 was passed in.
const RecordCase RECORDS[] = {
    {"os_and_hardware", true, "9|phone-x", "Android9", "phone-x", "2"},
    {"first_bar_splits", true, "12|tab|pro", "Android12", "tab|pro", "2"},
    {"no_bar", true, "13", "Android13", "", "2"},
    {"no_device_information", false, "9|phone-x", "", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Records, LoginRecordTest, ::testing::ValuesIn(RECORDS),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoginSceneTest, ThePhonesLoginResultSends110WithTheRecord) {
    bridge->setAndroid(true);
    bridge->setDeviceInfo("9|phone-x");
    // Keeps the fake from answering by itself, so the result raised below is the only one the
    // scene hears.
    bridge->setLoginScript({platform::FakeActivityBridge::LoginScript::Kind::Silent, {}});
    auto* s = enterLogin();
    ASSERT_TRUE(loginConnected());
    // This tap also sets platform code 2, which comes back as the "2" in acctype below; another
    // button would change the expected frame.
    tap(s->getResourceNode(), "Button_login");
    raise(EVENT_PLATFORM_LOGIN.name, platform::FakeActivityBridge::loginResultJson("1700000000", "42", "chk-secret"));
    ASSERT_TRUE(runUntil([&] { return !server->ids(Conversation::Login).empty(); }));
    auto frames = server->frames(Conversation::Login);
    ASSERT_EQ(frames[0].id, 110);
    VarloSDKLoginClientMsg expected;
    expected.set_timestamp("1700000000");
    expected.set_uid(42);
    expected.set_canalid(1);
    expected.set_appid(1);
    expected.set_check("chk-secret");
    expected.set_os("Android9");
    expected.set_hardware("phone-x");
    expected.set_acctype("2");
    // Compares the whole encoded frame, so a field that is missing, added or different fails even
    // if no line here names it.
    EXPECT_EQ(frames[0].raw, encodeFrame(110, expected));
}

TEST_F(LoginSceneTest, AnUnreadableLoginResultSendsNothingAndTakesTheOverlayDown) {
    bridge->setAndroid(true);
    bridge->setLoginScript({platform::FakeActivityBridge::LoginScript::Kind::Silent, {}});
    auto* s = enterLogin();
    ASSERT_TRUE(loginConnected());
    tap(s->getResourceNode(), "Button_login");
    ASSERT_TRUE(screens->loading);
    // Two ways to be unreadable: text that is not JSON, and valid JSON whose uid is not a number.
    for (const char* bad : {"not json", R"({"uid": "abc", "timestamp": "1", "check": "c"})"}) {
        raise(EVENT_PLATFORM_LOGIN.name, std::string(bad));
        EXPECT_FALSE(screens->loading) << bad;
    }
    // Lets frames pass before looking at the peer, as a message sent by mistake would not be there
    // at once.
    run(0.5);
    EXPECT_TRUE(server->ids(Conversation::Login).empty());
}

class LobbyEntryTest : public LoginSceneTest, public ::testing::WithParamInterface<int64_t> {};

// Follows one game login response from the event to the lobby: the lobby gets the state during the
// dispatch, while the change of the running scene is checked only after frames have run. Real
// screens are used so that the overlay is a node of the login scene and can leave with it.
TEST_P(LobbyEntryTest, TheGameLoginEntersTheLobbyWithTheTutorialState) {
    setSessionScreens(std::make_shared<RunningSceneScreens>());
    enterLogin();
    // Puts the overlay up by its event, as no button is tapped in this test.
    raise(EVENT_SHOW_LOADING.name, ShowLoadingData{LoginLogic::LOGIN_TXT, true});
    ASSERT_NE(running()->getChildByTag(QmConstant::LOADING_TAG), nullptr);
    raise(EVENT_LOGIN_GAME_RESPONSE.name, LoginGameResponse{0, GetParam()});
    EXPECT_EQ(StandInLobby::guideStates, std::vector<int64_t>{GetParam()});
    run(0.1);
    EXPECT_EQ(running()->getName(), "HallSceneView");
    EXPECT_EQ(running()->getChildByTag(QmConstant::LOADING_TAG), nullptr) << "the overlay went with the login scene";
    EXPECT_EQ(app.viewRoots(), (std::vector<std::string>{VIEW_ROOT_HALL_LOGIN, VIEW_ROOT_DZ_HALL}));
    // The count stays at 1 only if the scene's listener went with it; otherwise the lobby would be
    // entered or told a second time.
    raise(EVENT_LOGIN_GAME_RESPONSE.name, LoginGameResponse{0, 1});
    EXPECT_EQ(StandInLobby::guideStates.size(), 1u) << "the login scene has left and hears no more";
}
// Both states must arrive unchanged; 0 is a value to hand on, not a sign that there is nothing to
// tell.
INSTANTIATE_TEST_SUITE_P(GuideStates, LobbyEntryTest, ::testing::Values(0, 1));

TEST_F(LoginSceneTest, ALobbyThatCannotBeEnteredTakesTheOverlayDownWithATip) {
    // Replaces the fixture's lobby under the same root and name. The factory throws, so the
    // failure happens while the lobby is being created, before it can be given a state.
    views.add(VIEW_ROOT_DZ_HALL, "HallSceneView",
              ViewClass{"", []() -> std::shared_ptr<ViewBase> { throw std::runtime_error("broken lobby"); }});
    enterLogin();
    raise(EVENT_SHOW_LOADING.name, ShowLoadingData{LoginLogic::LOGIN_TXT, true});
    raise(EVENT_LOGIN_GAME_RESPONSE.name, LoginGameResponse{0, 1});
    // Checked without running a frame: the failure is handled within the dispatch, and no
    // exception escapes to the test.
    EXPECT_FALSE(screens->loading);
    EXPECT_EQ(screens->tips, std::vector<std::string>{DZCommonWords::get("GLOBAL_DZ_LOGIN_HALL_FAILED")});
    EXPECT_TRUE(StandInLobby::guideStates.empty());
}

// Walks through the three ways to answer the dialog: the back key again and the left button both
// close it and leave the game running, the right button quits. The recording screens note the
// quit, so the test itself goes on.
TEST_F(LoginSceneTest, TheBackKeyAsksOnceAndOnlyTheRightButtonEndsTheGame) {
    enterLogin();
    pressBack();
    auto* dialog = dynamic_cast<DZPopupLayer*>(running()->getChildByTag(LoginScene::EXIT_DIALOG_TAG));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), LoginScene::EXIT_DIALOG_Z);
    EXPECT_EQ(eng::findNode<eng::Label>(dialog, "Text_tishi")->getString(), "亲！是否要退出游戏？");
    EXPECT_TRUE(getNode(dialog, "Panel_two")->isVisible());
    // The dialog needs a moment to open before it is pictured or tapped; the same wait comes
    // before each tap below.
    run(0.3);
    saveShot("ls-exit-dialog.png");

    // Asked again while it is up (the scene's own entry, then the key itself): still one dialog.
    scene->showExitDialog();
    EXPECT_EQ(childrenTagged(LoginScene::EXIT_DIALOG_TAG), 1);
    // This press closes the dialog instead of opening another. The closing takes time: the node is
    // still counted right after the key and is gone half a second later.
    pressBack();
    EXPECT_EQ(childrenTagged(LoginScene::EXIT_DIALOG_TAG), 1);
    run(0.5);
    EXPECT_EQ(childrenTagged(LoginScene::EXIT_DIALOG_TAG), 0) << "the key closed the dialog";
    EXPECT_FALSE(screens->quit);

    pressBack();
    // Looked up again after each opening, since the earlier dialog has been removed and its
    // pointer must not be used.
    dialog = dynamic_cast<DZPopupLayer*>(running()->getChildByTag(LoginScene::EXIT_DIALOG_TAG));
    ASSERT_NE(dialog, nullptr);
    run(0.3);
    // Searches inside Panel_two, the panel shown for this dialog, so that the button tapped is the
    // visible one.
    tap(getNode(dialog, "Panel_two"), "Button_quxiao");
    run(0.5);
    EXPECT_FALSE(screens->quit);
    EXPECT_EQ(childrenTagged(LoginScene::EXIT_DIALOG_TAG), 0);

    pressBack();
    dialog = dynamic_cast<DZPopupLayer*>(running()->getChildByTag(LoginScene::EXIT_DIALOG_TAG));
    ASSERT_NE(dialog, nullptr);
    run(0.3);
    tap(getNode(dialog, "Panel_two"), "Button_queding");
    // The quit is recorded during the tap itself; no frame has to run.
    EXPECT_TRUE(screens->quit);
}

TEST_F(LoginSceneTest, TheServerPickerStoresTheTappedHostAndEndsTheGame) {
    auto* s = enterLogin();
    // Called by hand because setting up the scene does not add the button in the build under test,
    // as the set-up test above checks.
    s->addChangeSvrButton();
    auto* button = dynamic_cast<eng::ui::Button*>(getNode(s, "Button_changeSvr"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "Change SVR");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 20);
    // Takes the middle of the button in world coordinates, so the check does not depend on its
    // anchor point or parent.
    EXPECT_EQ(button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2}),
              (eng::Vec2{640, 50}));

    tap(s, "Button_changeSvr");
    auto* picker = dynamic_cast<SelectSvrView*>(running()->getChildByName(SelectSvrView::NAME));
    ASSERT_NE(picker, nullptr);
    // The indexes used below rely on these counts, and so does the layout with two hosts in one
    // row and one in the other.
    ASSERT_EQ(SelectSvrView::innerHosts().size(), 2u);
    ASSERT_EQ(SelectSvrView::outerHosts().size(), 1u);
    // Rows 100 above and below the centre; the two internal hosts side by side, 100 apart.
    auto* a = picker->hostItem(SelectSvrView::innerHosts()[0]);
    auto* b = picker->hostItem(SelectSvrView::innerHosts()[1]);
    auto* outer = picker->hostItem(SelectSvrView::outerHosts()[0]);
    ASSERT_TRUE(a && b && outer);
    // Rows are compared by their vertical middle, so an item's height does not matter: 420 and 220
    // lie 100 to either side of 320.
    auto centreY = [](eng::Node* n) { return n->convertToWorldSpace({0, n->getContentSize().height / 2}).y; };
    EXPECT_FLOAT_EQ(centreY(a), 420);
    EXPECT_FLOAT_EQ(centreY(b), 420);
    EXPECT_FLOAT_EQ(centreY(outer), 220);
    // Measures the free gap, from the right edge of the first item to the left edge of the second,
    // not the distance between their origins.
    EXPECT_FLOAT_EQ(b->convertToWorldSpace({0, 0}).x - a->convertToWorldSpace({a->getContentSize().width, 0}).x, 100);
    saveShot("ls-server-picker.png");

    // A tap beside the hosts closes the picker at once without choosing one, so the game must not
    // end.
    tapAt({60, 600});  // the mask
    EXPECT_EQ(running()->getChildByName(SelectSvrView::NAME), nullptr);
    EXPECT_FALSE(screens->quit);

    // Opens a new picker, as the first was removed by the tap on the mask.
    tap(s, "Button_changeSvr");
    picker = dynamic_cast<SelectSvrView*>(running()->getChildByName(SelectSvrView::NAME));
    ASSERT_NE(picker, nullptr);
    // Items are found by node name, which is the host text itself.
    tap(picker, SelectSvrView::innerHosts()[1]);
    EXPECT_EQ(settings->getString("ip"), SelectSvrView::innerHosts()[1]);
    EXPECT_TRUE(screens->quit);
    // A fresh scene shares nothing with the first but the user settings, so getting the host back
    // proves that the choice was stored under the key loginConfig reads.
    LoginScene next;
    EXPECT_EQ(next.loginConfig().host, SelectSvrView::innerHosts()[1]) << "the next start logs in there";
}

// Without a path for pictures this only checks that the scene can be entered and run for its first
// second.
TEST_F(LoginSceneTest, Screenshot) {
    enterLogin();
    saveShot("ls-login-scene.png");
}

}  // namespace
}  // namespace felt::test
