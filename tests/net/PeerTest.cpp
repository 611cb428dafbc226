// The test peer itself: the default scenario answers the login road and the game login; scenario
// files push on timers and inject faults; broken scenarios fail when they are loaded.
#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "NetFixture.h"

namespace felt::test {
namespace {

class DefaultScenario : public NetTest {
protected:
    Scenario scenario() override { return Scenario::fromFile(Scenario::defaultPath()); }
};

// Walks the whole login as a chain of replies: 100 brings 101, whose listener sends 102, which
// brings 103, whose listener sends 104, which brings 105 with the session and port for the game
// connection. A missing reply stops the chain, and the wait for gamePort then fails.
TEST_F(DefaultScenario, AnswersTheLoginRoadAndPointsToItsOwnGamePort) {
    auto login = connectTo(Conversation::Login);
    int64_t userId = 0;
    std::string session;
    int64_t gamePort = 0;
    login->addMessageListener<QuickLoginResultServerMsg>(101, [&](const auto& m) {
        userId = m.id();
        QueryServerInfoClientMsg q;
        q.set_nparam(1);
        login->sendMsg(102, q);
    });
    login->addMessageListener<UpdateServerInfoServerMsg>(103, [&](const auto& m) {
        // A failed ASSERT inside a lambda leaves only the lambda. Here that keeps servers(0) from
        // being read on an empty list; 104 is then never sent.
        ASSERT_GT(m.servers_size(), 0);
        ChoiceServerClientMsg c;
        c.set_servername(m.servers(0).servername());
        login->sendMsg(104, c);
    });
    login->addMessageListener<SendConnectInfoServerMsg>(105, [&](const auto& m) {
        session = m.strsession();
        gamePort = m.serverport();
        EXPECT_EQ(m.serverip(), "127.0.0.1");
    });
    QuickLoginClientMsg q;
    q.set_device("1234567_abc");
    login->sendMsg(100, q);
    // gamePort is assigned in the last listener of the chain, so a non-zero value means that the
    // session and user id have been set too.
    ASSERT_TRUE(runUntil([&] { return gamePort != 0; }));
    EXPECT_EQ(gamePort, server->gamePort());
    EXPECT_GT(userId, 0);
    // The peer's record holds what it received, so the replies 101, 103 and 105 are not in it.
    EXPECT_EQ(server->ids(Conversation::Login), (std::vector<uint16_t>{100, 102, 104}));
    login->disconnect();

    auto game = connectTo(Conversation::Game);
    int64_t result = 0, utc = 0;
    game->addMessageListener<LoginGameResultServerMsg>(202, [&](const auto& m) { result = m.result(); });
    // The heartbeat is answered under its own command with the same message type; the answer
    // differs by carrying a time.
    game->addMessageListener<HeartServerClientMsg>(200, [&](const auto& m) { utc = m.utctime(); });
    LoginGameServerClientMsg g;
    g.set_strsession(session);
    g.set_id(userId);
    game->sendMsg(201, g);
    game->sendMsg(200, HeartServerClientMsg());
    ASSERT_TRUE(runUntil([&] { return result != 0 && utc != 0; }));
    EXPECT_EQ(result, 1);
    EXPECT_GT(utc, 1'600'000'000);
}

class ScriptedPeer : public NetTest {
protected:
    // Replies are keyed by the command they answer, and the delay counts from the request. Pushes
    // run from the connect instead, whatever the client sends.
    Scenario scenario() override {
        return Scenario::fromJson(R"({
          "game": {
            "onConnect": [{"cmd": 216, "body": {"money": "500"}}],
            "replies": {"203": [{"cmd": 204, "body": {"rooms": [{"roomId": 3}]}, "delay": 1.0},
                                {"cmd": 216, "fault": "garbageBody"}]},
            "pushes": [{"cmd": 306, "after": 2, "every": 3,
                        "body": {"ALLNOTICES": [{"strNotice": "公告"}]}}]
          }
        })");
    }
};

TEST_F(ScriptedPeer, ConnectFramesDelayedRepliesTimedPushesAndFaults) {
    auto net = connectTo(Conversation::Game);
    std::vector<std::pair<uint16_t, double>> got;
    // The listeners go on right after connectTo with no run in between, because the expected list
    // includes the frame that the peer sends on connect.
    for (uint16_t id : {204, 216, 306})
        net->addEventListener(id, [&, id](const NetPacket&) { got.emplace_back(id, now()); });
    const double t0 = now();
    net->sendMsg(203, QueryRoomInfoClientMsg());
    run(9);
    // The frame sent on connect, the garbage answer at once, the room list 1 s later, and the
    // notices 2 s after the connect and then every 3 s.
    std::vector<uint16_t> ids;
    for (auto& g : got) ids.push_back(g.first);
    // The garbage answer has no delay and so overtakes the room list, though it stands second in
    // the script. Notices fall about 2, 5 and 8 s after the connect; the next, at 11 s, lies
    // outside the 9 s run.
    ASSERT_EQ(ids, (std::vector<uint16_t>{216, 216, 204, 306, 306, 306}));
    EXPECT_NEAR(got[2].second - t0, 1.0, 0.2);
    EXPECT_NEAR(got[4].second - got[3].second, 3.0, 0.11);
    EXPECT_NEAR(got[5].second - got[4].second, 3.0, 0.11);
    EXPECT_EQ(reports.size(), 0u);  // raw listeners do not parse
}

class PickingPeer : public NetTest {
protected:
    Scenario scenario() override {
        return Scenario::fromJson(R"({
          "game": {
            "replies": {"207": [{"when": {"id": "2", "pageIndex": "1"}, "cmd": 208, "body": {"curPageIndex": 1}},
                                {"when": {"id": "2"}, "cmd": 208, "body": {"curPageIndex": 7}},
                                {"when": {}, "cmd": 208, "body": {"curPageIndex": 9}},
                                {"cmd": 216, "body": {"money": "1"}}]}
          }
        })");
    }
};

// Entries with a "when" are alternatives tried in file order, and the first match wins. Id 2 with
// page 1 gives 1; id 2 with page 0 fails the first entry and gives 7; ids 3 and 200015 fall
// through to the empty condition, which matches anything, and give 9. The 216 entry has no "when",
// so it is sent for all four requests.
TEST_F(PickingPeer, AnswersWithTheFirstAlternativeTheRequestMatchesAndAlwaysWithTheRest) {
    auto net = connectTo(Conversation::Game);
    std::vector<int64_t> pages;
    int always = 0;
    net->addMessageListener<UpdataTableListServerMsg>(208, [&](const auto& m) { pages.push_back(m.curpageindex()); });
    net->addEventListener(216, [&](const NetPacket&) { ++always; });
    struct Case {
        int64_t id, page;
    };
    for (const Case& c : {Case{2, 1}, Case{2, 0}, Case{3, 1}, Case{200015, 0}}) {
        QureyTableListClientMsg q;
        q.set_id(c.id);
        q.set_pageindex(c.page);
        net->sendMsg(207, q);
        // Each request gets its answer before the next goes out, so the order of pages follows the
        // order of cases.
        run(0.3);
    }
    EXPECT_EQ(pages, (std::vector<int64_t>{1, 7, 9, 9}));
    EXPECT_EQ(always, 4);
}

TEST(ScenarioFile, MistakesFailWhenLoaded) {
    // In order: an unknown body field, a command the loader refuses, an unknown fault, cut-off
    // JSON, a key in the wrong case (turntime for turnTime), and blinds with the larger one first.
    const char* broken[] = {
        R"({"game": {"replies": {"201": [{"cmd": 202, "body": {"noSuchField": 1}}]}}})",
        R"({"game": {"replies": {"201": [{"cmd": 150}]}}})",
        R"({"game": {"replies": {"201": [{"cmd": 202, "fault": "explode"}]}}})",
        R"({"game": )",
        R"({"dealer": {"turntime": 3}})",
        R"({"dealer": {"blinds": [20, 10]}})",
    };
    for (const char* text : broken) EXPECT_ANY_THROW(Scenario::fromJson(text)) << text;
    EXPECT_NO_THROW(Scenario::fromFile(Scenario::defaultPath()));
    EXPECT_FALSE(Scenario::fromFile(Scenario::defaultPath()).dealer);
    // The dealer part is copied out of a temporary scenario, so it stays valid after this
    // statement.
    const auto dealt = Scenario::fromJson(R"({"dealer": {"seed": 3, "turnTime": 4, "blinds": [10, 20]}})").dealer;
    ASSERT_TRUE(dealt);
    EXPECT_EQ(dealt->seed, 3u);
    EXPECT_EQ(dealt->turnTime, 4);
    EXPECT_EQ(dealt->blinds.big, 20);
}

TEST_F(NetTest, ASilentPeerRecordsButNeverAnswers) {
    // The script does have an answer for the heartbeat, so the missing reply below can only come
    // from the silent setting.
    server->script(Conversation::Game) = Scenario::fromFile(Scenario::defaultPath()).game;
    server->setSilent(Conversation::Game, true);
    auto net = connectTo(Conversation::Game);
    int answers = 0;
    net->addEventListener(200, [&](const NetPacket&) { ++answers; });
    net->sendMsg(200, HeartServerClientMsg());
    run(2);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(server->ids(Conversation::Game), (std::vector<uint16_t>{200}));
    server->setSilent(Conversation::Game, false);
    net->sendMsg(200, HeartServerClientMsg());
    run(0.5);
    // One answer, not two: the heartbeat received during the silence was recorded but is not
    // answered later.
    EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace felt::test
