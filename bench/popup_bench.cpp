// Opening each registered scene and popup: the frame that builds it and draws it first, with no
// texture in memory (as on the first open in a run) and the art the build rasterised on disk, as
// the client starts. The worst of them is the longest a player's frame can stall on an open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "app/games/hall/game/GameLogic.h"
#include "app/harness/ClientHarness.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "packages/mvc/PopupRegistry.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace {

using felt::test::ClientHarness;
using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_OpenEachView(benchmark::State& state) {
    felt::test::HarnessOptions options;
    auto client = std::make_unique<ClientHarness>(std::move(options));
    if (!client->booted()) {
        state.SkipWithError("the client did not boot");
        return;
    }
    felt::NetConfig config;
    config.name = "game";
    auto game = felt::NetManager::createOffline(config);
    client->registered<felt::NetNotifyCenter>("NetNotifyCenter")->addObserver("game", game);
    for (const auto& f : felt::gameFeatures())
        if (f.create) f.create(felt::Registry::shared());
    auto app = client->registered<felt::MyApp>("App");
    auto& textures = eng::TextureCache::getInstance();

    double worst = 0;
    std::string worstName;
    for (auto _ : state) {
        for (const auto& [key, cls] : felt::ViewRegistry::shared().all()) {
            textures.clear();
            const auto t0 = Clock::now();
            auto view = cls.make();
            view->create(app.get(), key.second, cls.resourceFilename);
            view->showWithScene();
            client->advance(ClientHarness::FRAME);
            client->draw();
            const double t = ms(t0, Clock::now());
            state.counters["scene " + key.second] = t;
            if (t > worst) worst = t, worstName = key.second;
            client->advance(0.5);
        }
        for (const auto& [name, make] : felt::PopupRegistry::shared().all()) {
            textures.clear();
            client->draw();  // the scene under it, outside the timing
            const auto t0 = Clock::now();
            auto popup = make();
            if (popup && client->scene()) client->scene()->addChild(popup, 100);
            client->advance(ClientHarness::FRAME);
            client->draw();
            const double t = ms(t0, Clock::now());
            state.counters["popup " + name] = t;
            if (t > worst) worst = t, worstName = name;
            if (popup) popup->removeFromParent();
            client->advance(ClientHarness::FRAME);
        }
    }
    state.counters["worst_ms"] = worst;
    // SVGs that had no raster ready on disk and were rasterised during a frame.
    state.counters["rasterised"] = static_cast<double>(textures.rasterisedCount());
    state.SetLabel("worst: " + worstName);
    client.reset();
}
BENCHMARK(BM_OpenEachView)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
