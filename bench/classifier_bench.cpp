// Own best-hand label: a fresh classifier per hand, seven cards added, every question asked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "platform/CTexasPokerAnalyse.h"

namespace {

using Hand = std::array<int, 7>;

std::vector<Hand> randomHands(std::size_t n) {
    std::mt19937 rng(7);
    std::array<int, 52> deck{};
    std::iota(deck.begin(), deck.end(), 0);
    std::vector<Hand> hands(n);
    for (auto& h : hands) {
        std::shuffle(deck.begin(), deck.end(), rng);
        std::copy_n(deck.begin(), h.size(), h.begin());
    }
    return hands;
}

int label(const felt::platform::CTexasPokerAnalyse& a) {
    if (a.IsStraightFlush()) return 2;
    if (a.IsFourOfAKing()) return 3;
    if (a.IsFullHouse()) return 4;
    if (a.IsFlush()) return 5;
    if (a.IsStraight()) return 6;
    if (a.IsThreeOfAKing()) return 7;
    const int pairs = a.IsPair();
    return pairs > 1 ? 8 : pairs == 1 ? 9 : 10;
}

void BM_ClassifySevenCards(benchmark::State& state) {
    const auto hands = randomHands(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        const Hand& h = hands[i++ & (hands.size() - 1)];
        felt::platform::CTexasPokerAnalyse a;
        for (int c : h) a.AddCard(c);
        benchmark::DoNotOptimize(label(a));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifySevenCards);

}  // namespace

BENCHMARK_MAIN();
