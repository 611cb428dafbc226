// The table protocol client: what each request puts on the wire, which scene 221 enters and when
// the model is filled, the automatic sit-down, and the replies turned straight into events.
#include <algorithm>

#include "TableFixture.h"

namespace felt::test {
namespace {

using Events = std::vector<std::string>;

// --- 221: scene by match type, then the model

struct RouteCase {
    int64_t matchType;
    // Expected as the last entry of the app's view roots once the packet is handled.
    std::string root;
    std::string scene;
    std::string query;  // empty: none
};

// The journal records scene entry, queries and events in a single sequence, so one comparison
// checks their order across all three kinds.
class EnterTableRoute : public TableTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(EnterTableRoute, EntersTheSceneBeforeFillingTheModel) {
    const auto& c = GetParam();
    // The arguments are the own server seat and the players as seat, uid and money. Two players
    // mean two sit-down events below.
    auto t = table(4, {player(4, 1000, 5000), player(0, 2000, 3000)});
    t.set_matchtype(c.matchType);
    t.set_matchid(c.matchType == 0 ? 0 : 77);
    feed(221, t);
    // For match type 1 this becomes enter DZMatchTableView, query mtt, two sit-downs and the table
    // update; type 0 has no query line and so one entry fewer.
    Events expected{"enter " + c.scene};
    if (!c.query.empty()) expected.push_back(c.query);
    for (auto e : {EVENT_TABLE_SITDOWN.name, EVENT_TABLE_SITDOWN.name, EVENT_TABLE_UPDATE_TABLE_DATA.name}) expected.push_back(e);
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(app->viewRoots().back(), c.root);
    ASSERT_TRUE(lastView);
    EXPECT_EQ(lastView->getName(), c.scene);
    // The view must have heard even the first sit-down itself. If the model were filled before the
    // scene was entered, these events would be missing here although the journal still held them.
    EXPECT_EQ(lastView->heard, (Events{EVENT_TABLE_SITDOWN.name, EVENT_TABLE_SITDOWN.name, EVENT_TABLE_UPDATE_TABLE_DATA.name}));
    EXPECT_EQ(model().getMatchID(), c.matchType == 0 ? 0 : 77);
}

INSTANTIATE_TEST_SUITE_P(MatchTypes, EnterTableRoute,
                         ::testing::Values(RouteCase{0, "app.games.dz.table", "TableView", ""},
                                           RouteCase{1, "app.games.dz.mtt", "DZMatchTableView", "query mtt"},
                                           RouteCase{2, "app.games.dz.sng", "DZSNGTableView", "query sng"}));

// A match type without a table scene: no scene and nothing sent, not even the sit-down, but the
// model holds the table.
TEST_F(TableTest, AnUnknownMatchTypeFillsTheModelOnly) {
    // Own seat -1 with free seats is the situation in which a fresh entry to a known table asks
    // for a seat, so the empty sent() below shows that the request is really withheld.
    auto t = table(-1, {player(0, 10, 100), player(4, 11, 200)});
    t.set_matchtype(3);
    t.set_matchid(77);
    feed(221, t);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_SITDOWN.name, EVENT_TABLE_SITDOWN.name, EVENT_TABLE_UPDATE_TABLE_DATA.name}));
    EXPECT_FALSE(lastView);
    EXPECT_TRUE(sent().empty());
    ASSERT_NE(model().getRoleInfoByUid(11), nullptr);
    // Server seats count from 0 and client seats from 1 when the player has no seat: server seat 4
    // becomes client seat 5.
    EXPECT_EQ(model().getRoleInfoByUid(11)->client_seat, 5);
    EXPECT_EQ(model().getMatchID(), 77);
}

TEST_F(TableTest, EveryEntryBuildsTheTableAgain) {
    feed(221, table(4, {player(4, 1000, 5000), player(0, 2000, 3000)}));
    // Chat is added between the two entries so that the second one has something to clear.
    model().setChatInfoInsert({2000, 3, "hi"});
    feed(221, table(-1, {player(6, 3000, 100)}, 1));
    // The scene is entered twice but its view root is listed once, so repeated entries must not
    // pile up roots.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "enter TableView"), 2);
    EXPECT_EQ(std::count(app->viewRoots().begin(), app->viewRoots().end(), "app.games.dz.table"), 1);
    // Uid 1000 was only in the first packet; finding it now would mean that old players survive a
    // new entry.
    EXPECT_EQ(model().getRoleInfoByUid(1000), nullptr);
    EXPECT_EQ(model().getPlayInfoByClientSeat(7)->uid, 3000);
    EXPECT_TRUE(model().getChatInfo().empty());
}

// --- 221: the automatic sit-down

struct SitDownCase {
    std::string name;
    int64_t ownSeat;
    int64_t isRefresh;
    std::vector<int64_t> taken;  // occupied server seats
    // Empty means that no request may go out. Seat 0 is a valid answer, as on the empty table, so
    // it can't stand for none.
    std::optional<int64_t> sentSeat;
};

class AutoSitDown : public TableTest, public ::testing::WithParamInterface<SitDownCase> {};

TEST_P(AutoSitDown, AsksForTheFirstEmptySeatOnAFreshEntryOnly) {
    const auto& c = GetParam();
    auto t = table(c.ownSeat, {}, c.isRefresh);
    // The uid is derived from the seat, 104 for seat 4, so the players stay distinct.
    for (auto s : c.taken) *t.add_players() = player(s, 100 + s, 1000);
    feed(221, t);
    auto asks = sentOf<BecomePlayerClientMsg>(234);
    // Comparing the total with the number of 234 messages catches any other packet, in the cases
    // with a request and in those without.
    EXPECT_EQ(sent().size(), asks.size()) << "nothing else is sent";
    if (!c.sentSeat) {
        EXPECT_TRUE(asks.empty());
        return;
    }
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].seats(), *c.sentSeat);
    EXPECT_FALSE(asks[0].has_money()) << "the server applies its own take-in";
    EXPECT_FALSE(asks[0].has_replenish());
}

// With 0, 1, 2, 4, 5, 7 and 8 taken, seats 3 and 6 are free and the lower one is asked for. A
// refresh with the same seats sends nothing, and neither does a player already seated or a table
// with all nine seats taken.
INSTANTIATE_TEST_SUITE_P(
    Entries, AutoSitDown,
    ::testing::Values(SitDownCase{"standing_fresh", -1, 0, {0, 1, 2, 4, 5, 7, 8}, 3},
                      SitDownCase{"standing_fresh_empty_table", -1, 0, {}, 0},
                      SitDownCase{"standing_refresh", -1, 1, {0, 1, 2, 4, 5, 7, 8}, std::nullopt},
                      SitDownCase{"seated_fresh", 4, 0, {4}, std::nullopt},
                      SitDownCase{"seated_refresh", 4, 1, {4}, std::nullopt},
                      SitDownCase{"standing_full_table", -1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, std::nullopt}),
    [](const auto& p) { return p.param.name; });

// --- requests

TEST_F(TableTest, RequestsSetOnlyTheirFields) {
    // All requests go out first and are then picked by message id, so the checks cover the content
    // of each kind but not the order between kinds.
    logic->requestChangeTable();
    logic->requestOperation({5, std::nullopt});
    logic->requestOperation({4, 600});
    logic->requestEnterStandBy();
    logic->requestEnterPlay({2, 8000, 1});
    logic->requestQuitTable();
    logic->requestQuitTable(1);
    logic->requestUseProp(2000, 4);

    auto change = sentOf<QuickChangeTableClientMsg>(209);
    ASSERT_EQ(change.size(), 1u);
    // type() alone would not prove that the field was sent, because an unset number reads as its
    // default; has_type() shows that the 0 is explicit.
    EXPECT_TRUE(change[0].has_type());
    EXPECT_EQ(change[0].type(), 0);

    auto ops = sentOf<PlayerOperationClientMsg>(226);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].operation(), 5);
    // An operation given without an amount reads back as a bet of 0.
    EXPECT_EQ(ops[0].bet(), 0);
    EXPECT_EQ(ops[1].operation(), 4);
    EXPECT_EQ(ops[1].bet(), 600);

    EXPECT_EQ(sentOf<BecomeViewerClientMsg>(232).size(), 1u);

    auto sit = sentOf<BecomePlayerClientMsg>(234);
    ASSERT_EQ(sit.size(), 1u);
    EXPECT_EQ(sit[0].seats(), 2);
    EXPECT_EQ(sit[0].money(), 8000);
    EXPECT_EQ(sit[0].replenish(), 1);

    auto quit = sentOf<QuitGameClientMsg>(236);
    ASSERT_EQ(quit.size(), 2u);
    EXPECT_FALSE(quit[0].has_type()) << "the cash table sends no type at all";
    EXPECT_EQ(quit[1].type(), 1);

    auto propMsg = sentOf<BuyActionItemClientMsg>(238);
    ASSERT_EQ(propMsg.size(), 1u);
    // requestUseProp() takes the target first and the prop second, so 2000 must land in nuserid
    // and 4 in nid. Both are integers, and a swap would still compile.
    EXPECT_EQ(propMsg[0].nid(), 4);
    EXPECT_EQ(propMsg[0].nuserid(), 2000);
}

struct TalkCase {
    std::string name;
    // The three optional values are face, text and voice, in that order; each case fills one.
    TalkRequest request;
    std::string wire;  // text format of what is sent
};

class TalkRequestTest : public TableTest, public ::testing::WithParamInterface<TalkCase> {};

TEST_P(TalkRequestTest, CarriesExactlyTheOneFieldGiven) {
    logic->requestUseFaceOrTalk(GetParam().request);
    auto msgs = sent();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].id, 300);
    // The text format prints only fields that are set, so an extra field, even an empty one, would
    // change the string and fail the comparison.
    EXPECT_EQ(msgs[0].decode<WantTalkClientMsg>().ShortDebugString(), GetParam().wire);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TalkRequestTest,
                         ::testing::Values(TalkCase{"face", {7, std::nullopt, std::nullopt}, "nFaceID: 7"},
                                           TalkCase{"text", {std::nullopt, "hello", std::nullopt}, "strTalk: \"hello\""},
                                           TalkCase{"voice", {std::nullopt, std::nullopt, "http://v/a|f1#4"},
                                                    "voice: \"http://v/a|f1#4\""}),
                         [](const auto& p) { return p.param.name; });

// --- replies raised as events

TEST_F(TableTest, RepliesForTheSceneAreRaisedAsTheyCome) {
    // Each packet raises one event, and payload(n) reads the data of the nth journal entry, so the
    // feeding order fixes the indexes used below.
    PlayerOperationResultServerMsg rep;
    rep.set_result(0);
    feed(227, rep);
    QuitGameServerMsg quit;
    quit.set_result(2);
    feed(237, quit);
    BuyActionItemResultServerMsg prop;
    prop.set_nresult(0);  // a failed purchase still shows the throw
    prop.set_nbuyerid(1000);
    prop.set_nuserid(2000);
    prop.set_nitemid(4);
    feed(239, prop);
    PlayerTalkServerMsg talk;
    talk.set_naccountid(2000);
    talk.set_strtalk("gg");
    feed(301, talk);

    EXPECT_EQ(journal, (Events{EVENT_TABLE_PLAY_REP.name, EVENT_TABLE_QUIT_TABLE.name, EVENT_TABLE_USE_PROP.name, EVENT_TABLE_USER_TALK.name}));
    EXPECT_EQ(payload<int64_t>(0), 0);
    EXPECT_EQ(payload<int64_t>(1), 2);
    const auto& thrown = payload<UsePropData>(2);
    // The buyer becomes the origin of the throw and nuserid its destination.
    EXPECT_EQ(thrown.oriID, 1000);
    EXPECT_EQ(thrown.dstID, 2000);
    EXPECT_EQ(thrown.propId, 4);
    const auto& said = payload<UserTalkData>(3);
    EXPECT_EQ(said.userID, 2000);
    // The talk packet set only its text, so the face arrives as 0 and the voice as an empty string
    // rather than as missing values.
    EXPECT_EQ(said.faceID, 0);
    EXPECT_EQ(said.strTalk, "gg");
    EXPECT_EQ(said.voice, "");
}

TEST_F(TableTest, ABodyThatDoesNotParseIsReportedAndTheNextPacketIsHandled) {
    // In protobuf's varint coding a byte with its top bit set announces another one, so three 0xff
    // bytes end in the middle of a field tag and parsing fails. The explicit length fixes the body
    // at these three bytes.
    std::string bad = encodeFrame(224, std::string_view("\xff\xff\xff", 3));
    net->receive(bad.data(), bad.size());
    ASSERT_EQ(reports.size(), 1u);
    reports.clear();
    // This goes in after the failed packet with no reset in between. Server seat 3 must then show
    // up as client seat 4, which proves that the packet was processed and not just accepted.
    feed(221, table(-1, {player(3, 2000, 100)}, 1));
    EXPECT_EQ(model().getPlayInfoByClientSeat(4)->uid, 2000);
}

}  // namespace
}  // namespace felt::test
