#pragma once
// The real client at a table of the local dealer: the guest login, the lobby's quick start, and
// the hand played by taps. What the client sends is read from the peer's record, what it shows
// from the scene and the table model, the truth of the hand from the dealer itself.
#include <ClientMessage.pb.h>
#include <GameMessage.pb.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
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

inline constexpr int64_t ME = 10001;  // the peer's player

inline HarnessOptions dealerOptions() {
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
    // The harness's options; a test fixture changes the dealer's here.
    virtual HarnessOptions options() const { return dealerOptions(); }

    void SetUp() override {
        client = std::make_unique<ClientHarness>(options());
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

}  // namespace felt::test
