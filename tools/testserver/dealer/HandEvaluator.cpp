/*
 * Ranks poker hands by packing category and deciding ranks into one integer, so comparing two
 * hands is a plain integer comparison. Five cards are sorted into groups, classified and packed;
 * larger hands try each five-card subset and keep the highest value. Suits matter for flushes but
 * never enter the value, so hands of equal ranks split.
 */
#include "HandEvaluator.h"

#include <algorithm>
#include <stdexcept>

#include "Cards.h"

namespace felt::dealer {
namespace {

// Strength order inside the value: 0 high card ... 8 straight flush.
constexpr int STRENGTH_TO_TYPE[9] = {HIGH_CARD,  ONE_PAIR, TWO_PAIRS,      THREE_OF_A_KIND, STRAIGHT,
                                     FLUSH,      FULL_HOUSE, FOUR_OF_A_KIND, STRAIGHT_FLUSH};

}  // namespace

HandValue HandEvaluator::evaluate5(std::span<const int, 5> cards) {
    std::array<int, 5> c{};
    std::copy(cards.begin(), cards.end(), c.begin());
    int count[15] = {};
    for (int x : c) ++count[cardRank(x)];
    // Groups first by size, then by rank: A A K K 5 for two pairs, 9 9 9 Q 4 for trips.
    std::sort(c.begin(), c.end(), [&](int a, int b) {
        const int ra = cardRank(a), rb = cardRank(b);
        if (count[ra] != count[rb]) return count[ra] > count[rb];
        if (ra != rb) return ra > rb;
        // Suit only fixes the order of equal ranks; the value is unaffected.
        return cardSuit(a) < cardSuit(b);
    });
    const bool flush = std::all_of(c.begin(), c.end(), [&](int x) { return cardSuit(x) == cardSuit(c[0]); });
    bool distinct = true;
    for (int r = 2; r <= 14; ++r) distinct = distinct && count[r] <= 1;
    const int hi = cardRank(c[0]), lo = cardRank(c[4]);
    bool straight = distinct && hi - lo == 4;
    int top = hi;
    // A 5 4 3 2 spans 12 ranks, so the test above misses it. Rotating gives 5 4 3 2 A, with 5 as
    // the top.
    if (distinct && hi == 14 && cardRank(c[1]) == 5) {
        // The wheel: the ace plays low and goes last.
        straight = true;
        top = 5;
        std::rotate(c.begin(), c.begin() + 1, c.end());
    }
    int strength;
    // Groups are contiguous, so c[g0] is the first card of the second group: index 3 for 9 9 9 Q
    // Q.
    const int g0 = count[cardRank(c[0])], g1 = count[cardRank(c[g0])];
    if (straight && flush) strength = 8;
    else if (g0 == 4) strength = 7;
    else if (g0 == 3 && g1 == 2) strength = 6;
    else if (flush) strength = 5;
    else if (straight) strength = 4;
    else if (g0 == 3) strength = 3;
    else if (g0 == 2 && g1 == 2) strength = 2;
    else if (g0 == 2) strength = 1;
    else strength = 0;

    HandValue v;
    v.best = c;
    // Strength sits above five four-bit ranks, so category outweighs any kicker. A A K K 5 gives
    // 0x2EEDD5; a straight stores just its top card, the wheel being 0x450000.
    v.value = static_cast<uint32_t>(strength) << 20;
    if (straight) v.value |= static_cast<uint32_t>(top) << 16;
    else
        for (int i = 0; i < 5; ++i) v.value |= static_cast<uint32_t>(cardRank(c[static_cast<size_t>(i)])) << (16 - 4 * i);
    v.type = strength == 8 && top == 14 ? ROYAL_FLUSH : STRENGTH_TO_TYPE[strength];
    return v;
}

HandValue HandEvaluator::evaluate(std::span<const int> cards) {
    const size_t n = cards.size();
    if (n < 5 || n > 7) throw std::invalid_argument("a hand is 5 to 7 cards");
    HandValue best;
    bool any = false;
    std::array<int, 5> pick{};
    // Every way of leaving out n - 5 cards.
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a; b < n; ++b) {
            // Five cards pass once, six pass when a equals b (6 ways), seven when a is below b (21
            // ways).
            if ((n == 5 && (a != n - 1 || b != n - 1)) || (n == 6 && b != a) || (n == 7 && b == a)) continue;
            size_t k = 0;
            for (size_t i = 0; i < n; ++i) {
                const bool out = (n == 6 && i == a) || (n == 7 && (i == a || i == b));
                if (!out) pick[k++] = cards[i];
            }
            HandValue v = evaluate5(std::span<const int, 5>(pick));
            // Strictly greater, so the first of several equal subsets supplies the best cards.
            if (!any || v.value > best.value) best = v;
            any = true;
        }
    return best;
}

}  // namespace felt::dealer
