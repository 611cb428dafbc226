// Own best-hand label: a fresh classifier per hand, seven cards added one by one, then every
// question asked. Throughput over a block of hands drawn beforehand (the generator is not measured),
// every answer folded into a checksum that must match the one worked out before timing, so the
// compiler can neither drop a question nor hoist a hand out of the loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "platform/CTexasPokerAnalyse.h"

namespace {

using felt::platform::CTexasPokerAnalyse;
using Hand = std::array<int, 7>;

// Large enough that the branch predictor cannot learn the block, small enough for the second-level
// cache; the block is read in order, as the table's hands would be.
constexpr std::size_t HANDS = 4096;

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

// Every answer of one hand in its own bits, so a wrong or skipped answer changes the sum.
inline std::uint64_t allAnswers(const Hand& h) {
    const auto a = classify(h);
    const auto bit = [](bool yes) { return std::uint64_t{yes}; };
    return bit(a.IsStraightFlush()) + 2 * bit(a.IsFourOfAKing()) + 4 * bit(a.IsFullHouse()) +
           8 * bit(a.IsFlush()) + 16 * bit(a.IsStraight()) + 32 * bit(a.IsThreeOfAKing()) +
           64 * static_cast<std::uint64_t>(a.IsPair());
}

inline std::uint64_t label(const Hand& h) { return static_cast<std::uint64_t>(bestHandIndex(classify(h))); }

// Each hand's value is weighed by an odd number of its own, so the sum also notices answers handed
// to the wrong hand; the weights keep the hands independent of each other.
template <std::uint64_t (*PerHand)(const Hand&)>
std::uint64_t checksum(const std::vector<Hand>& hands) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < hands.size(); ++i) sum += PerHand(hands[i]) * (2 * i + 1);
    return sum;
}

template <std::uint64_t (*PerHand)(const Hand&)>
void runBlock(benchmark::State& state) {
    auto hands = randomHands(HANDS);
    const std::uint64_t expected = checksum<PerHand>(hands);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hands.data());  // the hands may have changed: nothing is reused
        benchmark::ClobberMemory();
        std::uint64_t sum = checksum<PerHand>(hands);
        benchmark::DoNotOptimize(sum);
        if (sum != expected) [[unlikely]] {
            state.SkipWithError("checksum changed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(HANDS));
    state.counters["checksum"] = static_cast<double>(expected % 1000000);
}

// Every question for every hand, every answer kept.
void BM_AllQuestions(benchmark::State& state) { runBlock<allAnswers>(state); }
BENCHMARK(BM_AllQuestions);

// The label as the table computes it: questions asked in order until the first yes.
void BM_Label(benchmark::State& state) { runBlock<label>(state); }
BENCHMARK(BM_Label);

}  // namespace

BENCHMARK_MAIN();
