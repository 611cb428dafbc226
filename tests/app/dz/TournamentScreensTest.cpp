// The tournament screens as a player meets them: the real client on the test peer, from the guest
// login through the lobbies, the sign-up, the match tables and the result back to the lobby. The
// peer's replies that the scenario does not give are pushed by the test, as the dealer would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/dz/OpenPopups.h"
#include "app/ShotPath.h"
#include "app/games/dz/hall/DZCompatitiveRace.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/dz/mtt/DZMTTContactUserView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoView.h"
#include "app/games/dz/mtt/DZMTTMainScene.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "app/games/dz/mtt/DZMTTOneItem.h"
#include "app/games/dz/mtt/DZMatchResultPopup.h"
#include "app/games/dz/mtt/DZMatchTableView.h"
#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/sng/DZSNGMainScene.h"
#include "app/games/dz/sng/DZSNGOneItem.h"
#include "app/games/dz/sng/DZSNGPopupView.h"
#include "app/games/dz/sng/DZSNGTableView.h"
#include "app/games/dz/table/DZTablePlayerInfoView.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/Input.h"
#include "app/harness/PeerFrames.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/Event.h"

namespace felt::test {
namespace {

// The account id that player() gives the local player's nickname to and that matchTable() puts at
// server seat 0; the bots there count up from 20001.
constexpr int64_t SELF = 10001;

// Builds one seated player. The state defaults to 1, the value with which the back arrow asks
// before quitting; a test that needs another state overwrites it afterwards.
PlayerInfoMsg player(int64_t seat, int64_t id, int64_t money, int64_t state = 1) {
    PlayerInfoMsg p;
    p.set_seat(seat);
    p.set_id(id);
    p.set_strnickname(id == SELF ? "本地玩家" : "机器人" + std::to_string(id));
    p.set_money(money);
    p.set_state(state);
    p.set_sex(1);
    p.set_icon(1);
    return p;
}

// The server seating the player at a match table.
EnterGameResultServerMsg matchTable(int64_t matchType, int64_t matchID, int seated) {
    EnterGameResultServerMsg m;
    // Server seat and id run together: three seated gives ids 10001, 20001 and 20002 at seats 0, 1
    // and 2, with 3000 each. Later checks look players up by these ids.
    for (int s = 0; s < seated; ++s) *m.add_players() = player(s, s == 0 ? SELF : 20000 + s, 3000);
    m.set_seat(0);
    m.set_buttonseat(-1);
    m.set_matchid(matchID);
    m.set_matchtype(matchType);
    auto* t = m.mutable_tableinfo();
    t->set_bigblind(20);
    t->set_seatnum(9);
    // Match type 1 goes with the DZMatchTableView tests and type 2 with the DZSNGTableView test;
    // the names repeat those of matches 101 and 2001, so the table's heading can be compared with
    // the lobby's row.
    t->set_roomname(matchType == 1 ? "每日免费赛" : "六人快速赛");
    return m;
}

// One entry of the 252 list. The start is in seconds on the same clock as DZMTTModel::serverNow(),
// so a countdown test adds the seconds left to that value.
UpdataMatchInfoServerMsg mttMatch(int64_t id, const std::string& name, int64_t level, int64_t count, int64_t state,
                                  int64_t start) {
    UpdataMatchInfoServerMsg m;
    m.set_matchid(id);
    m.set_name(name);
    m.set_level(level);
    m.set_curplayernum(count);
    m.set_maxplayernum(200);
    m.set_state(state);
    m.set_enroltime(1);
    m.set_starttime(start);
    m.set_moneytype(0);
    m.set_money(20000);
    return m;
}

// One entry of the 249 list. The money is the whole price and contains the service money: 2200
// with 200 of it as the fee, which the join popup splits into 2000 and 200.
UpdataSNGMatchInfoServerMsg sngMatch(int64_t id, const std::string& name, int64_t count) {
    UpdataSNGMatchInfoServerMsg m;
    m.set_matchid(id);
    m.set_name(name);
    m.set_seatnum(9);
    m.set_curplayernum(count);
    m.set_money(2200);
    m.set_servicemoney(200);
    for (int64_t prize : {8000, 4000}) {
        auto* p = m.add_price();
        p->set_pricetype(0);
        p->set_priceval(prize);
    }
    return m;
}

// Starts a fresh client for each test and leaves it in the game lobby, logged in. The helpers
// follow one pattern: push() plays the server, tapNode() and tapDialog() play the user, and
// view(), popup(), dialog() and sent() look at what came of it. A check made right after a push
// sees the client as it stands once the settle time has passed.
class TournamentScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the guest login needs a booted client, and the lobby scene comes
        // after the login. A fatal failure here makes the framework skip the test body, so the
        // tests can rely on the lobby being up.
        client = std::make_unique<ClientHarness>();
        ASSERT_TRUE(client->booted());
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return view<HallSceneView>() != nullptr; }, 10));
        // The lobby's requests are answered, the tournament list among them.
        ASSERT_TRUE(client->runUntil([&] { return !sent<QueryMatchInfoClientMsg>(250).empty(); }));
        client->advance(0.5);
    }
    void TearDown() override { client.reset(); }

    // Finds a view as a direct child of the running scene by its NAME and checks its type. It
    // gives null when there is no scene, no such child or one of another type, which lets
    // runUntil() poll it while scenes change.
    template <class V>
    V* view() const {
        auto* s = client->scene();
        return s ? dynamic_cast<V*>(s->getChildByName(V::NAME)) : nullptr;
    }
    template <class M>
    std::vector<M> sent(uint16_t id) const {
        return sentOf<M>(client->peer(), id);
    }
    // Sends a message as the server and runs the client for the settle time, so that it is taken
    // in before the next check. A settle of 0 lets no client time pass, which matters when a
    // countdown must start from an exact number of seconds.
    void push(uint16_t id, const google::protobuf::Message& m, double settle = 0.3) {
        client->peer().send(Conversation::Game, id, m);
        client->advance(settle);
    }
    void tapNode(eng::Node& n) {
        Input::tapCentre(n);
        client->advance(ClientHarness::FRAME);
    }
    // A missing label gives a marker text instead of a crash, so the comparison fails and prints
    // what was expected.
    std::string text(eng::Node* root, const char* name) const {
        auto* label = eng::findNode<eng::Label>(root, name);
        return label ? label->getString() : "<none>";
    }
    DZPopupLayer* dialog() const { return lastDialog(client->scene()); }
    void tapDialog(const char* button) {
        ASSERT_NE(dialog(), nullptr);
        tapNode(*eng::findNode<eng::Node>(dialog(), button));
        client->advance(0.5);
    }
    template <class P>
    P* popup() const {
        return openPopup<P>(client->scene());
    }
    void shoot(const std::string& name) {
        if (const auto path = shotPath(name); !path.empty()) { EXPECT_TRUE(client->screenshot(path)); }
    }
    // Visibility is checked along with the text, since a hidden bubble can still hold its last
    // words. rfind with position 0 matches at the very start, so the prefix may be followed by
    // more text.
    bool bubbleShows(const DZMatchTableView& t, const std::string& prefix) const {
        return t.heguanTalkPanel->isVisible() && t.heguanTalk->getString().rfind(prefix, 0) == 0;
    }

    std::unique_ptr<ClientHarness> client;
};

TEST_F(TournamentScreensTest, MTTSignUpEnterPlayToTheResultAndBack) {
    raise(EVENT_BAG_ITEM_GOTO_MTT);
    ASSERT_TRUE(client->runUntil([&] { return view<DZMTTMainScene>() != nullptr; }));
    client->advance(0.5);
    auto* lobby = view<DZMTTMainScene>();
    // The scenario's three tournaments, higher levels first.
    ASSERT_EQ(lobby->rows().size(), 3u);
    EXPECT_EQ(lobby->rows()[0]->getMatchID(), 103);
    EXPECT_EQ(lobby->rows()[2]->getMatchID(), 101);
    eng::Node* first = lobby->rows()[0]->getItem().get();
    EXPECT_EQ(text(first, "Text_matchname"), "钻石大师赛");
    EXPECT_EQ(text(first, "Text_goldnum"), "10");
    EXPECT_EQ(text(first, "Text_matchnum"), "12");
    EXPECT_EQ(lobby->rows()[0]->btnState(), DZMTTOneItem::SIGN_IN);
    shoot("felt-mtt-lobby.png");

    // Sign up for the free daily tournament: the question first, then 260.
    tapNode(*eng::findNode<eng::Node>(lobby->rows()[2]->getItem().get(), "Button_bmicon"));
    EXPECT_TRUE(sent<EnrollMatchClientMsg>(260).empty()) << "nothing goes out before the question is answered";
    tapDialog("Button_queding");
    auto signs = sent<EnrollMatchClientMsg>(260);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].nmatchid(), 101);
    EnrollMatchResultServerMsg ok;
    ok.set_result(1);
    ok.set_nmatchid(101);
    push(261, ok);
    EXPECT_EQ(lobby->rows()[2]->btnState(), DZMTTOneItem::SIGN_OUT);
    EXPECT_EQ(text(lobby->rows()[2]->getItem().get(), "Text_matchnum"), "38");

    // The server's list changes: the rows already shown follow it, in its new order.
    const int64_t soon = 1924956000;
    // The new list has 101 at level 5 and 102 at level 2, so 101 moves from the last row to the
    // first. Match 103 is not in it and its row must go, which leaves two.
    UpdataAllMatchInfoServerMsg list;
    *list.add_allmatch() = mttMatch(101, "每日免费赛", 5, 120, 2, soon);
    *list.add_allmatch() = mttMatch(102, "周末筹码锦标赛", 2, 90, 1, soon + 7200);
    push(252, list);
    ASSERT_EQ(lobby->rows().size(), 2u);
    EXPECT_EQ(lobby->rows()[0]->getMatchID(), 101);
    EXPECT_EQ(text(lobby->rows()[0]->getItem().get(), "Text_matchnum"), "120");
    EXPECT_EQ(text(lobby->rows()[1]->getItem().get(), "Text_matchname"), "周末筹码锦标赛");
    EXPECT_EQ(lobby->listView()->getItems().size(), 2u);

    // The start banner, then entering.
    MatchNoticeServerMsg start;
    start.set_noticeindex(1);
    start.set_nmatchid(101);
    start.set_time(0);
    push(269, start);
    ASSERT_NE(client->scene()->getChildByTag(DZMatchTableView::BANNER_TAG), nullptr);
    EnterMatchResultServerMsg admitted;
    admitted.set_result(1);
    admitted.set_nmatchid(101);
    push(263, admitted);
    ASSERT_TRUE(client->runUntil([&] { return view<DZMatchTableView>() != nullptr; }));
    push(221, matchTable(1, 101, 9), 1.2);
    auto* table = view<DZMatchTableView>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->matchName->getString(), "每日免费赛");
    EXPECT_FALSE(table->tableName->isVisible());
    // The start banner of its own tournament comes down at the table; another one stays.
    push(269, start);
    EXPECT_EQ(client->scene()->getChildByTag(DZMatchTableView::BANNER_TAG), nullptr);
    start.set_nmatchid(102);
    push(269, start);
    EXPECT_NE(client->scene()->getChildByTag(DZMatchTableView::BANNER_TAG), nullptr);
    client->scene()->removeChildByTag(DZMatchTableView::BANNER_TAG);

    // Rank, the blinds and their rise ten seconds ahead, a table merge.
    UpdataRealTimeRankServerMsg rank;
    rank.set_currank(4);
    rank.set_curplayernum(17);
    push(271, rank);
    EXPECT_EQ(table->rankNum->getString(), "4/17");
    UpBlindServerMsg blinds;
    blinds.set_bigblind(25);
    blinds.set_nextbigblind(50);
    blinds.set_time(12);
    push(270, blinds);
    // The small blind is not in the message: 12 is half the big blind of 25, rounded down. That it
    // equals the pushed time of 12 is chance.
    EXPECT_EQ(table->blindNum->getString(), "12/25");
    EXPECT_FALSE(table->heguanTalkPanel->isVisible());
    // With 0.3 seconds gone in push(), 2.1 more make two whole ticks: the count goes 12, 11, 10,
    // and at 10 the bubble comes up.
    client->advance(2.1);
    EXPECT_TRUE(bubbleShows(*table, "盲注即将升至25/50"));
    EXPECT_EQ(table->upBlindTimeNum->getString(), "00:10");
    shoot("felt-mtt-table.png");
    // The bubble goes away by itself: 5.5 seconds later the count is still above zero, so it is
    // the bubble's own time that has run out and not the count.
    client->advance(5.5);
    EXPECT_FALSE(table->heguanTalkPanel->isVisible());
    MatchNoticeServerMsg merge;
    merge.set_noticeindex(2);
    merge.set_nmatchid(101);
    push(269, merge);
    EXPECT_TRUE(bubbleShows(*table, "正在为您合并牌桌"));

    // The end: the result with place and prize, its button asks to leave, the reply leaves.
    SettlementMatchServerMsg settle;
    settle.set_rank(3);
    auto* prize = settle.add_price();
    prize->set_pricetype(0);
    prize->set_priceval(5000);
    push(266, settle, 0.6);
    auto* result = popup<DZMatchResultPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(eng::findNode<eng::ui::GlyphLabel>(result, "BmFont_rank")->getString(), "3");
    // The result text is made of segments, so they are joined first; a prize split across two of
    // them would otherwise not be found.
    std::string resultText;
    for (const auto& s : result->resultText()->getSegments()) resultText += s.text;
    EXPECT_NE(resultText.find("筹码X5000"), std::string::npos) << resultText;
    shoot("felt-mtt-result.png");
    const size_t quits = sent<QuitGameClientMsg>(236).size();
    tapNode(*eng::findNode<eng::Node>(eng::findNode<eng::Node>(result, "Panel_one"), "Button_queding"));
    auto asks = sent<QuitGameClientMsg>(236);
    ASSERT_EQ(asks.size(), quits + 1);
    // The quit from this table carries no type, while the SNG table sends type 1 to ask and type 0
    // to confirm.
    EXPECT_FALSE(asks.back().has_type());
    QuitGameServerMsg bye;
    // Result 1 lets the player go, as does a reply with no result set in the tests below; result 2
    // makes the SNG table ask for a confirmation.
    bye.set_result(1);
    push(237, bye);
    ASSERT_TRUE(client->runUntil([&] { return view<DZMTTMainScene>() != nullptr; }));

    // Back to the lobby.
    client->advance(0.5);
    ASSERT_TRUE(client->tap("Button_fanhui"));
    EXPECT_TRUE(client->runUntil([&] { return view<HallSceneView>() != nullptr; }));
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(TournamentScreensTest, MTTLobbyShowsTwentyTournamentsEightAtATime) {
    const int64_t now = client->registered<DZMTTModel>("DZMTTModel")->serverNow();
    UpdataAllMatchInfoServerMsg list;
    // Ids 500 to 519 have the same level and start one second apart, the first an hour ahead, so
    // the rows have a clear order and the last must be 519.
    for (int i = 0; i < 20; ++i) *list.add_allmatch() = mttMatch(500 + i, "赛" + std::to_string(i), 1, i, 1, now + 3600 + i);
    // Pushed before the lobby opens, so that the lobby finds a fresh list in the model; the single
    // 250 request is then the one from SetUp().
    push(252, list);
    raise(EVENT_BAG_ITEM_GOTO_MTT);
    ASSERT_TRUE(client->runUntil([&] { return view<DZMTTMainScene>() != nullptr; }));
    client->advance(0.5);
    auto* lobby = view<DZMTTMainScene>();
    EXPECT_TRUE(sent<QueryMatchInfoClientMsg>(250).size() == 1u) << "a list under a minute old is not asked again";
    // Eight rows come first, then eight more, then the last four: 8, 16, 20. The fourth round
    // checks that a further addNextBatch() with nothing left to add changes neither rows nor
    // widgets.
    for (size_t expected : {8u, 16u, 20u, 20u}) {
        EXPECT_EQ(lobby->rows().size(), expected);
        EXPECT_EQ(lobby->listView()->getItems().size(), expected);
        lobby->addNextBatch();
        client->advance(0.5);
    }
    EXPECT_EQ(lobby->rows().back()->getMatchID(), 519);
    // A minute on the lobby asks for every count.
    client->advance(60);
    auto counts = sent<QueryMatchPlayerNumClientMsg>(258);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back().nmatchid(), 0);
}

TEST_F(TournamentScreensTest, MTTTableDealerCountsDownToTheStart) {
    struct Case {
        const char* name;
        int64_t left;
        const char* first;  // nullptr: no talk
        int shownSeconds;
    };
    // The number of seconds shown is one more than the seconds left, because zero is shown too: 10
    // down to 0 makes eleven. 65 seconds read as one minute and five seconds and make 66. From 605
    // the bubble stays away, and three seconds later, at about 602, it still must.
    for (const Case c : {Case{"605 s: no talk yet", 605, nullptr, 0},
                         Case{"10 s: get ready, eleven times", 10, "比赛即将开始", 11},
                         Case{"65 s: minutes and seconds", 65, "距离比赛开始还有\n1分5秒", 66}}) {
        SCOPED_TRACE(c.name);
        // Read anew in each round: the rounds before have moved the clock on, and an old value
        // would give too little time left.
        const int64_t now = client->registered<DZMTTModel>("DZMTTModel")->serverNow();
        UpdataAllMatchInfoServerMsg list;
        *list.add_allmatch() = mttMatch(101, "每日免费赛", 1, 10, 2, now + c.left);
        // The list goes in first and without any time passing, since the start time for the
        // table's countdown is in the list and not in the 221 message.
        push(252, list, 0);
        push(221, matchTable(1, 101, 3), 0.1);
        auto* table = view<DZMatchTableView>();
        ASSERT_NE(table, nullptr);
        if (!c.first) {
            client->advance(3);
            EXPECT_FALSE(table->heguanTalkPanel->isVisible());
        } else {
            EXPECT_TRUE(bubbleShows(*table, c.first)) << table->heguanTalk->getString();
            int shown = 0;
            // The extra half second puts the samples between two ticks, so a small shift in timing
            // can't change the count.
            client->advance(0.5);
            // One sample a second, with three more than the bubble should last, so a bubble that
            // stays too long raises the count as well. For 10 seconds that is 14 samples, of which
            // 10 must see it.
            for (int i = 0; i < c.shownSeconds + 3; ++i) {
                client->advance(1);
                shown += table->heguanTalkPanel->isVisible();
            }
            // Shown at once, then for the ticks left after this first second.
            EXPECT_EQ(shown + 1, c.shownSeconds);
        }
        QuitGameServerMsg bye;
        push(237, bye);
    }
}

TEST_F(TournamentScreensTest, MTTBlindRiseTalkOnlyWhenTheCountPassesTen) {
    struct Case {
        int64_t time;
        bool talk;
    };
    // The talk belongs to the tick that reaches ten. A count that starts at 10 is there at once;
    // one that starts at 9 is already past it and must stay silent.
    for (const Case c : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(c.time);
        push(221, matchTable(1, 101, 3), 0.1);
        auto* table = view<DZMatchTableView>();
        UpBlindServerMsg blinds;
        blinds.set_bigblind(50);
        blinds.set_nextbigblind(100);
        blinds.set_time(c.time);
        push(270, blinds, 0.1);
        EXPECT_EQ(bubbleShows(*table, "盲注即将升至50/100"), c.talk);
        client->advance(c.time + 3);
        EXPECT_EQ(table->upBlindTimeNum->getString(), "00:00") << "the count stays at zero";
        QuitGameServerMsg bye;
        push(237, bye);
    }
}

TEST_F(TournamentScreensTest, MTTRowTapsOpenTheDetailsAndSeatsOpenThePlainProfile) {
    const int64_t now = client->registered<DZMTTModel>("DZMTTModel")->serverNow();
    UpdataAllMatchInfoServerMsg list;
    *list.add_allmatch() = mttMatch(101, "每日免费赛", 1, 10, 1, now + 3600);
    *list.add_allmatch() = mttMatch(104, "昨日冠军赛", 1, 10, 6, now - 3600);  // over
    push(252, list);
    raise(EVENT_BAG_ITEM_GOTO_MTT);
    ASSERT_TRUE(client->runUntil([&] { return view<DZMTTMainScene>() != nullptr; }));
    client->advance(0.5);
    auto* lobby = view<DZMTTMainScene>();
    ASSERT_EQ(lobby->rows().size(), 2u);
    struct Case {
        size_t row;
        const char* node;
        DZMTTMatchInfoView::TabKind tab;
    };
    // Row 0 is open and is tapped on its name, off the button; row 1 is over, so its button no
    // longer signs up but opens the ranking.
    for (const Case c : {Case{0, "Text_matchname", DZMTTMatchInfoView::TabKind::BRIEF},
                         Case{1, "Button_bmicon", DZMTTMatchInfoView::TabKind::RANK}}) {
        SCOPED_TRACE(c.node);
        tapNode(*eng::findNode<eng::Node>(lobby->rows()[c.row]->getItem().get(), c.node));
        client->advance(0.5);
        auto* info = popup<DZMTTMatchInfoView>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->matchID(), lobby->rows()[c.row]->getMatchID());
        EXPECT_EQ(info->currentTab(), c.tab);
        info->onClose();
        client->advance(0.5);
    }

    // At the match table a seat's card is the plain profile, without edit or friend buttons.
    push(221, matchTable(1, 101, 3), 0.5);
    auto* table = view<DZMatchTableView>();
    ASSERT_NE(table, nullptr);
    // The client numbers the places in its own way, with the player himself at 5, so server seat 1
    // is not t_role[1]. The loop therefore goes through the nine places and picks the one holding
    // id 20001; places without a user are passed over.
    for (int i = 1; i <= 9; ++i) {
        const auto& role = table->t_role[static_cast<size_t>(i)];
        if (!role->userInfo() || role->userInfo()->uid != 20001) continue;
        tapNode(*role->playerBtn);
    }
    client->advance(0.5);
    auto* card = popup<DZPlayerInfoView>();
    ASSERT_NE(card, nullptr);
    // DZTablePlayerInfoView derives from the profile class, so a pointer of that type could also
    // hold one; the cast rules that out.
    EXPECT_EQ(dynamic_cast<DZTablePlayerInfoView*>(card), nullptr) << "no prop strip at a match table";
    for (auto* button : {card->editBtn(), card->addFriendBtn(), card->delFriendBtn()}) EXPECT_FALSE(button->isVisible());
}

TEST_F(TournamentScreensTest, MTTBackArrowAsksOnlyAPlayerStillInTheHand) {
    struct Case {
        int64_t state;
        bool asks;
    };
    // State 1 brings the question, 5 and 0 send the quit at once. Either way, exactly one 236 may
    // go out in a round.
    for (const Case c : {Case{1, true}, Case{5, false}, Case{0, false}}) {
        SCOPED_TRACE(c.state);
        EnterGameResultServerMsg m = matchTable(1, 101, 3);
        m.mutable_players(0)->set_state(c.state);
        push(221, m, 0.5);
        auto* table = view<DZMatchTableView>();
        ASSERT_NE(table, nullptr);
        const size_t before = sent<QuitGameClientMsg>(236).size();
        ASSERT_TRUE(client->tap("Button_menu"));
        client->advance(0.3);
        EXPECT_EQ(dialog() != nullptr, c.asks);
        if (c.asks) {
            EXPECT_EQ(sent<QuitGameClientMsg>(236).size(), before);
            tapDialog("Button_quxiao");  // the left button quits
        }
        ASSERT_EQ(sent<QuitGameClientMsg>(236).size(), before + 1);
        QuitGameServerMsg bye;
        push(237, bye);
        ASSERT_TRUE(client->runUntil([&] { return view<DZMTTMainScene>() != nullptr; }));
    }
}

TEST_F(TournamentScreensTest, MTTContactFormFromTheServerAlwaysCloses) {
    push(221, matchTable(1, 101, 3), 0.5);
    NeedPlayerAdditionalInfoServerMsg need;
    need.add_name("智能手机");
    push(267, need, 0.5);
    ASSERT_NE(popup<DZMTTContactUserView>(), nullptr);
    ASSERT_TRUE(client->tap("Button_x"));
    client->advance(0.5);
    EXPECT_EQ(popup<DZMTTContactUserView>(), nullptr);
    EXPECT_TRUE(sent<PlayerAdditionalInfoClientMsg>(268).empty());
    push(267, need, 0.5);
    // The mail field alone is filled in; the form goes out with that and closes without the test
    // pushing any reply.
    ASSERT_TRUE(client->type("TextField_mail", "winner@mail163.com"));
    ASSERT_TRUE(client->tap("Button_queding"));
    client->advance(0.5);
    auto posts = sent<PlayerAdditionalInfoClientMsg>(268);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].email(), "winner@mail163.com");
    EXPECT_EQ(popup<DZMTTContactUserView>(), nullptr);
}

TEST_F(TournamentScreensTest, SNGJoinPlayBadgesQuitInTwoSteps) {
    raise(EVENT_DZ_COMMON_GOTO_SNG);
    ASSERT_TRUE(client->runUntil([&] { return view<DZSNGMainScene>() != nullptr; }));
    ASSERT_TRUE(client->runUntil([&] { return view<DZSNGMainScene>()->rows().size() == 3u; }));
    auto* lobby = view<DZSNGMainScene>();
    EXPECT_EQ(sent<QuerySNGMatchInfoClientMsg>(247).back().nmatchid(), 0);
    eng::Node* first = lobby->rows()[0]->getItem().get();
    EXPECT_EQ(text(first, "Text_matchname"), "六人快速赛");
    EXPECT_EQ(text(first, "Text_goldnum"), "2200");
    EXPECT_EQ(text(first, "Text_fristmoney"), "8000");
    shoot("felt-sng-lobby.png");

    // A second whole list refreshes the rows shown.
    UpdataAllSNGMatchInfoServerMsg again;
    *again.add_sngmatch() = sngMatch(2001, "六人快速赛", 7);
    *again.add_sngmatch() = sngMatch(2004, "九人夜场赛", 1);
    push(249, again);
    ASSERT_EQ(lobby->rows().size(), 2u);
    EXPECT_EQ(text(lobby->rows()[0]->getItem().get(), "Text_matchnum"), "7");
    EXPECT_EQ(text(lobby->rows()[1]->getItem().get(), "Text_matchname"), "九人夜场赛");
    EXPECT_EQ(lobby->listView()->getItems().size(), 2u);

    // Join: the popup with the fee split, 260, closed at once; the answer is the lobby's.
    tapNode(*eng::findNode<eng::Node>(lobby->rows()[0]->getItem().get(), "Button_join"));
    client->advance(0.5);
    auto* join = popup<DZSNGPopupView>();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(text(join, "Text_joinmoney"), "2000");
    EXPECT_EQ(text(join, "Text_costmoney"), "200");
    // 万 is ten thousand, so 20.0万 stands for 200000.
    EXPECT_EQ(text(join, "Text_rolemoney"), "20.0万");
    shoot("felt-sng-join.png");
    tapNode(*eng::findNode<eng::Node>(join, "Button_join"));
    client->advance(0.5);
    EXPECT_EQ(popup<DZSNGPopupView>(), nullptr);
    auto signs = sent<EnrollMatchClientMsg>(260);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].nmatchid(), 2001);
    EnrollMatchResultServerMsg full;
    full.set_result(2);
    full.set_nmatchid(2001);
    push(261, full);
    ASSERT_NE(dialog(), nullptr) << "not enough chips asks to buy";
    tapDialog("Button_quxiao");

    // Seated with fewer than six: the bubble waits, one loop however often it is asked.
    push(221, matchTable(2, 2001, 4), 1.5);
    auto* table = view<DZSNGTableView>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->matchName->getString(), "六人快速赛");
    EXPECT_TRUE(bubbleShows(*table, "等待其他玩家加入"));
    shoot("felt-sng-waiting.png");
    // One running action means one waiting loop. If each update started another, several would run
    // on the bubble at once and the number would grow with the three pushes below.
    EXPECT_EQ(table->heguanTalkPanel->getNumberOfRunningActions(), 1u);
    for (int i = 0; i < 3; ++i) push(252, UpdataAllMatchInfoServerMsg{}, 0.2);  // each one updates the table
    EXPECT_EQ(table->heguanTalkPanel->getNumberOfRunningActions(), 1u);

    // A player out gets his place badge; the hand start hides the bubble and draws him out.
    UpdataPlayerRankClientMsg out;
    out.set_naccountid(20003);
    out.set_nrank(4);
    out.set_nseat(3);
    push(276, out);
    SetBeginTexasGameServerMsg hand;
    hand.set_seat(1);
    hand.set_bigblind(20);
    push(223, hand, 0.5);
    EXPECT_FALSE(table->heguanTalkPanel->isVisible());
    bool badged = false;
    for (int i = 1; i <= 9; ++i) {
        // The place is looked up by id, since the client's places differ from the server's seats.
        // badged starts false, so the test also fails if the player is no longer at the table.
        const auto& role = table->t_role[static_cast<size_t>(i)];
        if (role->userInfo() && role->userInfo()->uid == 20003) {
            badged = role->root()->getChildByTag(DZSNGTableView::BADGE_TAG) != nullptr;
            EXPECT_EQ(role->userInfo()->state, 8);
        }
    }
    EXPECT_TRUE(badged);
    shoot("felt-sng-table.png");
    out.set_naccountid(99999);  // not at this table
    push(276, out);
    EXPECT_TRUE(client->errors().empty());

    // The player's own end: the result, his place twice on the panel, his own badge.
    SettlementMatchServerMsg settle;
    settle.set_rank(5);
    push(266, settle, 0.6);
    ASSERT_NE(popup<DZMatchResultPopup>(), nullptr);
    EXPECT_EQ(table->rankNum->getString(), "5/5");
    // Place 5 is the player's own on the client, though his seat at the server is 0.
    EXPECT_NE(table->t_role[5]->root()->getChildByTag(DZSNGTableView::BADGE_TAG), nullptr);
    // onClose() takes the popup down without its button, whose press asks to leave, as the MTT
    // test shows.
    popup<DZMatchResultPopup>()->onClose();
    client->advance(0.5);

    // Quit: ask (1), the server wants a confirmation (2), confirmed (0), then the lobby.
    client->pressBack();
    client->advance(0.3);
    ASSERT_EQ(sent<QuitGameClientMsg>(236).back().type(), 1);
    QuitGameServerMsg confirm;
    confirm.set_result(2);
    push(237, confirm);
    tapDialog("Button_quxiao");  // the left button confirms
    const auto quits = sent<QuitGameClientMsg>(236);
    // has_type() comes first because type() gives 0 for a field that was not set, and the
    // confirmation has to carry the 0 explicitly.
    ASSERT_TRUE(quits.back().has_type());
    EXPECT_EQ(quits.back().type(), 0);
    QuitGameServerMsg bye;
    push(237, bye);
    ASSERT_TRUE(client->runUntil([&] { return view<DZSNGMainScene>() != nullptr; }));
    EXPECT_TRUE(client->errors().empty());
}

}  // namespace
}  // namespace felt::test
