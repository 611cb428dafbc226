// Entering the lobby: from the game login reply (202) arriving to the first lobby frame drawn,
// the real client against the in-process test peer at 1136 x 640. The login road before it is
// set up outside the timing. Each entry is a fresh client, so no image is in memory yet; with the
// raster cache on disk warm (every run after the first, as the client keeps it under
// XDG_CACHE_HOME), and cold (the first run after an install: every picture rasterised).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/games/dz/hall/HallSceneView.h"
#include "app/harness/ClientHarness.h"
#include "engine/Scene.h"
#include "engine/TempDir.h"
#include "engine/Texture.h"

namespace {

using felt::test::ClientHarness;

bool inLobby(const ClientHarness& client) {
    auto* scene = client.scene();
    return scene && scene->getChildByName(felt::HallSceneView::NAME);
}

void BM_LobbyEntry(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    double drawMs = 0;
    eng::test::TempDir rasterDir;
    auto& textures = eng::TextureCache::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        felt::test::HarnessOptions options;
        felt::testserver::Reply loginReply;
        for (auto& [cmd, frames] : options.scenario.game.replies)
            if (cmd == 201 && !frames.empty()) {
                loginReply = frames.front();
                frames.clear();  // held back until the timing starts
            }
        const auto cache = rasterDir / std::to_string(warm ? 0 : state.iterations());
        textures.setRasterCacheDir(cache.string());
        if (warm && !std::filesystem::exists(cache)) {
            // One entry first, to fill the cache as the run before would have.
            felt::test::HarnessOptions first;
            auto c = std::make_unique<ClientHarness>(std::move(first));
            c->tapGuestLogin();
            c->runUntil([&] { return inLobby(*c); }, 10);
            c->draw();
        }
        auto client = std::make_unique<ClientHarness>(std::move(options));
        const bool ready = client->booted() && client->tapGuestLogin() && client->runUntil([&] {
            for (auto id : client->peer().ids(felt::Conversation::Game))
                if (id == 201) return true;
            return false;
        });
        if (!ready || loginReply.id != 202) {
            state.SkipWithError("the login road did not reach the game login");
            break;
        }
        state.ResumeTiming();

        client->peer().send(felt::Conversation::Game, loginReply);
        if (!client->runUntil([&] { return inLobby(*client); }, 2)) {
            state.SkipWithError("the lobby was not entered");
            break;
        }
        auto t1 = std::chrono::steady_clock::now();
        client->draw();
        auto t2 = std::chrono::steady_clock::now();
        drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();

        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
    textures.setRasterCacheDir({});
    state.counters["draw_ms"] = drawMs / 20;
}
BENCHMARK(BM_LobbyEntry)->ArgName("warm_raster_cache")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
