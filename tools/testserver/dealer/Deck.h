#pragma once
#include <cstddef>
#include <vector>

#include "Rng.h"

namespace felt::dealer {

class Deck {
public:
    // A fresh deck in code order.
    Deck();
    // Fisher-Yates with the given generator: the order follows from its state alone.
    void shuffle(Rng& rng);
    // A fixed order (tests): these cards are dealt first, in order, then the rest in code order.
    void stack(const std::vector<int>& top);
    int deal();
    int left() const { return static_cast<int>(cards_.size() - next_); }

private:
    std::vector<int> cards_;
    size_t next_ = 0;
};

}  // namespace felt::dealer
