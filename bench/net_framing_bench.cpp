// Frames cut and dispatched per second for a stream of small bodies, against a bare ParseFromArray
// of the same bodies. The stream is fed in 64 KiB chunks, as the socket reads it.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "net/Frame.h"
#include "net/NetManager.h"

namespace {

constexpr size_t FRAMES = 8192;
// Chunk edges take no notice of frame edges, so a frame may begin in one receive() call and end in
// the next.
constexpr size_t CHUNK = 65536;

// The values depend only on the index, so every run works on the same bytes: seats 0 to 8, bets
// 100 to 5099, states 0 to 3.
std::vector<std::string> makeBodies() {
    std::vector<std::string> bodies;
    for (size_t i = 0; i < FRAMES; ++i) {
        PlayerBetServerMsg m;
        m.set_seat(int64_t(i % 9));
        m.set_bet(int64_t(100 + i % 5000));
        m.set_money(int64_t(150000 + i * 37));
        m.set_state(int64_t(i % 4));
        bodies.push_back(m.SerializeAsString());
    }
    return bodies;
}

// Built once, on the first call, and then shared, so the bare parse and the framed stream hold
// identical bodies.
const std::vector<std::string>& bodies() {
    static const auto b = makeBodies();
    return b;
}

std::string makeStream() {
    std::string s;
    // The id 224 must match the one the listeners below register for, or their callbacks would not
    // run.
    for (const auto& b : bodies()) s += felt::encodeFrame(224, b);
    return s;
}

// The baseline: a new message for each body, just as the parsing listener makes one, so the gap
// between the two is the cost of framing and dispatch.
void BM_BareParse(benchmark::State& state) {
    const auto& b = bodies();
    for (auto _ : state) {
        for (const auto& body : b) {
            PlayerBetServerMsg m;
            m.ParseFromArray(body.data(), int(body.size()));
            benchmark::DoNotOptimize(m.money());
        }
    }
    // One item is one frame in all three benchmarks, which makes their items per second directly
    // comparable.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(FRAMES));
}
BENCHMARK(BM_BareParse);

void BM_FrameDispatchParse(benchmark::State& state) {
    // Keeps debug and trace log output out of the measurement. The level is global and stays set
    // for benchmarks that run later in the process.
    spdlog::set_level(spdlog::level::info);
    const std::string stream = makeStream();
    felt::NetConfig cfg;
    cfg.name = "bench";
    auto net = felt::NetManager::createOffline(cfg);
    net->addEventListener(224, [](const felt::NetPacket& p) {
        PlayerBetServerMsg m;
        m.ParseFromArray(p.body.data(), int(p.body.size()));
        benchmark::DoNotOptimize(m.money());
    });
    // Each pass feeds the whole stream, the last chunk cut to what remains. The stream ends on a
    // frame boundary, so no partial frame carries over into the next pass.
    for (auto _ : state)
        for (size_t pos = 0; pos < stream.size(); pos += CHUNK)
            net->receive(stream.data() + pos, std::min(CHUNK, stream.size() - pos));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(FRAMES));
    // Counts the encoded stream, so the byte rate covers the framing as well as the bodies.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_FrameDispatchParse);

// Framing and dispatch alone, with a listener that does nothing.
void BM_FrameDispatchOnly(benchmark::State& state) {
    const std::string stream = makeStream();
    felt::NetConfig cfg;
    cfg.name = "bench";
    auto net = felt::NetManager::createOffline(cfg);
    size_t n = 0;
    // Adding up the body sizes touches each packet without parsing it; the total is handed to
    // DoNotOptimize after the loop so the sum stays in use.
    net->addEventListener(224, [&n](const felt::NetPacket& p) { n += p.body.size(); });
    for (auto _ : state)
        for (size_t pos = 0; pos < stream.size(); pos += CHUNK)
            net->receive(stream.data() + pos, std::min(CHUNK, stream.size() - pos));
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(FRAMES));
}
BENCHMARK(BM_FrameDispatchOnly);

}  // namespace

BENCHMARK_MAIN();
