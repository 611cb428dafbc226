// The local dealer playing bot-only hands: 10,000 hands at a six-handed table, shuffle, betting,
// showdown and payout included. Target: under 2 s for the 10,000.
#include <benchmark/benchmark.h>

#include "Bot.h"
#include "Table.h"

namespace {

using namespace felt::dealer;

void BM_DealerBotHands(benchmark::State& state) {
    const int hands = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Table t{Blinds{10, 20}, 12345};
        Rng rng(12345);
        for (int s = 0; s < 6; ++s) t.sit(s, s, 4000);
        int64_t events = 0;
        for (int h = 0; h < hands; ++h) {
            for (int s = 0; s < 6; ++s)
                if (t.seat(s).stack == 0) t.addChips(s, 4000);
            t.startHand();
            while (t.inHand()) {
                const int a = t.actor();
                const Decision d = Bot::decide(t, a, rng);
                t.act(a, d.op, d.amount);
            }
            events += static_cast<int64_t>(t.takeEvents().size());
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * hands);
}
BENCHMARK(BM_DealerBotHands)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
