#pragma once
// Poker-hand classifier for the own best-hand label: cards go in one by one, then each question says
// whether the cards so far contain that combination. Asked in the order straight flush, four, full
// house, flush, straight, trips, pairs, the first yes is the best hand.
//
// Decisions:
// - Codes are 4 x rank + suit (rank 0 = two .. 12 = ace). Anything outside 0-51 (jokers, the face-down
//   card, negative or larger values) is ignored, a repeated card counts once, and after seven
//   accepted cards further ones are ignored.
// - The ace plays high (10-J-Q-K-A) and low (A-2-3-4-5, the wheel) in straights and straight flushes;
//   no straight wraps round the ace (Q-K-A-2-3 is none).
// - Straight, flush and straight flush need five of the cards, not all of them.
// - A full house is a rank with three or four cards plus another rank with at least two, so two trips
//   make one.
// - IsThreeOfAKing is true for any rank holding three or more cards.
// - IsPair counts the ranks holding exactly two cards: trips and fours are not pairs. Any hand with a
//   rank of three or more is answered by an earlier question, so the label never depends on this.
//
// Everything is inline so a caller asking all the questions shares the work between them, and each
// card is one OR, which also makes a repeated card harmless. The state is one word: suit s owns the
// 16-bit lane s, with bit `rank` of the lane marking a card. The per-rank counts come from bitwise
// adds across the four lanes; straights and suit sizes from one 8192-entry table on a rank mask.
#include <array>
#include <bit>
#include <cstdint>

namespace felt::platform {

class CTexasPokerAnalyse {
public:
    static constexpr int MAX_CARDS = 7;

    void AddCard(int code) {
        const auto u = static_cast<std::uint32_t>(code);
        if (u >= CODES) [[unlikely]] return;
        // Up to seven codes nothing can be full yet, so a repeat needs no check: OR keeps it once.
        if (added_ >= MAX_CARDS) [[unlikely]] {
            addPastSeventh(u);
            return;
        }
        cards_ |= BIT[u];
        ++added_;
    }

    bool IsStraightFlush() const { return (suits() & STRAIGHT) != 0; }
    bool IsFourOfAKing() const { return ranks().four != 0; }
    bool IsFullHouse() const {
        const Ranks r = ranks();
        return (r.three != 0) & ((r.two & (r.two - 1)) != 0);  // trips and a second rank of two or more
    }
    bool IsFlush() const { return (suits() & FIVE) != 0; }
    bool IsStraight() const { return (RANK_MASK_INFO[ranks().one] & STRAIGHT) != 0; }
    bool IsThreeOfAKing() const { return ranks().three != 0; }
    int IsPair() const {
        const Ranks r = ranks();
        return RANK_MASK_INFO[r.two ^ r.three] >> COUNT_SHIFT;  // ranks of exactly two
    }

    int cardCount() const { return std::popcount(cards_); }

private:
    static constexpr std::uint32_t CODES = 52;
    static constexpr std::uint32_t LANE = 0x1FFF;

    static constexpr std::array<std::uint64_t, CODES> BIT = [] {
        std::array<std::uint64_t, CODES> a{};
        for (std::uint32_t c = 0; c < CODES; ++c) a[c] = std::uint64_t{1} << (16 * (c % 4) + c / 4);
        return a;
    }();

    // Per 13-bit rank mask: five ranks in a row (the ace also below the two), five or more ranks, and
    // the number of ranks.
    static constexpr std::uint8_t STRAIGHT = 1, FIVE = 2;
    static constexpr int COUNT_SHIFT = 2;
    static constexpr std::array<std::uint8_t, LANE + 1> RANK_MASK_INFO = [] {
        std::array<std::uint8_t, LANE + 1> t{};
        for (std::uint32_t m = 0; m <= LANE; ++m) {
            const std::uint32_t w = (m << 1) | (m >> 12);  // bit 0 the low ace, bits 1-13 two to ace
            const std::uint32_t runs = w & (w >> 1) & (w >> 2) & (w >> 3) & (w >> 4);
            const int n = std::popcount(m);
            t[m] = static_cast<std::uint8_t>((runs != 0 ? STRAIGHT : 0) | (n >= 5 ? FIVE : 0) | n << COUNT_SHIFT);
        }
        return t;
    }();

    // Rank masks of the ranks holding at least one, two, three and four cards.
    struct Ranks {
        std::uint32_t one, two, three, four;
    };
    Ranks ranks() const {
        const auto lo = static_cast<std::uint32_t>(cards_), hi = static_cast<std::uint32_t>(cards_ >> 32);
        const std::uint32_t any = lo | hi, both = lo & hi;  // per rank: spades or clubs, hearts or diamonds
        const std::uint32_t any2 = any >> 16, both2 = both >> 16;
        return {(any | any2) & LANE, (both | both2 | (any & any2)) & LANE, (both & any2) | (both2 & any),
                both & both2};
    }

    // The table bits of the four suits together: only one suit can hold five of seven cards.
    std::uint8_t suits() const {
        const auto hi = static_cast<std::uint32_t>(cards_ >> 32);
        return RANK_MASK_INFO[cards_ & LANE] | RANK_MASK_INFO[(cards_ >> 16) & LANE] |
               RANK_MASK_INFO[hi & LANE] | RANK_MASK_INFO[hi >> 16];
    }

    void addPastSeventh(std::uint32_t u) {
        if (cardCount() < MAX_CARDS) cards_ |= BIT[u];
    }

    std::uint64_t cards_ = 0;
    std::uint32_t added_ = 0;
};

// The hand-type index (2 straight flush … 10 high card) the table's own best-hand label shows:
// the questions in this order, the first yes deciding; IsPair 1 is one pair, more two pairs.
inline int bestHandIndex(const CTexasPokerAnalyse& a) {
    if (a.IsStraightFlush()) return 2;
    if (a.IsFourOfAKing()) return 3;
    if (a.IsFullHouse()) return 4;
    if (a.IsFlush()) return 5;
    if (a.IsStraight()) return 6;
    if (a.IsThreeOfAKing()) return 7;
    const int pairs = a.IsPair();
    return pairs > 1 ? 8 : pairs == 1 ? 9 : 10;
}

}  // namespace felt::platform
