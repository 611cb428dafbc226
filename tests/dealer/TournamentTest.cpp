// A tournament's entrants: seating at sign-up and at the start, places when players go out, table
// breaks and balancing, and whole bot tournaments played on real tables that must keep every chip
// and give every place once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "BlindSchedule.h"
#include "Bot.h"
#include "Table.h"
#include "Tournament.h"

namespace felt::dealer::test {
namespace {

// Entry i is the number of players at table i. Tables without players stay in the list as 0, so an
// index is still a table number after a break, as in {0, 9, 9} once table 0 has emptied.
std::vector<int> counts(const Tournament& t) {
    std::vector<int> out;
    for (int i = 0; i < t.tableCount(); ++i) out.push_back(static_cast<int>(t.playersAt(i).size()));
    return out;
}

// Every player still in sits at one seat, no seat holds two.
void expectSeatsSound(const Tournament& t, const std::vector<int64_t>& players) {
    std::set<std::pair<int, int>> taken;
    for (int64_t p : players) {
        // A place of 0 means the player is still in. Players who are out have no seat to check.
        if (t.placeOf(p) != 0) continue;
        const Spot s = t.spotOf(p);
        ASSERT_GE(s.table, 0) << p;
        EXPECT_TRUE(taken.insert({s.table, s.seat}).second) << "two at table " << s.table << " seat " << s.seat;
        // The seat is checked from both sides: the player's own spot names a table, and that
        // table's list must name the player.
        const auto at = t.playersAt(s.table);
        EXPECT_NE(std::find(at.begin(), at.end(), p), at.end()) << p;
    }
}

TEST(Tournament, TheStartUsesTheTablesTheEntrantsNeedWithinOneOfEachOther) {
    struct Case {
        int entrants;
        // With nine seats a table this is entrants / 9 rounded up: 18 fill two tables exactly, the
        // 19th needs a third.
        int tablesInPlay;
    } cases[] = {{2, 1}, {9, 1}, {10, 2}, {18, 2}, {19, 3}, {20, 3}, {27, 3}};
    for (const auto& c : cases) {
        Tournament t(3, 7);
        std::vector<int64_t> players;
        for (int i = 0; i < c.entrants; ++i) {
            players.push_back(100 + i);
            ASSERT_TRUE(t.join(players.back())) << c.entrants;
        }
        t.start(1000);
        EXPECT_EQ(t.tablesInPlay(), c.tablesInPlay) << c.entrants;
        std::vector<int> n;
        // Tables left empty by the start are skipped. With 2 entrants two of the three hold
        // nobody, and counting them would make the smallest table 0 and the spread 2.
        for (int x : counts(t))
            if (x > 0) n.push_back(x);
        // For 20 entrants only 7, 7 and 6 pass: they add up to 20 and differ by at most one.
        EXPECT_LE(*std::max_element(n.begin(), n.end()) - *std::min_element(n.begin(), n.end()), 1) << c.entrants;
        EXPECT_EQ(std::accumulate(n.begin(), n.end(), 0), c.entrants);
        expectSeatsSound(t, players);
        for (int64_t p : players) EXPECT_EQ(t.chipsOf(p), 1000);
    }
}

TEST(Tournament, SignUpIsRefusedWhenFullTwiceOrStartedAndADropFreesTheSeat) {
    Tournament t(1, 3);
    for (int64_t p = 1; p <= 9; ++p) ASSERT_TRUE(t.join(p));
    EXPECT_FALSE(t.join(10));  // full
    EXPECT_FALSE(t.join(3));   // already in
    EXPECT_FALSE(t.join(0));   // nobody
    // Read before the drop, while player 4 still has a spot. With eight of nine seats taken
    // afterwards, the freed seat is the only one player 10 can be given, whatever the seed.
    const Spot freed = t.spotOf(4);
    EXPECT_TRUE(t.drop(4));
    EXPECT_FALSE(t.drop(4));
    EXPECT_FALSE(t.isEntrant(4));
    const auto again = t.join(10);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, freed);
    t.start(500);
    EXPECT_FALSE(t.drop(10));
    EXPECT_FALSE(t.join(11));
}

TEST(Tournament, PlayersOutInOneHandArePlacedBySmallerStackBeforeTheHandAndTheLastIsFirst) {
    Tournament t(1, 1);
    for (int64_t p : {1, 2, 3, 4}) t.join(p);
    t.start(1000);
    // Nobody is at 0, so nobody goes out, but the report still matters: these stacks give the
    // ranks below, and they are the stacks "before the hand" that order the three players who go
    // out in the next one.
    EXPECT_TRUE(t.handEnded(0, {{1, 1500}, {2, 500}, {3, 1200}, {4, 800}}).empty());
    EXPECT_EQ(t.rankOf(1), 1);
    EXPECT_EQ(t.rankOf(3), 2);
    EXPECT_EQ(t.rankOf(2), 4);
    // All three lose to player 1 at once: 500 before finishes below 800, below 1200.
    const auto busts = t.handEnded(0, {{1, 4000}, {2, 0}, {3, 0}, {4, 0}});
    // Fatal on a mismatch, because the loop below indexes three entries.
    ASSERT_EQ(busts.size(), 3u);
    // Worst place first, the order in which the players out are returned. Four were in, so the
    // places handed out are 4, 3 and 2.
    const std::pair<int64_t, int> expect[] = {{2, 4}, {4, 3}, {3, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(busts[i].player, expect[i].first);
        EXPECT_EQ(busts[i].place, expect[i].second);
        EXPECT_EQ(t.placeOf(expect[i].first), expect[i].second);
    }
    // One player left ends the tournament, and that player gets place 1 without any further
    // report.
    EXPECT_TRUE(t.over());
    EXPECT_EQ(t.winner(), 1);
    EXPECT_EQ(t.placeOf(1), 1);
    EXPECT_EQ(t.standings(), (std::vector<int64_t>{1, 3, 4, 2}));
    // Reported again, nobody is placed twice.
    EXPECT_TRUE(t.handEnded(0, {{1, 4000}, {2, 0}}).empty());
}

TEST(Tournament, AReportIsReadOnlyForThePlayersOfThatTable) {
    Tournament t(2, 5);
    for (int64_t p = 1; p <= 12; ++p) t.join(p);
    t.start(1000);
    // One player from each table, taken from the tournament because the seating depends on the
    // seed.
    const int64_t elsewhere = t.playersAt(1).front();
    const int64_t here = t.playersAt(0).front();
    // Table 0 reports one of its own players, one who sits at table 1 and an id that never joined.
    // Only the first may go out, in place 12 because twelve were still in.
    const auto busts = t.handEnded(0, {{here, 0}, {elsewhere, 0}, {99, 0}});
    ASSERT_EQ(busts.size(), 1u);
    EXPECT_EQ(busts[0].player, here);
    EXPECT_EQ(busts[0].place, 12);
    EXPECT_EQ(t.placeOf(elsewhere), 0);
    EXPECT_EQ(t.left(), 11);
}

TEST(Tournament, ATableBreaksWhenTheOthersHaveRoomAndABigTableGivesPlayersToTheSmallest) {
    Tournament t(3, 11);
    std::vector<int64_t> players;
    for (int64_t p = 1; p <= 20; ++p) {
        players.push_back(p);
        t.join(p);
    }
    t.start(1000);
    ASSERT_EQ(t.tablesInPlay(), 3);
    // Two out at table 0 leave 18: room for all at two tables, so table 0 breaks between hands.
    auto at0 = t.playersAt(0);
    std::vector<std::pair<int64_t, int64_t>> stacks;
    for (size_t i = 0; i < at0.size(); ++i) stacks.emplace_back(at0[i], i < 2 ? 0 : 1000);
    ASSERT_EQ(t.handEnded(0, stacks).size(), 2u);
    ASSERT_EQ(t.left(), 18);
    const auto moves = t.rebalance(0);
    EXPECT_EQ(moves.size(), at0.size() - 2);
    for (const auto& m : moves) {
        EXPECT_EQ(m.from.table, 0);
        EXPECT_NE(m.to.table, 0);
        // The tournament has already moved the player in its own seating when rebalance returns.
        // The list tells the caller what to repeat on the real tables.
        EXPECT_EQ(t.spotOf(m.player), m.to);
    }
    EXPECT_EQ(counts(t), (std::vector<int>{0, 9, 9}));
    expectSeatsSound(t, players);
    EXPECT_TRUE(t.rebalance(1).empty());

    // Four out at table 2 (9 against 5): table 1 gives two, one at a time, to stay within one.
    auto at2 = t.playersAt(2);
    // The vector still holds table 0's report and is used again for table 2.
    stacks.clear();
    for (size_t i = 0; i < at2.size(); ++i) stacks.emplace_back(at2[i], i < 4 ? 0 : 1000);
    ASSERT_EQ(t.handEnded(2, stacks).size(), 4u);
    EXPECT_TRUE(t.rebalance(2).empty());  // the smaller table gives nobody
    // The tables stand at 9 and 5. One move makes 8 and 6, still two apart, and the second makes 7
    // and 7. The 14 players left cannot fit at one table, so no table breaks here.
    EXPECT_EQ(t.rebalance(1).size(), 2u);
    EXPECT_EQ(counts(t), (std::vector<int>{0, 7, 7}));
    expectSeatsSound(t, players);
}

// Whole tournaments on real tables with bots: hands in turn at every table in play, the blinds by
// the clock (30 s a hand), players out stood up, moves carried out between hands.
TEST(Tournament, BotTournamentsKeepEveryChipAndGiveEveryPlaceOnce) {
    struct Case {
        int entrants, tables;
        // Feeds the tournament, the tables and the bots, so a failing case can be played again
        // exactly.
        uint64_t seed;
    } cases[] = {{9, 1, 1}, {9, 1, 2}, {20, 3, 3}, {20, 3, 4}, {27, 3, 5}, {12, 2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE("entrants " + std::to_string(c.entrants) + " seed " + std::to_string(c.seed));
        const int64_t chips = 1500;
        Tournament t(c.tables, c.seed);
        std::vector<int64_t> players;
        for (int i = 0; i < c.entrants; ++i) {
            players.push_back(1000 + i);
            ASSERT_TRUE(t.join(players.back()));
        }
        std::vector<Table> tables;
        // Each table gets a seed of its own, 93, 94 and 95 for seed 3, so the tables do not play
        // the same hands.
        for (int i = 0; i < c.tables; ++i) tables.emplace_back(Blinds{10, 20}, c.seed * 31 + static_cast<uint64_t>(i));
        // Players sit down where sign-up put them, before start() is called. The moves start()
        // returns lead away from those seats, and carryOut has to find the players there.
        for (int i = 0; i < c.tables; ++i)
            for (int64_t p : t.playersAt(i)) tables[static_cast<size_t>(i)].sit(t.spotOf(p).seat, p, chips);
        // Carries the tournament's moves over to the real tables. The stack that stand() returns
        // goes straight into sit(), so a move can neither make nor lose chips.
        auto carryOut = [&](const std::vector<Move>& moves) {
            for (const auto& m : moves) {
                const int64_t stack = tables[static_cast<size_t>(m.from.table)].stand(m.from.seat);
                ASSERT_TRUE(tables[static_cast<size_t>(m.to.table)].sit(m.to.seat, m.player, stack));
            }
        };
        carryOut(t.start(chips));
        const auto blinds = BlindSchedule::rising({10, 20}, 300);
        Rng rng(c.seed);
        int hands = 0, inPlay = t.tablesInPlay();
        while (!t.over()) {
            ASSERT_LT(hands, 20000) << "no end";
            // Also stops in mid-round when the tournament ends, so no table is played after the
            // last player is known.
            for (int i = 0; i < c.tables && !t.over(); ++i) {
                Table& table = tables[static_cast<size_t>(i)];
                if (t.playersAt(i).empty()) continue;
                // The clock counts the hands of all tables together: after 20 hands in total the
                // next table to play asks for the blinds at 600 s.
                table.setBlinds(blinds.at(30.0 * hands).blinds);
                if (table.startHand()) {
                    ++hands;
                    while (table.inHand()) {
                        const int a = table.actor();
                        const Decision d = Bot::decide(table, a, rng);
                        ASSERT_EQ(table.act(a, d.op, d.amount), ActResult::Ok);
                    }
                    table.takeEvents();
                }
                // Collected after the hand from every occupied seat. Players who lost everything
                // are still seated here and are reported with 0, which is how the tournament
                // learns that they are out.
                std::vector<std::pair<int64_t, int64_t>> stacks;
                for (int s = 0; s < SEATS; ++s)
                    if (table.seat(s).occupied) stacks.emplace_back(table.seat(s).player, table.seat(s).stack);
                for (const auto& b : t.handEnded(i, stacks)) {
                    // Players out leave their seats before the rebalance. Left seated, they would
                    // make the table count more occupied seats than the tournament has players
                    // there, and the check at the end of the round would fail.
                    ASSERT_EQ(table.stand(b.spot.seat), 0);
                    EXPECT_EQ(b.spot.table, i);
                }
                carryOut(t.rebalance(i));
                // Taken between hands, when every chip is in a stack: 20 entrants with 1500 each
                // must always add up to 30000.
                int64_t total = 0;
                for (const auto& tb : tables)
                    for (int s = 0; s < SEATS; ++s) total += tb.seat(s).stack;
                ASSERT_EQ(total, chips * c.entrants);
                ASSERT_LE(t.tablesInPlay(), inPlay);
                inPlay = t.tablesInPlay();
                // The tournament's seating and the real tables are two separate records, compared
                // here for every table after each round of moves.
                for (int k = 0; k < c.tables; ++k) ASSERT_EQ(static_cast<int>(t.playersAt(k).size()), tables[static_cast<size_t>(k)].occupiedSeats());
            }
        }
        std::vector<int> places;
        for (int64_t p : players) places.push_back(t.placeOf(p));
        std::sort(places.begin(), places.end());
        // The sorted places must equal 1 to n, so a place that is missing or given twice shows up.
        std::vector<int> all(static_cast<size_t>(c.entrants));
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(places, all);
        EXPECT_EQ(t.chipsOf(t.winner()), chips * c.entrants);
        EXPECT_EQ(t.tablesInPlay(), 1);
    }
}

}  // namespace
}  // namespace felt::dealer::test
