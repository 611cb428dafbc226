// The real client, from the guest login through the real lobby and table scenes, playing the
// local dealer's hands with a fixed seed: what it sends is read from the peer's record, what it
// shows from the scene and the table model, and the truth of the hand from the dealer itself.
#include <ClientMessage.pb.h>
#include <GameMessage.pb.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DealerRecords.h"
#include "DealerTable.h"
#include "DealerTables.h"
#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/dz/table/TablePlayButton.h"
#include "app/games/dz/table/TablePlayLayer.h"
#include "app/games/dz/table/TablePlayPanel.h"
#include "app/games/dz/table/TablePlayRecords.h"
#include "app/games/dz/table/TableView.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/PeerFrames.h"
#include "app/harness/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace felt::test {
namespace {

constexpr int64_t ME = 10001;  // the peer's player

HarnessOptions dealerOptions() {
    HarnessOptions o;
    testserver::DealerOptions d;
    d.seed = 11;
    d.bots = 3;
    d.turnTime = 20;  // longer than the reconnect after a drop, so the hand waits for the player
    d.botThink = 0.2;
    d.streetPause = 0.2;
    d.handPause = 0.8;
    d.botArrival = 2;
    o.scenario.dealer = d;
    return o;
}

class TableDealerTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = std::make_unique<ClientHarness>(dealerOptions());
        ASSERT_TRUE(client->booted());
    }
    void TearDown() override { client.reset(); }

    testserver::DealerTables& dealer() { return *client->peer().dealer(); }
    testserver::DealerTable* myTable() { return dealer().seatedAt(ME); }
    TableModel& model() { return *client->registered<TableModel>("DZTableModel"); }

    HallSceneView* lobby() const {
        auto* s = client->scene();
        return s ? dynamic_cast<HallSceneView*>(s->getChildByName(HallSceneView::NAME)) : nullptr;
    }
    TableView* table() const {
        auto* s = client->scene();
        if (!s || s->getName() != TableView::NAME || s->getChildren().empty()) return nullptr;
        return dynamic_cast<TableView*>(s->getChildren().front().get());
    }

    std::vector<uint16_t> sentIds() const { return client->peer().ids(Conversation::Game); }
    int sentCount(uint16_t id) const {
        int n = 0;
        for (auto i : sentIds()) n += i == id;
        return n;
    }
    template <class M>
    std::vector<M> sentOf(uint16_t id) const {
        return felt::test::sentOf<M>(client->peer(), id);
    }

    void logIn() {
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr; }, 10));
        client->advance(0.5);  // the lobby's replies are in
    }

    // The lobby's quick start node, then the table scene with the player seated.
    void quickStart() {
        ASSERT_NE(lobby(), nullptr);
        ASSERT_TRUE(client->tap("Button_ms1"));
        ASSERT_TRUE(client->runUntil([&] { return table() != nullptr; }, 5)) << "no table scene after 205";
        // The quick start sits down by itself; a table that did not seat the player gets a tap.
        client->runUntil([&] { return model().isSitdown(); }, 1);
        if (!model().isSitdown()) {
            // Not seated by the dealer: the first free seat, with the default take-in.
            ASSERT_TRUE(client->runUntil([&] { return model().getEmptySeat().has_value(); }, 2));
            ASSERT_TRUE(client->tap("Button_empty_" + std::to_string(*model().getEmptySeat())));
            ASSERT_TRUE(client->runUntil([&] { return client->find("Layer_add") != nullptr; }, 2));
            ASSERT_TRUE(client->tap("Button_qd"));
        }
        ASSERT_TRUE(client->runUntil([&] { return model().isSitdown() && myTable() != nullptr; }, 5));
        const auto& info = *model().getTableInfo();
        for (const auto& sit : sentOf<BecomePlayerClientMsg>(234))
            if (sit.has_money()) {
                EXPECT_GE(sit.money(), info.minTakeMoney);
                EXPECT_LE(sit.money(), info.maxTakeMoney);
            }
    }

    bool myTurn() {
        auto* t = myTable();
        return t && t->idle() && t->turnSeat() >= 0 && t->turnSeat() == t->seatOf(ME);
    }

    // On the own turn: the play layer's call or check button, tapped. False when neither shows.
    bool tapCallOrCheck() {
        auto& layer = table()->tablePlayPanel->getPlayLayer();
        for (int pos = 1; pos <= 3; ++pos) {
            const auto& op = layer.getButtonData()[static_cast<size_t>(pos - 1)];
            if (op.id != OperateId::call && op.id != OperateId::check) continue;
            auto* root = layer.getButton(pos).getRoot();
            if (!root->isVisibleInTree()) continue;
            Input::tap(root, "Button_play");
            return true;
        }
        return false;
    }

    // Plays the running hand (or the next one) to its end, calling or checking on every own turn.
    void playOneHand(int& ownTurns) {
        auto* t = myTable();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(client->runUntil([&] { return t->core().inHand() && t->core().seat(t->seatOf(ME)).inHand; }, 30));
        const int hand = t->core().handNumber();
        while (t->core().handNumber() == hand && t->core().inHand()) {
            ASSERT_TRUE(client->runUntil([&] { return myTurn() || !t->core().inHand(); }, 20)) << "the hand stalls";
            if (!t->core().inHand()) break;
            client->advance(0.3);  // the turn's 225 has reached the client
            if (!myTurn()) continue;
            const size_t sent = sentOf<PlayerOperationClientMsg>(226).size();
            ASSERT_TRUE(tapCallOrCheck()) << "no call or check button on the own turn";
            ASSERT_TRUE(client->runUntil([&] { return sentOf<PlayerOperationClientMsg>(226).size() > sent; }, 1));
            const auto op = sentOf<PlayerOperationClientMsg>(226).back().operation();
            EXPECT_TRUE(op == OperateId::call || op == OperateId::check) << op;
            ++ownTurns;
            ASSERT_TRUE(client->runUntil([&] { return !myTurn(); }, 2)) << "the dealer refused the tap's 226";
        }
    }

    std::unique_ptr<ClientHarness> client;
};

TEST_F(TableDealerTest, QuickStartSeatsThePlayerWhoPlaysAHandToItsSettlementAndTheNextHandDeals) {
    logIn();
    quickStart();
    auto* t = myTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(sentCount(205), 1);
    EXPECT_EQ(model().getTableInfo()->bigBlind, t->setup().blinds.big);

    int ownTurns = 0;
    playOneHand(ownTurns);
    EXPECT_GT(ownTurns, 0);
    const int played = t->core().handNumber();

    // The settlement is in the model: the own stack is the dealer's, the pots are gone.
    ASSERT_TRUE(client->runUntil([&] { return !t->core().inHand() || t->core().handNumber() > played; }, 5));
    client->advance(0.3);
    const int mySeat = t->seatOf(ME);
    ASSERT_GE(mySeat, 0);
    EXPECT_EQ(model().getSelfInfo()->money, t->core().seat(mySeat).stack);

    // The next hand deals the own cards again, the ones the dealer gave.
    ASSERT_TRUE(client->runUntil([&] { return t->core().handNumber() > played && t->core().inHand() && t->idle(); }, 10));
    client->advance(0.3);
    const auto& hole = t->core().seat(mySeat).hole;
    EXPECT_EQ(model().getSelfInfo()->handCard, (std::vector<int64_t>{hole[0], hole[1]}));
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(TableDealerTest, LeavingTheTableReturnsTheStackToTheLobbyChipsAndATableCanBeEnteredAgain) {
    logIn();
    quickStart();
    int ownTurns = 0;
    playOneHand(ownTurns);
    auto* t = myTable();
    ASSERT_NE(t, nullptr);
    const int mySeat = t->seatOf(ME);
    // Between hands the own state lets the back key leave without asking.
    ASSERT_TRUE(client->runUntil([&] { return !t->core().inHand(); }, 5));
    client->advance(0.2);
    const int64_t stack = t->core().seat(mySeat).stack;
    const int64_t offTable = dealer().findRecord(ME)->chips;

    client->pressBack();
    if (client->find("Button_queding")) {
        ASSERT_TRUE(client->tap("Button_queding"));
    }
    // 237 leads to the room list; its back key to the lobby.
    ASSERT_TRUE(client->runUntil([&] { return client->scene()->getName() == "RoomListView"; }, 5))
        << "no room list after 236: " << client->scene()->getName();
    client->advance(0.5);
    client->pressBack();
    ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr; }, 5)) << client->scene()->getName();
    EXPECT_GE(sentCount(236), 1);
    EXPECT_EQ(myTable(), nullptr);
    EXPECT_EQ(dealer().findRecord(ME)->chips, offTable + stack) << "the take-in and its winnings come back";
    client->advance(0.5);
    auto common = client->registered<DZCommonModel>("DZCommonModel");
    ASSERT_TRUE(common);
    const auto* mine = common->getPlayerInfo(ME);
    ASSERT_TRUE(mine && mine->gameInfo);
    EXPECT_EQ(mine->gameInfo->money, offTable + stack) << "the lobby shows the chips the dealer holds";

    quickStart();
    EXPECT_EQ(sentCount(205), 2);
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(TableDealerTest, ALostGameConnectionLogsInAgainAndTheRefreshPutsThePlayerBackIntoTheHand) {
    logIn();
    quickStart();
    auto* t = myTable();
    ASSERT_NE(t, nullptr);
    const int64_t tableId = t->setup().id;
    ASSERT_TRUE(client->runUntil([&] { return t->core().inHand() && t->core().seat(t->seatOf(ME)).inHand; }, 30));
    const int hand = t->core().handNumber();
    const TableView* before = table();
    const int logins = sentCount(201);

    client->peer().dropClients(Conversation::Game);
    ASSERT_TRUE(client->runUntil([&] { return sentCount(201) > logins; }, 15)) << "no game login again";
    // A new 221 builds a new table scene, at the same table, inside the same hand.
    ASSERT_TRUE(client->runUntil([&] { return table() != nullptr && table() != before; }, 5)) << "no refresh";
    client->advance(0.3);
    ASSERT_EQ(myTable(), t);
    EXPECT_EQ(t->setup().id, tableId);
    EXPECT_TRUE(model().isSitdown());
    EXPECT_EQ(model().getSeat(), t->seatOf(ME));
    ASSERT_EQ(t->core().handNumber(), hand) << "back before the hand ended";
    ASSERT_TRUE(t->core().inHand());
    {
        const auto& hole = t->core().seat(t->seatOf(ME)).hole;
        EXPECT_EQ(model().getSelfInfo()->handCard, (std::vector<int64_t>{hole[0], hole[1]})) << "own cards";
    }
    EXPECT_TRUE(client->errors().empty());
}

}  // namespace
}  // namespace felt::test
