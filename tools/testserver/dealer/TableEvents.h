#pragma once
// What a hand produces, in order: the peer turns each into the game's messages. Seats are 0-8;
// states are the game's player states (0 looking on, 1 to act this round, 2 check, 3 call,
// 4 raise, 5 fold, 6 all-in, 7 acting).
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace felt::dealer {

inline constexpr int SEATS = 9;

namespace state {
inline constexpr int LOOK = 0;
inline constexpr int NO_ACTION = 1;
inline constexpr int CHECK = 2;
inline constexpr int CALL = 3;
inline constexpr int RAISE = 4;
inline constexpr int FOLD = 5;
inline constexpr int ALLIN = 6;
inline constexpr int ACTING = 7;
}  // namespace state

// The operation codes of a player's action: the same numbers as the states they lead to.
enum class Op : int { Check = 2, Call = 3, Raise = 4, Fold = 5, AllIn = 6 };

struct Blinds {
    int64_t small = 5;
    int64_t big = 10;
};

// What the player to act may do. Amounts are chips put in with the action.
struct Legal {
    int64_t toCall = 0;      // to match the round's bet (may exceed the stack)
    bool canCheck = false;
    bool mayRaise = false;   // false after a short all-in when the player already acted
    int64_t minRaise = 0;    // the least raise (or the whole stack when it is less)
    int64_t maxRaise = 0;    // the whole stack
};

struct PotShare {
    std::vector<int> seats;    // who contested the pot
    std::vector<int> winners;  // the first winner sits first left of the button
    int64_t amount = 0;
};

namespace ev {
struct HandStarted {
    int button = -1, smallBlind = -1, bigBlind = -1;
    int64_t bigBlindAmount = 0;
};
// Chips a seat put in (a blind or an action) and what it has left.
struct ChipsIn {
    int seat = -1;
    int64_t added = 0;
    int64_t stack = 0;
    int state = 0;
    bool blind = false;
};
struct HoleCards {};
struct Turn {
    int seat = -1;
    Legal legal;
};
struct RoundOver {
    std::vector<int64_t> pots;
};
struct Board {
    std::vector<int> cards;  // the cards just dealt
};
struct Shown {
    int seat = -1;
    std::array<int, 2> hole{};
    std::array<int, 5> best{};
    int type = 0;
};
struct Settled {
    std::vector<PotShare> pots;
    std::array<int64_t, SEATS> won{};
};
struct HandEnded {};
// A seat left during the hand is free now.
struct SeatFreed {
    int seat = -1;
};
}  // namespace ev

using Event = std::variant<ev::HandStarted, ev::ChipsIn, ev::HoleCards, ev::Turn, ev::RoundOver, ev::Board, ev::Shown,
                           ev::Settled, ev::HandEnded, ev::SeatFreed>;

}  // namespace felt::dealer
