// The cash table scene as a player lives it: the real client on the test peer, which scripts the
// table's frames; what the client sends is read from the peer's record.
#include "TableSceneFixture.h"

#include <ClientMessage.pb.h>

#include <algorithm>
#include <map>

#include "app/games/dz/table/DZAddTakenChip.h"
#include "app/games/dz/table/TableBackButtonPanel.h"
#include "app/games/dz/table/TablePlayRecords.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace felt::test {
namespace {

// Own server seat 2 (client 5); server 0 is client 3, 5 is client 8, 7 is client 1.
constexpr int64_t P0 = 2001, P5 = 2006, P7 = 2008;

// With the user at server seat 2, a server seat s is drawn at client seat (s + 2) % 9 + 1: 0 gives
// 3, 2 gives 5, 5 gives 8 and 7 gives 1. Only the user's own state can be chosen; the other three
// players start with state 0.
EnterGameResultServerMsg seatedTable(int64_t ownState = 0) {
    return TableSceneTest::tableMsg(2, {TableSceneTest::player(2, TableSceneTest::ME, 2000, ownState),
                                        TableSceneTest::player(0, P0, 5000), TableSceneTest::player(5, P5, 3000),
                                        TableSceneTest::player(7, P7, 4000)});
}

// A null node counts as not visible, so a missing node fails an EXPECT_TRUE instead of crashing
// the test.
bool visible(const eng::Node* n) { return n && n->isVisibleInTree(); }

TEST_F(TableSceneTest, A221EntersTheTableAndDrawsIt) {
    auto t = tableMsg(-1, {player(0, P0, 5000), player(5, P5, 3000, 0, 40)});
    t.add_pots(120);
    enter(t);
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->tableName->getString(), "新手场 1号桌");
    EXPECT_EQ(table()->tableBlind->getString(), "盲注：10/20");
    for (int i = 1; i <= TABLE_SEATS; ++i) {
        // The user is watching, so a server seat is drawn one higher: seats 0 and 5 appear at 1
        // and 6. Each place shows either its player or its sit-down button, never both.
        const bool taken = i == 1 || i == 6;
        EXPECT_EQ(seat(i).isVisible(), taken) << "seat " << i;
        EXPECT_EQ(table()->t_seat_btn[static_cast<size_t>(i)]->isVisible(), !taken) << "sit-down button " << i;
    }
    EXPECT_EQ(table()->t_bet[6]->getData(), 40);
    // The 120 from the message lands in the first pot, while the total stays hidden and is not
    // filled from it.
    EXPECT_EQ(table()->t_pond[1]->getData(), 120);
    EXPECT_FALSE(table()->totalPond->isVisible());
    EXPECT_EQ(shownPublicCards(), 0);
    EXPECT_TRUE(sentOf<BecomePlayerClientMsg>(234).empty()) << "a refresh never sits down by itself";

    // A second 221 builds a new scene.
    const TableView* first = table();
    // enter() itself waits for a new TableView; the check after it states the rule that the test
    // is about.
    enter(t);
    EXPECT_NE(table(), first);
}

TEST_F(TableSceneTest, EnteringMidTurnCountsDownTheSecondsLeft) {
    auto t = tableMsg(-1, {player(0, P0, 5000, PlayerState::acting, 0, {54, 54}), player(5, P5, 3000, 1, 0, {54, 54})});
    // The acting player has 9 s of the turn left when the user arrives.
    t.set_remainopertime(9);
    for (int64_t c : {0, 13, 26}) t.add_publiccard(c);
    enter(t);
    EXPECT_EQ(shownPublicCards(), 3) << "all the public cards turn at once";
    EXPECT_TRUE(seat(1).isCD());
    // The two waits close in on the end of the countdown: after 8.8 s it must still run, and after
    // 9.2 s it must be over. A countdown restarted at 15 s would fail the second check.
    client->advance(8.8);
    EXPECT_TRUE(seat(1).isCD());
    client->advance(0.4);
    EXPECT_FALSE(seat(1).isCD()) << "9 s, not the full 15";
    EXPECT_TRUE(seat(1).cards[0]->isVisible()) << "others' cards drawn as backs";
}

TEST_F(TableSceneTest, PublicCardsTurnOneByOneOrAllAtOnce) {
    struct Case {
        std::vector<int64_t> cards;
        int shownAtOnce, shownHalfASecondLater;
    };
    // A flop turns one card every 0.5 s; five cards in one message turn together.
    const std::vector<Case> cases = {
        {{0, 13, 26}, 1, 2},
        {{0, 13, 26, 39, 51}, 5, 5},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh table, so no cards from the case before are counted.
        enter(seatedTable(1));
        DealCardServerMsg m;
        m.set_type(0);
        for (auto code : c.cards) m.add_card(code);
        client->peer().send(Conversation::Game, 228, m);
        // Time is counted from the first card seen, not from the send, since the frame may take
        // 0.1 s to be read. With a flop, the second card follows at 0.5 s and the third at 1.0 s,
        // so 0.51 s later two are up, and the 1.2 s after that cover the last.
        ASSERT_TRUE(client->runUntil([&] { return shownPublicCards() > 0; }, 0.5));
        EXPECT_EQ(shownPublicCards(), c.shownAtOnce) << c.cards.size() << " cards";
        client->advance(0.51);
        EXPECT_EQ(shownPublicCards(), c.shownHalfASecondLater) << c.cards.size() << " cards";
        client->advance(1.2);
        EXPECT_EQ(shownPublicCards(), static_cast<int>(c.cards.size()));
        // The public cards fill slots from 1, so the slot numbered by the card count holds the
        // last card dealt: three cards put 26 in slot 3.
        EXPECT_EQ(table()->t_card[c.cards.size()]->realValue(), c.cards.back());
    }
}

struct SitCase {
    const char* name;
    int64_t chips;
    bool buyIn;  // the buy-in dialog, else the not-enough-chips dialog
};

TEST_F(TableSceneTest, TappingAnEmptySeatAsksForTheBuyInOrForChips) {
    for (const SitCase& c : {SitCase{"too few chips", 500, false}, SitCase{"enough chips", 200000, true}}) {
        SCOPED_TRACE(c.name);
        // The chips are set before entering, so they are in place when the seat is tapped.
        setChips(c.chips);
        enter(tableMsg(-1, {player(0, P0, 5000), player(5, P5, 3000)}));
        ASSERT_TRUE(client->tap("Button_empty_3"));
        client->advance(0.5);
        // Exactly one of the two dialogs may open; both checks hang on the same flag, so neither
        // dialog can appear in the other's case.
        EXPECT_EQ(client->find("Layer_add") != nullptr, c.buyIn);
        EXPECT_EQ(client->find("Layer_popup") != nullptr, !c.buyIn);
        if (!c.buyIn) {
            auto* words = dynamic_cast<eng::Label*>(client->find("Text_tishi"));
            ASSERT_TRUE(words);
            EXPECT_EQ(words->getString(), "您的筹码不足，快去购买筹码吧！");
            // Its buy-chips button opens the shop over the table.
            auto* buy = eng::findNode(client->find("Panel_two"), "Button_queding");
            // The button is looked up inside Panel_two and tapped at its own centre, turned into
            // world coordinates, so that another node with the same name cannot take the tap.
            ASSERT_NE(buy, nullptr);
            const auto size = buy->getContentSize();
            client->tapAt(buy->convertToWorldSpace({size.width / 2, size.height / 2}));
            client->advance(0.5);
            auto* shop = client->find("DZShopView");
            ASSERT_NE(shop, nullptr);
            // The shop lies over the table and is taken away before the next case looks for its
            // nodes.
            shop->removeFromParent();
        }
    }
    // Covers both cases: opening either dialog sends nothing, as only confirming the buy-in does.
    EXPECT_TRUE(sentOf<BecomePlayerClientMsg>(234).empty());
}

TEST_F(TableSceneTest, SittingDownSendsTheBuyInAndGlidesTheSeats) {
    enter(tableMsg(-1, {player(0, P0, 5000), player(5, P5, 3000)}));
    // Read before the rotation: this is where server seat 0 is drawn while the user only watches.
    const eng::Vec2 seat1Place = seat(1).getPosition();
    // While watching, client seat 3 stands for server seat 2, which is the seat the request must
    // name.
    ASSERT_TRUE(client->tap("Button_empty_3"));
    client->advance(0.5);
    ASSERT_TRUE(client->tap("Button_qd"));
    // The seat is taken on the peer's scripted answer to 234, not on the tap, so the test waits
    // for the model.
    ASSERT_TRUE(client->runUntil([&] { return model().isSitdown(); }, 2));
    const auto sent = sentOf<BecomePlayerClientMsg>(234);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].seats(), 2);
    EXPECT_EQ(sent[0].money(), 2000) << "the table's default take-in";

    // Server seat 0 was drawn at client seat 1 and glides to its new place, client seat 3.
    client->advance(0.2);
    const eng::Vec2 mid = seat(3).getPosition();
    EXPECT_NE(mid, seat1Place);
    client->advance(0.6);
    EXPECT_TRUE(seat(5).isVisible());
    // The view holds the user's own record itself, not a copy: the two pointers must be equal.
    EXPECT_EQ(seat(5).userInfo(), model().getSelfInfo());
    EXPECT_TRUE(seat(3).isVisible());
    EXPECT_EQ(seat(3).userInfo()->uid, P0);
    for (int i = 1; i <= TABLE_SEATS; ++i)
        EXPECT_FALSE(table()->t_seat_btn[static_cast<size_t>(i)]->isVisible()) << "no sit-down while seated";
}

// Runs the same hand at different window sizes, given as width and height.
class TableHandTest : public TableSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Replaces the base SetUp, which would boot at the default size; the base TearDown still
    // applies.
    void SetUp() override { boot(GetParam().first, GetParam().second); }
    std::string shot(const std::string& what) const {
        // The width is part of the name, so the runs at two sizes do not overwrite each other's
        // pictures: felt-table-flop-1136.png and felt-table-flop-2272.png.
        return "felt-table-" + what + "-" + std::to_string(GetParam().first) + ".png";
    }
};

// One hand in the order a server plays it: dealer, blinds, hole cards, the user's call, the end of
// the round, three streets, the shown hand and the settlement. Each step builds on the state left
// by the one before, so a frame moved or dropped changes what the later checks see.
TEST_P(TableHandTest, AHandFromTheDealToTheSettlement) {
    enter(seatedTable());
    push(223, [] {
        SetBeginTexasGameServerMsg m;
        m.set_seat(5);
        m.set_bigblind(20);
        return m;
    }());
    EXPECT_TRUE(table()->t_dealers[8]->isVisible());
    // Counting starts at slot 1, as client seats do. Together with the check above it proves that
    // the dealer marker at seat 8 is the only one.
    EXPECT_EQ(std::count_if(table()->t_dealers.begin() + 1, table()->t_dealers.end(),
                            [](auto* d) { return d->isVisible(); }),
              1);
    push(224, bet(7, 10, 3990, 1));
    push(224, bet(0, 20, 4980, 1));
    EXPECT_EQ(table()->t_bet[1]->getData(), 10);
    EXPECT_EQ(table()->t_bet[3]->getData(), 20);

    // Sent without push(), whose fixed wait could run past the start of the flight; the test polls
    // for the flying cards instead.
    client->peer().send(Conversation::Game, 228, deal(1, {12, 25}));
    EXPECT_TRUE(client->runUntil([&] { return table()->animationPanel->getChildrenCount() > 0; }, 0.5))
        << "cards fly from the dealer";
    client->advance(1.0);
    ASSERT_EQ(seat(5).self_cards.size(), 2u);
    EXPECT_TRUE(seat(5).self_cards[0]->isVisible());
    EXPECT_EQ(seat(5).self_cards[0]->realValue(), 12);
    EXPECT_EQ(seat(5).self_cards[1]->realValue(), 25);
    EXPECT_TRUE(seat(8).cards[0]->isVisible());

    // The own turn: the buttons, and a tap sends the choice.
    push(225, turn(2, 20, 0));
    auto& layer = table()->tablePlayPanel->getPlayLayer();
    EXPECT_TRUE(visible(layer.getRoot()));
    EXPECT_FALSE(table()->chatBtn->isVisible());
    // The second button must be the call button, because the tap below goes to FileNode_2 by name
    // and the frame sent is checked against the call id.
    const OperateData call = layer.getButtonData()[1];
    ASSERT_EQ(call.id, OperateId::call);
    shoot(shot("myturn"));
    ASSERT_TRUE(client->tap("FileNode_2"));
    client->advance(0.2);
    const auto ops = sentOf<PlayerOperationClientMsg>(226);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].operation(), OperateId::call);
    PlayerOperationResultServerMsg rep;
    rep.set_result(1);
    // The peer accepts the operation, and the buttons are gone once this answer has been handled.
    push(227, rep);
    EXPECT_FALSE(visible(layer.getRoot()));
    push(224, bet(2, 20, 1980, 3));
    push(224, bet(5, 20, 2980, 3));
    EXPECT_EQ(table()->t_bet[5]->getData(), 20);

    // The end of the betting round: the bets fly in and the pot fades in 0.3 s later.
    client->peer().send(Conversation::Game, 231, roundEnd({80}));
    // The user's bet falling to 0 marks the moment the frame was handled, and the 0.3 s until the
    // pot appears are counted from there: still hidden now, shown after 0.4 s.
    ASSERT_TRUE(client->runUntil([&] { return table()->t_bet[5]->getData() == 0; }, 0.5));
    EXPECT_GT(table()->animationPanel->getChildrenCount(), 0u) << "the bets fly to the pot";
    EXPECT_FALSE(table()->totalPond->isVisible());
    client->advance(0.4);
    EXPECT_TRUE(table()->totalPond->isVisible());
    EXPECT_EQ(table()->totalPondValue->getString(), "80");
    EXPECT_EQ(table()->t_pond[1]->getData(), 80);
    // Hidden during the user's own turn, the chat button is back once the round has ended.
    EXPECT_TRUE(table()->chatBtn->isVisible());

    // The streets bring 3, 1 and 1 cards, so the running total must read 3, 4 and 5.
    const std::vector<std::pair<std::string, std::vector<int64_t>>> streets = {
        {"flop", {0, 13, 27}}, {"turn", {40}}, {"river", {51}}};
    int total = 0;
    for (const auto& [street, cards] : streets) {
        DealCardServerMsg m;
        m.set_type(0);
        for (auto c : cards) m.add_card(c);
        // The long wait lets the whole flop turn: its third card comes 1.0 s after the first.
        push(228, m, 1.6);
        total += static_cast<int>(cards.size());
        EXPECT_EQ(shownPublicCards(), total) << street;
        push(224, bet(5, 40, 2940, 4));
        // The hand is shown before the settlement, which needs its five chosen cards to know what
        // to highlight.
        if (street == "river") push(229, shown(5, {1, 14}, {1, 14, 0, 13, 27}, 3), 1.0);
        client->advance(0.5);
        shoot(shot(street));
        // After the river the settlement follows directly, with no round end in between.
        if (street != "river") push(231, roundEnd({160}), 0.5);
    }
    EXPECT_TRUE(seat(8).finalCard[0]->isVisible()) << "the shown hand";

    // Seat 5 (server seat 5, client 8) takes the pot with a full house: the celebration plays.
    client->peer().send(Conversation::Game, 230, settlement({{{5}, 160}}));
    ASSERT_TRUE(client->runUntil(
        [&] { return table()->animationPanel->getChildByTag(TableView::CARD_TYPE_ANIMATION_TAG) != nullptr; }, 0.5));
    // The winning five are 1, 14, 0, 13 and 27. Public slots 1 to 3 hold 0, 13 and 27 and stay
    // white; slot 4 holds 40 and turns grey. The public slots count from 1, but finalCard counts
    // from 0, so finalCard[1] is the 14.
    EXPECT_EQ(table()->t_card[4]->root()->getColor(), DZPai::GREY) << "not in the winning five";
    EXPECT_EQ(table()->t_card[1]->root()->getColor(), DZPai::WHITE);
    EXPECT_EQ(table()->t_card[3]->root()->getColor(), DZPai::WHITE);
    EXPECT_EQ(seat(8).finalCard[1]->root()->getColor(), DZPai::WHITE) << "a hole card of the five";
    client->advance(1.6);
    EXPECT_TRUE(table()->animationPanel->getChildByTag(TableView::FIREWORKS_TAG));
    shoot(shot("settlement"));
    // Together with the 1.6 s above this makes 3.8 s, just short of the clear at 4 s; the next 0.3
    // s go past it.
    client->advance(2.2);
    EXPECT_EQ(shownPublicCards(), 5) << "still paying out";
    client->advance(0.3);
    EXPECT_EQ(shownPublicCards(), 0) << "cleared 4 s after the settlement began";
    // The grey must go with the cards, or the next hand would be dealt into a dimmed slot.
    EXPECT_EQ(table()->t_card[4]->root()->getColor(), DZPai::WHITE);
    EXPECT_EQ(table()->animationPanel->getChildrenCount(), 0u);
}

// The second size doubles the first, so the layout has the same proportions at twice the scale.
INSTANTIATE_TEST_SUITE_P(Screens, TableHandTest,
                         ::testing::Values(std::make_pair(1136, 640), std::make_pair(2272, 1280)),
                         [](const auto& p) { return std::to_string(p.param.first); });

struct SettleCase {
    const char* name;
    std::vector<TableSceneTest::Pot> pots;
    // In the order of payment: the test takes the first entry as the first group and, where there
    // is a second step, the second entry as the next group.
    std::vector<std::pair<int, int64_t>> gains;  // client seat, money won
    double secondStep;                           // when the second group pays out; 0: one group
    double clears;                               // seconds until the table is cleared
};

TEST_F(TableSceneTest, SettlementPaysEachGroupInItsStep) {
    // One group clears after 4 s. Several share 5 s evenly, so the second is paid at 5 / 2 = 2.5 s
    // with two groups and at 5 / 3 = 1.67 s with three. Pots won by the same seat join into one
    // group: 300 and 100 to server seat 0 pay 400 at once. A split pot is one group as well, with
    // 150 for each winner.
    const std::vector<SettleCase> cases = {
        {"one pot, one winner", {{{2}, 300}}, {{5, 300}}, 0, 4.0},
        {"main pot and side pot, two winners", {{{2}, 300}, {{0}, 100}}, {{5, 300}, {3, 100}}, 2.5, 5.0},
        {"both pots to one seat", {{{0}, 300}, {{0}, 100}}, {{3, 400}}, 0, 4.0},
        {"a split pot", {{{2, 7}, 150}}, {{5, 150}, {1, 150}}, 0, 4.0},
        {"three groups", {{{2}, 300}, {{0}, 100}, {{7}, 50}}, {{5, 300}, {3, 100}, {1, 50}}, 5.0 / 3, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = seatedTable(2);
        // The public cards are there to be wiped: their count falling to 0 shows that the table
        // was cleared.
        for (int64_t code : {0, 13, 26, 39, 51}) t.add_publiccard(code);
        t.add_pots(300);
        enter(t);
        client->advance(0.5);
        std::map<int, int64_t> before;
        // Money is compared with what each winner had on entering, keyed by client seat, so the
        // cases need no absolute stacks.
        for (const auto& [s, m] : c.gains) before[s] = seat(s).userInfo()->money;
        const SettlementServerMsg msg = settlement(c.pots);
        client->peer().send(Conversation::Game, 230, msg);
        const auto& first = c.gains.front();
        // The first payment is the zero point for the times that follow, whatever the frame took
        // to arrive.
        ASSERT_TRUE(client->runUntil([&] { return seat(first.first).userInfo()->money != before[first.first]; }, 0.5));
        EXPECT_EQ(seat(first.first).userInfo()->money, before[first.first] + first.second);
        if (c.secondStep > 0) {
            const auto& second = c.gains[1];
            // Looks 0.1 s before the step and 0.1 s after it, so a payment that is early or late
            // by more than that fails.
            client->advance(c.secondStep - 0.1);
            EXPECT_EQ(seat(second.first).userInfo()->money, before[second.first]) << "before its step";
            client->advance(0.2);
            EXPECT_EQ(seat(second.first).userInfo()->money, before[second.first] + second.second);
        } else {
            // With a single group all the winners are paid in the same moment, so every gain is
            // already there.
            for (const auto& [s, m] : c.gains) EXPECT_EQ(seat(s).userInfo()->money, before[s] + m) << "seat " << s;
        }
        // An upper bound only, since some of the time has passed already; the next test checks the
        // clear from both sides.
        client->advance(c.clears + 0.2);
        EXPECT_EQ(shownPublicCards(), 0);
    }
}

TEST_F(TableSceneTest, SettlementClearsTheTableOnTime) {
    struct Case {
        const char* name;
        std::vector<TableSceneTest::Pot> pots;
        double clears;
    };
    // A settlement without pots has nothing to pay out and clears the table at once.
    for (const Case& c : {Case{"one group", {{{2}, 300}}, 4.0}, Case{"two groups", {{{2}, 300}, {{0}, 100}}, 5.0},
                          Case{"no pots at all", {}, 0.0}}) {
        SCOPED_TRACE(c.name);
        auto t = seatedTable(2);
        for (int64_t code : {0, 13, 26}) t.add_publiccard(code);
        enter(t);
        client->advance(0.2);
        const SettlementServerMsg msg = settlement(c.pots);
        client->peer().send(Conversation::Game, 230, msg);
        // The user enters with state 2, so a state of 0 shows that the settlement has been
        // handled. The null check comes first to keep the lambda from reading a record that is not
        // there.
        ASSERT_TRUE(client->runUntil([&] { return !model().getSelfInfo() || model().getSelfInfo()->state == 0; }, 1));
        if (c.clears > 0) {
            // Looks 0.15 s before the clear, then the 0.3 s below carry on to 0.15 s after it.
            // With no pots there is no time before the clear, and only the second look applies.
            client->advance(c.clears - 0.15);
            EXPECT_EQ(shownPublicCards(), 3) << "still paying out";
        }
        client->advance(0.3);
        EXPECT_EQ(shownPublicCards(), 0);
        EXPECT_TRUE(table()) << "the table stays up";
    }
}

// A hand dealt while the last settlement is still paying out: the settlement ends there, and its
// clear, due later, must not wipe the new hand.
TEST_F(TableSceneTest, AHandStartedDuringTheSettlementSurvivesItsClear) {
    auto t = seatedTable(2);
    for (int64_t code : {0, 13, 26}) t.add_publiccard(code);
    enter(t);
    client->advance(0.2);
    client->peer().send(Conversation::Game, 230, settlement({{{2}, 300}}));
    // Stops 1 s into a payout of one group, whose clear would be due at 4 s.
    client->advance(1.0);
    push(223, [] {
        SetBeginTexasGameServerMsg m;
        m.set_seat(5);
        m.set_bigblind(20);
        return m;
    }());
    push(224, bet(0, 20, 4980, 1));
    // Fatal on purpose: if the marker never appeared, its absence later would not show that the
    // old clear removed it.
    ASSERT_TRUE(table()->t_dealers[8]->isVisible());
    client->advance(4.0);  // past the old settlement's clear
    EXPECT_TRUE(table()->t_dealers[8]->isVisible()) << "the new hand's dealer marker was wiped";
    EXPECT_EQ(table()->t_bet[3]->getData(), 20) << "the new hand's blind was wiped";
}

TEST_F(TableSceneTest, TheOwnWinGreetsAndExperienceFollowsTheMoney) {
    auto t = seatedTable(2);
    for (int64_t code : {0, 13, 26, 39, 51}) t.add_publiccard(code);
    t.add_pots(300);
    enter(t);
    // Sent before the settlement, so the user's hand type is known when the win is drawn.
    push(229, shown(2, {1, 14}, {1, 14, 0, 13, 26}, 4));  // a flush: badge, no celebration
    GetExpInGameServerMsg exp;
    exp.set_nseat(2);
    exp.set_nexp(15);
    // The experience also comes ahead of the settlement and waits in the record: it reads 15 while
    // the money rises and 0 once it has been shown.
    push(240, exp);
    // Remembers how many sounds there were, so the search below covers only those played after the
    // settlement was sent.
    const size_t playedBefore = audio->playedEffects().size();
    client->peer().send(Conversation::Game, 230, settlement({{{2}, 300}}));
    EXPECT_TRUE(client->runUntil([&] { return table()->getChildByTag(TableView::WIN_PICTURE_TAG) != nullptr; }, 0.5))
        << "the win picture rises";
    EXPECT_FALSE(table()->animationPanel->getChildByTag(TableView::CARD_TYPE_ANIMATION_TAG));
    EXPECT_TRUE(visible(seat(5).winCardType));
    const auto played = audio->playedEffects();
    EXPECT_NE(std::find(played.begin() + static_cast<long>(playedBefore), played.end(),
                        std::string(DZSound::effectFile("MY_WINNING"))),
              played.end());
    EXPECT_EQ(seat(5).userInfo()->winExp, 15);
    client->advance(2.0);
    EXPECT_EQ(seat(5).userInfo()->winExp, 0) << "shown after the money rise";
    // The win picture removes itself within the 2 s; nothing in the test takes it away.
    EXPECT_FALSE(table()->getChildByTag(TableView::WIN_PICTURE_TAG));
}

struct BackCase {
    const char* name;
    int64_t ownState;  // -1: watching
    bool asks;
};

TEST_F(TableSceneTest, BackKeyAsksOnlyWhileTheUserPlaysTheHand) {
    for (const BackCase& c : {BackCase{"called", PlayerState::follow, true}, BackCase{"folded", PlayerState::fold, false},
                              BackCase{"watching", -1, false}}) {
        SCOPED_TRACE(c.name);
        // One client serves all the cases, so the count and the peer's record start afresh each
        // time; otherwise the checks for exactly one entry and one 236 would fail from the second
        // case on.
        RoomListStandIn::entered = 0;
        client->peer().clearRecord();
        if (c.ownState < 0)
            enter(tableMsg(-1, {player(0, P0, 5000)}));
        else
            enter(seatedTable(c.ownState));
        client->pressBack();
        client->advance(0.5);
        EXPECT_EQ(client->find("Layer_popup") != nullptr, c.asks);
        if (c.asks) {
            // Nothing may reach the server while the question is open; the 236 goes out only after
            // the confirming tap.
            EXPECT_TRUE(sentOf<QuitGameClientMsg>(236).empty());
            auto* words = dynamic_cast<eng::Label*>(client->find("Text_tishi"));
            ASSERT_TRUE(words);
            EXPECT_EQ(words->getString(), "牌局正在进行，现在离开将自动弃牌，确定要离开吗？");
            ASSERT_TRUE(client->tap("Button_queding"));
        }
        ASSERT_TRUE(client->runUntil([] { return RoomListStandIn::entered == 1; }, 2)) << "237 leaves";
        EXPECT_EQ(sentOf<QuitGameClientMsg>(236).size(), 1u);
        // A plain leave does not set the optional type at all, which is not the same as sending it
        // with a value of 0.
        EXPECT_FALSE(sentOf<QuitGameClientMsg>(236)[0].has_type());
        EXPECT_FALSE(model().isSitdown()) << "the model is reset";
    }
}

TEST_F(TableSceneTest, TheMenuOpensFromItsButtonAndItsBackEntryLeaves) {
    enter(tableMsg(-1, {player(0, P0, 5000)}));
    ASSERT_TRUE(client->tap("Button_menu"));
    client->advance(0.3);
    EXPECT_TRUE(client->find(TableBackButtonPanel::NAME) || client->find("Button_back"));
    // Opens a second menu over the first by calling the table directly, because the test needs two
    // at once to show that a single tap closes both.
    table()->showBackButtonPanel();
    client->advance(0.1);
    int menus = 0;
    // The cast gives null for other children, so each menu adds 1 and anything else adds 0.
    for (const auto& child : table()->getChildren()) menus += dynamic_cast<TableBackButtonPanel*>(child.get()) != nullptr;
    EXPECT_EQ(menus, 2);
    ASSERT_TRUE(client->tap("Panel_dealer"));
    client->advance(0.1);
    EXPECT_EQ(client->find("Button_back"), nullptr) << "a tap on the table closes every menu";

    // The user is only watching, so the back entry leaves without a question and sends a single
    // 236.
    ASSERT_TRUE(client->tap("Button_menu"));
    client->advance(0.3);
    ASSERT_TRUE(client->tap("Button_back"));
    ASSERT_TRUE(client->runUntil([] { return RoomListStandIn::entered == 1; }, 2));
    EXPECT_EQ(sentOf<QuitGameClientMsg>(236).size(), 1u);
}

TEST_F(TableSceneTest, LeavingStopsTheFiveSecondWarning) {
    enter(seatedTable(1));
    client->advance(0.6);  // the seats have faded in
    push(225, turn(2, 20, 0));
    ASSERT_TRUE(seat(5).isCD());
    // About 10.4 s into a turn of 15 s, so fewer than 5 s are left and the warning is sounding.
    client->advance(10.3);
    const eng::EffectHandle warning = TableRoleView::warningHandle();
    ASSERT_NE(warning, eng::NO_EFFECT);
    EXPECT_EQ(audio->effectState(warning), eng::EffectState::PLAYING);
    // The server's 237 ends the stay although the user asked for nothing, so the warning is
    // stopped by leaving itself and not by a button.
    QuitGameServerMsg quit;
    quit.set_result(1);
    push(237, quit);
    ASSERT_TRUE(client->runUntil([] { return RoomListStandIn::entered == 1; }, 1));
    EXPECT_NE(audio->effectState(warning), eng::EffectState::PLAYING);
    // The handle is static and outlives the table, so it has to be cleared along with the sound.
    EXPECT_EQ(TableRoleView::warningHandle(), eng::NO_EFFECT);
}

TEST_F(TableSceneTest, ReloginWithoutATableGoesToTheRoomList) {
    enter(seatedTable(3));
    // The login in boot() has sent a 201 already, so the test counts one more than before instead
    // of exactly one.
    const size_t logins = sentOf<LoginGameServerClientMsg>(201).size();
    raise(EVENT_COME_TO_FOREGROUND);
    ASSERT_TRUE(client->runUntil([] { return RoomListStandIn::entered == 1; }, 2)) << "202 says tableid 0";
    EXPECT_EQ(sentOf<LoginGameServerClientMsg>(201).size(), logins + 1);
}

TEST_F(TableSceneTest, ReloginAtATableWaitsForTheTableAgain) {
    // Changes the peer's running script, by reference, after the first login is done; only the
    // login started below gets the 202 that names table 7.
    auto& replies = client->peer().script(Conversation::Game).replies;
    for (auto& [cmd, frames] : replies)
        if (cmd == 201)
            for (auto& f : frames)
                if (f.id == 202) f.bodyJson = R"({"result": 1, "money": "200000", "tableid": 7, "guidestate": 1})";
    enter(seatedTable(3));
    const TableView* before = table();
    raise(EVENT_COME_TO_FOREGROUND);
    client->advance(1.0);
    // For a whole second the old table stays up and the room list is not entered: the client is
    // waiting for a new 221.
    EXPECT_EQ(table(), before);
    EXPECT_EQ(RoomListStandIn::entered, 0);
    enter(seatedTable(3));
    EXPECT_NE(table(), before) << "the refresh builds a fresh table";
    EXPECT_TRUE(sentOf<BecomePlayerClientMsg>(234).empty());
}

TEST_F(TableSceneTest, APropFliesBetweenSeatedPlayers) {
    enter(seatedTable(1));
    BuyActionItemResultServerMsg prop;
    prop.set_nresult(1);
    prop.set_nbuyerid(ME);
    prop.set_nuserid(P5);
    prop.set_nitemid(2);
    // From the user at client seat 5 to the player at client seat 8. Polled from the send, because
    // the animation lasts only a short while and is gone 1.2 s after it was first seen.
    client->peer().send(Conversation::Game, 239, prop);
    EXPECT_TRUE(client->runUntil([&] { return table()->getChildByTag(TableView::ITEM_ANIMATION_TAG) != nullptr; }, 1))
        << "the cheers land on seat 8";
    const auto played = audio->playedEffects();
    EXPECT_EQ(played.back(), DZSound::effectFile("CHAT_CHEERS"));
    client->advance(1.2);
    EXPECT_FALSE(table()->getChildByTag(TableView::ITEM_ANIMATION_TAG));

    prop.set_nuserid(99999);  // nobody at the table
    // A receiver whose id matches no seat has no place to fly to, so the prop is dropped without
    // an animation.
    push(239, prop, 0.6);
    EXPECT_FALSE(table()->getChildByTag(TableView::ITEM_ANIMATION_TAG));
}

TEST_F(TableSceneTest, TheHandRankingHelpSlidesInAndOut) {
    enter(tableMsg(-1, {player(0, P0, 5000)}));
    ASSERT_TRUE(client->tap("Button_tps"));
    client->advance(0.4);
    EXPECT_TRUE(table()->isPaiTpsOpen());
    ASSERT_NE(client->find("Sprite_paiTps"), nullptr);
    EXPECT_NEAR(client->find("Sprite_paiTps")->getPositionX(), 0, 0.5);
    shoot("felt-table-help-1136.png");
    // A tap beside the picture closes the help. The node is removed and not merely hidden, which
    // is why find() must return null afterwards.
    client->tapAt({900, 300});
    client->advance(0.5);
    EXPECT_FALSE(table()->isPaiTpsOpen());
    EXPECT_EQ(client->find("Sprite_paiTps"), nullptr);
}

// Frames that would index a seat, card or pot beyond the table are dropped; the table stays as it was.
TEST_F(TableSceneTest, OutOfRangeFramesFromTheServerAreIgnored) {
    // Every bad frame meets the same running table, so damage done by one would show in the checks
    // of the next.
    enter(seatedTable(1));
    const TableView* t = table();
    PlayerBetServerMsg badBet = bet(9, 20, 100, 3);
    PlayerCanOperationClientMsg badTurn = turn(-1, 20, 0);
    PublishCardServerMsg badShow = shown(12, {1, 2}, {}, 3);
    SettlementServerMsg badWinner = settlement({{{9}, 100}});
    // All ten pots are small but valid amounts; it is their number that goes beyond the table.
    EndOfTurnServerMsg tenPots;
    for (int i = 0; i < 10; ++i) tenPots.add_jackpot(10);
    DealCardServerMsg sixCards = deal(0, {0, 1, 2, 3, 4, 5});
    DealCardServerMsg badCode = deal(1, {60, 61});
    PublishCardServerMsg badType = shown(2, {1, 2}, {1, 2}, 40);
    struct Case {
        const char* name;
        uint16_t id;
        // The base class pointer lets frames of different types share one list. The messages are
        // locals of the test and outlive the loop that sends them.
        const google::protobuf::Message* msg;
    };
    for (const Case& c : {Case{"bet at seat 9", 224, &badBet}, Case{"turn of seat -1", 225, &badTurn},
                          Case{"hand shown at seat 12", 229, &badShow}, Case{"winner at seat 9", 230, &badWinner},
                          Case{"ten pots", 231, &tenPots}, Case{"six public cards", 228, &sixCards},
                          Case{"card codes 60 and 61", 228, &badCode}, Case{"hand type 40", 229, &badType}}) {
        SCOPED_TRACE(c.name);
        client->peer().send(Conversation::Game, c.id, *c.msg);
        client->advance(0.5);
        EXPECT_EQ(table(), t);
        EXPECT_EQ(shownPublicCards(), 0);
        // A frame that is partly valid must be dropped whole: had the first of the ten pots been
        // stored, this would read 10.
        EXPECT_EQ(table()->t_pond[1]->getData(), 0);
        // TearDown() checks the errors as well, but here a failure carries the name of the frame
        // that caused it.
        EXPECT_TRUE(client->errors().empty()) << client->errors().front().message;
    }
}

}  // namespace
}  // namespace felt::test
