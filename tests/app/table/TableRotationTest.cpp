// Seat rotation: the user's own seat is always drawn at client seat 5, the others clockwise around
// it; a user who is not seated sees server seat + 1. Checked both ways for every own seat, and
// across standing up (233) and sitting down (235).
#include <array>
#include <set>

#include "TableFixture.h"

namespace felt::test {
namespace {

struct RotationCase {
    int64_t own;
    std::array<int, 9> clientOfServer;  // client seat of server seats 0-8
};

class SeatRotation : public TableTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(SeatRotation, MapsEveryServerSeatBothWays) {
    const auto& c = GetParam();
    feed(221, table(c.own, {}, 1));
    ASSERT_EQ(model().getSeat(), c.own);
    EXPECT_EQ(model().isSitdown(), c.own >= 0);
    for (int64_t s = 0; s < 9; ++s) {
        int client = c.clientOfServer[static_cast<size_t>(s)];
        EXPECT_EQ(model().changeSvrSeatToClient(s), client) << "server seat " << s;
        EXPECT_EQ(model().changeClientSeatToSvr(client), s) << "client seat " << client;
        // Empty seats carry the server seat their place has.
        EXPECT_EQ(model().getPlayInfoByClientSeat(client)->seat, s);
        EXPECT_EQ(model().getPlayInfoByClientSeat(client)->client_seat, client);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OwnSeats, SeatRotation,
    ::testing::Values(RotationCase{-1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, RotationCase{0, {5, 6, 7, 8, 9, 1, 2, 3, 4}},
                      RotationCase{1, {4, 5, 6, 7, 8, 9, 1, 2, 3}}, RotationCase{2, {3, 4, 5, 6, 7, 8, 9, 1, 2}},
                      RotationCase{3, {2, 3, 4, 5, 6, 7, 8, 9, 1}}, RotationCase{4, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      RotationCase{5, {9, 1, 2, 3, 4, 5, 6, 7, 8}}, RotationCase{6, {8, 9, 1, 2, 3, 4, 5, 6, 7}},
                      RotationCase{7, {7, 8, 9, 1, 2, 3, 4, 5, 6}}, RotationCase{8, {6, 7, 8, 9, 1, 2, 3, 4, 5}}),
    [](const auto& p) { return p.param.own < 0 ? std::string("standing") : "own" + std::to_string(p.param.own); });

// Stand up from every seat, then sit down at another: the records move with the rotation, the
// user's old place empties, and the new place holds the user's own record with the chips brought.
struct StandSitCase {
    int64_t own;
    int64_t newSeat;
};

class StandUpSitDown : public TableTest, public ::testing::WithParamInterface<StandSitCase> {};

TEST_P(StandUpSitDown, RecordsFollowTheRotation) {
    const auto [own, newSeat] = GetParam();
    // Two other players, on seats that are neither the old nor the new one.
    int64_t a = (own + 1) % 9 == newSeat ? (own + 2) % 9 : (own + 1) % 9;
    int64_t b = (own + 4) % 9 == newSeat ? (own + 5) % 9 : (own + 4) % 9;
    feed(221, table(own, {player(own, 1000, 5000, 0, "me"), player(a, 2000, 700), player(b, 3000, 900)}));
    ASSERT_EQ(model().getSelfInfo()->uid, 1000);
    auto recordA = model().getRoleInfoByUid(2000);
    clear();

    BecomeViewerServerMsg stand;
    stand.set_result(1);
    feed(233, stand);
    EXPECT_EQ(journal, (std::vector<std::string>{EVENT_TABLE_ENTER_STAND_BY.name}));
    EXPECT_FALSE(model().isSitdown());
    for (int c = 1; c <= 9; ++c) {
        const auto& r = model().getPlayInfoByClientSeat(c);
        EXPECT_EQ(r->seat, c - 1);
        EXPECT_EQ(r->client_seat, c);
    }
    EXPECT_TRUE(model().getPlayInfoByClientSeat(static_cast<int>(own) + 1)->isEmpty);
    EXPECT_EQ(model().getPlayInfoByClientSeat(static_cast<int>(a) + 1), recordA) << "records are moved, not copied";
    EXPECT_EQ(model().getPlayInfoByClientSeat(static_cast<int>(b) + 1)->uid, 3000);
    auto self = model().getSelfInfo();
    EXPECT_EQ(self, model().getTempSelfInfo());
    EXPECT_TRUE(self->isEmpty);
    EXPECT_EQ(self->seat, -1);
    EXPECT_EQ(self->strNickName, "me");
    EXPECT_EQ(self->money, 5000);
    EXPECT_TRUE(model().isSelfByUid(1000));
    clear();

    BecomePlayerServerMsg sit;
    sit.set_result(1);
    sit.set_seats(newSeat);
    sit.set_money(8000);
    feed(235, sit);
    EXPECT_EQ(journal, (std::vector<std::string>{EVENT_TABLE_ENTER_PLAY.name}));
    EXPECT_EQ(model().getSeat(), newSeat);
    EXPECT_EQ(model().getSelfInfo(), self) << "the user's own record itself sits down";
    EXPECT_EQ(model().getPlayInfoByClientSeat(5), self);
    EXPECT_EQ(self->seat, newSeat);
    EXPECT_EQ(self->money, 8000);
    EXPECT_FALSE(self->isEmpty);
    for (int c = 1; c <= 9; ++c) {
        const auto& r = model().getPlayInfoByClientSeat(c);
        EXPECT_EQ(r->client_seat, c);
        EXPECT_EQ(model().changeClientSeatToSvr(c), r->seat) << "client seat " << c;
    }
    EXPECT_EQ(model().getPlayInfoByClientSeat(model().changeSvrSeatToClient(a)), recordA);
    EXPECT_EQ(model().getPlayInfoByClientSeat(model().changeSvrSeatToClient(b))->uid, 3000);
    if (own != newSeat) {
        EXPECT_TRUE(model().getPlayInfoByClientSeat(model().changeSvrSeatToClient(own))->isEmpty);
    }
}

std::vector<StandSitCase> standSitCases() {
    std::vector<StandSitCase> v;
    for (int64_t own = 0; own < 9; ++own) v.push_back({own, (own + 3) % 9});
    v.push_back({3, 3});  // back on the same seat
    return v;
}

INSTANTIATE_TEST_SUITE_P(EveryOwnSeat, StandUpSitDown, ::testing::ValuesIn(standSitCases()), [](const auto& p) {
    return "own" + std::to_string(p.param.own) + "_to" + std::to_string(p.param.newSeat);
});

TEST_F(TableTest, StandUpFromClientSeatFiveAndSitDownAtSix) {
    feed(221, table(3, {player(3, 1000, 5000, 0, "me")}));
    BecomeViewerServerMsg stand;
    stand.set_result(1);
    feed(233, stand);
    EXPECT_TRUE(model().getPlayInfoByClientSeat(4)->isEmpty);
    EXPECT_EQ(model().getPlayInfoByClientSeat(4)->seat, 3);
    BecomePlayerServerMsg sit;
    sit.set_result(1);
    sit.set_seats(6);
    sit.set_money(4321);
    feed(235, sit);
    EXPECT_EQ(model().changeSvrSeatToClient(6), 5);
    EXPECT_EQ(model().getPlayInfoByClientSeat(5), model().getTempSelfInfo());
    EXPECT_EQ(model().getPlayInfoByClientSeat(5)->money, 4321);
}

// Sit-downs repeated from the server while seated must not put the own record on two seats: the
// stand-up after them would leave a seat with no record, and every reader of the seats crash.
TEST_F(TableTest, RepeatedSitDownsLeaveEverySeatWithItsRecord) {
    feed(221, table(-1, {player(6, 2000, 300)}));
    BecomePlayerServerMsg sit;
    sit.set_result(1);
    sit.set_money(500);
    for (int64_t seat : {2, 3, 3}) {
        sit.set_seats(seat);
        feed(235, sit);
    }
    EXPECT_EQ(model().getSeat(), 2);
    BecomeViewerServerMsg stand;
    stand.set_result(1);
    feed(233, stand);
    feed(235, sit);
    ASSERT_EQ(model().getSeat(), 3);
    std::set<const SeatRecord*> records;
    for (int c = 1; c <= 9; ++c) {
        const auto& r = model().getPlayInfoByClientSeat(c);
        ASSERT_NE(r, nullptr) << "client seat " << c;
        EXPECT_EQ(r->seat, model().changeClientSeatToSvr(c)) << "client seat " << c;
        records.insert(r.get());
    }
    EXPECT_EQ(records.size(), 9u) << "a record on two seats";
    EXPECT_EQ(model().getRoleInfoByUid(2000)->seat, 6);
}

TEST_F(TableTest, RefusedStandUpOrSitDownChangesNothing) {
    feed(221, table(2, {player(2, 1000, 5000), player(6, 2000, 300)}));
    const auto before = snapshot(model());
    clear();
    BecomeViewerServerMsg stand;
    stand.set_result(0);
    feed(233, stand);
    BecomePlayerServerMsg sit;
    sit.set_result(3);
    sit.set_seats(4);
    sit.set_money(100);
    feed(235, sit);
    EXPECT_EQ(snapshot(model()), before);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace felt::test
