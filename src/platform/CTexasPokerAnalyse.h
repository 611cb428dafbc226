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
// Everything is inline so a caller asking all the questions shares the work between them. The state
// is one word: bit `code` marks a card, so each rank owns a 4-bit nibble (one bit per suit), and the
// top 12 bits hold one 3-bit counter per suit (seven cards at most, so a counter never overflows).
#include <array>
#include <cstdint>

namespace felt::platform {

class CTexasPokerAnalyse {
public:
    static constexpr int MAX_CARDS = 7;

    void AddCard(int code) {
        const auto u = static_cast<std::uint32_t>(code);
        if (u >= CODES || count_ >= MAX_CARDS || ((cards_ >> u) & 1u) != 0) [[unlikely]] return;
        cards_ += ADD[u];
        ++count_;
    }

    bool IsStraightFlush() const { return runs(cards_ & CARD_BITS) != 0; }
    bool IsFourOfAKing() const { return atLeast(4) != 0; }
    bool IsFullHouse() const {
        const std::uint64_t two = atLeast(2);
        return (atLeast(3) != 0) & ((two & (two - 1)) != 0);  // trips and a second rank of two or more
    }
    bool IsFlush() const {
        const std::uint64_t c = cards_ >> SUIT_COUNTERS;
        return (c & ((c << 1) | (c << 2)) & 04444) != 0;  // a counter of 5-7: top bit and another
    }
    bool IsStraight() const { return runs(atLeast(1)) != 0; }
    bool IsThreeOfAKing() const { return atLeast(3) != 0; }
    int IsPair() const {
        const std::uint64_t exactlyTwo = (atLeast(2) ^ atLeast(3)) >> 2;
        return static_cast<int>(((exactlyTwo * NIBBLE_LOW) >> 48) & 0xF);  // nibble 12 sums them all
    }

    int cardCount() const { return static_cast<int>(count_); }

private:
    static constexpr std::uint32_t CODES = 52;
    static constexpr int SUIT_COUNTERS = 52;
    static constexpr std::uint64_t CARD_BITS = (std::uint64_t{1} << CODES) - 1;
    static constexpr std::uint64_t NIBBLE_LOW = CARD_BITS / 0xF;  // bit 0 of each rank's nibble

    static constexpr std::array<std::uint64_t, CODES> ADD = [] {
        std::array<std::uint64_t, CODES> a{};
        for (std::uint32_t c = 0; c < CODES; ++c)
            a[c] = (std::uint64_t{1} << c) + (std::uint64_t{1} << (SUIT_COUNTERS + 3 * (c % 4)));
        return a;
    }();

    // Nonzero where five rank nibbles in a row share a set bit, the ace's nibble also counting as the
    // one below the two (the wheel: four in a row from the two, then the ace).
    static constexpr std::uint64_t runs(std::uint64_t nibbles) {
        const std::uint64_t two = nibbles & (nibbles >> 4);
        const std::uint64_t four = two & (two >> 8);
        return four & ((nibbles >> 16) | (nibbles >> 48));
    }

    // Bit 2 of a rank's nibble is set when the rank holds at least n cards (1 <= n <= 4).
    std::uint64_t atLeast(int n) const {
        const std::uint64_t s = cards_ & CARD_BITS;
        const std::uint64_t halves = s - ((s >> 1) & (NIBBLE_LOW * 5));
        const std::uint64_t counts = (halves & (NIBBLE_LOW * 3)) + ((halves >> 2) & (NIBBLE_LOW * 3));
        return (counts + static_cast<std::uint64_t>(4 - n) * NIBBLE_LOW) & (NIBBLE_LOW * 4);
    }

    std::uint64_t cards_ = 0;
    std::uint32_t count_ = 0;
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
