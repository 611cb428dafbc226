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
#include <cstdint>

namespace felt::platform {

class CTexasPokerAnalyse {
public:
    static constexpr int MAX_CARDS = 7;

    void AddCard(int code);

    bool IsStraightFlush() const;
    bool IsFourOfAKing() const;
    bool IsFullHouse() const;
    bool IsFlush() const;
    bool IsStraight() const;
    bool IsThreeOfAKing() const;
    int IsPair() const;

    int cardCount() const { return count_; }

private:
    std::uint16_t suitRanks_[4] = {};  // bit r: the card of rank r in this suit is present
    std::uint8_t rankCount_[13] = {};
    std::uint8_t count_ = 0;
};

}  // namespace felt::platform
