#pragma once
// Best five of five to seven cards. The value orders hands (higher wins, equal splits); the
// category uses the game's hand-type codes, 0 royal flush ... 9 high card.
#include <array>
#include <cstdint>
#include <span>

namespace felt::dealer {

enum HandType : int {
    ROYAL_FLUSH = 0,
    STRAIGHT_FLUSH = 1,
    FOUR_OF_A_KIND = 2,
    FULL_HOUSE = 3,
    FLUSH = 4,
    STRAIGHT = 5,
    THREE_OF_A_KIND = 6,
    TWO_PAIRS = 7,
    ONE_PAIR = 8,
    HIGH_CARD = 9,
};

struct HandValue {
    uint32_t value = 0;
    int type = HIGH_CARD;
    // The five cards of the hand, the cards that decide it first (the pair before its kickers).
    std::array<int, 5> best{};
};

class HandEvaluator {
public:
    static HandValue evaluate5(std::span<const int, 5> cards);
    // 5 to 7 card codes.
    static HandValue evaluate(std::span<const int> cards);
};

}  // namespace felt::dealer
