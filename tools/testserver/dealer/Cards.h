#pragma once
// Card codes as the game sends them: code = 4 * (rank - 2) + suit, rank 2..14 (ace high), suit
// 0 spade, 1 heart, 2 club, 3 diamond. 54 is the back of a card.
namespace felt::dealer {

inline constexpr int DECK_SIZE = 52;
inline constexpr int CARD_BACK = 54;

constexpr int cardCode(int rank, int suit) { return 4 * (rank - 2) + suit; }
constexpr int cardRank(int code) { return code / 4 + 2; }
constexpr int cardSuit(int code) { return code % 4; }

}  // namespace felt::dealer
