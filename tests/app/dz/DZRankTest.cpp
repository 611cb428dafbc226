/*
 * Drives the three rank boards (level, chip, profit) from encoded server replies to the stored
 * model, and checks the events, error reports, cache ageing and outgoing queries around them. A
 * Row is the common source: one set of helpers turns it into a protobuf body, another into the
 * DZRankEntry the model should hold, so both sides of a comparison come from the same numbers.
 * BOARDS pairs these helpers with a command, an event and model accessors, which lets one test
 * body run against the three boards. Time comes from a manual device clock plus a server clock set
 * through DZCommonModel. The last fixture builds the logic through the session's feature factory
 * instead of by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/common/QmConstant.h"
#include "app/common/Registry.h"
#include "app/dz/LogicFixture.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/rank/DZRankLogic.h"
#include "app/games/dz/rank/DZRankModel.h"
#include "app/games/hall/game/GameLogic.h"
#include "TestServer.h"

namespace felt {
namespace {

// The server runs this far ahead of the device.
constexpr int64_t OFFSET = 1000;

// One entry as the server sends it; `value` is the board's column (chips, profit, or the
// experience reached), `next` the experience of the next level (level board only).
struct Row {
    int64_t uid;
    const char* nick;
    // The rows below are filled by position and these fields share one type, so swapping two
    // values still compiles; keep the initialisers in this order.
    int64_t icon, sex, level, rank, trend, value, next;
};

// Out of rank order, as a reply may be; user ids beyond 32 bits.
const std::vector<Row> TOP = {
    {5000000003, "三号", 3, 0, 12, 3, QmConstant::TREND_EQUAL, 300000, 9000},
    {5000000001, "一号", 1, 1, 30, 1, QmConstant::TREND_UP, 900000, 12000},
    {5000000002, "二号", 2, 1, 21, 2, QmConstant::TREND_DOWN, 600000, 10000},
};
// The player's own entry is sent apart from the top list, here with the rank value for someone
// outside it, so storing it must not depend on a place among TOP.
const Row SELF = {10001, "本地玩家", 4, 1, 3, RANK_NOT_IN_RANK, QmConstant::TREND_DOWN, 2000, 5000};

// A template because the three generated entry messages offer the same setters without a common
// base that declares them.
template <class E>
void fillGeneral(E* e, const Row& r) {
    e->set_accid(r.uid);
    e->set_nick(r.nick);
    e->set_icon(r.icon);
    e->set_sex(r.sex);
    e->set_level(r.level);
    e->set_rank(r.rank);
    e->set_trend(r.trend);
}

void fillLevel(AccountLevelRankList* e, const Row& r) {
    fillGeneral(e, r);
    e->set_curexp(r.value);
    e->set_nextlvexp(r.next);
}
void fillChip(ChipRankList* e, const Row& r) {
    fillGeneral(e, r);
    e->set_chip(r.value);
}
void fillProfit(ProfitRankList* e, const Row& r) {
    fillGeneral(e, r);
    e->set_profit(r.value);
}

// Without `self` the own-entry field is left out of the message altogether, not sent as an entry
// of zeros. The update time is a fixed filler: the tests compare the stored timestamp with the
// running server clock, not with this field.
std::string levelBody(const std::vector<Row>& top, const std::optional<Row>& self) {
    UpdataLevelRankServerMsg m;
    for (const auto& r : top) fillLevel(m.add_levelranktop(), r);
    if (self) fillLevel(m.mutable_ourlevelrank(), *self);
    m.set_levelrankupdatatime(1766800000);
    return m.SerializeAsString();
}
std::string chipBody(const std::vector<Row>& top, const std::optional<Row>& self) {
    UpdataChipRankServerMsg m;
    for (const auto& r : top) fillChip(m.add_chipranktop(), r);
    if (self) fillChip(m.mutable_ourchiprank(), *self);
    m.set_chiprankupdatatime(1766800000);
    return m.SerializeAsString();
}
std::string profitBody(const std::vector<Row>& top, const std::optional<Row>& self) {
    UpdataProfitRankServerMsg m;
    for (const auto& r : top) fillProfit(m.add_profitranktop(), r);
    if (self) fillProfit(m.mutable_ourprofitrank(), *self);
    m.set_profitrankupdatatime(1766800000);
    return m.SerializeAsString();
}

// Leaves the board-specific columns at their DZRankEntry defaults; the three wrappers below set
// just the ones their board carries, so a chip record expects no profit or experience.
DZRankEntry general(const Row& r) {
    DZRankEntry e;
    e.Uid = r.uid;
    e.name = r.nick;
    e.icon = r.icon;
    e.sex = r.sex;
    e.level = r.level;
    e.rank = r.rank;
    e.trend = r.trend;
    return e;
}
DZRankEntry levelRecord(const Row& r) {
    DZRankEntry e = general(r);
    e.curExp = r.value;
    e.nextLvExp = r.next;
    return e;
}
DZRankEntry chipRecord(const Row& r) {
    DZRankEntry e = general(r);
    e.chip = r.value;
    return e;
}
DZRankEntry profitRecord(const Row& r) {
    DZRankEntry e = general(r);
    e.profit = r.value;
    return e;
}

// One board's row in the parameter table. Member pointers let a test reach the right getter on
// whichever model the current logic object owns, so nothing here goes stale when a test rebuilds
// the logic.
struct BoardCase {
    const char* name;
    // Also serves as the board's identity: tests compare it to pick out the other boards, so it
    // must differ between entries.
    uint16_t cmd;
    const char* event;
    std::string (*body)(const std::vector<Row>&, const std::optional<Row>&);
    DZRankEntry (*record)(const Row&);  // what the model should keep of a row
    const DZRankData& (DZRankModel::*get)() const;
    bool (DZRankModel::*stale)() const;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BoardCase's namespace;
// otherwise a failing parameter is shown as raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

const BoardCase BOARDS[] = {
    {"Level", 331, EVENT_RANK_UPDATE_EXP_LIST.name, levelBody, levelRecord, &DZRankModel::getLevelRankData,
     &DZRankModel::isNeedQueryLevel},
    {"Chip", 332, EVENT_RANK_UPDATE_CHIP_LIST.name, chipBody, chipRecord, &DZRankModel::getChipRankData,
     &DZRankModel::isNeedQueryChip},
    {"Profit", 333, EVENT_RANK_UPDATE_PROFIT_LIST.name, profitBody, profitRecord, &DZRankModel::getGainRankData,
     &DZRankModel::isNeedQueryGain},
};

// Rounds down to whole seconds, so a clock at 103.7 gives 103. Expected timestamps go through here
// to be cut the same way as the stored ones.
int64_t deviceSeconds(const eng::ManualClock& clock) { return static_cast<int64_t>(std::floor(clock.wallTime())); }

class RankTest : public test::LogicTest {
protected:
    // The base fixture goes first because the clock and the center used below belong to it. The
    // server time is set before the logic exists, so the first reply is already stamped with the
    // offset.
    void SetUp() override {
        LogicTest::SetUp();
        common = std::make_shared<DZCommonModel>();
        common->updateTime(deviceSeconds(*clock) + OFFSET);
        logic = std::make_unique<DZRankLogic>(center, Registry::shared(), common);
        listen({EVENT_RANK_UPDATE_CHIP_LIST.name, EVENT_RANK_UPDATE_EXP_LIST.name, EVENT_RANK_UPDATE_PROFIT_LIST.name});
    }
    // The logic was built on the base fixture's center, so it is released before that fixture is
    // torn down.
    void TearDown() override {
        logic.reset();
        LogicTest::TearDown();
    }
    DZRankModel& model() { return *logic->model(); }
    // Matches the server clock only while the offset from SetUp holds; once a test calls
    // updateTime with another value, this no longer follows it.
    int64_t serverNow() const { return deviceSeconds(*clock) + OFFSET; }

    std::shared_ptr<DZCommonModel> common;
    std::unique_ptr<DZRankLogic> logic;
};

class BoardTest : public RankTest, public ::testing::WithParamInterface<BoardCase> {
protected:
    // The outer parentheses are required: a call binds tighter than `.*`, so without them the
    // member pointer itself would be called.
    const DZRankData& board() { return (model().*GetParam().get)(); }
    bool stale() { return (model().*GetParam().stale)(); }
    void reply(const std::vector<Row>& top, const std::optional<Row>& self = SELF) {
        injectBody(GetParam().cmd, GetParam().body(top, self));
    }
};

TEST_P(BoardTest, StoresTheEntriesByRankWithTheOwnEntryBeforeItsEvent) {
    const BoardCase& c = GetParam();
    // Starts at zero, so the check below fails both when the event never arrives and when it is
    // sent before the list is stored.
    size_t seenAtEvent = 0;
    eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
        c.event, [&](eng::EventCustom&) { seenAtEvent = board().list.size(); }, 1);
    // A fractional step away from the set-up time: the timestamp must be taken when the reply
    // arrives and be in whole seconds.
    clock->advance(7.5);
    reply(TOP);

    // TOP is sent with ranks 3, 1, 2, so indices 1, 2, 0 give the expected order 1, 2, 3.
    const std::vector<DZRankEntry> want = {c.record(TOP[1]), c.record(TOP[2]), c.record(TOP[0])};
    EXPECT_EQ(board().list, want);
    EXPECT_EQ(board().self, c.record(SELF));
    EXPECT_EQ(board().timestamp, serverNow());
    ASSERT_EQ(heardNames(), (std::vector<std::string>{c.event}));
    // The event carries no payload; listeners fetch the board from the model, which is why it must
    // be stored first.
    EXPECT_FALSE(heard[0].data.has_value());
    EXPECT_EQ(seenAtEvent, TOP.size()) << "listeners read the stored board";
    for (const BoardCase& other : BOARDS)
        if (other.cmd != c.cmd) {
            EXPECT_TRUE((model().*other.get)().list.empty()) << other.name;
            EXPECT_EQ((model().*other.get)().timestamp, 0) << other.name;
        }
    EXPECT_TRUE(reports.empty());
}

TEST_P(BoardTest, IsReusedForAMinuteOfServerTime) {
    EXPECT_TRUE(stale()) << "before the first load";
    reply(TOP);
    EXPECT_FALSE(stale());
    // With the stamp at T, 59.5 seconds later the whole-second clock reads T+59 and the board is
    // still fresh; the next half second makes it T+60, which already counts as stale.
    clock->advance(59.5);
    EXPECT_FALSE(stale());
    clock->advance(0.5);
    EXPECT_TRUE(stale()) << "stored + 60 reached";

    reply(TOP);
    EXPECT_FALSE(stale());
    // The server clock jumps a minute ahead while the device clock stands still.
    common->updateTime(serverNow() + RANK_CACHE_SECONDS);
    // No device time has passed since the second reply, so an age measured on the device clock
    // would be 0 and this would fail.
    EXPECT_TRUE(stale());
    for (const BoardCase& other : BOARDS) {
        if (other.cmd != GetParam().cmd) {
            EXPECT_TRUE((model().*other.stale)()) << other.name;
        }
    }
}

TEST_P(BoardTest, ANewReplyReplacesTheBoardWhole) {
    reply(TOP);
    clock->advance(10);
    // An empty list and no own entry: the old rows and the old self must both go, not be merged or
    // kept, while the timestamp still moves on by 10 seconds and the event fires again.
    reply({}, std::nullopt);
    EXPECT_TRUE(board().list.empty());
    EXPECT_EQ(board().self, DZRankEntry{});
    EXPECT_EQ(board().timestamp, serverNow());
    EXPECT_EQ(heardNames(), (std::vector<std::string>{GetParam().event, GetParam().event}));
}

TEST_P(BoardTest, AnUnreadableReplyChangesNothing) {
    reply(TOP);
    const int64_t stored = board().timestamp;
    // Past the 60-second limit, so a failed reply that wrongly refreshed the timestamp would show
    // up as a fresh board.
    clock->advance(61);
    // The length byte promises five bytes but two follow. The literal is split because `\x05ab`
    // would be read as a single hex escape, and the explicit size fixes the body at four bytes.
    injectBody(GetParam().cmd, std::string("\x0a\x05" "ab", 4));  // an entry cut short

    EXPECT_FALSE(reports.empty());
    EXPECT_EQ(board().list.size(), TOP.size());
    EXPECT_EQ(board().self, GetParam().record(SELF));
    EXPECT_EQ(board().timestamp, stored);
    EXPECT_TRUE(stale()) << "still asked for again";
    // The one event is from the first, good reply.
    EXPECT_EQ(heard.size(), 1u);
}

// The board name becomes the test name suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Boards, BoardTest, ::testing::ValuesIn(BOARDS),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RankTest, TheModelIsRegisteredAndEveryBoardStartsUnloaded) {
    EXPECT_EQ(Registry::shared().getShared<DZRankModel>("DZRankModel"), logic->model());
    for (const BoardCase& c : BOARDS) {
        const DZRankData& b = (model().*c.get)();
        EXPECT_TRUE(b.list.empty()) << c.name;
        EXPECT_EQ(b.timestamp, 0) << c.name;
        EXPECT_TRUE((model().*c.stale)()) << c.name;
    }
}

TEST_F(RankTest, RequestsCarryTheBoardType) {
    // Without an argument the request goes out with type 0, the first value in `want`.
    logic->queryRankList();
    logic->queryRankList(rank_type::Level);
    logic->queryRankList(rank_type::Chip);
    logic->queryRankList(rank_type::Profit);
    auto out = sent();
    ASSERT_EQ(out.size(), 4u);
    const int64_t want[] = {0, 1, 2, 3};
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].id, 330);
        auto msg = as<QueryRankListClientMsg>(out[i]);
        // Presence is checked apart from the value, since an unset field would also read as 0 and
        // the first request would pass unnoticed.
        EXPECT_TRUE(msg.has_ntype());
        EXPECT_EQ(msg.ntype(), want[i]);
    }
}

TEST_F(RankTest, AGoneLogicObjectNoLongerHearsItsConnection) {
    logic.reset();
    injectBody(331, levelBody(TOP, SELF));
    injectBody(332, chipBody(TOP, SELF));
    injectBody(333, profitBody(TOP, SELF));
    // The fixture still listens for the three events, so silence here means the replies no longer
    // reach a handler.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(RankTest, WithoutAServerClockBoardsAgeOnTheDeviceClock) {
    logic.reset();  // first: a leaving logic object takes the command listeners with it
    // Assigning without the reset above would construct the new object before destroying the old
    // one, and the old one's destructor would then remove the listeners just registered.
    logic = std::make_unique<DZRankLogic>(center, Registry::shared(), nullptr);
    clock->advance(3.7);
    injectBody(332, chipBody(TOP, SELF));
    // With a null common model the stamp is plain device time, without OFFSET.
    EXPECT_EQ(model().getChipRankData().timestamp, deviceSeconds(*clock));
    clock->advance(60);
    EXPECT_TRUE(model().isNeedQueryChip());
}

TEST(RankExpPercent, StaysWithinTheBar) {
    constexpr int64_t BIG = std::numeric_limits<int64_t>::max();
    // Beyond the plain ratio (50 of 200 is 25), the cases pin the clamping: 150 of 100 stays at
    // 100 and -5 of 100 at 0. The BIG pair would overflow if the experience were multiplied by 100
    // in 64-bit integers before dividing.
    struct Case {
        int64_t curExp, nextLvExp;
        double want;
    } cases[] = {
        {50, 200, 25}, {0, 100, 0}, {100, 100, 100}, {150, 100, 100}, {-5, 100, 0},
        {10, 0, 100},  // no next level
        {BIG, BIG, 100},
    };
    for (const auto& c : cases) {
        DZRankEntry e;
        e.curExp = c.curExp;
        e.nextLvExp = c.nextLvExp;
        EXPECT_DOUBLE_EQ(rankExpPercent(e), c.want) << c.curExp << "/" << c.nextLvExp;
    }
}

TEST_F(RankTest, TheLocalPeerAnswersABoardQueryWithAllThreeBoards) {
    testserver::Scenario scenario = testserver::Scenario::fromFile(testserver::Scenario::defaultPath());
    // Points into `scenario`, which therefore has to stay alive and unchanged while the replies
    // are sent. The loop binds by reference, so the address is that of the stored list and not of
    // a copy.
    const std::vector<testserver::Reply>* answers = nullptr;
    for (const auto& [cmd, replies] : scenario.game.replies)
        if (cmd == DZRankLogic::CMD_QUERY_RANK_LIST) answers = &replies;
    ASSERT_NE(answers, nullptr);
    testserver::TestServer peer(scenario);
    for (const auto& r : *answers) {
        const std::string frame = peer.encodeReply(r);
        // Feeds encoded frames to the connection, so this test covers the framing as well, which
        // injectBody callers do not set up themselves.
        game->receive(frame.data(), frame.size());
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(heard.size(), 3u);
    for (const BoardCase& c : BOARDS) {
        const DZRankData& b = (model().*c.get)();
        EXPECT_FALSE(b.list.empty()) << c.name;
        // Compares neighbours with a strict less-than, so equal ranks next to each other are
        // accepted.
        EXPECT_TRUE(std::is_sorted(b.list.begin(), b.list.end(),
                                   [](const DZRankEntry& x, const DZRankEntry& y) { return x.rank < y.rank; }))
            << c.name;
        EXPECT_EQ(b.self.name, "本地玩家") << c.name;
        EXPECT_FALSE((model().*c.stale)()) << c.name;
    }
}

// The session's factory, as gameFeatures() runs it.
class RankSessionTest : public test::LogicTest {
protected:
    // Returns void because ASSERT_TRUE needs that; a failed assertion leaves this helper but not
    // the calling test.
    void create() {
        for (const auto& f : gameFeatures())
            if (f.name == "DZRankLogic") {
                ASSERT_TRUE(f.create);
                f.create(Registry::shared());
            }
    }
};

TEST_F(RankSessionTest, BuildsOnTheRegistrysConnectionAndServerClock) {
    auto nets = std::make_shared<NetNotifyCenter>();
    // The connection is put into the registry before create() runs, since the factory builds
    // nothing without it, as the last test shows.
    nets->addObserver("game", game);
    Registry::shared().set("NetNotifyCenter", nets);
    auto common = std::make_shared<DZCommonModel>();
    Registry::shared().set("DZCommonModel", common);
    create();

    auto logic = Registry::shared().getShared<DZRankLogic>("DZRankLogic");
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(Registry::shared().getShared<DZRankModel>("DZRankModel"), logic->model());

    common->updateTime(deviceSeconds(*clock) - 5000);  // set after the build: the clock is read live
    injectBody(333, profitBody(TOP, SELF));
    // The server clock now lies 5000 seconds behind the device, so neither device time nor a value
    // captured at build time would match.
    EXPECT_EQ(logic->model()->getGainRankData().timestamp, deviceSeconds(*clock) - 5000);
    logic->queryRankList(rank_type::Profit);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(as<QueryRankListClientMsg>(sent()[0]).ntype(), rank_type::Profit);
}

TEST_F(RankSessionTest, WithoutConnectionsNothingIsCreated) {
    create();
    // Logic and model are both absent, so a missing connection leaves no half-built pair in the
    // registry.
    EXPECT_FALSE(Registry::shared().has("DZRankLogic"));
    EXPECT_FALSE(Registry::shared().has("DZRankModel"));
}

}  // namespace
}  // namespace felt
