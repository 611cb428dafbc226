/*
 * Drives DZSNGLogic with server messages and checks the requests it sends, the events it raises
 * and what its model holds afterwards. The SNGTest cases build the logic object directly on the
 * fixture's center: messages go in through inject, and heard, sent and reports show the outcome.
 * In the model, 249 replaces the whole list, 248 one listed match, and 276 sets one player's final
 * place, while 277 leaves it alone. The SNGSessionTest cases create the logic through
 * gameFeatures() and the shared Registry instead, and check that being seated at a table makes the
 * client ask for the list.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "app/dz/LogicFixture.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "app/games/dz/sng/DZSNGLogic.h"
#include "app/games/dz/sng/DZSNGModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/hall/game/GameLogic.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {
namespace {

// The body of one match. The first reward is derived from the fee (5500 gives 22000 chips, 11000
// gives 44000), so a check on it shows whether the rewards were replaced together with the fee.
// The id is set here even when it is 0; a test that needs a message without one has to clear it.
UpdataSNGMatchInfoServerMsg match(int64_t id, const std::string& name, int64_t players, int64_t fee = 5500,
                                  int64_t service = 500) {
    UpdataSNGMatchInfoServerMsg m;
    m.set_matchid(id);
    m.set_name(name);
    m.set_iconid(2);
    m.set_level(3);
    m.set_seatnum(6);
    m.set_curplayernum(players);
    m.set_state(1);
    m.set_moneytype(0);
    m.set_money(fee);
    m.set_servicemoney(service);
    auto* first = m.add_price();
    first->set_pricetype(prize_type::Chips);
    first->set_priceval(fee * 4);
    auto* second = m.add_price();
    second->set_pricetype(prize_type::Other);
    second->set_priceval(1);
    // Only the second reward has a text, which the model hands out as otherName.
    second->set_strprice("话费卡");
    return m;
}

// Entries keep the order of the arguments, which the tests compare with the model's list. Empty
// braces give a valid message with no matches.
UpdataAllSNGMatchInfoServerMsg wholeList(std::initializer_list<UpdataSNGMatchInfoServerMsg> matches) {
    UpdataAllSNGMatchInfoServerMsg m;
    for (const auto& e : matches) *m.add_sngmatch() = e;
    return m;
}

// One player's final place. The rank counts as present even when it is 0, so a message that lacks
// it needs clear_nrank() afterwards.
UpdataPlayerRankClientMsg place(int64_t uid, int64_t rank, int64_t seat = 3) {
    UpdataPlayerRankClientMsg m;
    m.set_naccountid(uid);
    m.set_nrank(rank);
    m.set_nseat(seat);
    m.set_nsex(2);
    m.set_nicon(7);
    m.set_strname("小雨");
    return m;
}

// User ids beyond 32 bits, as the server's are.
constexpr int64_t ALICE = 6000000001, BOB = 6000000002;

// Shared by the tests that need no session. The logic object owns its handlers' lifetime: once it
// is reset, messages no longer reach it, which the last SNGTest case relies on.
class SNGTest : public test::LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        logic = std::make_unique<DZSNGLogic>(center);
        listen({EVENT_SNG_ONE_REFRESH.name, EVENT_SNG_SHOW_ALL.name, EVENT_SNG_SHOW_FINAL_RANK.name});
    }
    void TearDown() override {
        // The logic object goes first, while everything the base class set up for it is still in
        // place.
        logic.reset();
        LogicTest::TearDown();
    }
    DZSNGModel& model() { return *logic->model(); }
    // Puts matches 11, 12 and 13 in the model. The list itself raises EVENT_SNG_SHOW_ALL, so heard
    // is cleared to let the calling test see only the events of its own messages.
    void fillThree() {
        inject(249, wholeList({match(11, "六人快速赛", 2), match(12, "万元争霸赛", 4), match(13, "新手练习赛", 0)}));
        heard.clear();
    }
    // Id, name and player count of every listed match, in list order.
    std::vector<std::string> listed() {
        // A match without an id is written as "-", which keeps it apart from one whose id is 0: "-
        // 无编号赛 3" against "0 零号赛 1".
        std::vector<std::string> out;
        for (const auto& m : model().getMatchList())
            out.push_back((m.matchID ? std::to_string(*m.matchID) : "-") + " " + m.name + " " +
                          std::to_string(m.curPlayerCnt));
        return out;
    }

    std::unique_ptr<DZSNGLogic> logic;
};

// The same command 247 asks for everything or for one match, and only the id field tells them
// apart. An unset number also reads as 0 in protobuf, so the presence check is what separates
// queryAllSNGMatch(), which sends an explicit 0, from querySNGMatch() without an argument, which
// sends no id.
TEST_F(SNGTest, RequestsCarryTheMatchIdOnlyWhenGiven) {
    logic->queryAllSNGMatch();
    logic->querySNGMatch();
    logic->querySNGMatch(12);
    auto out = sent();
    ASSERT_EQ(out.size(), 3u);
    for (const auto& s : out) EXPECT_EQ(s.id, 247);
    auto all = as<QuerySNGMatchInfoClientMsg>(out[0]);
    EXPECT_TRUE(all.has_nmatchid());
    EXPECT_EQ(all.nmatchid(), 0);
    EXPECT_FALSE(as<QuerySNGMatchInfoClientMsg>(out[1]).has_nmatchid());
    EXPECT_EQ(as<QuerySNGMatchInfoClientMsg>(out[2]).nmatchid(), 12);
}

TEST_F(SNGTest, WholeListIsDecodedInMessageOrderAndReplacedByTheNext) {
    // Differs from the first match in money type, fee and rewards, so values carried over from one
    // entry to the next would show. Fee 50 less service 5 is the 45 checked below.
    auto odd = match(12, "万元争霸赛", 4, 50, 5);
    odd.clear_price();
    odd.set_moneytype(1);
    inject(249, wholeList({match(11, "六人快速赛", 2), odd}));

    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_SNG_SHOW_ALL.name}));
    // The event has no payload; a listener has to read the list from the model.
    EXPECT_FALSE(heard[0].data.has_value());
    EXPECT_EQ(listed(), (std::vector<std::string>{"11 六人快速赛 2", "12 万元争霸赛 4"}));
    const SNGMatchInfo* first = model().getMatchInfo(11);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->icon, 2);
    EXPECT_EQ(first->level, 3);
    EXPECT_EQ(first->seatNum, 6);
    EXPECT_EQ(first->state, 1);
    EXPECT_EQ(first->moneyType, 0);
    EXPECT_EQ(first->money, 5500);
    EXPECT_EQ(first->serviceMoney, 500);
    ASSERT_EQ(first->rewards.size(), 2u);
    EXPECT_EQ(first->rewards[0].priceType, prize_type::Chips);
    // Four times the fee of 5500, as match() sets it.
    EXPECT_EQ(first->rewards[0].priceCnt, 22000);
    EXPECT_EQ(first->rewards[1].priceType, prize_type::Other);
    EXPECT_EQ(first->rewards[1].priceCnt, 1);
    EXPECT_EQ(first->rewards[1].otherName, "话费卡");
    const SNGMatchInfo* second = model().getMatchInfo(12);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->moneyType, 1);
    EXPECT_EQ(second->money - second->serviceMoney, 45);
    EXPECT_TRUE(second->rewards.empty());
    EXPECT_EQ(model().getMatchInfo(13), nullptr);

    // The pointers first and second are not used from here on, because the list they were looked
    // up in is about to be replaced. Match 13 alone must remain: a new list is not merged into the
    // old one.
    inject(249, wholeList({match(13, "新手练习赛", 1)}));
    EXPECT_EQ(listed(), (std::vector<std::string>{"13 新手练习赛 1"}));
    EXPECT_EQ(model().getMatchInfo(11), nullptr);
    // A message with no matches is a valid list. It empties the model and still raises the event,
    // which makes three events for the three lists.
    inject(249, wholeList({}));
    EXPECT_TRUE(model().getMatchList().empty());
    EXPECT_EQ(heardNames(), (std::vector<std::string>(3, EVENT_SNG_SHOW_ALL.name)));
    EXPECT_TRUE(reports.empty());
}

TEST_F(SNGTest, ListEntriesWithoutIdAreKeptButNeverFoundOrUpdated) {
    auto noId = match(0, "无编号赛", 3);
    noId.clear_matchid();
    inject(249, wholeList({noId, match(0, "零号赛", 1)}));
    EXPECT_EQ(listed(), (std::vector<std::string>{"- 无编号赛 3", "0 零号赛 1"}));
    // The lookup for 0 has to pass over the first entry, whose id is missing, and find the second.
    // Reading a missing id as 0 would return the wrong match here.
    ASSERT_NE(model().getMatchInfo(0), nullptr);
    EXPECT_EQ(model().getMatchInfo(0)->name, "零号赛");

    SNGMatchInfo update;  // no matchID: must not land on the entry without one
    update.name = "改名";
    EXPECT_FALSE(model().updateOneMatch(update));
    EXPECT_EQ(listed(), (std::vector<std::string>{"- 无编号赛 3", "0 零号赛 1"}));
}

// One 248 message and its outcome. wantList is in the format of listed(); list and event are given
// separately because an unknown match is announced without changing the list.
struct OneMatchCase {
    const char* name;
    std::optional<int64_t> id;  // absent: the message carries no MatchID
    std::vector<std::string> wantList;
    std::optional<int64_t> wantEventId;  // absent: no event
};

void PrintTo(const OneMatchCase& c, std::ostream* os) { *os << c.name; }

class OneMatchTest : public SNGTest, public ::testing::WithParamInterface<OneMatchCase> {};

TEST_P(OneMatchTest, ReplacesTheListedMatchInItsPlace) {
    const OneMatchCase& c = GetParam();
    fillThree();
    // The 0 is only a filler: the id is either overwritten with the case's own or cleared. Every
    // case sends the same new name, count and fee.
    auto update = match(0, "万元争霸赛·满员", 6, 11000, 1000);
    if (c.id) update.set_matchid(*c.id);
    else update.clear_matchid();
    inject(248, update);

    EXPECT_EQ(listed(), c.wantList);
    // Without an id there is no match to name, so the message must raise no event at all.
    if (!c.wantEventId) {
        EXPECT_TRUE(heard.empty());
        return;
    }
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_SNG_ONE_REFRESH.name}));
    // The payload is exactly an int64_t; any_cast throws if the event carries another integer
    // type.
    EXPECT_EQ(std::any_cast<int64_t>(heard[0].data), *c.wantEventId);
    // Match 99 is announced but not in the list, so the lookup gives null and the field checks run
    // only for match 12. There the reward of 44000 is four times the new fee of 11000.
    if (const SNGMatchInfo* m = model().getMatchInfo(*c.wantEventId)) {
        EXPECT_EQ(m->money, 11000);
        EXPECT_EQ(m->serviceMoney, 1000);
        EXPECT_EQ(m->rewards.at(0).priceCnt, 44000);
    }
    EXPECT_TRUE(reports.empty());
}

// The case names become part of the test names, so each must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneMatchTest,
    ::testing::Values(
        OneMatchCase{"ListedMatch", 12, {"11 六人快速赛 2", "12 万元争霸赛·满员 6", "13 新手练习赛 0"}, 12},
        OneMatchCase{"UnknownMatchChangesNothingButIsAnnounced", 99,
                     {"11 六人快速赛 2", "12 万元争霸赛 4", "13 新手练习赛 0"}, 99},
        OneMatchCase{"WithoutMatchIdIsIgnored", std::nullopt,
                     {"11 六人快速赛 2", "12 万元争霸赛 4", "13 新手练习赛 0"}, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// Places belong to one table and the list to the lobby: resetData() drops the first and must keep
// the second.
TEST_F(SNGTest, FinalPlacesLastUntilTheTableIsLeftWhileTheListStays) {
    fillThree();
    inject(276, place(ALICE, 6, 4));
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_SNG_SHOW_FINAL_RANK.name}));
    // This refers into the event kept in heard, so all checks on it come before the next message
    // is injected.
    const SNGFinalRank& r = std::any_cast<const SNGFinalRank&>(heard[0].data);
    EXPECT_EQ(r.uid, ALICE);
    EXPECT_EQ(r.rank, 6);
    EXPECT_EQ(r.seat, 4);
    EXPECT_EQ(r.sex, 2);
    EXPECT_EQ(r.icon, 7);
    EXPECT_EQ(r.strNickName, "小雨");

    inject(276, place(BOB, 5));
    model().setFinalRank(ALICE, 4);  // the table's own settlement may correct a place
    EXPECT_EQ(model().getFinalRank(ALICE), 4);
    EXPECT_EQ(model().getFinalRank(BOB), 5);
    // A user without a place gives no value rather than 0, so callers can tell the two apart.
    EXPECT_EQ(model().getFinalRank(6000000003), std::nullopt);

    model().resetData();
    EXPECT_EQ(model().getFinalRank(ALICE), std::nullopt);
    EXPECT_EQ(model().getFinalRank(BOB), std::nullopt);
    EXPECT_EQ(listed(), (std::vector<std::string>{"11 六人快速赛 2", "12 万元争霸赛 4", "13 新手练习赛 0"}));
}

struct BadPlaceCase {
    const char* name;
    int64_t uid;
    std::optional<int64_t> rank;  // absent: not in the message
};

void PrintTo(const BadPlaceCase& c, std::ostream* os) { *os << c.name; }

class BadPlaceTest : public SNGTest, public ::testing::WithParamInterface<BadPlaceCase> {};

// Such a place would mark empty seats (user 0) or a player without a place as out.
TEST_P(BadPlaceTest, IsIgnoredAndEarlierPlacesStay) {
    const BadPlaceCase& c = GetParam();
    // Bob's place 3 is what must survive. It is the only entry in the map at the end, so a bad
    // message that added an entry would show as well.
    inject(276, place(BOB, 3));
    heard.clear();
    auto bad = place(c.uid, c.rank.value_or(0));
    // This case uses Bob himself: if the missing rank were read as 0, it would overwrite his 3.
    if (!c.rank) bad.clear_nrank();
    inject(276, bad);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(model().matchRank, (std::map<int64_t, int64_t>{{BOB, 3}}));
    // The message parses, so it is dropped quietly and not reported as an unreadable one.
    EXPECT_TRUE(reports.empty());
}

// Each case breaks one thing only: NoUser has a usable place 2, and the other three name a real
// user.
INSTANTIATE_TEST_SUITE_P(Cases, BadPlaceTest,
                         ::testing::Values(BadPlaceCase{"NoUser", 0, 2}, BadPlaceCase{"PlaceZero", ALICE, 0},
                                           BadPlaceCase{"NegativePlace", ALICE, -1},
                                           BadPlaceCase{"NoPlace", BOB, std::nullopt}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SNGTest, TheListOfAllPlacesAndUnreadableBodiesChangeNothing) {
    fillThree();
    inject(276, place(BOB, 5));
    heard.clear();
    // These places differ from what the model holds (Alice has none, Bob has 5), so applying them
    // would be noticed. The logic only logs how many came.
    UpdataAllPlayerRankClientMsg all;
    *all.add_allrank() = place(ALICE, 1);
    *all.add_allrank() = place(BOB, 2);
    inject(277, all);
    EXPECT_TRUE(logged("DZSNGLogic:recvOverPlayerList 2 places"));
    EXPECT_EQ(model().getFinalRank(ALICE), std::nullopt);
    EXPECT_EQ(model().getFinalRank(BOB), 5);

    // A body that is no message of its command is reported and the client goes on.
    injectBody(249, "\xff\xff\xff");
    injectBody(248, "\x0a");
    // One report for each of the two bodies. Neither raises an event or touches the three listed
    // matches.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(listed(), (std::vector<std::string>{"11 六人快速赛 2", "12 万元争霸赛 4", "13 新手练习赛 0"}));
    EXPECT_TRUE(heard.empty());
    // A good 248 after the broken ones is still handled.
    inject(248, match(13, "新手练习赛", 1));
    EXPECT_EQ(heardNames(), (std::vector<std::string>{EVENT_SNG_ONE_REFRESH.name}));
}

TEST_F(SNGTest, TheModelIsRegisteredAndAGoneClientHearsNothing) {
    EXPECT_EQ(Registry::shared().getShared<DZSNGModel>("DZSNGModel"), logic->model());
    EXPECT_TRUE(model().getMatchList().empty());
    EXPECT_TRUE(model().matchRank.empty());
    // Holds the model beyond its logic object, so that the test can see whether late messages
    // still reach it.
    auto kept = logic->model();
    logic.reset();
    inject(249, wholeList({match(11, "六人快速赛", 2)}));
    inject(276, place(ALICE, 1));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(kept->getMatchList().empty());
    EXPECT_TRUE(reports.empty());
}

// --- the session's factory and the table client's hook

class StandInSNGTable : public ViewBase {};

// Builds the logic the way a session does, from the registry. The connection, the app and the
// views have to be in place before build() runs.
class SNGSessionTest : public test::LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        views.add("app.games.dz.sng", "DZSNGTableView", ViewClass{{}, [] { return std::make_shared<StandInSNGTable>(); }});
        app = std::make_shared<MyApp>(MyAppConfig{}, views);
        // The registry gets its own center, but its "game" entry is the fixture's connection. That
        // is why inject() and sent() also work for clients created from the registry.
        auto nets = std::make_shared<NetNotifyCenter>();
        nets->addObserver("game", game);
        Registry::shared().set("NetNotifyCenter", nets);
        Registry::shared().set("App", app);
    }
    // Creates the named features in the order given. A name that gameFeatures() does not have is
    // passed over silently, so the tests check the registry or the requests afterwards.
    void build(std::initializer_list<const char*> names) {
        for (const char* name : names)
            for (const auto& f : gameFeatures())
                if (f.name == name) {
                    // A failed ASSERT leaves only this helper, not the calling test. It keeps an
                    // empty create from being called.
                    ASSERT_TRUE(f.create) << name;
                    f.create(Registry::shared());
                }
    }
    // The server seats the player at a table of that match type.
    void seatAt(int64_t matchType) {
        EnterGameResultServerMsg t;
        auto* p = t.add_players();
        p->set_seat(0);
        p->set_id(ALICE);
        p->set_money(1500);
        t.set_seat(0);
        t.set_buttonseat(-1);
        t.set_isrefresh(1);
        t.set_matchid(12);
        t.set_matchtype(matchType);
        inject(221, t);
    }
    // Entering a table can send other requests too, so only those with id 247 are kept.
    std::vector<QuerySNGMatchInfoClientMsg> queries() const {
        std::vector<QuerySNGMatchInfoClientMsg> out;
        for (const auto& s : sent())
            if (s.id == 247) out.push_back(as<QuerySNGMatchInfoClientMsg>(s));
        return out;
    }

    ViewRegistry views;
    std::shared_ptr<MyApp> app;
};

// The table client is never told of the SNG client by the test; they meet through the registry.
// Match type 2 leads to one query with an explicit id of 0, the same form queryAllSNGMatch()
// sends.
TEST_F(SNGSessionTest, EnteringAnSNGTableAsksForTheWholeList) {
    build({"DZGameLogic", "DZSNGLogic"});
    auto& r = Registry::shared();
    auto sng = r.getShared<DZSNGLogic>("DZSNGLogic");
    ASSERT_NE(sng, nullptr);
    EXPECT_EQ(r.getShared<DZSNGModel>("DZSNGModel"), sng->model());

    seatAt(2);
    auto asked = queries();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].has_nmatchid());
    EXPECT_EQ(asked[0].nmatchid(), 0);

    // The session's client listens on the registry's "game" connection.
    inject(249, wholeList({match(12, "万元争霸赛", 4)}));
    ASSERT_NE(sng->model()->getMatchInfo(12), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SNGSessionTest, AGoneSNGClientIsNotAskedAndNotKeptAlive) {
    build({"DZGameLogic", "DZSNGLogic"});
    // A weak pointer, so the test itself does not keep the client alive. It must expire as soon as
    // the registry lets go, which fails if the table client holds a strong reference.
    std::weak_ptr<DZSNGLogic> weak = Registry::shared().getShared<DZSNGLogic>("DZSNGLogic");
    Registry::shared().remove("DZSNGLogic");
    EXPECT_TRUE(weak.expired());
    seatAt(2);
    EXPECT_TRUE(queries().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(SNGSessionTest, BuiltWithoutTheTableClientAndNotWithoutConnections) {
    build({"DZSNGLogic"});
    EXPECT_TRUE(Registry::shared().has("DZSNGLogic"));
    EXPECT_TRUE(Registry::shared().has("DZSNGModel"));

    // This also removes the "NetNotifyCenter" entry. Without it, create must register neither the
    // logic nor its model, rather than a client with no connection.
    Registry::shared().clear();
    build({"DZSNGLogic"});
    EXPECT_FALSE(Registry::shared().has("DZSNGLogic"));
    EXPECT_FALSE(Registry::shared().has("DZSNGModel"));
}

}  // namespace
}  // namespace felt
