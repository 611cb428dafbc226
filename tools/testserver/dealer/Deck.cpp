/*
 * Deals from a vector through a cursor; reordering the cards also rewinds it.
 */
#include "Deck.h"

#include <algorithm>
#include <stdexcept>

#include "Cards.h"

namespace felt::dealer {

Deck::Deck() {
    cards_.resize(DECK_SIZE);
    for (int i = 0; i < DECK_SIZE; ++i) cards_[static_cast<size_t>(i)] = i;
}

void Deck::shuffle(Rng& rng) {
    // Starting from code order keeps earlier shuffles or stacked orders from influencing the
    // result.
    for (int i = 0; i < DECK_SIZE; ++i) cards_[static_cast<size_t>(i)] = i;
    for (size_t i = cards_.size() - 1; i > 0; --i) std::swap(cards_[i], cards_[rng.below(i + 1)]);
    next_ = 0;
}

void Deck::stack(const std::vector<int>& top) {
    std::vector<int> rest;
    for (int c = 0; c < DECK_SIZE; ++c)
        if (std::find(top.begin(), top.end(), c) == top.end()) rest.push_back(c);
    // The codes in top must be distinct, as a repeated one would be dealt twice.
    cards_ = top;
    cards_.insert(cards_.end(), rest.begin(), rest.end());
    next_ = 0;
}

int Deck::deal() {
    if (next_ >= cards_.size()) throw std::logic_error("deck is empty");
    return cards_[next_++];
}

}  // namespace felt::dealer
