// The real client, from the guest login through the real lobby and table scenes, playing the
// local dealer's hands with a fixed seed: what it sends is read from the peer's record, what it
// shows from the scene and the table model, and the truth of the hand from the dealer itself.
#include "DealerTableFixture.h"

namespace felt::test {
namespace {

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
