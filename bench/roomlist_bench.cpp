// The room list's table page with 200 rows, as the client builds it from the room model: building
// the list, and one frame of update plus software-rendered draw while it scrolls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "HeadlessScreen.h"
#include "app/games/dz/room/DZRoomModel.h"
#include "app/games/dz/room/QuickSearchList.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ListView.h"

namespace {

std::shared_ptr<felt::DZRoomModel> modelWith(int tables) {
    auto model = std::make_shared<felt::DZRoomModel>();
    felt::DZRoomInfo room;
    room.roomId = 21;
    room.beginID = 200000;
    room.roomName = "中级场";
    model->updateRoomList({room});
    std::vector<felt::DZRoomTableInfo> list;
    for (int i = 0; i < tables; ++i) {
        felt::DZRoomTableInfo t;
        t.id = 200001 + i;
        t.playerNum = 1 + i % 9;  // every table has players, so every one is a row
        t.seatNum = 9;
        t.bigBlind = 100 * (1 + i % 5);
        t.minTakeMoney = t.bigBlind * 100;
        t.maxTakeMoney = t.bigBlind * 2000;
        t.roomName = "中级场";
        t.flag = i % 5 == 0;
        t.actionFlag = i % 6 == 2;
        list.push_back(t);
    }
    model->updateTableList(list);
    return model;
}

struct RoomListScene {
    HeadlessScreen screen;
    std::unique_ptr<eng::Renderer>& renderer = screen.renderer;
    eng::ScenePtr scene;
    std::shared_ptr<felt::QuickSearchList> page;

    RoomListScene() {
        auto& d = eng::Director::getInstance();
        eng::LayoutLoader::getInstance().addSearchPath(FELT_RES_DIR);
        scene = eng::Scene::create();
        page = felt::QuickSearchList::create(2, nullptr, modelWith(200));
        page->setPosition({0, 86});
        scene->addChild(page);
        d.runWithScene(scene);
        d.applySceneChange();
    }
    ~RoomListScene() {
        page.reset();
        scene.reset();
    }
};

void BM_RoomListBuild200Rows(benchmark::State& state) {
    RoomListScene s;
    for (auto _ : state) {
        s.page->rebuildList();
        benchmark::DoNotOptimize(s.page->list().getInnerContainerSize());
    }
}
BENCHMARK(BM_RoomListBuild200Rows)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RoomListScrollingFrame200Rows(benchmark::State& state) {
    RoomListScene s;
    s.page->rebuildList();
    auto& list = s.page->list();
    auto& d = eng::Director::getInstance();
    // Draw once over the whole list so every label has its texture: the frames measure scrolling.
    for (int i = 0; i <= 100; i += 2) {
        list.jumpToPercentVertical(static_cast<float>(i));
        d.draw(*s.renderer);
    }
    float percent = 0, step = 0.5f;
    for (auto _ : state) {
        percent += step;
        if (percent >= 100 || percent <= 0) step = -step;
        list.jumpToPercentVertical(percent);
        d.update(1.0f / 60);
        d.draw(*s.renderer);
        s.renderer->present();
    }
}
BENCHMARK(BM_RoomListScrollingFrame200Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
