/*
 * Drives the tournament client DZMTTLogic with injected server messages and checks the match
 * records in its model, the events it raises and the requests it sends. Most tests run the same
 * way: message 252 fills the match list, heard is cleared, the message under test is injected, and
 * record, payload and heardNames read the outcome. Server time is the member svrNow, moved by
 * hand, while advance moves the engine's time; the banner tests use both. The last part creates
 * the client through its feature factory, with a registry around it.
 */
#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>

#include <any>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "GameMessage.pb.h"
#include "app/MyApp.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/QmConstant.h"
#include "app/common/Registry.h"
#include "app/dz/LogicFixture.h"
#include "app/harness/Input.h"
#include "app/games/dz/common/DZBannerView.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/hall/game/GameLogic.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {
namespace {

constexpr int64_t T0 = 1'766'800'000;  // server time at the start of every test

// By default a match is not signed up for (state 1) and has 10 entrants. Fields that are not set
// here stay out of the message, so a test that needs them sets them on the result.
UpdataMatchInfoServerMsg match(int64_t id, int64_t level, int64_t start, int64_t state = 1, int64_t entrants = 10) {
    UpdataMatchInfoServerMsg m;
    m.set_matchid(id);
    m.set_name("比赛" + std::to_string(id));
    m.set_level(level);
    m.set_starttime(start);
    m.set_state(state);
    m.set_curplayernum(entrants);
    return m;
}

// Keeps the order given; sorting is left to the client under test.
UpdataAllMatchInfoServerMsg matchList(std::initializer_list<UpdataMatchInfoServerMsg> list) {
    UpdataAllMatchInfoServerMsg m;
    for (const auto& one : list) *m.add_allmatch() = one;
    return m;
}

std::vector<int64_t> idsOf(const std::vector<DZMatchInfo>& list) {
    std::vector<int64_t> ids;
    for (const auto& m : list) ids.push_back(m.matchID);
    return ids;
}

// Only events listed here reach heard. An event added to the client has to be added here too, or
// the checks that heard is empty would not notice it.
const char* const ALL_EVENTS[] = {
    EVENT_MTT_UPDATE_MATCH_INFO.name,      EVENT_MTT_UPDATE_MATCH_INFO_LIST.name, EVENT_MTT_UPDATE_MATCH_UP_BLIND.name,
    EVENT_MTT_UPDATE_MATCH_REWARD.name,    EVENT_MTT_UPDATE_PLAYER_CNT.name,      EVENT_MTT_SIGN_IN_RESPONSE.name,
    EVENT_MTT_ENTER_MATCH_RESPONSE.name,   EVENT_MTT_VIEW_MATCH_RESPONSE.name,    EVENT_MTT_SETTLE_MATCH.name,
    EVENT_MTT_NEED_COLLECT_USER_INFO.name, EVENT_MTT_NOTIFY_MATCH_EVENT.name,     EVENT_MTT_NOTIFY_UP_BLIND.name,
    EVENT_MTT_NOTIFY_CUR_RANK.name,        EVENT_MTT_SIGN_OUT_RESPONSE.name,      EVENT_MTT_UPDATE_MATCH_RANK.name,
};

class MTTTest : public test::LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        // The start banner is built from the game's own layout, so the resource directory has to
        // be on the search path.
        eng::LayoutLoader::getInstance().addSearchPath(FELT_RES_DIR);
        // The clock reads svrNow at each call, so a test that changes the member changes the time
        // the client sees from then on.
        logic = std::make_unique<DZMTTLogic>(center, [this] { return svrNow; });
        for (const char* name : ALL_EVENTS) listen({name});
    }
    void TearDown() override {
        logic.reset();
        eng::LayoutLoader::getInstance().clearSearchPaths();
        LogicTest::TearDown();
    }
    DZMTTModel& model() { return *logic->model(); }
    // Throws for a missing match, so the test fails with the id in its message instead of
    // following a null pointer. A new list replaces the records, so fetch the reference again
    // after each 252.
    const DZMatchInfo& record(int64_t id) {
        const DZMatchInfo* m = model().getMatchInfoByMatchID(id);
        if (!m) throw std::runtime_error("no match " + std::to_string(id));
        return *m;
    }
    // T must be exactly the type the event carries. A wrong type or an index past the end throws,
    // and gtest reports that as a failure.
    template <class T>
    const T& payload(size_t i) const {
        return std::any_cast<const T&>(heard.at(i).data);
    }
    // Runs fn inside the dispatch of the next event of that name.
    void during(const char* name, std::function<void()> fn) {
        // The listener stays registered, so fn runs again for later events of that name. Whatever
        // it captures by reference has to live as long as such events can come.
        eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
            name, [fn = std::move(fn)](eng::EventCustom&) { fn(); }, 1);
    }
    // Null when the scene has no child with the banner's tag, and also when that child is of
    // another class.
    DZBannerView* banner() const {
        return dynamic_cast<DZBannerView*>(scene->getChildByTag(QmConstant::BANNER_TAG));
    }

    int64_t svrNow = T0;
    // Declared after svrNow, which its clock reads, and so destroyed before it.
    std::unique_ptr<DZMTTLogic> logic;
};

// ---- requests

struct RequestCase {
    const char* name;
    std::function<void(DZMTTLogic&)> call;
    uint16_t id;
    // Name of the protobuf message, by which the test looks the type up at run time.
    const char* type;
    int64_t matchID;
};
std::ostream& operator<<(std::ostream& o, const RequestCase& c) { return o << c.name; }

class MTTRequestTest : public MTTTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(MTTRequestTest, SendsItsMessageWithTheMatchId) {
    const auto& c = GetParam();
    c.call(*logic);
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, c.id);
    ASSERT_EQ(out[0].type, c.type);
    // The generated pool holds the message types linked into the program. Looking the type up by
    // name lets one test body read the different requests without naming their classes.
    const auto* desc = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(c.type);
    ASSERT_NE(desc, nullptr);
    // The factory has to outlive the messages made from its prototypes. It is declared before msg,
    // so it is destroyed after it.
    google::protobuf::DynamicMessageFactory factory;
    std::unique_ptr<google::protobuf::Message> msg(factory.GetPrototype(desc)->New());
    ASSERT_TRUE(msg->ParseFromString(out[0].body));
    // The lookup uses the spelling of the proto file, nMatchID, while the generated accessors
    // elsewhere in these tests are in lower case.
    const auto* field = desc->FindFieldByName("nMatchID");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(msg->GetReflection()->HasField(*msg, field)) << "0 is sent, not left out";
    EXPECT_EQ(msg->GetReflection()->GetInt64(*msg, field), c.matchID);
}

// Match id 0 asks for everything. queryMatchInfoList and queryMatchInfo both send 250 and differ
// only in the id, 0 against 8; the two player count queries share 258 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Requests, MTTRequestTest,
    ::testing::Values(
        RequestCase{"queryMatchInfoList", [](DZMTTLogic& l) { l.queryMatchInfoList(); }, 250, "QueryMatchInfoClientMsg", 0},
        RequestCase{"queryMatchInfo", [](DZMTTLogic& l) { l.queryMatchInfo(8); }, 250, "QueryMatchInfoClientMsg", 8},
        RequestCase{"queryUpBlindInfo", [](DZMTTLogic& l) { l.queryUpBlindInfo(31); }, 254, "QueryMatchUpBlindClientMsg", 31},
        RequestCase{"queryMatchRewardInfo", [](DZMTTLogic& l) { l.queryMatchRewardInfo(32); }, 256,
                    "QueryMatchPriceClientMsg", 32},
        RequestCase{"queryAllPlayerCnt", [](DZMTTLogic& l) { l.queryAllPlayerCnt(); }, 258,
                    "QueryMatchPlayerNumClientMsg", 0},
        RequestCase{"queryPlayerCnt", [](DZMTTLogic& l) { l.queryPlayerCnt(33); }, 258, "QueryMatchPlayerNumClientMsg", 33},
        RequestCase{"requestSignMatch", [](DZMTTLogic& l) { l.requestSignMatch(34); }, 260, "EnrollMatchClientMsg", 34},
        RequestCase{"requestEnterMatch", [](DZMTTLogic& l) { l.requestEnterMatch(35); }, 262, "EnterMatchClientMsg", 35},
        RequestCase{"requestViewMatch", [](DZMTTLogic& l) { l.requestViewMatch(36); }, 264, "ViewMatchClientMsg", 36},
        RequestCase{"requestSignOutMatch", [](DZMTTLogic& l) { l.requestSignOutMatch(37); }, 272,
                    "CancelEnrollMatchClientMsg", 37},
        RequestCase{"queryMatchRank", [](DZMTTLogic& l) { l.queryMatchRank(38); }, 274, "QueryRealTimeTopClientMsg", 38}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MTTTest, ContactDetailsAreSentAsTypedButNeverLogged) {
    logic->postCollectUserInfo({"123456789", "", "13800138000"});
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 268);
    auto msg = as<PlayerAdditionalInfoClientMsg>(out[0]);
    EXPECT_TRUE(msg.has_qq());
    EXPECT_TRUE(msg.has_email()) << "an empty entry is still sent";
    EXPECT_TRUE(msg.has_phonenum());
    // Looks for the very digits posted above, so a log line that printed the fields of this
    // request would fail here.
    EXPECT_FALSE(logged("123456789"));
    EXPECT_FALSE(logged("13800138000"));
}

// ---- the list

TEST_F(MTTTest, AFullListIsOrderedByLevelThenStartAndReadByItsListeners) {
    EXPECT_TRUE(model().getMatchList().empty());
    // Match 5 gets the additional fields and is read back field by field at the end. The other
    // matches are there for the sorting.
    auto full = match(5, 2, T0 + 900, 2, 17);
    full.set_iconid(3);
    full.set_defchip(5000);
    full.set_rebuytimes(2);
    full.set_addontimes(1);
    full.set_minplayernum(6);
    full.set_maxplayernum(180);
    full.set_enroltime(T0 - 3600);
    full.set_notice("每晚八点");
    full.set_moneytype(105);
    full.set_money(3);
    std::vector<int64_t> seenInDispatch;
    // Takes the order from inside the dispatch, which shows that the model is filled and sorted
    // before the event goes out.
    during(EVENT_MTT_UPDATE_MATCH_INFO_LIST.name, [&] { seenInDispatch = idsOf(model().getMatchList()); });

    inject(252, matchList({match(1, 1, T0 + 300), full, match(2, 3, T0 + 500), match(4, 2, T0 + 100),
                           match(3, 3, T0 + 200)}));

    // Higher levels come first, and within a level the earlier start: 3 and 2 have level 3 and
    // start at +200 and +500, 4 and 5 have level 2 and start at +100 and +900, and 1 has level 1.
    EXPECT_EQ(idsOf(model().getMatchList()), (std::vector<int64_t>{3, 2, 4, 5, 1}));
    EXPECT_EQ(seenInDispatch, idsOf(model().getMatchList()));
    EXPECT_EQ(heardNames(), (std::vector<std::string>{EVENT_MTT_UPDATE_MATCH_INFO_LIST.name}));
    EXPECT_FALSE(heard[0].data.has_value());

    const DZMatchInfo& r = record(5);
    EXPECT_EQ(r.name, "比赛5");
    EXPECT_EQ(r.icon, 3);
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.defaultChip, 5000);
    EXPECT_EQ(r.rebuyTimes, 2);
    EXPECT_EQ(r.addonTimes, 1);
    EXPECT_EQ(r.minPlayerCnt, 6);
    EXPECT_EQ(r.maxPlayerCnt, 180);
    EXPECT_EQ(r.curPlayerCnt, 17);
    EXPECT_EQ(r.state, DZMTTModel::SIGN);
    EXPECT_EQ(r.startTime, T0 + 900);
    EXPECT_EQ(r.startSignTime, T0 - 3600);
    EXPECT_EQ(r.notice, "每晚八点");
    EXPECT_EQ(r.moneyType, 105);
    EXPECT_EQ(r.money, 3);
    // These three lists come with replies of their own and stay unset until then, which is
    // different from being empty.
    EXPECT_FALSE(r.raiseBlind || r.rewards || r.rankList);
    EXPECT_EQ(model().getMatchInfoByMatchID(99), nullptr);
}

struct StaleCase {
    int64_t after;  // server seconds since the list
    bool stale;
};
std::ostream& operator<<(std::ostream& o, const StaleCase& c) { return o << c.after << " s"; }

class MTTStaleTest : public MTTTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(MTTStaleTest, TheListIsStaleAfterAMinuteOfServerTime) {
    EXPECT_TRUE(model().isNeedQueryMatchList()) << "nothing has arrived yet";
    inject(252, matchList({}));  // an empty list counts as a list
    // The stamp is the server time at which the list arrived, and the age is measured from it.
    EXPECT_EQ(model().timestamp, T0);
    svrNow += GetParam().after;
    // The limit itself still counts as fresh: 60 seconds give false, 61 give true.
    EXPECT_EQ(model().isNeedQueryMatchList(), GetParam().stale);
}

INSTANTIATE_TEST_SUITE_P(Ages, MTTStaleTest,
                         ::testing::Values(StaleCase{0, false}, StaleCase{60, false}, StaleCase{61, true},
                                           StaleCase{3600, true}));

TEST_F(MTTTest, ANewListReplacesTheOldRecordsAndWhatWasFetchedForThem) {
    inject(252, matchList({match(1, 1, T0), match(2, 1, T0)}));
    UpdataMatchUpBlindServerMsg blinds;
    blinds.set_result(1);
    blinds.set_nmatchid(1);
    inject(255, blinds);  // no levels at all is still an answer
    UpdataMatchPriceServerMsg prizes;
    prizes.set_result(1);
    prizes.set_nmatchid(1);
    prizes.add_data()->set_rank(1);
    inject(257, prizes);
    EXPECT_FALSE(model().isNeedQueryRaiseBlind(1));
    EXPECT_FALSE(model().isNeedQueryRewards(1));
    // Match 2 got neither answer, so what has been fetched is kept for each match separately.
    EXPECT_TRUE(model().isNeedQueryRaiseBlind(2));

    // Match 1 is in the new list as well, but its record is a new one without blind levels or
    // prizes, so both have to be asked for again.
    inject(252, matchList({match(1, 1, T0), match(3, 1, T0)}));
    EXPECT_TRUE(model().isNeedQueryRaiseBlind(1));
    EXPECT_TRUE(model().isNeedQueryRewards(1));
    EXPECT_EQ(model().getMatchInfoByMatchID(2), nullptr);
    inject(252, matchList({}));
    EXPECT_TRUE(model().getMatchList().empty());
}

TEST_F(MTTTest, OneMatchUpdatesOnlyAListedRecordAndKeepsItsFetchedLists) {
    inject(252, matchList({match(1, 1, T0 + 100), match(2, 1, T0 + 200)}));
    // In spite of the ClientMsg in its name, this message comes from the server, under command
    // 275.
    UpdataRealTimeTopClientMsg top;
    top.set_nmatchid(2);
    top.add_topdata()->set_nick("甲");
    inject(275, top);
    heard.clear();

    auto changed = match(2, 9, T0 + 50, DZMTTModel::OVER, 40);
    changed.set_name("决赛");
    inject(251, changed);
    // Match 7 is not in the list. The update must not add it, but its event is still expected.
    inject(251, match(7, 1, T0));

    const DZMatchInfo& r = record(2);
    EXPECT_EQ(r.name, "决赛");
    EXPECT_EQ(r.level, 9);
    EXPECT_EQ(r.curPlayerCnt, 40);
    EXPECT_TRUE(model().isMatchOver(2));
    // The update overwrites the fields of the existing record and leaves the list fetched earlier
    // in place.
    ASSERT_TRUE(r.rankList);
    EXPECT_EQ(r.rankList->at(0).name, "甲");
    // By its new level 9, match 2 would come first if the list were sorted again.
    EXPECT_EQ(idsOf(model().getMatchList()), (std::vector<int64_t>{1, 2})) << "no re-sort, nothing added";
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_MTT_UPDATE_MATCH_INFO.name, EVENT_MTT_UPDATE_MATCH_INFO.name}));
    EXPECT_EQ(payload<int64_t>(0), 2);
    // The event goes out for an unlisted match too, so a listener has to expect that
    // getMatchInfoByMatchID gives nullptr for the id it receives.
    EXPECT_EQ(payload<int64_t>(1), 7);
    // An unknown match counts as not over.
    EXPECT_FALSE(model().isMatchOver(7));
}

// ---- blind levels and prize places

struct FetchCase {
    uint16_t cmd;  // 255 blind levels, 257 prize places
    int64_t result;
    int64_t matchID;
    // Kept apart from raised because a reply for an unlisted match raises the event although there
    // is no record to store it in.
    bool stored;
    bool raised;
};
std::ostream& operator<<(std::ostream& o, const FetchCase& c) {
    return o << c.cmd << " result " << c.result << " match " << c.matchID;
}

class MTTFetchTest : public MTTTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(MTTFetchTest, StoredForAListedMatchUnlessRefused) {
    const auto& c = GetParam();
    inject(252, matchList({match(1, 1, T0)}));
    heard.clear();
    const char* event = c.cmd == 255 ? EVENT_MTT_UPDATE_MATCH_UP_BLIND.name : EVENT_MTT_UPDATE_MATCH_REWARD.name;
    if (c.cmd == 255) {
        UpdataMatchUpBlindServerMsg m;
        m.set_result(c.result);
        m.set_nmatchid(c.matchID);
        // For lv 2 the lines below give {2, 20, 40, 2, 7}, the second level expected further down.
        for (int64_t lv : {1, 2}) {
            auto* d = m.add_data();
            d->set_level(lv);
            d->set_minblind(10 * lv);
            d->set_maxblind(20 * lv);
            d->set_frontpet(lv);
            d->set_minute(5 + lv);
        }
        inject(255, m);
    } else {
        UpdataMatchPriceServerMsg m;
        m.set_result(c.result);
        m.set_nmatchid(c.matchID);
        auto* first = m.add_data();
        first->set_rank(1);
        first->set_rankrange(1);
        auto* p = first->add_price();
        p->set_pricetype(0);
        p->set_priceval(50000);
        p = first->add_price();
        p->set_pricetype(2);
        p->set_priceval(1);
        p->set_strprice("手机");
        auto* band = m.add_data();
        band->set_rank(2);
        band->set_rankrange(3);
        // Type and text are left unset and must arrive as 0 and an empty string, giving {0, 10000,
        // ""}.
        band->add_price()->set_priceval(10000);
        inject(257, m);
    }

    // Match 1 is also looked at when the reply was for match 9; then it must still be waiting for
    // its own answer.
    const DZMatchInfo& r = record(1);
    if (c.cmd == 255) {
        EXPECT_EQ(model().isNeedQueryRaiseBlind(1), !c.stored);
        if (c.stored) {
            EXPECT_EQ(*r.raiseBlind, (std::vector<DZMatchBlindLevel>{{1, 10, 20, 1, 6}, {2, 20, 40, 2, 7}}));
        }
    } else {
        EXPECT_EQ(model().isNeedQueryRewards(1), !c.stored);
        if (c.stored) {
            EXPECT_EQ(*r.rewards, (std::vector<DZMatchRewardPlace>{{1, 1, {{0, 50000, ""}, {2, 1, "手机"}}},
                                                                   {2, 3, {{0, 10000, ""}}}}));
        }
    }
    if (c.raised) {
        ASSERT_EQ(heardNames(), std::vector<std::string>{event});
        EXPECT_EQ(payload<int64_t>(0), c.matchID);
    } else {
        // A refused reply is silent to the scenes and leaves only a log line, so a view that asked
        // gets no sign through an event.
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(logged(c.cmd == 255 ? "updateMatchUpBlind failure" : "updateMatchReward failure"));
    }
}

// Result 0 alone is a refusal here; the non-zero values tried, 1, 2 and 3, are taken as success.
INSTANTIATE_TEST_SUITE_P(Replies, MTTFetchTest,
                         ::testing::Values(FetchCase{255, 1, 1, true, true}, FetchCase{255, 2, 1, true, true},
                                           FetchCase{255, 0, 1, false, false}, FetchCase{255, 1, 9, false, true},
                                           FetchCase{257, 1, 1, true, true}, FetchCase{257, 3, 1, true, true},
                                           FetchCase{257, 0, 1, false, false}, FetchCase{257, 1, 9, false, true}));

// ---- counts, sign-up and cancel

TEST_F(MTTTest, PlayerCountsApplyOnlyWhenValid) {
    inject(252, matchList({match(1, 1, T0, 1, 10), match(2, 1, T0, 1, 20)}));
    heard.clear();
    UpdataMatchPlayerNumServerMsg counts;
    auto add = [&](int64_t id, int64_t n) {
        auto* d = counts.add_data();
        d->set_nmatchid(id);
        d->set_nplayernum(n);
    };
    add(2, 25);
    add(9, 99);
    // Unlike the blind levels and prizes, a result of 2 is refused here just as 0 is, so the two
    // kinds of check cannot be merged.
    for (int64_t refused : {0, 2}) {
        counts.set_result(refused);
        inject(259, counts);
    }
    EXPECT_EQ(record(2).curPlayerCnt, 20);
    EXPECT_TRUE(heard.empty());

    counts.set_result(1);
    inject(259, counts);
    // Match 1 is not in the message and keeps its 10. Match 9 is in the message but not in the
    // list, and it is passed over without adding a record.
    EXPECT_EQ(record(1).curPlayerCnt, 10);
    EXPECT_EQ(record(2).curPlayerCnt, 25);
    EXPECT_EQ(model().getMatchList().size(), 2u);
    // One event for the whole message, however many counts it held.
    EXPECT_EQ(heardNames(), std::vector<std::string>{EVENT_MTT_UPDATE_PLAYER_CNT.name});
}

struct SignCase {
    uint16_t cmd;  // 261 sign-up, 273 cancel
    int64_t result;
    int64_t matchID;
    int64_t state;  // of match 1 afterwards
    int64_t count;
};
std::ostream& operator<<(std::ostream& o, const SignCase& c) {
    return o << c.cmd << " result " << c.result << " match " << c.matchID;
}

class MTTSignTest : public MTTTest, public ::testing::WithParamInterface<SignCase> {};

// Match 1 starts signed up (state 2, 11 entrants) before a cancel and not signed up (1, 10) before
// a sign-up; match 99 is an SNG match the list never holds.
TEST_P(MTTSignTest, TheRecordChangesAtOnceOnlyOnSuccessAndTheAnswerAlwaysGoesOut) {
    const auto& c = GetParam();
    bool cancel = c.cmd == 273;
    inject(252, matchList({cancel ? match(1, 1, T0, 2, 11) : match(1, 1, T0, 1, 10)}));
    heard.clear();
    // Not one of the states used here, so it would show that the listener never ran.
    int64_t stateInDispatch = -1;
    const char* event = cancel ? EVENT_MTT_SIGN_OUT_RESPONSE.name : EVENT_MTT_SIGN_IN_RESPONSE.name;
    // Reads the state during the dispatch: the record has to be changed before the event is
    // raised, because listeners redraw from the model.
    during(event, [&] { stateInDispatch = record(1).state; });
    if (cancel) {
        CancelEnrollMatchResultServerMsg m;
        m.set_result(c.result);
        m.set_nmatchid(c.matchID);
        inject(273, m);
    } else {
        EnrollMatchResultServerMsg m;
        m.set_result(c.result);
        m.set_nmatchid(c.matchID);
        inject(261, m);
    }
    EXPECT_EQ(record(1).state, c.state);
    EXPECT_EQ(record(1).curPlayerCnt, c.count);
    EXPECT_EQ(stateInDispatch, c.state);
    ASSERT_EQ(heardNames(), std::vector<std::string>{event});
    // The server's result goes out unchanged, refusals included, so that the listener can tell
    // them apart.
    EXPECT_EQ(payload<DZMTTResultData>(0).result, c.result);
    EXPECT_EQ(payload<DZMTTResultData>(0).matchID, c.matchID);
}

// A successful sign-up takes match 1 from state 1 with 10 entrants to state 2 with 11, and a
// successful cancel does the reverse. Another result, or success for match 99, leaves match 1
// alone.
INSTANTIATE_TEST_SUITE_P(Answers, MTTSignTest,
                         ::testing::Values(SignCase{261, 1, 1, 2, 11}, SignCase{261, 2, 1, 1, 10},
                                           SignCase{261, 3, 1, 1, 10}, SignCase{261, 4, 1, 1, 10},
                                           SignCase{261, 0, 1, 1, 10}, SignCase{261, 1, 99, 1, 10},
                                           SignCase{273, 1, 1, 1, 10}, SignCase{273, 0, 1, 2, 11},
                                           SignCase{273, 2, 1, 2, 11}, SignCase{273, 1, 99, 2, 11}));

TEST_F(MTTTest, SignUpThenCancelRestoresTheRecordAndTheNextListIsTheTruth) {
    // Starts from state 0 with no entrants, so the sign-up has to lead to the signed-up state and
    // a count of 1 from there too.
    inject(252, matchList({match(1, 1, T0, 0, 0)}));
    EnrollMatchResultServerMsg in;
    in.set_result(1);
    in.set_nmatchid(1);
    inject(261, in);
    EXPECT_EQ(record(1).state, DZMTTModel::SIGN);
    CancelEnrollMatchResultServerMsg out;
    out.set_result(1);
    out.set_nmatchid(1);
    inject(273, out);
    inject(273, out);  // a second answer: never fewer than none
    // A cancel sets NOT_SIGN; it does not bring back the 0 the record started with.
    EXPECT_EQ(record(1).state, DZMTTModel::NOT_SIGN);
    EXPECT_EQ(record(1).curPlayerCnt, 0);
    // Local changes last only until the next list, whose state and count replace them without
    // being added up.
    inject(252, matchList({match(1, 1, T0, 2, 30)}));
    EXPECT_EQ(record(1).state, DZMTTModel::SIGN);
    EXPECT_EQ(record(1).curPlayerCnt, 30);
}

// ---- replies that only raise their event

TEST_F(MTTTest, OnlyAnAdmittedEnterIsAnnouncedWhileViewAnswersAlwaysAre) {
    // With the order 0, 2, 1 the enter event can appear only in the last round, just before that
    // round's view event. This puts it at index 2 of heard.
    for (int64_t result : {0, 2, 1}) {
        EnterMatchResultServerMsg enter;
        enter.set_result(result);
        enter.set_nmatchid(4);
        inject(263, enter);
        ViewMatchResultServerMsg view;
        view.set_result(result);
        view.set_nmatchid(4);
        inject(265, view);
    }
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_MTT_VIEW_MATCH_RESPONSE.name, EVENT_MTT_VIEW_MATCH_RESPONSE.name,
                                                      EVENT_MTT_ENTER_MATCH_RESPONSE.name, EVENT_MTT_VIEW_MATCH_RESPONSE.name}));
    EXPECT_EQ(payload<DZMTTResultData>(0).result, 0);
    EXPECT_EQ(payload<DZMTTResultData>(2).result, 1);
    EXPECT_EQ(payload<DZMTTResultData>(2).matchID, 4);
    // The client only passes the answer on; going to the table is left to whoever hears the event.
    EXPECT_TRUE(sent().empty()) << "nothing is entered or asked for here";
}

TEST_F(MTTTest, TableNoticesCarryTheirFields) {
    SettlementMatchServerMsg settle;
    settle.set_rank(3);
    auto* p = settle.add_price();
    p->set_pricetype(1);
    p->set_priceval(20);
    p = settle.add_price();
    p->set_pricetype(2);
    p->set_priceval(1);
    p->set_strprice("耳机");
    inject(266, settle);
    NeedPlayerAdditionalInfoServerMsg need;
    need.add_name("QQ");
    need.add_name("手机");
    inject(267, need);
    UpBlindServerMsg up;
    up.set_bigblind(200);
    up.set_nextbigblind(400);
    up.set_frontpet(25);
    up.set_time(90);
    inject(270, up);
    UpdataRealTimeRankServerMsg rank;
    rank.set_currank(12);
    rank.set_curplayernum(57);
    inject(271, rank);

    // The events come in the order of the injected messages, so the index given to payload below
    // is that of the message.
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_MTT_SETTLE_MATCH.name, EVENT_MTT_NEED_COLLECT_USER_INFO.name,
                                                      EVENT_MTT_NOTIFY_UP_BLIND.name, EVENT_MTT_NOTIFY_CUR_RANK.name}));
    const auto& s = payload<DZMTTSettleData>(0);
    EXPECT_EQ(s.rank, 3);
    // A prize without a text arrives with an empty string, not as a missing entry.
    EXPECT_EQ(s.rewards, (std::vector<DZMatchPrize>{{1, 20, ""}, {2, 1, "耳机"}}));
    EXPECT_EQ(payload<std::vector<std::string>>(1), (std::vector<std::string>{"QQ", "手机"}));
    const auto& b = payload<DZMTTUpBlindData>(2);
    EXPECT_EQ(b.bigBlind, 200);
    EXPECT_EQ(b.nextBigBlind, 400);
    EXPECT_EQ(b.limitTime, 90);
    EXPECT_EQ(payload<DZMTTCurRankData>(3).curRank, 12);
    EXPECT_EQ(payload<DZMTTCurRankData>(3).curPlayerNum, 57);
    // These notices concern the player's own table and must not create match records.
    EXPECT_TRUE(model().getMatchList().empty());
}

TEST_F(MTTTest, LiveTopListIsStoredForAListedMatchAndAnnouncedEitherWay) {
    inject(252, matchList({match(1, 1, T0)}));
    heard.clear();
    UpdataRealTimeTopClientMsg top;
    top.set_nmatchid(1);
    for (auto [r, nick, chips] : {std::tuple{1, "甲", 90000}, std::tuple{2, "乙", 41000}}) {
        auto* d = top.add_topdata();
        d->set_nrank(r);
        d->set_nick(nick);
        d->set_money(chips);
    }
    inject(275, top);
    // The same entries again, now for a match that is not listed: the event is raised a second
    // time and nothing is stored.
    top.set_nmatchid(8);
    inject(275, top);
    ASSERT_TRUE(record(1).rankList);
    EXPECT_EQ(*record(1).rankList, (std::vector<DZMatchTopEntry>{{1, "甲", 90000}, {2, "乙", 41000}}));
    EXPECT_EQ(heardNames(), (std::vector<std::string>{EVENT_MTT_UPDATE_MATCH_RANK.name, EVENT_MTT_UPDATE_MATCH_RANK.name}));
    // Without a payload the event does not say which match it belongs to, so a listener reads the
    // record of the match it shows.
    EXPECT_FALSE(heard[0].data.has_value());
}

// ---- the start banner (269)

TEST_F(MTTTest, StartNoticeRaisesTheBannerBeforeItsEventAndEnterSendsTheRequest) {
    inject(252, matchList({match(7, 1, T0 + 30)}));
    heard.clear();
    bool bannerInDispatch = false;
    // A listener of the notice can already find the banner in the scene, so the order of the two
    // steps in the client matters.
    during(EVENT_MTT_NOTIFY_MATCH_EVENT.name, [&] { bannerInDispatch = banner() != nullptr; });
    MatchNoticeServerMsg notice;
    // Index 1 is the notice that brings up the banner; the cases further down use 2 and 0, which
    // do not.
    notice.set_noticeindex(1);
    notice.set_nmatchid(7);
    notice.set_time(T0 + 30);
    inject(269, notice);

    DZBannerView* b = banner();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(bannerInDispatch);
    ASSERT_EQ(heardNames(), std::vector<std::string>{EVENT_MTT_NOTIFY_MATCH_EVENT.name});
    const auto& e = payload<DZMTTMatchNoticeData>(0);
    EXPECT_EQ(e.notice, 1);
    EXPECT_EQ(e.matchID, 7);
    EXPECT_EQ(e.time, T0 + 30);

    auto* rich = dynamic_cast<eng::ui::RichText*>(getNode(b, "RichText_banner"));
    ASSERT_NE(rich, nullptr);
    // The text comes in three pieces, so that the match name in the middle can have a colour of
    // its own.
    ASSERT_EQ(rich->getSegments().size(), 3u);
    EXPECT_EQ(rich->getSegments()[1].text, "比赛7");
    EXPECT_EQ(rich->getSegments()[1].color, (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(rich->getSegments()[0].text + rich->getSegments()[1].text + rich->getSegments()[2].text,
              "您报名的比赛比赛7即将开始，是否立即进入？");
    // The number is the start time minus the server time: T0 + 30 less T0 gives 30.
    EXPECT_EQ(b->getButton("Button_Left")->getTitleText(), "忽略30");
    EXPECT_EQ(b->getButton("Button_Right")->getTitleText(), "立即进入");
    advance(2.0);
    // Two seconds of engine time take it to 28 although svrNow has not moved. Once the banner is
    // up, its countdown no longer asks the server clock.
    EXPECT_EQ(b->getButton("Button_Left")->getTitleText(), "忽略28");

    EXPECT_TRUE(sent().empty());
    eng::ui::Button* enter = b->getButton("Button_Right");
    test::Input::tapCentre(*enter);
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 262);
    EXPECT_EQ(as<EnterMatchClientMsg>(out[0]).nmatchid(), 7);
    // The tap sends the request and starts the closing; the banner is still there at this point.
    EXPECT_TRUE(b->isClosing());
}

TEST_F(MTTTest, TheIgnoreButtonCountsDownToTheStartThenTheBannerGoesByItself) {
    inject(252, matchList({match(7, 1, T0 + 3)}));
    MatchNoticeServerMsg notice;
    notice.set_noticeindex(1);
    notice.set_nmatchid(7);
    notice.set_time(T0 + 3);
    svrNow = T0 + 1;  // the notice arrives late: two seconds are left
    inject(269, notice);
    // Holds the banner alive, because it takes itself out of the scene below and is still looked
    // at after that.
    eng::NodePtr keep = banner()->shared_from_this();
    auto* b = static_cast<DZBannerView*>(keep.get());
    EXPECT_EQ(b->getButton("Button_Left")->getTitleText(), "忽略2");
    // More than the two seconds left, so the countdown has run out.
    advance(3.1);
    EXPECT_TRUE(b->isClosing());
    // Closing takes a little time of its own, so the banner leaves its parent only after some
    // further engine time.
    advance(0.5);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_TRUE(sent().empty()) << "ignoring enters nothing";
}

TEST_F(MTTTest, AStartAlreadyPassedShowsTheIgnoreButtonAloneAndWaits) {
    inject(252, matchList({match(7, 1, T0 - 5)}));
    MatchNoticeServerMsg notice;
    notice.set_noticeindex(1);
    notice.set_nmatchid(7);
    notice.set_time(T0 - 5);
    inject(269, notice);
    DZBannerView* b = banner();
    ASSERT_NE(b, nullptr);
    // No number is shown when the start has passed, and without a countdown the banner does not
    // close by itself, not even after the 100 seconds below.
    EXPECT_EQ(b->getButton("Button_Left")->getTitleText(), "忽略");
    advance(100);
    EXPECT_FALSE(b->isClosing());
    EXPECT_EQ(b->getParent(), scene.get());
}

TEST_F(MTTTest, ANameIsShownAsTextEvenWithMarkupInIt) {
    auto m = match(7, 1, T0 + 60);
    m.set_name("<font color=\"#00ff00\">A&B</font>");
    inject(252, matchList({m}));
    MatchNoticeServerMsg notice;
    notice.set_noticeindex(1);
    notice.set_nmatchid(7);
    notice.set_time(T0 + 60);
    inject(269, notice);
    ASSERT_NE(banner(), nullptr);
    auto* rich = dynamic_cast<eng::ui::RichText*>(getNode(banner(), "RichText_banner"));
    ASSERT_NE(rich, nullptr);
    // If the name were read as markup, the tag would disappear from the text or change the colour.
    // Three segments, with the name literal and red, show that it was taken as plain text.
    ASSERT_EQ(rich->getSegments().size(), 3u);
    EXPECT_EQ(rich->getSegments()[1].text, "<font color=\"#00ff00\">A&B</font>");
    EXPECT_EQ(rich->getSegments()[1].color, (eng::Color3B{255, 0, 0}));
}

struct NoBannerCase {
    const char* name;
    int64_t notice;
    int64_t matchID;
    int64_t time;
};
std::ostream& operator<<(std::ostream& o, const NoBannerCase& c) { return o << c.name; }

class MTTNoBannerTest : public MTTTest, public ::testing::WithParamInterface<NoBannerCase> {};

TEST_P(MTTNoBannerTest, NoBannerButTheEventStillGoesOut) {
    const auto& c = GetParam();
    inject(252, matchList({match(7, 1, T0 + 60)}));
    heard.clear();
    MatchNoticeServerMsg notice;
    notice.set_noticeindex(c.notice);
    notice.set_nmatchid(c.matchID);
    notice.set_time(c.time);
    inject(269, notice);
    EXPECT_EQ(banner(), nullptr);
    ASSERT_EQ(heardNames(), std::vector<std::string>{EVENT_MTT_NOTIFY_MATCH_EVENT.name});
    const auto& e = payload<DZMTTMatchNoticeData>(0);
    EXPECT_EQ(e.notice, c.notice);
    EXPECT_EQ(e.matchID, c.matchID);
    // Even a time the banner cannot use is passed on unchanged.
    EXPECT_EQ(e.time, c.time);
    EXPECT_TRUE(reports.empty());
}

// Subtracting the server time from the smallest int64_t would overflow, so the range has to be
// checked before the difference is taken. The last case leaves a countdown of INT_MAX + 1 seconds,
// one more than an int can hold.
INSTANTIATE_TEST_SUITE_P(
    Notices, MTTNoBannerTest,
    ::testing::Values(NoBannerCase{"unlisted_match", 1, 8, T0 + 60}, NoBannerCase{"table_merge", 2, 7, 0},
                      NoBannerCase{"other_index", 0, 7, T0 + 60},
                      // A countdown outside the banner's range is a bad notice, not a crash.
                      NoBannerCase{"start_before_all_time", 1, 7, std::numeric_limits<int64_t>::min()},
                      NoBannerCase{"start_decades_away", 1, 7, T0 + int64_t{INT_MAX} + 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MTTTest, TheBannerOutlivingTheClientEntersNothing) {
    inject(252, matchList({match(7, 1, T0 + 60)}));
    MatchNoticeServerMsg notice;
    notice.set_noticeindex(1);
    notice.set_nmatchid(7);
    notice.set_time(T0 + 60);
    inject(269, notice);
    eng::NodePtr keep = banner()->shared_from_this();
    // The client goes while its banner is still on the screen, so the enter button must not reach
    // for the deleted object. The tap still closes the banner but sends no request.
    logic.reset();
    eng::ui::Button* enter = static_cast<DZBannerView*>(keep.get())->getButton("Button_Right");
    test::Input::tapCentre(*enter);
    EXPECT_TRUE(static_cast<DZBannerView*>(keep.get())->isClosing());
    EXPECT_TRUE(sent().empty());
}

// ---- bad server input

class MTTUnreadableTest : public MTTTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(MTTUnreadableTest, ABodyThatDoesNotParseChangesNothingAndIsReported) {
    inject(252, matchList({match(1, 1, T0, 1, 10)}));
    heard.clear();
    // Each byte has its top bit set, which in protobuf's encoding means that the number goes on.
    // The first tag therefore never ends, and the body fails to parse whatever message type is
    // expected.
    injectBody(GetParam(), std::string("\xff\xff\xff", 3));
    // One report for the one bad body, which goes to the error reports and not to the listeners.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(idsOf(model().getMatchList()), std::vector<int64_t>{1});
    EXPECT_EQ(record(1).curPlayerCnt, 10);
    EXPECT_EQ(record(1).state, 1);
    EXPECT_EQ(banner(), nullptr);
}

// The server commands this client handles. A new one belongs in this list, so that its handler is
// tried with an unreadable body as well.
INSTANTIATE_TEST_SUITE_P(Replies, MTTUnreadableTest,
                         ::testing::Values(251, 252, 255, 257, 259, 261, 263, 265, 266, 267, 269, 270, 271, 273, 275));

TEST_F(MTTTest, ACountThatWouldOverflowKeepsTheRecordButTheAnswerGoesOut) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    // With the count at its maximum, adding the new entrant would overflow a signed integer, so
    // the client has to test before it adds.
    inject(252, matchList({match(1, 1, T0, 1, MAX)}));
    heard.clear();
    EnrollMatchResultServerMsg in;
    in.set_result(1);
    in.set_nmatchid(1);
    inject(261, in);
    // The state stays too: either both state and count change or neither does.
    EXPECT_EQ(record(1).state, 1);
    EXPECT_EQ(record(1).curPlayerCnt, MAX);
    EXPECT_EQ(heardNames(), (std::vector<std::string>{EVENT_MTT_SIGN_IN_RESPONSE.name}));
    EXPECT_TRUE(logged("cannot grow"));
}

TEST_F(MTTTest, ACancelNeverLeavesTheEntrantCountBelowNone) {
    struct Case {
        int64_t before, after;
    };
    // Zero and negative counts all end at 0. For the smallest int64_t even subtracting one would
    // overflow, so the count has to be compared before it is lowered.
    for (const Case c : {Case{3, 2}, Case{1, 0}, Case{0, 0}, Case{-4, 0}, Case{std::numeric_limits<int64_t>::min(), 0}}) {
        SCOPED_TRACE(c.before);
        // A new list in each round puts the record back to signed up with the count of the case,
        // so the rounds do not affect each other.
        inject(252, matchList({match(2, 1, T0, 2, c.before)}));
        CancelEnrollMatchResultServerMsg out;
        out.set_result(1);
        out.set_nmatchid(2);
        inject(273, out);
        EXPECT_EQ(record(2).state, 1);
        EXPECT_EQ(record(2).curPlayerCnt, c.after);
    }
}

// ---- the session's factory

class MTTFactoryTest : public test::LogicTest {
protected:
    // An empty view, enough for the table client to enter its scene without the real match table.
    class StandInMatchTable : public ViewBase {};

    void SetUp() override {
        LogicTest::SetUp();
        nets = std::make_shared<NetNotifyCenter>();
        nets->addObserver("game", game);
        Registry::shared().set("NetNotifyCenter", nets);
        // Registered under the match table's package and name, so that entering that scene creates
        // the empty view.
        views.add("app.games.dz.mtt", "DZMatchTableView",
                  ViewClass{{}, [] { return std::make_shared<StandInMatchTable>(); }});
        app = std::make_shared<MyApp>(MyAppConfig{{"app.games.hall.login"}, "MainScene"}, views);
    }
    // The registry is cleared first, because the clients in it were built on nets and app and must
    // not outlive them.
    void TearDown() override {
        Registry::shared().clear();
        app.reset();
        nets.reset();
        LogicTest::TearDown();
    }
    // A name that is not in the table creates nothing and fails nothing, so the tests look into
    // the registry afterwards.
    void build(const std::string& name) {
        for (const auto& f : gameFeatures())
            if (f.name == name) {
                ASSERT_TRUE(f.create) << name;
                f.create(Registry::shared());
            }
    }
    // Seats player 1000 at seat 0 of a nine-seat table that belongs to match 7, by way of message
    // 221.
    void seatAtMatchTable() {
        EnterGameResultServerMsg t;
        auto* p = t.add_players();
        p->set_seat(0);
        p->set_id(1000);
        p->set_money(5000);
        t.set_seat(0);
        t.set_buttonseat(-1);
        t.set_matchtype(1);
        t.set_matchid(7);
        auto* info = t.mutable_tableinfo();
        info->set_bigblind(100);
        info->set_seatnum(9);
        inject(221, t);
    }
    // Counts requests for the whole list only, which are 250 with match id 0. sent() keeps earlier
    // messages, so the number covers the whole test.
    size_t listQueries() const {
        size_t n = 0;
        for (const auto& s : sent())
            if (s.id == 250 && as<QueryMatchInfoClientMsg>(s).nmatchid() == 0) ++n;
        return n;
    }

    std::shared_ptr<NetNotifyCenter> nets;
    ViewRegistry views;
    std::shared_ptr<MyApp> app;
};

TEST_F(MTTFactoryTest, RegistersOnTheServerClockAndLetsTheTableAskForTheList) {
    // The clock model and the table client are registered before build, so that the factory can
    // find both while it creates the tournament client.
    auto common = std::make_shared<DZCommonModel>();
    common->updateTime(T0 + 5000);
    Registry::shared().set("DZCommonModel", common);
    Registry::shared().set("DZGameLogic", std::make_shared<DZGameLogic>(*nets, *app));
    build("DZMTTLogic");

    auto logic = Registry::shared().getShared<DZMTTLogic>("DZMTTLogic");
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(Registry::shared().getShared<DZMTTModel>("DZMTTModel"), logic->model());
    inject(252, matchList({match(1, 1, T0)}));
    // Shows that the factory took its clock from the common model, which was set 5000 seconds
    // after T0, and not from the machine's time.
    EXPECT_EQ(logic->model()->timestamp, common->getCurSvrTime());
    EXPECT_EQ(logic->model()->getMatchList().size(), 1u);

    seatAtMatchTable();
    EXPECT_EQ(listQueries(), 1u);

    // The table client keeps its hook after the tournament client has gone; it must then do nothing.
    Registry::shared().remove("DZMTTLogic");
    // The local pointer shares ownership with the registry, so removing the entry alone would
    // leave the client alive.
    logic.reset();
    seatAtMatchTable();
    // Still 1 after the second seating, so the hook that is left behind has asked for nothing
    // more.
    EXPECT_EQ(listQueries(), 1u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MTTFactoryTest, BuildsWithoutATableClientButNotWithoutConnections) {
    build("DZMTTLogic");
    EXPECT_NE(Registry::shared().get<DZMTTLogic>("DZMTTLogic"), nullptr);
    // This also removes the NetNotifyCenter, so the second build has no connection to work with
    // and must leave neither the logic nor its model behind.
    Registry::shared().clear();
    build("DZMTTLogic");
    EXPECT_FALSE(Registry::shared().has("DZMTTLogic"));
    EXPECT_FALSE(Registry::shared().has("DZMTTModel"));
}

}  // namespace
}  // namespace felt
