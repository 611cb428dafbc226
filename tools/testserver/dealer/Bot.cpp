/*
 * Picks a seat's action by hand strength and by the price to call. With an empty board it scores
 * the two hole cards; later it evaluates them together with the board. One roll from the caller's
 * generator settles the mixed choices in both branches.
 */
#include "Bot.h"

#include <algorithm>
#include <vector>

#include "Cards.h"
#include "HandEvaluator.h"
#include "Table.h"

namespace felt::dealer {
namespace {

int highPoints2(int rank) {
    switch (rank) {
        case 14: return 20;
        case 13: return 16;
        case 12: return 14;
        case 11: return 12;
        default: return rank;  // half the rank, doubled
    }
}

// Callers test mayRaise first, since clamp needs minRaise not above maxRaise. A wish that reaches
// the maximum becomes AllIn, which carries no amount.
Decision raiseBy(const Legal& l, int64_t want) {
    const int64_t a = std::clamp(want, l.minRaise, l.maxRaise);
    if (a >= l.maxRaise) return {Op::AllIn, 0};
    return {Op::Raise, a};
}

Decision passive(const Legal& l) { return l.canCheck ? Decision{Op::Check, 0} : Decision{Op::Fold, 0}; }

}  // namespace

int Bot::chenScore2(int a, int b) {
    int hi = std::max(cardRank(a), cardRank(b)), lo = std::min(cardRank(a), cardRank(b));
    if (hi == lo) return std::max(10, 2 * highPoints2(hi));
    int s = highPoints2(hi);
    if (cardSuit(a) == cardSuit(b)) s += 4;
    const int gap = hi - lo - 1;
    static constexpr int GAP_PENALTY2[] = {0, 2, 4, 8, 10};
    // Suited 9 and 8 score 9 + 4 - 0 + 2 = 15; gaps of four or more share the last penalty.
    s -= GAP_PENALTY2[std::min(gap, 4)];
    if (gap <= 1 && hi < 12) s += 2;
    return s;
}

Decision Bot::decide(const Table& table, int seat, Rng& rng) {
    const Seat& me = table.seat(seat);
    const Legal l = table.legal(seat);
    const int64_t bb = table.blinds().big;
    int64_t pot = 0;
    for (int64_t p : table.pots()) pot += p;
    for (int s = 0; s < SEATS; ++s) pot += table.seat(s).roundBet;
    // Drawn before any branch, so each decision makes the same single request to the generator.
    const int roll = static_cast<int>(rng.below(100));
    const auto call = [&]() -> Decision { return l.canCheck ? Decision{Op::Check, 0} : Decision{Op::Call, 0}; };

    if (table.board().empty()) {
        const int chen = chenScore2(me.hole[0], me.hole[1]);
        if (chen >= 20) {
            if (l.mayRaise && roll < 70) return raiseBy(l, l.toCall + 3 * bb);
            return call();
        }
        // Middling hands pay up to four big blinds or an eighth of the stack: 100 is fine from
        // 800.
        if (chen >= 14) return l.toCall <= 4 * bb || l.toCall * 8 <= me.stack ? call() : passive(l);
        if (l.canCheck) return {Op::Check, 0};
        return l.toCall <= bb && roll < 35 ? call() : Decision{Op::Fold, 0};
    }

    std::vector<int> cards(table.board());
    cards.insert(cards.end(), me.hole.begin(), me.hole.end());
    const int type = HandEvaluator::evaluate(cards).type;
    // Lower codes are stronger, so this takes trips and everything above. The raise includes
    // toCall because the amount counts all chips put in.
    if (type <= THREE_OF_A_KIND) {
        if (l.mayRaise && roll < 75) return raiseBy(l, l.toCall + std::max(bb, pot / 2));
        return call();
    }
    if (type == TWO_PAIRS) {
        if (l.canCheck && l.mayRaise && roll < 60) return raiseBy(l, std::max(bb, pot / 2));
        return l.toCall <= pot || roll < 50 ? call() : passive(l);
    }
    // A pair lying on the board counts here too.
    if (type == ONE_PAIR) return l.toCall * 2 <= pot || roll < 25 ? call() : passive(l);
    if (l.canCheck && l.mayRaise && roll < 10) return raiseBy(l, std::max(bb, pot / 3));
    return passive(l);
}

}  // namespace felt::dealer
