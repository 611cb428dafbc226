// The seven-card evaluator: categories in the game's numbering, kickers, the best five.
#include "DealerFixture.h"
#include "HandEvaluator.h"

namespace felt::dealer::test {
namespace {

// One pairing of two seven-card hands, with the category expected for each and the side that
// should win.
struct Duel {
    const char* a;
    const char* b;
    int typeA, typeB;
    int winner;  // 1 a, -1 b, 0 split
};

TEST(HandEvaluator, CategoriesAndKickersDecideTheWinner) {
    // Several rows isolate one rule. Two sets of three still make a full house, the lower set
    // serving as the pair. In the flush row the fifth spade decides, 4 against 3, and the queen of
    // hearts counts for nothing. The ace-to-five straight loses to the six-high one. Where the
    // best five are equal, different sixth and seventh cards still split.
    const Duel duels[] = {
        {"Ah Kh Qh Jh Th 2c 3d", "9h 8h 7h 6h 5h Ac Ad", ROYAL_FLUSH, STRAIGHT_FLUSH, 1},
        {"Ah 2h 3h 4h 5h 9c 9d", "9s 9h 9c 9d Ks 2c 3c", STRAIGHT_FLUSH, FOUR_OF_A_KIND, 1},
        {"9s 9h 9c 9d Ks 2c 3c", "9s 9h 9c 9d Qs Jc Tc", FOUR_OF_A_KIND, FOUR_OF_A_KIND, 1},
        {"Ks Kh Kd 2s 2h 3c 3d", "Qs Qh Qd As Ah 2c 3d", FULL_HOUSE, FULL_HOUSE, 1},
        {"Ks Kh Kd Qs Qh Qc 2d", "Ks Kh Kd Js Jh Jc Ad", FULL_HOUSE, FULL_HOUSE, 1},
        {"As Ks 9s 7s 4s 3s 2h", "As Ks 9s 7s 3s 2s Qh", FLUSH, FLUSH, 1},
        {"Ah 2c 3d 4s 5h Kc Kd", "6h 2c 3d 4s 5h Kc Qd", STRAIGHT, STRAIGHT, -1},
        {"Th Jc Qd Ks Ah 2c 2d", "9h Tc Jd Qs Kh 2c 2d", STRAIGHT, STRAIGHT, 1},
        {"7s 7h 7d Ac 2s 9h Kd", "As Ah Ks Kh Qc Qd 2s", THREE_OF_A_KIND, TWO_PAIRS, 1},
        {"As Ah Ks Kh Qc 2d 3d", "As Ah Ks Kh Jc 2d 3d", TWO_PAIRS, TWO_PAIRS, 1},
        {"As Ah Ks Kh Qc Qd 2s", "As Ah Ks Kh Jc 2d 3d", TWO_PAIRS, TWO_PAIRS, 1},
        {"Ts Th As 8c 6d 4h 2s", "Ts Th As 8c 5d 4h 2s", ONE_PAIR, ONE_PAIR, 1},
        {"Js Jh 3s 4c 6d 8h 9s", "Qs Qh 2s 3c 4d 6h 7s", ONE_PAIR, ONE_PAIR, -1},
        {"As Ks Qd Jc 9h 2c 3d", "As Ks Qd Jc 9h 4c 5d", HIGH_CARD, HIGH_CARD, 0},
        {"As Ks Qd Jc 8h 2c 3d", "As Ks Qd Jc 9h 4c 5d", HIGH_CARD, HIGH_CARD, -1},
    };
    for (const auto& d : duels) {
        // Names the failing pair, since the checks below are shared by all the rows.
        SCOPED_TRACE(std::string(d.a) + " vs " + d.b);
        const HandValue a = HandEvaluator::evaluate(cards(d.a)), b = HandEvaluator::evaluate(cards(d.b));
        EXPECT_EQ(a.type, d.typeA);
        EXPECT_EQ(b.type, d.typeB);
        // Only the order of the two values matters, so it is reduced to 1, -1 or 0 to match the
        // winner column.
        EXPECT_EQ(a.value > b.value ? 1 : a.value < b.value ? -1 : 0, d.winner);
    }
}

// The order is checked as well as the choice of cards: the group that decides first leads, then
// the kickers from high to low. In the row with six hearts the 2h drops out as the lowest, and the
// ace of clubs stays out although it outranks them all.
TEST(HandEvaluator, BestFiveComeDecidingCardsFirst) {
    struct Case {
        const char* hand;
        const char* best;
    } cases[] = {
        {"Ah 2c 3d 4s 5h Kc Kd", "5h 4s 3d 2c Ah"},  // the wheel: the ace plays low
        {"As Ah Ks Kh 3c 3d Qs", "As Ah Ks Kh Qs"},  // three pairs: the best two, then the best kicker
        {"Ks Kh Kd 2s 2h 3c 3d", "Ks Kh Kd 3c 3d"},  // two full houses in seven cards
        {"Ts Th As 8c 6d 4h 2s", "Ts Th As 8c 6d"},
        {"2h 9h Jh 4h Kh 3h Ac", "Kh Jh 9h 4h 3h"},  // six to a flush
    };
    for (const auto& c : cases) {
        const HandValue v = HandEvaluator::evaluate(cards(c.hand));
        const auto want = cards(c.best);
        // Copied into a vector so it can be compared with the parsed cards element by element; a
        // right set in the wrong order fails.
        EXPECT_EQ(std::vector<int>(v.best.begin(), v.best.end()), want) << c.hand;
    }
}

}  // namespace
}  // namespace felt::dealer::test
