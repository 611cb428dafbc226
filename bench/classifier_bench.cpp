// Own best-hand label: a fresh classifier per hand, seven cards added one by one. The hands are drawn
// beforehand so the generator is not measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "platform/CTexasPokerAnalyse.h"

namespace {

using felt::platform::CTexasPokerAnalyse;
using Hand = std::array<int, 7>;

// A power of two, and small enough to stay in the first-level cache.
constexpr std::size_t HANDS = 1024;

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

// The seven calls written out, as the table makes them (two hole cards, then the public ones), so a
// loop over the hand is not what is measured.
inline CTexasPokerAnalyse classify(const Hand& h) {
    CTexasPokerAnalyse a;
    [&]<std::size_t... I>(std::index_sequence<I...>) { (a.AddCard(h[I]), ...); }(std::make_index_sequence<7>{});
    return a;
}

// Every question for every hand, every answer kept.
void BM_AllQuestions(benchmark::State& state) {
    const auto hands = randomHands(HANDS);
    const Hand* const drawn = hands.data();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto a = classify(drawn[i++ & (HANDS - 1)]);
        benchmark::DoNotOptimize(a.IsStraightFlush());
        benchmark::DoNotOptimize(a.IsFourOfAKing());
        benchmark::DoNotOptimize(a.IsFullHouse());
        benchmark::DoNotOptimize(a.IsFlush());
        benchmark::DoNotOptimize(a.IsStraight());
        benchmark::DoNotOptimize(a.IsThreeOfAKing());
        benchmark::DoNotOptimize(a.IsPair());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AllQuestions);


void BM_Label(benchmark::State& state) {
    const auto hands = randomHands(HANDS);
    const Hand* const drawn = hands.data();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bestHandIndex(classify(drawn[i++ & (HANDS - 1)])));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Label);

}  // namespace

BENCHMARK_MAIN();
