// Entering the lobby: from the game login reply (202) arriving to the first lobby frame drawn,
// the real client against the in-process test peer at 1136 x 640. The login road before it is
// set up outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/games/dz/hall/HallSceneView.h"
#include "app/harness/ClientHarness.h"
#include "app/games/hall/login/LoginLogic.h"
#include "engine/Scene.h"
#include "net/NetManager.h"

namespace {

using felt::test::ClientHarness;

bool inLobby(const ClientHarness& client) {
    auto* scene = client.scene();
    return scene && scene->getChildByName(felt::HallSceneView::NAME);
}

void BM_LobbyEntry(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        felt::test::HarnessOptions options;
        felt::testserver::Reply loginReply;
        for (auto& [cmd, frames] : options.scenario.game.replies)
            if (cmd == 201 && !frames.empty()) {
                loginReply = frames.front();
                frames.clear();  // held back until the timing starts
            }
        auto client = std::make_unique<ClientHarness>(std::move(options));
        bool ready = client->booted() && client->waitFor("Button_login", 10) && client->runUntil([&] {
            auto login = client->registered<felt::LoginLogic>("LoginLogic");
            return login && login->net()->isNetConnecting();
        });
        ready = ready && client->tap("Button_login") && client->runUntil([&] {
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
        client->draw();

        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LobbyEntry)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
