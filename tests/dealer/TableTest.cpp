// The betting rules of the table: blinds and the button, the minimum raise, short all-ins, side
// pots, split pots, refused actions and players leaving in the middle of a hand.
#include "Bot.h"
#include "DealerFixture.h"
#include "HandEvaluator.h"

namespace felt::dealer::test {
namespace {

// With two players the button is also the small blind. That reverses the order after the flop,
// where the seat left of the button, here the big blind, opens.
TEST_F(TableTest, HeadsUpTheButtonPostsTheSmallBlindAndActsFirstBeforeTheFlopOnly) {
    seat({{2, 1000}, {6, 1000}});
    start();
    auto started = eventsOf<ev::HandStarted>(events);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].button, 2);
    EXPECT_EQ(started[0].smallBlind, 2);
    EXPECT_EQ(started[0].bigBlind, 6);
    auto blinds = eventsOf<ev::ChipsIn>(events);
    ASSERT_EQ(blinds.size(), 2u);
    EXPECT_EQ(blinds[0].seat, 2);
    EXPECT_EQ(blinds[0].added, 5);
    EXPECT_EQ(blinds[1].seat, 6);
    EXPECT_EQ(blinds[1].added, 10);
    EXPECT_EQ(table.actor(), 2);
    // The big blind of 10 less the 5 already posted.
    EXPECT_EQ(table.legal(2).toCall, 5);
    play(2, Op::Call);
    EXPECT_EQ(table.actor(), 6);
    // A call does not end the first round: the big blind has matched the bet but still gets a
    // turn, and only the check brings the flop.
    EXPECT_TRUE(table.legal(6).canCheck);
    play(6, Op::Check);
    EXPECT_EQ(table.board().size(), 3u);
    EXPECT_EQ(table.actor(), 6);  // after the flop the big blind speaks first
    play(6, Op::Fold);
    auto settled = eventsOf<ev::Settled>(events);
    ASSERT_EQ(settled.size(), 1u);
    ASSERT_EQ(settled[0].pots.size(), 1u);
    // Both players have put in 10. The hand ends by a fold, so no cards are shown.
    EXPECT_EQ(settled[0].pots[0].amount, 20);
    EXPECT_EQ(settled[0].pots[0].winners, std::vector<int>{2});
    EXPECT_TRUE(eventsOf<ev::Shown>(events).empty());

    // Without this the lookups at index 0 would still find the first hand's start.
    events.clear();
    start();
    EXPECT_EQ(eventsOf<ev::HandStarted>(events)[0].button, 6);
    EXPECT_EQ(eventsOf<ev::HandStarted>(events)[0].smallBlind, 6);
    EXPECT_EQ(table.actor(), 6);
}

// The empty seats between 0, 3 and 7 are skipped. With three players the seat after the big blind
// is the button again, so the first and last columns agree.
TEST_F(TableTest, ThreeOrMoreTheBlindsSitLeftOfTheButtonAndTheButtonMoves) {
    seat({{0, 1000}, {3, 1000}, {7, 1000}});
    const int expect[][4] = {{0, 3, 7, 0}, {3, 7, 0, 3}, {7, 0, 3, 7}};  // button, sb, bb, first to act
    for (const auto& e : expect) {
        events.clear();
        start();
        const auto s = eventsOf<ev::HandStarted>(events).at(0);
        EXPECT_EQ(s.button, e[0]);
        EXPECT_EQ(s.smallBlind, e[1]);
        EXPECT_EQ(s.bigBlind, e[2]);
        EXPECT_EQ(table.actor(), e[3]);
        // The actor is read again for each fold: first the button goes, then the small blind, and
        // the big blind is left alone, which ends the hand.
        play(table.actor(), Op::Fold);
        play(table.actor(), Op::Fold);
        EXPECT_FALSE(table.inHand());
    }
}

// The amount given to Raise, like minRaise, is the chips added now, not the total reached. A seat
// with a blind in therefore needs less than the new level of the bet.
TEST_F(TableTest, ARaiseMustAtLeastMatchTheLastRaise) {
    seat({{0, 1000}, {1, 1000}, {2, 1000}});
    start();
    EXPECT_EQ(table.legal(0).minRaise, 20);  // to 20: a raise of one big blind
    EXPECT_EQ(act(0, Op::Raise, 19), ActResult::Illegal);
    play(0, Op::Raise, 30);                   // to 30: raised by 20
    EXPECT_EQ(table.legal(1).minRaise, 45);  // to 50, less the 5 already in
    EXPECT_EQ(act(1, Op::Raise, 44), ActResult::Illegal);
    // Seat 1 goes from 5 to 50, again a raise of 20, so the next raise must reach 70. Seat 2
    // already has 10 in and needs 60.
    play(1, Op::Raise, 45);
    EXPECT_EQ(table.legal(2).minRaise, 60);  // to 70
    play(2, Op::Call);
    play(0, Op::Call);
    ASSERT_EQ(table.board().size(), 3u);
    // Three players with 50 each.
    EXPECT_EQ(table.pots(), std::vector<int64_t>{150});
    // A bet on a new street is at least the big blind.
    EXPECT_EQ(table.legal(table.actor()).minRaise, 10);
    EXPECT_EQ(act(table.actor(), Op::Raise, 9), ActResult::Illegal);
}

// The bet went from 10 to 30, so a full raise must reach 50. An all-in to 45 falls short, and the
// players who have already acted may only call or fold; an all-in to 60 gives them the right to
// raise again.
TEST_F(TableTest, AShortAllInDoesNotReopenTheBettingButAFullOneDoes) {
    struct Case {
        int64_t bigBlindStack;
        bool reopens;
    } cases[] = {{45, false}, {60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bigBlindStack);
        // A new table for each case, so the button, the stacks and the bets start afresh.
        Table t{Blinds{5, 10}, 1};
        ASSERT_TRUE(t.sit(0, 1, 1000) && t.sit(1, 2, 1000) && t.sit(2, 3, c.bigBlindStack));
        ASSERT_TRUE(t.startHand());
        ASSERT_EQ(t.act(0, Op::Raise, 30), ActResult::Ok);
        ASSERT_EQ(t.act(1, Op::Call), ActResult::Ok);
        ASSERT_EQ(t.act(2, Op::AllIn), ActResult::Ok);  // to 45 (raised by 15) or 60 (by 30)
        ASSERT_EQ(t.actor(), 0);
        EXPECT_EQ(t.legal(0).mayRaise, c.reopens);
        // Seat 0 already has 30 in, so it owes 15 or 30.
        EXPECT_EQ(t.legal(0).toCall, c.bigBlindStack - 30);
        if (!c.reopens) {
            EXPECT_EQ(t.act(0, Op::Raise, 200), ActResult::Illegal);
            // All-in is refused too: with 970 behind and 15 to call it would be a raise under
            // another name.
            EXPECT_EQ(t.act(0, Op::AllIn), ActResult::Illegal);
            ASSERT_EQ(t.act(0, Op::Call), ActResult::Ok);
            EXPECT_FALSE(t.legal(1).mayRaise);
            ASSERT_EQ(t.act(1, Op::Call), ActResult::Ok);
            // The second call closes the round. Two players still have chips, so play goes on to
            // the flop with the big blind all in.
            EXPECT_EQ(t.board().size(), 3u);
        } else {
            EXPECT_EQ(t.legal(0).minRaise, 60);  // to 90: the all-in raised by 30
            EXPECT_EQ(t.act(0, Op::Raise, 60), ActResult::Ok);
        }
    }
}

// The dealt cards give seat 1 aces, seat 2 kings, seat 3 queens and seat 0 only a high card, so
// the shortest stack has the best hand and each pot goes to a different seat. The text holds 8
// hole cards and 5 board cards, with none burnt between streets.
TEST_F(TableTest, ThreeAllInsMakeSidePotsEachWonByItsBestHand) {
    seat({{0, 1000}, {1, 100}, {2, 200}, {3, 300}});
    // Hole cards one at a time from the small blind (1, 2, 3, 0), twice; then the board.
    start("As Ks Qs 3h Ad Kd Qd 5s 2c 7d 9h Js 4c");
    // Seat 3 acts first, left of the big blind. Every player ends up with as much in as his stack
    // allows, up to 300: seats 0 and 3 put in 300, seat 2 puts in 200 and seat 1 puts in 100.
    play(3, Op::AllIn);
    play(0, Op::Call);
    play(1, Op::AllIn);
    play(2, Op::AllIn);
    EXPECT_FALSE(table.inHand());
    EXPECT_EQ(eventsOf<ev::Board>(events).size(), 3u);  // run out street by street
    auto rounds = eventsOf<ev::RoundOver>(events);
    // One for each betting round, although no one could act after the first.
    ASSERT_EQ(rounds.size(), 4u);
    // Each pot takes one layer of 100: four players make 400, three make 300 and two make 200.
    EXPECT_EQ(rounds[0].pots, (std::vector<int64_t>{400, 300, 200}));
    auto shown = eventsOf<ev::Shown>(events);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].seat, 1);
    EXPECT_EQ(shown[0].type, ONE_PAIR);
    EXPECT_EQ(shown[3].type, HIGH_CARD);
    const auto s = eventsOf<ev::Settled>(events).at(0);
    ASSERT_EQ(s.pots.size(), 3u);
    EXPECT_EQ(s.pots[0].seats, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(s.pots[0].winners, std::vector<int>{1});
    EXPECT_EQ(s.pots[0].amount, 400);
    EXPECT_EQ(s.pots[1].seats, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(s.pots[1].winners, std::vector<int>{2});
    EXPECT_EQ(s.pots[2].seats, (std::vector<int>{0, 3}));
    EXPECT_EQ(s.pots[2].winners, std::vector<int>{3});
    EXPECT_EQ(s.pots[2].amount, 200);
    // Seat 0 loses 300 of its 1000; the others hold just the pot they won.
    const int64_t stacks[] = {700, 400, 300, 200};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table.seat(i).stack, stacks[i]) << i;
}

TEST_F(TableTest, AnUncalledBetComesBackAsItsOwnPot) {
    seat({{0, 1000}, {1, 1000}, {2, 300}});
    start();
    play(0, Op::Raise, 500);
    play(1, Op::Fold);
    play(2, Op::AllIn);
    const auto s = eventsOf<ev::Settled>(events).at(0);
    ASSERT_EQ(s.pots.size(), 2u);
    // Seat 2 can match only 300 of the 500, so the contested pot is 300 + 300 plus the folded
    // small blind of 5. The 200 left over has one contributor, who gets it back whatever the cards
    // are.
    EXPECT_EQ(s.pots[0].amount, 605);
    EXPECT_EQ(s.pots[1].amount, 200);
    EXPECT_EQ(s.pots[1].winners, std::vector<int>{0});
    // The deck is not stacked, so the winner of the first pot is left open and only the sum of the
    // stacks is checked.
    EXPECT_EQ(table.seat(0).stack + table.seat(1).stack + table.seat(2).stack, 2300);
}

// Blinds of 3 and 6 make the pot odd: two players with 6 each and the folded 3 give 15.
TEST_F(TableTest, ASplitPotGivesTheOddChipToTheFirstWinnerLeftOfTheButton) {
    table.setBlinds({3, 6});
    seat({{0, 100}, {1, 100}, {2, 100}});
    // The board is a royal flush: seats 0 and 2 share it.
    start("2c 3c 4d 2d 3d 4h As Ks Qs Js Ts");
    play(0, Op::Call);
    play(1, Op::Fold);
    play(2, Op::Check);
    while (table.inHand()) play(table.actor(), Op::Check);
    const auto s = eventsOf<ev::Settled>(events).at(0);
    ASSERT_EQ(s.pots.size(), 1u);
    EXPECT_EQ(s.pots[0].amount, 15);
    // Winners are listed in order from the left of the button at seat 0, so seat 2 comes before
    // seat 0 and takes the chip that 15 / 2 leaves over.
    EXPECT_EQ(s.pots[0].winners, (std::vector<int>{2, 0}));
    EXPECT_EQ(s.won[2], 8);
    EXPECT_EQ(s.won[0], 7);
    for (const auto& shown : eventsOf<ev::Shown>(events)) EXPECT_EQ(shown.type, ROYAL_FLUSH);
    // Each paid 6 in: 100 - 6 + 8 = 102 here and 100 - 6 + 7 = 101 for seat 0.
    EXPECT_EQ(table.seat(2).stack, 102);
    EXPECT_EQ(table.seat(0).stack, 101);
}

TEST_F(TableTest, InvalidActionsAreRefusedAndChangeNothing) {
    EXPECT_EQ(table.act(0, Op::Check), ActResult::NoHand);
    seat({{0, 1000}, {1, 1000}, {2, 1000}});
    start();
    // Drops the events of the deal, so the list stays empty only if the refused actions produce
    // none.
    events.clear();
    // The turn is checked before the action itself: seat 1's call and a fold from the empty seat 5
    // both get NotYourTurn, while the rows for seat 0, whose turn it is, get Illegal.
    struct Case {
        int seat;
        Op op;
        int64_t amount;
        ActResult want;
    } cases[] = {
        {1, Op::Call, 0, ActResult::NotYourTurn},
        {5, Op::Fold, 0, ActResult::NotYourTurn},
        {0, Op::Check, 0, ActResult::Illegal},      // facing the big blind
        {0, Op::Raise, 5, ActResult::Illegal},      // below the least raise
        {0, Op::Raise, 1001, ActResult::Illegal},   // more than the stack
        {0, Op::Raise, -20, ActResult::Illegal},
        {0, static_cast<Op>(9), 0, ActResult::Illegal},
    };
    for (const auto& c : cases) EXPECT_EQ(act(c.seat, c.op, c.amount), c.want) << c.seat << " " << int(c.op);
    EXPECT_TRUE(events.empty());
    // The turn and the stack are as before, and the same seat can still make a proper call.
    EXPECT_EQ(table.actor(), 0);
    EXPECT_EQ(table.seat(0).stack, 1000);
    play(0, Op::Call);
    play(1, Op::Call);
    EXPECT_EQ(act(2, Op::Call), ActResult::Illegal);  // nothing to call: the big blind checks
    // A timeout checks when that costs nothing and folds when there is a bet to meet, as seat 0
    // finds after the raise.
    EXPECT_EQ(table.timeoutOp(2), Op::Check);
    play(2, Op::Raise, 10);
    EXPECT_EQ(table.timeoutOp(0), Op::Fold);
}

// Covers leaving out of turn and leaving on one's own turn.
TEST_F(TableTest, APlayerWhoStandsUpFoldsTakesHisStackAndFreesTheSeatAtTheEnd) {
    seat({{0, 1000}, {1, 1000}, {2, 1000}});
    start();
    // Standing up returns only the chips still behind, 1000 less the blind of 5. The seat counts
    // as occupied until the hand is over, and the turn does not move, since seat 1 was not the one
    // to act.
    EXPECT_EQ(table.stand(1), 995);  // the small blind stays in the pot
    EXPECT_TRUE(table.seat(1).occupied);
    EXPECT_EQ(table.actor(), 0);
    play(0, Op::Fold);  // the big blind wins both blinds
    const auto s = eventsOf<ev::Settled>(events).at(0);
    // Only the blinds are in, 5 + 10, and the 5 of the player who left goes to the winner with
    // them.
    EXPECT_EQ(s.pots.at(0).amount, 15);
    EXPECT_EQ(s.pots.at(0).winners, std::vector<int>{2});
    ASSERT_EQ(eventsOf<ev::SeatFreed>(events).size(), 1u);
    EXPECT_EQ(eventsOf<ev::SeatFreed>(events)[0].seat, 1);
    EXPECT_FALSE(table.seat(1).occupied);

    // The player to act leaves: the turn passes on.
    ASSERT_TRUE(table.sit(4, 9, 500));
    start();
    const int first = table.actor();
    // Read before the call, to compare with what stand pays out. Three players were dealt in, so
    // two remain and the hand continues.
    const int64_t stack = table.seat(first).stack;
    EXPECT_EQ(table.stand(first), stack);
    EXPECT_NE(table.actor(), first);
    EXPECT_TRUE(table.inHand());
}

TEST(Dealer, TheSameSeedDealsTheSameHands) {
    Rng rng(1);
    // Pinned so a port or a compiler change that alters the shuffle shows here.
    EXPECT_EQ(rng.next(), 0xb3f2af6d0fc710c5ULL);
    // Collects the hole cards of five hands at three seats. They are read right after the deal,
    // and the hand is then finished with timeout moves, which involve no chance of their own, so
    // the seed alone makes the difference.
    auto deal = [](uint64_t seed) {
        Table t{Blinds{5, 10}, seed};
        // Stacks deep enough that blinds and checks cannot empty one within five hands.
        for (int s : {0, 4, 8}) t.sit(s, s, 100000);
        std::vector<int> seen;
        for (int h = 0; h < 5; ++h) {
            t.startHand();
            for (int s : {0, 4, 8}) seen.insert(seen.end(), t.seat(s).hole.begin(), t.seat(s).hole.end());
            while (t.inHand()) t.act(t.actor(), t.timeoutOp(t.actor()));
        }
        return seen;
    };
    EXPECT_EQ(deal(42), deal(42));
    EXPECT_NE(deal(42), deal(43));
}

// Plays 2000 hands with fixed seeds, so a failure comes back at the same hand and seat.
TEST(Dealer, BotsOnlyMakeLegalActionsAndNoChipIsLostOrMade) {
    Table t{Blinds{10, 20}, 7};
    Rng rng(7);
    int64_t total = 0;
    for (int s = 0; s < 6; ++s) {
        // Gives seats 0, 1, 3, 4, 6 and 7, leaving gaps for the turn and the blinds to pass over.
        // The stacks differ, from 2000 to 4500, so that all-ins can make side pots.
        ASSERT_TRUE(t.sit(s + s / 2, s, 2000 + 500 * s));
        total += 2000 + 500 * s;
    }
    int showdowns = 0, sidePots = 0;
    for (int hand = 0; hand < 2000; ++hand) {
        for (int s = 0; s < SEATS; ++s)
            if (t.seat(s).occupied && t.seat(s).stack == 0) {
                // A broke player is refilled between hands to keep all six in play. The chips are
                // new, so the expected total has to grow with them or the check below would fail.
                t.addChips(s, 2000);
                total += 2000;
            }
        ASSERT_TRUE(t.startHand());
        while (t.inHand()) {
            const int a = t.actor();
            // The bots draw from their own generator, apart from the one seeded inside the table.
            const Decision d = Bot::decide(t, a, rng);
            ASSERT_EQ(t.act(a, d.op, d.amount), ActResult::Ok) << "hand " << hand << " seat " << a;
        }
        for (const auto& e : t.takeEvents()) {
            // Shown comes once per player, so this counts hands turned over rather than deals that
            // reached a showdown.
            if (std::holds_alternative<ev::Shown>(e)) ++showdowns;
            // An uncalled bet that comes back as its own pot counts here too.
            if (const auto* s = std::get_if<ev::Settled>(&e); s && s->pots.size() > 1) ++sidePots;
        }
        // The stacks add up to the total only once the hand is settled; during it, part of the
        // chips are in the pot.
        int64_t now = 0;
        for (int s = 0; s < SEATS; ++s) now += t.seat(s).stack;
        ASSERT_EQ(now, total) << "hand " << hand;
    }
    // The bots do get to showdowns and all-ins, so the rules above were exercised.
    EXPECT_GT(showdowns, 100);
    EXPECT_GT(sidePots, 5);
}

}  // namespace
}  // namespace felt::dealer::test
