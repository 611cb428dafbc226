/*
 * Feeds server replies into the room logic and checks what comes out: the rooms and tables in the
 * model, the events heard, and the requests sent. A room list (204) replaces everything held and
 * gives each room a range of table ids, so a test injects it before any table page (208). Tables
 * are then filed by id alone, whatever level was asked for. Refusals (206) and unreadable bodies
 * must leave the model as it was. The closing tests cover building from the registry, matching
 * replies to asks, and the default scenario's own data.
 */
#include <google/protobuf/util/json_util.h>
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "app/dz/LogicFixture.h"
#include "app/games/dz/room/DZRoomLogic.h"
#include "app/games/dz/room/DZRoomModel.h"
#include "app/games/hall/game/GameLogic.h"
#include "TestServer.h"

namespace felt {
namespace {

// Sets only the two fields that decide where a room is sorted and which tables it owns; the rest
// stay at their defaults.
roomInfo room(int64_t roomId, int64_t beginID) {
    roomInfo r;
    r.set_roomid(roomId);
    r.set_beginid(beginID);
    return r;
}

TableInfo table(int64_t id, int64_t bigBlind = 20, int64_t players = 0) {
    TableInfo t;
    t.set_id(id);
    t.set_bigblind(bigBlind);
    t.set_playernum(players);
    t.set_seatnum(9);
    return t;
}

UpdataRoomInfoServerMsg roomList(std::initializer_list<roomInfo> rooms) {
    UpdataRoomInfoServerMsg m;
    for (const auto& r : rooms) *m.add_rooms() = r;
    return m;
}

// The page index comes first and the number of pages second. Indexes start at 0, so the first of
// three pages is (0, 3).
UpdataTableListServerMsg tablePage(int64_t page, int64_t pages, std::initializer_list<TableInfo> tables) {
    UpdataTableListServerMsg m;
    m.set_result(1);
    m.set_curpageindex(page);
    m.set_pageamount(pages);
    for (const auto& t : tables) *m.add_tables() = t;
    return m;
}

std::vector<int64_t> roomIds(const std::vector<DZRoomInfo>& rooms) {
    std::vector<int64_t> ids;
    for (const auto& r : rooms) ids.push_back(r.roomId);
    return ids;
}

// Keeps the stored order, so comparing the result also checks where a table was placed.
std::vector<int64_t> tableIds(const DZRoomInfo& room) {
    std::vector<int64_t> ids;
    for (const auto& t : room.tables) ids.push_back(t.id);
    return ids;
}

class RoomTest : public test::LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        // Built after the base set-up because it takes the center from there, and released before
        // the base tear-down for the same reason.
        logic = std::make_unique<DZRoomLogic>(center);
        // Only these three events are collected in heard, so its size and order can be compared
        // exactly.
        listen({EVENT_ROOM_RECV_ROOM_LIST.name, EVENT_ROOM_ENTER_TABLE_ERR.name, EVENT_ROOM_RECV_TABLE_LIST.name});
    }
    void TearDown() override {
        logic.reset();
        LogicTest::TearDown();
    }
    DZRoomModel& model() { return *logic->model(); }

    // The room that holds a table of that id, or nullptr.
    const DZRoomInfo* holderOf(int64_t tableId) {
        // Goes on searching after a hit, so a table filed under two rooms is reported and not
        // hidden by the first match.
        const DZRoomInfo* found = nullptr;
        for (const auto& r : model().roomList)
            for (const auto& t : r.tables)
                if (t.id == tableId) {
                    EXPECT_EQ(found, nullptr) << "table " << tableId << " filed twice";
                    found = &r;
                }
        return found;
    }

    // Three beginner rooms a < b < c, sent out of order, and two rooms of each other level.
    static constexpr int64_t A = 100000, B = 100500, C = 120000;
    // The ranges that result for the beginner level are 100000 to 100499 for room 11, 100500 to
    // 119999 for room 12 and 120000 to 199998 for room 13.
    void sendStandardRooms() {
        inject(204, roomList({room(12, B), room(31, 300000), room(21, 200000), room(13, C), room(11, A),
                              room(22, 250000)}));
    }

    std::unique_ptr<DZRoomLogic> logic;
};

TEST_F(RoomTest, TheModelIsRegisteredAndStartsEmpty) {
    // The model found in the registry must be the logic's own object, not an equal copy.
    EXPECT_EQ(Registry::shared().getShared<DZRoomModel>("DZRoomModel"), logic->model());
    EXPECT_TRUE(model().roomList.empty());
    for (const auto& level : ROOM_LEVELS) EXPECT_TRUE(model().getRoomListByType(level.type).empty());
}

TEST_F(RoomTest, RequestsCarryExactlyTheirFields) {
    logic->queryRoomInfo();
    struct Case {
        // second is the room id in a request to enter a table and the page index in a request for
        // a table list.
        int64_t id, second;
    };
    // Quick start, a beginner room, a table row; a level's page, a search by typed digits.
    const std::vector<Case> enters = {{0, 0}, {0, 11}, {200123, 2}};
    const std::vector<Case> pages = {{2, 0}, {3, 4}, {2001, 0}};
    for (const auto& c : enters) logic->requestEnterTable(c.id, c.second);
    for (const auto& c : pages) logic->queryTableList(c.id, c.second);

    auto out = sent();
    // One room query, three entries and three pages make seven messages. The loops below rely on
    // this count and order when they index into out.
    ASSERT_EQ(out.size(), 1 + enters.size() + pages.size());
    EXPECT_EQ(out[0].id, 203);
    EXPECT_EQ(as<QueryRoomInfoClientMsg>(out[0]).ByteSizeLong(), 0u);
    for (size_t i = 0; i < enters.size(); ++i) {
        SCOPED_TRACE("205 #" + std::to_string(i));
        const auto& s = out[1 + i];
        EXPECT_EQ(s.id, 205);
        auto m = as<WantEnterTableClientMsg>(s);
        // Zeroes are written too: (0, 0) is the quick start, not an empty request.
        ASSERT_TRUE(m.has_id() && m.has_roomid()) << m.ShortDebugString();
        EXPECT_EQ(m.id(), enters[i].id);
        EXPECT_EQ(m.roomid(), enters[i].second);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("207 #" + std::to_string(i));
        const auto& s = out[1 + enters.size() + i];
        EXPECT_EQ(s.id, 207);
        auto m = as<QureyTableListClientMsg>(s);
        ASSERT_TRUE(m.has_id() && m.has_pageindex()) << m.ShortDebugString();
        EXPECT_EQ(m.id(), pages[i].id);
        EXPECT_EQ(m.pageindex(), pages[i].second);
        // The table list request has a room id field too, and it must stay unset.
        EXPECT_FALSE(m.has_roomid());
    }
}

TEST_F(RoomTest, RoomListKeepsEveryFieldAndSortsEachLevelByFirstTableId) {
    auto full = room(12, B);
    full.set_gametype(1);
    full.set_playernum(37);
    full.set_smallblind(5);
    full.set_bigblind(10);
    full.set_mintakemoney(200);
    full.set_maxtakemoney(2000);
    full.set_deftakemoney(1000);
    full.set_icon(3);
    full.set_tablenum(40);
    full.set_roomname("新手场");
    // Outside every level: dropped, wherever they come in the message.
    inject(204, roomList({room(91, 99999), room(13, C), full, room(21, 200000), room(92, 400000), room(11, A),
                          room(93, 0)}));

    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_ROOM_RECV_ROOM_LIST.name}));
    // The room list event carries no data, so a listener has to read the rooms from the model.
    EXPECT_FALSE(heard[0].data.has_value());
    // Seven rooms went in and four remain. The list is ordered by first table id, which puts room
    // 12, sent third, at index 1.
    ASSERT_EQ(roomIds(model().roomList), (std::vector<int64_t>{11, 12, 13, 21}));
    EXPECT_EQ(roomIds(model().getRoomListByType(1)), (std::vector<int64_t>{11, 12, 13}));
    EXPECT_EQ(roomIds(model().getRoomListByType(2)), (std::vector<int64_t>{21}));
    EXPECT_TRUE(model().getRoomListByType(3).empty());

    const DZRoomInfo& r = model().roomList[1];
    EXPECT_EQ(r.gameType, 1);
    EXPECT_EQ(r.playerNum, 37);
    EXPECT_EQ(r.smallBlind, 5);
    EXPECT_EQ(r.bigBlind, 10);
    EXPECT_EQ(r.minTakeMoney, 200);
    EXPECT_EQ(r.maxTakeMoney, 2000);
    EXPECT_EQ(r.defTakeMoney, 1000);
    EXPECT_EQ(r.icon, 3);
    EXPECT_EQ(r.tableNum, 40);
    EXPECT_EQ(r.roomName, "新手场");
    EXPECT_EQ(r.beginID, B);
    EXPECT_EQ(r.type, 1);
    // A room ends where the next one of its level begins. The end itself is not part of the room:
    // 120000 already belongs to room 13.
    EXPECT_EQ(r.endID, C);
    EXPECT_TRUE(r.tables.empty());
    // The last room of a level ends at the level's bound, the other levels' rooms at theirs.
    EXPECT_EQ(model().roomList[2].endID, 199999);
    EXPECT_EQ(model().roomList[3].endID, 299999);
}

TEST_F(RoomTest, RoomsOutOfOrderGiveTheSameRangesAsInOrder) {
    sendStandardRooms();
    // A copy, since the second list replaces the model's content.
    auto shuffled = model().roomList;
    inject(204, roomList({room(11, A), room(12, B), room(13, C), room(21, 200000), room(22, 250000),
                          room(31, 300000)}));
    EXPECT_EQ(model().roomList, shuffled);
}

// One table id and the room expected to own it.
struct Filing {
    int64_t tableId;
    int64_t roomId;  // 0: no room holds it
};
// Lets the test framework print a failing case as its table id.
std::ostream& operator<<(std::ostream& os, const Filing& f) { return os << "table " << f.tableId; }

class RoomRangeTest : public RoomTest, public testing::WithParamInterface<Filing> {};

TEST_P(RoomRangeTest, ATableLandsInTheRoomThatOwnsItsId) {
    sendStandardRooms();
    // A level-3 page: the level asked for plays no part in the filing.
    inject(208, tablePage(0, 1, {table(GetParam().tableId)}));
    // The lookup covers every room, so a table placed in two of them fails even when one is the
    // right one.
    const DZRoomInfo* holder = holderOf(GetParam().tableId);
    if (GetParam().roomId == 0)
        EXPECT_EQ(holder, nullptr);
    else
        EXPECT_EQ(holder ? holder->roomId : 0, GetParam().roomId);
    ASSERT_EQ(heard.size(), 2u);  // the list and the page, dropped table or not
}

// The values sit on both sides of each edge: 119999 is the last id of room 12 and 120000 the first
// of room 13. Ids below, above and between the levels' ranges go to no room.
INSTANTIATE_TEST_SUITE_P(FirstTableIds, RoomRangeTest,
                         testing::Values(Filing{99999, 0}, Filing{100000, 11}, Filing{100499, 11},
                                         Filing{100500, 12}, Filing{119999, 12}, Filing{120000, 13},
                                         Filing{199998, 13}, Filing{199999, 0},  // the bound is nobody's
                                         Filing{200000, 21}, Filing{249999, 21}, Filing{250000, 22},
                                         Filing{299998, 22}, Filing{300000, 31}, Filing{399998, 31},
                                         Filing{399999, 0}, Filing{400000, 0}, Filing{0, 0}, Filing{-5, 0}));

TEST_F(RoomTest, TablePagesReplaceKnownTablesInPlaceAndAppendNewOnes) {
    sendStandardRooms();
    auto full = table(200002, 50, 6);
    full.set_mintakemoney(1000);
    full.set_maxtakemoney(10000);
    full.set_roomname("中级场");
    full.set_flag(1);
    full.set_actionflag(2);
    full.set_viewernum(4);
    full.set_deftakemoney(5000);
    // One page holding tables of two levels.
    inject(208, tablePage(0, 3, {table(200001), full, table(200003), table(300001)}));
    // Table 200002 comes again with 8 players and without a name, while 200004 and 300002 are new.
    inject(208, tablePage(1, 3, {table(200004), table(200002, 50, 8), table(300002)}));

    const auto level2 = model().getRoomListByType(2);
    ASSERT_EQ(level2.size(), 2u);
    ASSERT_EQ(tableIds(level2[0]), (std::vector<int64_t>{200001, 200002, 200003, 200004}));
    // Room 22 starts at 250000, so none of these tables reaches it.
    EXPECT_TRUE(level2[1].tables.empty());
    ASSERT_EQ(model().getRoomListByType(3).size(), 1u);
    EXPECT_EQ(tableIds(model().getRoomListByType(3)[0]), (std::vector<int64_t>{300001, 300002}));

    // The repeat took the new record whole, at the old place.
    const DZRoomTableInfo& t = level2[0].tables[1];
    EXPECT_EQ(t.playerNum, 8);
    // The repeat had no name. An empty text here shows that the old record was replaced, as a
    // merge of the two would have kept the first page's name.
    EXPECT_EQ(t.roomName, "");
    EXPECT_EQ(t.flag, 0);

    // Each page is announced with its own numbers.
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_ROOM_RECV_ROOM_LIST.name, EVENT_ROOM_RECV_TABLE_LIST.name,
                                                      EVENT_ROOM_RECV_TABLE_LIST.name}));
    // The cast throws if the event carries another type, so this checks the kind of payload as
    // well as its numbers.
    EXPECT_EQ(std::any_cast<const RoomTableListPage&>(heard[1].data), (RoomTableListPage{0, 3}));
    EXPECT_EQ(std::any_cast<const RoomTableListPage&>(heard[2].data), (RoomTableListPage{1, 3}));

    // Field by field: the record the first page brought, as a new room list would not keep it.
    inject(204, roomList({room(21, 200000)}));
    inject(208, tablePage(0, 1, {full}));
    const DZRoomTableInfo& f = model().roomList.at(0).tables.at(0);
    EXPECT_EQ(f.id, 200002);
    EXPECT_EQ(f.playerNum, 6);
    EXPECT_EQ(f.seatNum, 9);
    EXPECT_EQ(f.bigBlind, 50);
    EXPECT_EQ(f.minTakeMoney, 1000);
    EXPECT_EQ(f.maxTakeMoney, 10000);
    EXPECT_EQ(f.roomName, "中级场");
    EXPECT_EQ(f.flag, 1);
    EXPECT_EQ(f.actionFlag, 2);
    EXPECT_EQ(f.ViewerNum, 4);
    EXPECT_EQ(f.defTakeMoney, 5000);
}

TEST_F(RoomTest, ARepeatWithinOnePageKeepsTheLaterRecord) {
    sendStandardRooms();
    inject(208, tablePage(0, 1, {table(100001, 20, 1), table(100002), table(100001, 20, 5)}));
    // The first appearance fixes the place and the last one the content: 100001 stays in front but
    // shows 5 players, not 1.
    ASSERT_EQ(tableIds(model().roomList.at(0)), (std::vector<int64_t>{100001, 100002}));
    EXPECT_EQ(model().roomList[0].tables[0].playerNum, 5);
}

TEST_F(RoomTest, AnEmptyPageChangesNothingButIsAnnounced) {
    sendStandardRooms();
    inject(208, tablePage(0, 2, {table(200001)}));
    auto before = model().roomList;
    // Index 2 of 2 pages lies past the last one, as when a reader scrolls beyond the end. The
    // listener still has to hear of it.
    inject(208, tablePage(2, 2, {}));
    EXPECT_EQ(model().roomList, before);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].name, EVENT_ROOM_RECV_TABLE_LIST.name);
    EXPECT_EQ(std::any_cast<const RoomTableListPage&>(heard[2].data), (RoomTableListPage{2, 2}));
}

TEST_F(RoomTest, ANewRoomListDropsEveryTableHeld) {
    sendStandardRooms();
    inject(208, tablePage(0, 1, {table(100001), table(200001), table(300001)}));
    sendStandardRooms();
    // The second list is identical to the first, so the tables go because a list arrived, not
    // because the rooms differ.
    for (const auto& r : model().roomList) EXPECT_TRUE(r.tables.empty()) << r.roomId;
    // And a list without rooms leaves none.
    inject(204, roomList({}));
    EXPECT_TRUE(model().roomList.empty());
    EXPECT_EQ(heardNames().back(), EVENT_ROOM_RECV_ROOM_LIST.name);
}

TEST_F(RoomTest, ARefusalIsAnnouncedWithoutPayloadWhateverItsResult) {
    sendStandardRooms();
    auto before = model().roomList;
    // Three values, and below them a message with no result set at all. With the room list before
    // them that makes the five events counted.
    for (int64_t result : {0, 1, 7}) {
        EnterTableErrorServerMsg m;
        m.set_result(result);
        inject(206, m);
    }
    inject(206, EnterTableErrorServerMsg());
    ASSERT_EQ(heard.size(), 5u);
    for (size_t i = 1; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].name, EVENT_ROOM_ENTER_TABLE_ERR.name);
        EXPECT_FALSE(heard[i].data.has_value());
    }
    EXPECT_EQ(model().roomList, before);
    // The result reaches only the log, since the event has no payload.
    EXPECT_TRUE(logged("RESULT=7"));
    EXPECT_TRUE(sent().empty());  // nothing asked again
}

TEST_F(RoomTest, RoomsSharingAFirstTableIdLeaveTheRangeToTheLastOfThem) {
    // Not a list a sane server sends; the ranges still must not overlap.
    inject(204, roomList({room(11, A), room(12, A), room(13, B)}));
    inject(208, tablePage(0, 1, {table(A), table(B - 1), table(B)}));
    auto holder = [&](int64_t id) { return holderOf(id) ? holderOf(id)->roomId : 0; };
    // Room 11 begins and ends at 100000, so its range is empty. Room 12 takes 100000 to 100499,
    // which is B - 1, and room 13 starts at B.
    EXPECT_EQ(holder(A), 12);
    EXPECT_EQ(holder(B - 1), 12);
    EXPECT_EQ(holder(B), 13);
    EXPECT_TRUE(model().roomList.at(0).tables.empty());
}

// The parameter is the id of the reply whose body is broken.
class RoomGarbageTest : public RoomTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(RoomGarbageTest, ABodyThatDoesNotParseIsReportedAndChangesNothing) {
    sendStandardRooms();
    inject(208, tablePage(0, 1, {table(100001)}));
    auto before = model().roomList;
    // Three bytes with the continuation bit set are a number that never ends, so the body fails to
    // parse as any message type. The length is given explicitly.
    injectBody(GetParam(), std::string("\xff\xff\xff", 3));
    EXPECT_EQ(model().roomList, before);
    EXPECT_EQ(reports.size(), 1u);
    // The two events come from the good list and page before it; the broken reply adds none.
    EXPECT_EQ(heard.size(), 2u);
    // The connection goes on: the next good reply is handled.
    inject(208, tablePage(0, 1, {table(100002)}));
    EXPECT_NE(holderOf(100002), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Replies, RoomGarbageTest, testing::Values(204, 206, 208));

TEST_F(RoomTest, TheSessionBuildsTheRoomsFromTheRegistry) {
    const GameFeature* feature = nullptr;
    for (const auto& f : gameFeatures())
        if (f.name == "DZRoomLogic") feature = &f;
    ASSERT_NE(feature, nullptr);
    ASSERT_TRUE(feature->create);

    // The fixture's own logic has to go first, or it would handle the replies below alongside the
    // one built by the feature.
    logic.reset();
    Registry::shared().clear();
    feature->create(Registry::shared());  // no connections yet
    // Without a NetNotifyCenter in the registry the feature builds nothing, and it can be called
    // again once one is there.
    EXPECT_FALSE(Registry::shared().has("DZRoomLogic"));

    auto shared = std::make_shared<NetNotifyCenter>();
    // Attaches the fixture's game connection under the name "game", so that inject() and sent()
    // work with the new logic too.
    shared->addObserver("game", game);
    Registry::shared().set("NetNotifyCenter", shared);
    feature->create(Registry::shared());
    auto built = Registry::shared().getShared<DZRoomLogic>("DZRoomLogic");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Registry::shared().getShared<DZRoomModel>("DZRoomModel"), built->model());
    inject(204, roomList({room(11, A)}));
    EXPECT_EQ(built->model()->roomList.size(), 1u);
    built->requestEnterTable(0, 0);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].id, 205);
}

// The local peer's answers, so that the lobby and the room list have something to show.
TEST_F(RoomTest, EachTableListReplyIsMatchedToTheAskItAnswers) {
    // Three asks are left open before any reply comes; the replies below carry nothing to tell
    // them apart.
    logic->queryTableList(2, 0);
    logic->searchTableList(2);  // the same message as the level's first page, yet a search
    logic->queryTableList(3, 1);
    EXPECT_EQ(logic->outstandingAsks(), 3u);
    using K = TableListAsk::Kind;
    const std::vector<TableListAsk> expected{{K::Level, 2, 0}, {K::Search, 2, 0}, {K::Level, 3, 1}};
    // Replies are matched by order alone, the oldest ask first. An empty body is enough, and the
    // first two asks differ only in their kind.
    for (const auto& ask : expected) {
        inject(208, UpdataTableListServerMsg());
        ASSERT_TRUE(logic->answeredAsk());
        EXPECT_EQ(*logic->answeredAsk(), ask);
    }
    // Given up, then answered: matched to nothing.
    logic->queryTableList(2, 1);
    logic->forgetTableListAsks();
    inject(208, UpdataTableListServerMsg());
    // The late reply must not count as an answer to a forgotten ask, nor bring the count of open
    // asks below zero.
    EXPECT_FALSE(logic->answeredAsk());
    EXPECT_EQ(logic->outstandingAsks(), 0u);
}

TEST_F(RoomTest, TheDefaultPeerListsSixBeginnerRoomsAndTablesTheyOwn) {
    auto script = testserver::Scenario::fromFile(testserver::Scenario::defaultPath()).game;
    // Returns the scripted replies to one request. A missing entry is recorded as a failure and
    // gives an empty list, so the test can go on.
    auto answers = [&](uint16_t asked) {
        for (const auto& [on, replies] : script.replies)
            if (on == asked) return replies;
        ADD_FAILURE() << "no answer to " << asked;
        return std::vector<testserver::Reply>{};
    };
    const auto roomReplies = answers(203);
    ASSERT_EQ(roomReplies.size(), 1u);
    UpdataRoomInfoServerMsg rooms;
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(roomReplies[0].bodyJson, &rooms).ok());
    // The rooms must be in the model before the tables, which would otherwise find no room to own
    // them.
    inject(204, rooms);
    // Every page of both levels and every search answer: each table lands under a room.
    std::set<int64_t> ids;
    for (const auto& reply : answers(207)) {
        UpdataTableListServerMsg tables;
        ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(reply.bodyJson, &tables).ok());
        // A set, because pages and search answers may name the same table more than once.
        for (const auto& t : tables.tables()) ids.insert(t.id());
        inject(208, tables);
    }
    EXPECT_EQ(model().getRoomListByType(1).size(), 6u);
    for (int64_t level : {2, 3}) {
        auto list = model().getRoomListByType(level);
        ASSERT_GE(list.size(), 2u) << level;
        for (const auto& room : list) EXPECT_FALSE(room.tables.empty()) << room.roomId;
    }
    size_t filed = 0;
    for (const auto& r : model().roomList) filed += r.tables.size();
    // Equal counts mean that no table was dropped for want of a room and none was filed twice.
    EXPECT_EQ(filed, ids.size());
}

}  // namespace
}  // namespace felt
