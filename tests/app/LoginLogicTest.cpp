// The login road from the tap to "login_game_response", against the test peer, and each way it
// can stop: the player always ends on a usable login scene with a tip, never under the overlay.
#include <gtest/gtest.h>

#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "LoginFixture.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "engine/Settings.h"

namespace felt::test {
namespace {

using testserver::Reply;

struct RoadCase {
    const char* name;
    bool thirdParty;   // 110 through the phone's account service instead of 100
    const char* result;  // the result field of 101: "" for none
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class LoginRoadTest : public LoginTest, public ::testing::WithParamInterface<RoadCase> {
protected:
    Scenario scenario() override {
        auto s = defaultScenario();
        // Rows with "1" keep the default script. The others get a 101 whose result is 0, 2 or
        // absent; for "" the prefix is empty and the body starts with the id. Both login requests
        // are rewritten, so a row may take either road.
        if (std::string(GetParam().result) != "1") {
            const std::string result = *GetParam().result ? std::string(R"("result": )") + GetParam().result + ", " : "";
            const Reply r{101, "{" + result + R"("id": "10001", "strNickName": "本地玩家", "icon": 1, "sex": 1})"};
            setReplies(s.login, 100, {r});
            // The account service road answers 110 with two messages, 111 first and then the 101
            // that carries the user.
            setReplies(s.login, 110, {Reply{111, R"({"result": 1, "queuesize": 0})"}, r});
        }
        return s;
    }
};

// One set of expectations serves all rows, including those with result 0, 2 or none: the login
// goes on after 101 whatever that field says. Code that began to treat 0 as a refusal would break
// four of the six rows.
TEST_P(LoginRoadTest, TapToLoginGameResponseWithExactFrames) {
    createLogin();
    ASSERT_TRUE(loginConnected());
    if (GetParam().thirdParty) {
        login->pushshowLoadingListener();
        login->request3RDLogin({"1700000000", 42, 1, 0, "chk-secret", "Android9", "phone-x", "2"});
    } else {
        tapQuickLogin();
    }
    ASSERT_TRUE(runUntil([&] { return !responses.empty(); }));

    const uint16_t first = GetParam().thirdParty ? 110 : 100;
    // The full list in order, so an extra, repeated or early request fails as well as a missing
    // one.
    EXPECT_EQ(server->ids(Conversation::Login), (std::vector<uint16_t>{first, 102, 104}));
    auto lf = server->frames(Conversation::Login);
    if (GetParam().thirdParty) {
        auto m = bodyOf<VarloSDKLoginClientMsg>(lf[0]);
        EXPECT_EQ(m.uid(), 42);
        EXPECT_EQ(m.appid(), 1) << "a record without appid sends 1";
        EXPECT_EQ(m.acctype(), "2");
        EXPECT_EQ(m.os(), "Android9");
    } else {
        QuickLoginClientMsg quick;  // OS and Hardware stay unset
        quick.set_device("1234567_abc");
        EXPECT_EQ(lf[0].raw, encodeFrame(100, quick));
    }
    // Byte for byte, header included.
    QueryServerInfoClientMsg query;
    query.set_nparam(1);
    EXPECT_EQ(lf[1].raw, encodeFrame(102, query));
    ChoiceServerClientMsg choice;
    choice.set_servername("felt-local");
    EXPECT_EQ(lf[2].raw, encodeFrame(104, choice));

    auto gf = server->frames(Conversation::Game);
    ASSERT_EQ(server->ids(Conversation::Game), std::vector<uint16_t>{201});
    LoginGameServerClientMsg g;
    // The token handed out with the connect info and the user's id from 101 come together in 201,
    // the only frame the game server may have received by now.
    g.set_strsession("local-session");
    g.set_id(10001);
    EXPECT_EQ(gf[0].raw, encodeFrame(201, g));

    ASSERT_EQ(responses.size(), 1u);
    // A table id of 0 that was sent is not the same as none: here the optional holds 0, while
    // LoginAgainAfterARefusedGameLoginReusesTheSession expects it empty because its 202 has no
    // such field.
    EXPECT_EQ(responses[0].tableID, std::optional<int64_t>(0));
    EXPECT_EQ(responses[0].guideState, 1);
    EXPECT_EQ(G_User.id, 10001);
    EXPECT_EQ(G_User.strNickName, "本地玩家");
    // The rewritten 101 holds only id, name, icon and sex, so in those rows money, exp and level
    // must have come from another message.
    EXPECT_EQ(G_User.money, 200000);
    EXPECT_EQ(G_User.exp, 120);
    EXPECT_EQ(G_User.level, 3);
    EXPECT_EQ(G_User.guideState, 1);

    ASSERT_EQ(screens->loadings.size(), 1u);
    EXPECT_EQ(screens->loadings[0].txt, LoginLogic::LOGIN_TXT);
    EXPECT_TRUE(screens->loadings[0].useBg);
    EXPECT_TRUE(screens->loading) << "the lobby's scene change takes the overlay";
    EXPECT_TRUE(screens->tips.empty());
    ASSERT_EQ(voice->calls().size(), 1u);
    // The voice service is logged in once, with the nickname and the id as text.
    EXPECT_EQ(voice->calls()[0].args, (std::vector<std::string>{"本地玩家", "10001"}));

    // The login connection is closed for good; the game connection is the only one live.
    run(15);
    EXPECT_FALSE(login->net()->isNetConnecting());
    EXPECT_EQ(server->openConnections(Conversation::Login), 0);
    // Still 1 after 15 more seconds: a retry that was left running after the login connection
    // closed would have raised the count to 2.
    EXPECT_EQ(server->acceptedConnections(Conversation::Login), 1);
    EXPECT_TRUE(game()->isConnect());
    // The session token and the account check value are credentials. A new log line that prints a
    // whole message would fail here.
    EXPECT_FALSE(logged("local-session"));
    EXPECT_FALSE(logged("chk-secret"));
}

INSTANTIATE_TEST_SUITE_P(Roads, LoginRoadTest,
                         ::testing::Values(RoadCase{"QuickLogin", false, "1"}, RoadCase{"NoResult", false, ""},
                                           RoadCase{"ResultZero", false, "0"}, RoadCase{"ResultTwo", false, "2"},
                                           RoadCase{"AccountServiceResultZero", true, "0"},
                                           RoadCase{"AccountService", true, "1"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- the faults: each ends the login with its tip and leaves the login scene usable

enum class Stop { BeforeConnect, EmptyList, Refused202, LoginDrops };

struct FaultCase {
    const char* name;
    Stop stop;
    // Key into DZCommonWords; the test compares the looked-up text, so rewording a tip needs no
    // change here.
    const char* tipKey;
    std::vector<uint16_t> loginIds;  // what the peer received on the login connection
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LoginFaultTest : public LoginTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    Scenario scenario() override {
        auto s = defaultScenario();
        switch (GetParam().stop) {
            // The login gets an answer but no server to choose, so it stops after 102 and never
            // sends 104.
            case Stop::EmptyList: setReplies(s.login, 102, {Reply{103, R"({"servers": []})"}}); break;
            case Stop::Refused202: setReplies(s.game, 201, {Reply{202, R"({"result": 0})"}}); break;
            // The peer stays silent after 100, so the login is still waiting when the test cuts
            // the connection.
            case Stop::LoginDrops: setReplies(s.login, 100, {}); break;
            case Stop::BeforeConnect: break;
        }
        return s;
    }
};

TEST_P(LoginFaultTest, EndsWithItsTipAndNoOverlay) {
    const auto& c = GetParam();
    // Must come before createLogin, otherwise the first attempt could get through and the tap
    // would no longer be too early.
    if (c.stop == Stop::BeforeConnect) server->setRefuse(Conversation::Login, true);
    createLogin();
    if (c.stop != Stop::BeforeConnect) {
        ASSERT_TRUE(loginConnected());
    }
    tapQuickLogin();
    if (c.stop == Stop::LoginDrops) {
        // The drop waits until the peer has received 100. Cutting earlier could lose the request,
        // and the row would test a tap without a connection instead.
        ASSERT_TRUE(runUntil([&] { return server->ids(Conversation::Login).size() == 1; }));
        server->dropClients(Conversation::Login);
    }
    ASSERT_TRUE(runUntil([&] { return !screens->tips.empty(); }));
    // One more second gives a second tip or a late response time to arrive; the list of tips is
    // compared whole, so a repeated one fails.
    run(1);

    EXPECT_EQ(screens->tips, std::vector<std::string>{DZCommonWords::get(c.tipKey)});
    EXPECT_FALSE(screens->loading);
    EXPECT_FALSE(login->isLoggingIn());
    EXPECT_TRUE(responses.empty()) << "a failure is never shown as success";
    EXPECT_EQ(server->ids(Conversation::Login), c.loginIds);
    // The game session is built from the connect info. Only the refused 202 gets that far, so in
    // the other rows there must be no session at all.
    if (c.stop != Stop::Refused202) {
        EXPECT_EQ(game(), nullptr);
    } else {
        EXPECT_TRUE(game()->isConnect()) << "a refused game login keeps its connection";
        EXPECT_EQ(server->openConnections(Conversation::Game), 1);
    }

    // Usable again: once the login connection is up, the next tap goes out.
    server->setRefuse(Conversation::Login, false);
    // The login has to come back by its own retry, for which it gets up to 15 s. No new login
    // object is created.
    ASSERT_TRUE(runUntil([&] { return login->net()->isNetConnecting(); }, 15));
    // Without this, front() would still be the 100 of the failed attempt and the last check would
    // pass without a new request. Only the sending is checked, since the script still holds the
    // fault.
    server->clearRecord();
    tapQuickLogin();
    ASSERT_TRUE(runUntil([&] { return !server->ids(Conversation::Login).empty(); }));
    EXPECT_EQ(server->ids(Conversation::Login).front(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LoginFaultTest,
    ::testing::Values(FaultCase{"TappedBeforeConnect", Stop::BeforeConnect, "GLOBAL_DZ_LOGIN_NOT_CONNECTED", {}},
                      FaultCase{"EmptyServerList", Stop::EmptyList, "GLOBAL_DZ_LOGIN_NO_SERVER", {100, 102}},
                      FaultCase{"GameLoginRefused", Stop::Refused202, "GLOBAL_DZ_LOGIN_GAME_FAILED", {100, 102, 104}},
                      FaultCase{"LoginConnectionDrops", Stop::LoginDrops, "GLOBAL_DZ_LOGIN_NET_ERROR", {100}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// After a refused game login the next 105 goes to the same session: one connection, one 201 each.
TEST_F(LoginTest, LoginAgainAfterARefusedGameLoginReusesTheSession) {
    // The live script is changed here instead of through scenario(), because the answer to 201 has
    // to differ between the two logins. After the clear, 201 is the only game request with an
    // answer.
    server->script(Conversation::Game).replies.clear();
    setReplies(server->script(Conversation::Game), 201, {Reply{202, R"({"result": 0})"}});
    createLogin();
    ASSERT_TRUE(loginConnected());
    tapQuickLogin();
    ASSERT_TRUE(runUntil([&] { return !screens->tips.empty(); }));
    // Kept to compare identity: the second login must end with this very object in the registry,
    // not with a new one.
    auto* session = game();
    ASSERT_NE(session, nullptr);

    setReplies(server->script(Conversation::Game), 201,
               {Reply{202, R"({"result": 1, "strNickName": "本地玩家", "guidestate": 0})"}});
    // A tap before the login connection is back would end in the not-connected tip and send
    // nothing.
    ASSERT_TRUE(runUntil([&] { return login->net()->isNetConnecting(); }, 15));
    tapQuickLogin();
    ASSERT_TRUE(runUntil([&] { return !responses.empty(); }, 15));
    EXPECT_EQ(game(), session);
    // Two logins, two 201 frames: the second login sends its request once and not again for a
    // reconnect.
    EXPECT_EQ(server->ids(Conversation::Game), (std::vector<uint16_t>{201, 201}));
    EXPECT_EQ(responses[0].guideState, 0);
    EXPECT_FALSE(responses[0].tableID.has_value());
}

TEST_F(LoginTest, SecondConnectInfoIsIgnored) {
    const std::string info = R"({"serverIp": "127.0.0.1", "serverPort": "${gamePort}", "strSession": "local-session"})";
    // The duplicate is tried in two ways: two 105 in one answer, and later a third handed directly
    // to recvConnectInfo.
    setReplies(server->script(Conversation::Login), 104, {Reply{105, info}, Reply{105, info}});
    createLogin();
    ASSERT_TRUE(loginConnected());
    tapQuickLogin();
    ASSERT_TRUE(runUntil([&] { return !responses.empty(); }));
    auto* session = game();
    // The same 105 handed over again, as a late frame would be.
    SendConnectInfoServerMsg again;
    again.set_serverip("127.0.0.1");
    again.set_serverport(server->gamePort());
    // A different token, so that taking over the late message would show in strSession() and not
    // pass unnoticed.
    again.set_strsession("other-session");
    login->recvConnectInfo(again);
    run(2);
    EXPECT_EQ(game(), session);
    EXPECT_EQ(login->strSession(), "local-session");
    // One connection and one 201 after all three messages: neither duplicate opened a second
    // connection or repeated the game login.
    EXPECT_EQ(server->acceptedConnections(Conversation::Game), 1);
    EXPECT_EQ(server->ids(Conversation::Game), std::vector<uint16_t>{201});
    EXPECT_EQ(responses.size(), 1u);
}

TEST_F(LoginTest, HostComesFromTheSettingElseTheBuiltInDefault) {
    eng::Settings settings;
    // The settings object is new and has no "ip" entry, so the default answers; once the key is
    // set, it wins.
    EXPECT_EQ(LoginLogic::loginHost(settings), "127.0.0.1");
    settings.setString("ip", "10.1.2.3");
    EXPECT_EQ(LoginLogic::loginHost(settings), "10.1.2.3");
}

// A 111 alone leaves the login where it is: only 101 moves the road on.
TEST_F(LoginTest, VarloResultAloneLeavesTheLoginWaiting) {
    // Replaces the default answer to 110, so that no 101 follows.
    setReplies(server->script(Conversation::Login), 110, {Reply{111, R"({"result": 1, "queuesize": 3})"}});
    createLogin();
    ASSERT_TRUE(loginConnected());
    login->pushshowLoadingListener();
    login->request3RDLogin({"1", 42, 1, 1, "c", "", "", ""});
    // Three seconds in which nothing more may happen: the peer has seen only 110, the overlay is
    // still up and no tip has come. Treating 111 as success would send 102, and treating it as
    // failure would show a tip.
    run(3);
    EXPECT_EQ(server->ids(Conversation::Login), std::vector<uint16_t>{110});
    EXPECT_TRUE(screens->loading);
    EXPECT_TRUE(login->isLoggingIn());
    EXPECT_TRUE(screens->tips.empty());
}

}  // namespace
}  // namespace felt::test
