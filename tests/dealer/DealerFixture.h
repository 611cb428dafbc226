/*
 * Turns short card text into card codes and drives a real table through its public calls, so a
 * test reads as a list of moves. Each start and each action drains the table's queue into one
 * growing list, which eventsOf then filters by type. Nothing empties that list between hands, so a
 * test that looks at a later hand clears it first.
 */
#pragma once
// Cards written as "As", "Td", "2c"; a table with players in chosen seats and a stacked deck.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Cards.h"
#include "Table.h"

namespace felt::dealer::test {

inline int card(const std::string& s) {
    static const std::string ranks = "23456789TJQKA", suits = "shcd";
    // The position in each string gives the code: "Td" finds T at 8 and d at 3, so it becomes
    // cardCode(10, 3), and an ace has rank 14.
    const auto r = ranks.find(s.at(0)), u = suits.find(s.at(1));
    if (r == std::string::npos || u == std::string::npos) throw std::invalid_argument("card " + s);
    return cardCode(static_cast<int>(r) + 2, static_cast<int>(u));
}

inline std::vector<int> cards(const std::string& text) {
    std::vector<int> out;
    // Steps by three, two characters for the card and one for the separator, which is skipped
    // without a look. Empty text gives no cards.
    for (size_t i = 0; i + 1 < text.size(); i += 3) out.push_back(card(text.substr(i, 2)));
    return out;
}

template <class T>
std::vector<T> eventsOf(const std::vector<Event>& events) {
    std::vector<T> out;
    for (const auto& e : events)
        if (const T* t = std::get_if<T>(&e)) out.push_back(*t);
    return out;
}

class TableTest : public ::testing::Test {
protected:
    // The fixed seed makes hands without a stacked deck repeat from run to run.
    Table table{Blinds{5, 10}, 1};
    std::vector<Event> events;

    void seat(std::initializer_list<std::pair<int, int64_t>> seats) {
        for (auto [s, stack] : seats) ASSERT_TRUE(table.sit(s, 1000 + s, stack));
    }
    void start(const std::string& deck = "") {
        // The deck has to be stacked before startHand, which deals from it.
        if (!deck.empty()) table.stackNextDeck(cards(deck));
        ASSERT_TRUE(table.startHand());
        drain();
    }
    void drain() {
        auto e = table.takeEvents();
        events.insert(events.end(), e.begin(), e.end());
    }
    // Hands the result back, for tests that expect a refusal; play is for moves that must succeed.
    ActResult act(int s, Op op, int64_t amount = 0) {
        ActResult r = table.act(s, op, amount);
        drain();
        return r;
    }
    void play(int s, Op op, int64_t amount = 0) { ASSERT_EQ(act(s, op, amount), ActResult::Ok) << "seat " << s; }
};

}  // namespace felt::dealer::test
