// The cash table at full stretch: nine seats with cards and stacks, five public cards, pots and
// bets, hole cards flying from the dealer and a two-pot settlement with the big-hand celebration,
// all running. One frame is the update plus the headless (software) draw, at 1136 x 640 and
// 2272 x 1280. And the time from a 221 arriving on the game connection to the table's first drawn
// frame (layouts parsed and pictures rasterised once, as on every table after the first).
#include <GameMessage.pb.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Boot.h"
#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/TableView.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/layout/LayoutLoader.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "packages/mvc/ViewRegistry.h"

namespace {

using namespace felt;

constexpr float DT = 1.0f / 60;

EnterGameResultServerMsg fullTable() {
    EnterGameResultServerMsg t;
    for (int s = 0; s < TABLE_SEATS; ++s) {
        auto* p = t.add_players();
        p->set_seat(s);
        p->set_id(5000 + s);
        p->set_strnickname("玩家" + std::to_string(s + 1));
        p->set_money(12345 + 1000 * s);
        p->set_bet(20 * (s + 1));
        p->set_state(PlayerState::no_action);
        p->set_sex(s % 2);
        p->set_icon(s + 1);
        p->add_handcard(s == 2 ? 12 : 54);
        p->add_handcard(s == 2 ? 25 : 54);
    }
    for (int64_t c : {0, 13, 27, 40, 51}) t.add_publiccard(c);
    t.add_pots(56000);
    t.add_pots(12000);
    t.set_seat(2);
    t.set_buttonseat(4);
    t.set_isrefresh(1);
    auto* info = t.mutable_tableinfo();
    info->set_bigblind(200);
    info->set_mintakemoney(10000);
    info->set_maxtakemoney(40000);
    info->set_deftakemoney(20000);
    info->set_roomname("高手场 8号桌");
    return t;
}

struct Table {
    std::unique_ptr<eng::Renderer> renderer;
    std::shared_ptr<NetManager> net;
    NetNotifyCenter center;
    ViewRegistry views;
    std::unique_ptr<MyApp> app;
    std::unique_ptr<DZGameLogic> logic;
    std::string frame221 = encodeFrame(221, fullTable());

    Table(int w, int h) {
        eng::Director::reset();
        auto& d = eng::Director::getInstance();
        configureDisplay(w, h);
        d.setFrameSize(w, h);
        renderer = eng::Renderer::createHeadless(w, h);
        renderer->setViewport(d.getViewport());
        auto& textures = eng::TextureCache::getInstance();
        textures.clearSearchPaths();
        textures.addSearchPath(FELT_RES_DIR);
        textures.setRenderer(renderer->sdl(), renderer->pixelScale());
        NetConfig config;
        config.name = "game";
        net = NetManager::createOffline(config);
        center.addObserver("game", net);
        registerDZTableViews(views);
        app = std::make_unique<MyApp>(MyAppConfig{{VIEW_ROOT_HALL_LOGIN}, "MainScene"}, views);
        logic = std::make_unique<DZGameLogic>(center, *app);
    }
    ~Table() {
        logic.reset();
        Registry::shared().clear();
        eng::Director::reset();
        eng::TextureCache::getInstance().setRenderer(nullptr, 1);
    }

    void enter() { net->receive(frame221.data(), frame221.size()); }
    void frame() {
        auto& d = eng::Director::getInstance();
        d.update(DT);
        d.draw(*renderer);
        renderer->present();
    }
    TableView* view() const {
        auto* s = eng::Director::getInstance().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<TableView*>(s->getChildren().front().get()) : nullptr;
    }
    TableModel& model() { return *logic->getTableModel(); }

    // A deal every 0.2 s (the flights never stop) and a settlement every 4 s (never cleared).
    void keepBusy(long frameNo) {
        TableView* v = view();
        if (frameNo % 12 == 0) v->dealCard(model().getAllRoleInfo());
        if (frameNo % 240 == 0) {
            v->stopAllActions();
            model().getPlayInfoByClientSeat(5)->cardType = 4;
            v->settlePond({SettleEntry{{5}, 56000}, SettleEntry{{3}, 12000}});
        }
    }
};

void fullFrame(benchmark::State& state, int w, int h, bool busy = true) {
    Table t(w, h);
    t.enter();
    for (int i = 0; i < 3; ++i) t.frame();
    if (!t.view()) {
        state.SkipWithError("the table was not entered");
        return;
    }
    long n = 0;
    for (auto _ : state) {
        if (busy) t.keepBusy(n++);
        t.frame();
    }
    state.counters["nodes_on_animation_layer"] = static_cast<double>(t.view()->animationPanel->getChildrenCount());
}

void BM_TableFrame1136(benchmark::State& state) { fullFrame(state, 1136, 640); }
void BM_TableFrame2272(benchmark::State& state) { fullFrame(state, 2272, 1280); }
BENCHMARK(BM_TableFrame1136)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableFrame2272)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The same table with nothing moving: what drawing the still table alone costs.
void BM_TableStill1136(benchmark::State& state) { fullFrame(state, 1136, 640, false); }
void BM_TableStill2272(benchmark::State& state) { fullFrame(state, 2272, 1280, false); }
BENCHMARK(BM_TableStill1136)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableStill2272)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Table221ToFirstFrame(benchmark::State& state) {
    Table t(1136, 640);
    t.enter();
    t.frame();  // parses the layouts and rasterises the pictures once
    for (auto _ : state) {
        t.enter();
        t.frame();
    }
    if (!t.view()) state.SkipWithError("the table was not entered");
}
BENCHMARK(BM_Table221ToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
