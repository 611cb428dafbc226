// The local dealer running a whole sit-and-go of nine bots: sign-up filled, the blinds rising on
// the clock (a minute a level, half a second a bot action), places, prizes, to the last player.
// Target: under 0.5 s a tournament.
#include <benchmark/benchmark.h>

#include "DealerTables.h"
#include "DealerTournaments.h"

namespace {

using felt::testserver::DealerOptions;
using felt::testserver::DealerTables;

void BM_DealerBotSitAndGo(benchmark::State& state) {
    DealerOptions o;
    o.seed = 12345;
    o.bots = 0;
    o.botThink = 0;
    o.streetPause = 0;
    o.handPause = 0;
    o.levelTime = 60;
    o.mttStart = 1e9;  // the scheduled tournaments stay out of it
    DealerTables dealer(o, [](int, uint16_t, const google::protobuf::Message&) {});
    double now = 0;
    int64_t updates = 0;
    for (auto _ : state) {
        dealer.tournaments()->fillWithBots(2001);
        do {
            dealer.update(now += 0.5);
            ++updates;
        } while (dealer.tournaments()->anyRunning());
    }
    state.counters["updates"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kAvgIterations);
    state.counters["clock_s"] = benchmark::Counter(now, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DealerBotSitAndGo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
