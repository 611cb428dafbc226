// Every seven-card hand, labelled through the public interface, against the textbook category counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/CTexasPokerAnalyse.h"

namespace felt::platform {
namespace {

constexpr int DECK = 52;


// Slot 0 counts hands that did not end up holding seven cards.
using Tally = std::array<std::uint64_t, 11>;

// All hands whose lowest card is `first`. Each level copies the classifier holding the cards so far,
// so every hand is still built by AddCard calls, one card at a time.
void tallyFrom(int first, Tally& tally) {
    CTexasPokerAnalyse a0;
    a0.AddCard(first);
    for (int c1 = first + 1; c1 < DECK; ++c1) {
        auto a1 = a0;
        a1.AddCard(c1);
        for (int c2 = c1 + 1; c2 < DECK; ++c2) {
            auto a2 = a1;
            a2.AddCard(c2);
            for (int c3 = c2 + 1; c3 < DECK; ++c3) {
                auto a3 = a2;
                a3.AddCard(c3);
                for (int c4 = c3 + 1; c4 < DECK; ++c4) {
                    auto a4 = a3;
                    a4.AddCard(c4);
                    for (int c5 = c4 + 1; c5 < DECK; ++c5) {
                        auto a5 = a4;
                        a5.AddCard(c5);
                        for (int c6 = c5 + 1; c6 < DECK; ++c6) {
                            auto a6 = a5;
                            a6.AddCard(c6);
                            ++tally[static_cast<std::size_t>(a6.cardCount() == 7 ? bestHandIndex(a6) : 0)];
                        }
                    }
                }
            }
        }
    }
}

Tally tallyAllHands() {
    // Lowest cards are handed out in order, so the largest shares (low first cards) start first.
    std::atomic<int> next{0};
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Tally> tallies(workers, Tally{});
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (int first; (first = next.fetch_add(1)) <= DECK - 7;) tallyFrom(first, tallies[w]);
        });
    }
    Tally total{};
    for (unsigned w = 0; w < workers; ++w) {
        threads[w].join();
        for (std::size_t i = 0; i < total.size(); ++i) total[i] += tallies[w][i];
    }
    return total;
}

TEST(CTexasPokerAnalyseExhaustive, EverySevenCardHandFallsInItsTextbookCategory) {
    struct Category {
        int label;
        const char* name;
        std::uint64_t hands;
    };
    constexpr std::array<Category, 10> EXPECTED{{
        {0, "not seven cards", 0},
        {2, "straight flush", 41'584},
        {3, "four of a kind", 224'848},
        {4, "full house", 3'473'184},
        {5, "flush", 4'047'644},
        {6, "straight", 6'180'020},
        {7, "three of a kind", 6'461'620},
        {8, "two pairs", 31'433'400},
        {9, "one pair", 58'627'800},
        {10, "high card", 23'294'460},
    }};

    const Tally got = tallyAllHands();
    for (const auto& c : EXPECTED)
        EXPECT_EQ(got[static_cast<std::size_t>(c.label)], c.hands) << c.name << " (label " << c.label << ")";
    EXPECT_EQ(got[1], 0u) << "the royal-flush index is never shown";
}

}  // namespace
}  // namespace felt::platform
