#pragma once
// A simple player for the empty seats: the Chen formula before the flop, the made hand after it,
// with a little chance from the caller's generator so a seed decides every choice.
#include <array>
#include <cstdint>

#include "Rng.h"
#include "TableEvents.h"

namespace felt::dealer {

class Table;

struct Decision {
    Op op = Op::Fold;
    int64_t amount = 0;  // chips put in, for a raise
};

class Bot {
public:
    // Chen score, doubled so it stays whole (AA = 40, 72o = -2).
    static int chenScore2(int a, int b);
    // Always a legal action for the player to act.
    static Decision decide(const Table& table, int seat, Rng& rng);
};

}  // namespace felt::dealer
