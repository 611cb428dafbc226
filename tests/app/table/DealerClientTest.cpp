// The client's table protocol and model against the local dealer: a quick start seats the player
// by the automatic sit-down, and the model follows the dealer's hands seat for seat.
#include <gtest/gtest.h>

#include <memory>

#include "DealerTable.h"
#include "DealerTables.h"
#include "GameMessage.pb.h"
#include "app/games/dz/room/DZRoomLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/login/GuideStateView.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/harness/ClientHarness.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {
namespace {

class LobbyStandIn : public ViewBase, public GuideStateView {
public:
    static inline int entered = 0;
    void onCreate() override { ++entered; }
    void setGuideState(int64_t) override {}
};

// The table scene is not what is tested here: the model is.
class TableStandIn : public ViewBase {
public:
    static inline int entered = 0;
    void onCreate() override { ++entered; }
};

HarnessOptions dealerOptions() {
    HarnessOptions o;
    testserver::DealerOptions d;
    d.seed = 5;
    d.bots = 3;
    d.turnTime = 2;
    d.botThink = 1;
    d.streetPause = 0.2;
    d.handPause = 1;
    d.botArrival = 2;
    o.scenario.dealer = d;
    return o;
}

TEST(DealerClient, QuickStartSeatsThePlayerAndTheModelFollowsTheHands) {
    ClientHarness client(dealerOptions());
    ASSERT_TRUE(client.booted());
    LobbyStandIn::entered = TableStandIn::entered = 0;
    ViewRegistry::shared().add<LobbyStandIn>(VIEW_ROOT_DZ_HALL, "HallSceneView");
    ViewRegistry::shared().add<TableStandIn>("app.games.dz.table", "TableView");
    ASSERT_NE(client.waitFor("Button_login", 10), nullptr);
    ASSERT_TRUE(client.runUntil([&] {
        auto login = client.registered<LoginLogic>("LoginLogic");
        return login && login->net()->isNetConnecting();
    }));
    ASSERT_TRUE(client.tap("Button_login"));
    ASSERT_TRUE(client.runUntil([&] { return LobbyStandIn::entered > 0; }, 10));

    client.registered<DZRoomLogic>("DZRoomLogic")->requestEnterTable(0, 0);
    auto model = client.registered<TableModel>("DZTableModel");
    ASSERT_TRUE(client.runUntil([&] { return model->isSitdown(); }, 10));
    EXPECT_EQ(TableStandIn::entered, 1);
    // The automatic sit-down carries no take-in: the dealer applied the table's default.
    std::vector<uint16_t> sent;
    for (const auto& f : client.peer().frames(Conversation::Game)) sent.push_back(f.id);
    ASSERT_NE(std::find(sent.begin(), sent.end(), 205), sent.end());
    for (const auto& f : client.peer().frames(Conversation::Game))
        if (f.id == 234) {
            BecomePlayerClientMsg m;
            ASSERT_TRUE(m.ParseFromString(f.body()));
            EXPECT_FALSE(m.has_money());
        }
    auto* dealer = client.peer().dealer();
    auto* table = dealer->seatedAt(10001);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->setup().id / 100000, 1);
    EXPECT_EQ(model->getTableInfo()->bigBlind, table->setup().blinds.big);

    // At every turn the model holds what the dealer has said: bets, pots, board, the button,
    // the players, and the stacks of those who put chips in this round.
    int checked = 0, hands = table->core().handNumber();
    while (table->core().handNumber() < hands + 3) {
        ASSERT_TRUE(client.runUntil([&] { return table->turnSeat() >= 0 && table->idle(); }, 30));
        const int turn = table->turnSeat();
        // The client reads its socket on a timer of its own: give the frames time to arrive.
        client.advance(0.3);
        if (table->turnSeat() != turn || !table->idle()) continue;
        const auto& core = table->core();
        EXPECT_EQ(model->getPublicCard(), std::vector<int64_t>(core.board().begin(), core.board().end()));
        EXPECT_EQ(model->getPonds(), core.pots());
        EXPECT_EQ(model->getDealerSeat(), model->changeSvrSeatToClient(core.button()));
        for (int s = 0; s < 9; ++s) {
            const auto& seat = core.seat(s);
            const auto rec = model->getPlayInfoByClientSeat(model->changeSvrSeatToClient(s));
            EXPECT_EQ(rec->seat, s);
            EXPECT_EQ(rec->isEmpty, table->seatOf(seat.player) != s || !seat.occupied) << s;
            if (rec->isEmpty) continue;
            EXPECT_EQ(rec->uid, seat.player);
            EXPECT_EQ(rec->bet, seat.roundBet) << s;
            if (seat.roundBet > 0) {
                EXPECT_EQ(rec->money, seat.stack) << s;
            }
            if (seat.player == 10001 && seat.inHand) {
                EXPECT_EQ(rec->handCard, (std::vector<int64_t>{seat.hole[0], seat.hole[1]}));
            }
        }
        ++checked;
        ASSERT_TRUE(client.runUntil([&] { return table->turnSeat() != turn || !table->idle(); }, 30));
    }
    EXPECT_GT(checked, 3);
    EXPECT_TRUE(client.errors().empty());
}

}  // namespace
}  // namespace felt::test
