// The dealer's protocol side on its own clock, without sockets: two players share a pot and the
// table puts their stacks right before the next hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DealerTable.h"
#include "DealerTables.h"
#include "GameMessage.pb.h"

namespace felt::test {
namespace {

using testserver::DealerOptions;
using testserver::DealerTables;

struct Sent {
    int conn;
    uint16_t id;
    std::string body;
};

// The dealer with a sender that keeps every frame, on a clock the test steps by 0.1 s.
struct Rig {
    explicit Rig(const DealerOptions& o)
        : dealer(o, [this](int conn, uint16_t id, const google::protobuf::Message& m) {
              sent.push_back({conn, id, m.SerializeAsString()});
          }) {}
    void step(double dt) {
        for (double t = 0; t < dt; t += 0.1) dealer.update(now += 0.1);
    }
    std::vector<Sent> sent;
    DealerTables dealer;
    double now = 0;
};

TEST(DealerTables, APotSharedByTwoWinnersIsFollowedByTheirTrueStacks) {
    DealerOptions o;
    o.bots = 0;
    o.turnTime = 100;
    o.streetPause = 0;
    o.handPause = 1;
    Rig rig(o);
    auto& sent = rig.sent;
    auto& dealer = rig.dealer;
    auto step = [&](double dt) { rig.step(dt); };
    auto request = [&](int conn, uint16_t id, const google::protobuf::Message& m) {
        ASSERT_TRUE(dealer.onFrame(conn, id, m.SerializeAsString()));
        step(0.1);
    };
    const int64_t TABLE = 100005;  // a beginner table without bots
    for (int conn : {1, 2}) {
        LoginGameServerClientMsg login;
        login.set_strsession("s");
        login.set_id(conn);
        request(conn, 201, login);
        WantEnterTableClientMsg enter;
        enter.set_id(TABLE);
        request(conn, 205, enter);
        BecomePlayerClientMsg sit;
        sit.set_seats(conn - 1);
        sit.set_money(1000);
        request(conn, 234, sit);
    }
    // Heads-up the button (seat 0) has the small blind; the board is a royal flush for both.
    dealer.table(TABLE)->stackNextDeck({0, 1, 4, 5, 48, 44, 40, 36, 32});
    const size_t from = sent.size();
    step(1.5);
    auto act = [&](int conn, int64_t op) {
        PlayerOperationClientMsg m;
        m.set_operation(op);
        request(conn, 226, m);
    };
    ASSERT_EQ(dealer.table(TABLE)->turnSeat(), 0);
    act(1, 3);  // the small blind calls
    act(2, 2);
    for (int street = 0; street < 3; ++street) {
        act(2, 2);  // after the flop the big blind speaks first
        act(1, 2);
    }
    step(0.5);
    ASSERT_FALSE(dealer.table(TABLE)->core().inHand());
    step(1.5);  // the pause between hands, then the next hand

    // For the first player: the settlement, then both seats with 1000 again, then the next hand.
    std::vector<uint16_t> ids;
    SettlementServerMsg settled;
    std::vector<UpdateSeatInfoServerMsg> seats;
    for (size_t i = from; i < sent.size(); ++i) {
        if (sent[i].conn != 1) continue;
        if (sent[i].id == 230) settled.ParseFromString(sent[i].body);
        if (sent[i].id == 230 || sent[i].id == 222 || sent[i].id == 223) ids.push_back(sent[i].id);
        if (sent[i].id == 222 && !settled.info().empty()) seats.emplace_back().ParseFromString(sent[i].body);
    }
    ASSERT_EQ(settled.info_size(), 1);
    EXPECT_EQ(settled.info(0).money(), 20);
    EXPECT_EQ(settled.info(0).winners_size(), 2);
    EXPECT_EQ(ids, (std::vector<uint16_t>{223, 230, 222, 222, 223}));
    ASSERT_EQ(seats.size(), 2u);
    for (const auto& s : seats) {
        EXPECT_EQ(s.isempty(), 0);
        EXPECT_EQ(s.player().money(), 1000);
    }
}

// The bots' talk reaches a person watching a table with bots, as faces 1-24 and set phrases from
// seated bots, and nobody at a table that nobody watches.
TEST(DealerTables, BotsAtAWatchedTableNowAndThenSayAFaceOrAPhraseAndAnUnwatchedTableStaysQuiet) {
    DealerOptions o;
    o.bots = 3;
    o.botChat = 2;
    o.turnTime = 100;
    Rig rig(o);
    auto& sent = rig.sent;
    auto& dealer = rig.dealer;
    auto step = [&](double dt) { rig.step(dt); };
    LoginGameServerClientMsg login;
    login.set_strsession("s");
    login.set_id(77);
    ASSERT_TRUE(dealer.onFrame(1, 201, login.SerializeAsString()));
    step(30);
    for (const auto& s : sent) EXPECT_NE(s.id, 301) << "talk before anyone watches";

    const int64_t TABLE = 100001;  // a beginner table with bots
    WantEnterTableClientMsg enter;
    enter.set_id(TABLE);
    ASSERT_TRUE(dealer.onFrame(1, 205, enter.SerializeAsString()));
    step(60);
    int faces = 0, phrases = 0;
    for (const auto& s : sent) {
        if (s.id != 301) continue;
        PlayerTalkServerMsg m;
        ASSERT_TRUE(m.ParseFromString(s.body));
        const int seat = dealer.table(TABLE)->seatOf(m.naccountid());
        EXPECT_GE(seat, 0) << "talk from nobody at the table";
        EXPECT_TRUE(dealer.findRecord(m.naccountid()) && dealer.findRecord(m.naccountid())->bot);
        EXPECT_NE(m.nfaceid() != 0, !m.strtalk().empty()) << "exactly one of face and phrase";
        if (m.nfaceid() != 0) {
            EXPECT_GE(m.nfaceid(), 1);
            EXPECT_LE(m.nfaceid(), 24);
            ++faces;
        } else {
            ++phrases;
        }
    }
    // 60 s at one remark every 1 to 3 s.
    EXPECT_GE(faces + phrases, 20);
    EXPECT_LE(faces + phrases, 60);
    EXPECT_GT(faces, 0);
    EXPECT_GT(phrases, 0);
}

}  // namespace
}  // namespace felt::test
