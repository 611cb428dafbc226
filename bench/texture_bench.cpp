// Texture memory along a player's road: the pixel bytes the texture cache holds (and how many of
// them the screen on show uses) after the login scene, the lobby, a table against the local
// dealer, the room list the table leaves to, and the lobby again. What a scene change lets go
// shows as the held bytes falling back, not climbing with every screen seen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/games/dz/hall/HallSceneView.h"
#include "app/harness/ClientHarness.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace {

using felt::test::ClientHarness;

void BM_TextureBytesAlongTheRoad(benchmark::State& state) {
    for (auto _ : state) {
        felt::test::HarnessOptions options;
        felt::testserver::DealerOptions dealer;
        dealer.seed = 11;
        dealer.bots = 3;
        options.scenario.dealer = dealer;
        auto client = std::make_unique<ClientHarness>(std::move(options));
        if (!client->booted()) {
            state.SkipWithError("the client did not boot");
            return;
        }
        auto& textures = eng::TextureCache::getInstance();
        auto named = [&](const char* n) { return client->scene() && client->scene()->getName() == n; };
        auto lobby = [&] { return client->scene() && client->scene()->getChildByName(felt::HallSceneView::NAME); };
        auto note = [&](const std::string& at) {
            client->advance(0.5);
            client->draw();
            state.counters[at + "_held_KiB"] = static_cast<double>(textures.bytesHeld()) / 1024;
            state.counters[at + "_shown_KiB"] = static_cast<double>(textures.bytesInUse()) / 1024;
        };
        client->runUntil([&] { return client->find("Button_login") != nullptr; }, 5);
        note("1_login");
        if (!client->tapGuestLogin() || !client->runUntil(lobby, 10)) {
            state.SkipWithError("no lobby");
            return;
        }
        note("2_lobby");
        client->tap("Button_ms1");
        if (!client->runUntil([&] { return named("TableView"); }, 5)) {
            state.SkipWithError("no table");
            return;
        }
        client->advance(3);
        note("3_table");
        client->pressBack();
        if (client->find("Button_queding")) client->tap("Button_queding");
        if (!client->runUntil([&] { return named("RoomListView"); }, 5)) {
            state.SkipWithError("the table was not left");
            return;
        }
        note("4_room_list");
        client->pressBack();
        if (!client->runUntil(lobby, 5)) {
            state.SkipWithError("no lobby again");
            return;
        }
        note("5_lobby_again");
        state.counters["idle_budget_KiB"] = static_cast<double>(textures.idleBudget()) / 1024;
    }
}
BENCHMARK(BM_TextureBytesAlongTheRoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
