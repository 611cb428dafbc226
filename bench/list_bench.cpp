// A list of 200 table rows (background, head picture, two labels, a glyph amount each) in a
// 480 x 480 view: filling it, and one frame of update plus headless draw while it glides.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "HeadlessScreen.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ListView.h"

namespace {

struct ListScene {
    // Declared first so that it is destroyed last, after the scene and list built on it.
    HeadlessScreen screen;
    std::unique_ptr<eng::Renderer>& renderer = screen.renderer;
    eng::ScenePtr scene;
    eng::ui::ListViewPtr list;

    ListScene() {
        auto& d = eng::Director::getInstance();
        scene = eng::Scene::create();
        list = eng::ui::ListView::create();
        list->setContentSize({480, 480});
        list->setPosition({590, 60});
        // A row takes 84 + 8 = 92 of height, so the 480 high view shows five or six of the 200
        // rows at a time.
        list->setItemsMargin(8);
        scene->addChild(list);
        d.runWithScene(scene);
        d.applySceneChange();
    }
    // Both references go before the destructor of screen resets the director and tells the texture
    // cache that the renderer is going.
    ~ListScene() {
        scene.reset();
        list.reset();
    }

    // Appends without clearing, so a second call would add to the rows already there; both
    // benchmarks call it once per scene.
    void fill(int rows) {
        for (int i = 0; i < rows; ++i) {
            auto row = eng::ui::Widget::create();
            row->setContentSize({460, 84});
            auto bg = eng::Sprite::create("dz/image/dz_common/tykj/dz_neikuang.png");
            bg->setContentSize({460, 84});
            bg->setPosition({230, 42});
            row->addChild(bg);
            // The pictures cycle g1 to g10 (i = 9 gives g10, i = 10 gives g1 again), so 200 rows
            // use only ten different files.
            auto head = eng::Sprite::create("dz/image/dz_common/tykj/g" + std::to_string(i % 10 + 1) + ".png");
            head->setContentSize({64, 64});
            head->setPosition({46, 42});
            row->addChild(head);
            // The number makes this text different in each row, while the blinds and amount texts
            // below repeat.
            auto name = eng::Label::create("高手场 " + std::to_string(i + 1) + "号桌", 22);
            name->setPosition({180, 56});
            row->addChild(name);
            auto blinds = eng::Label::create("盲注 100/200", 18);
            blinds->setPosition({160, 26});
            row->addChild(blinds);
            row->addChild(eng::ui::GlyphLabel::create("+1.5:", "dz/image/dz_desk/experience_add_num.fnt"));
            row->setTouchEnabled(true);
            list->pushBackItem(row);
        }
    }
};

void BM_ListFill200Rows(benchmark::State& state) {
    for (auto _ : state) {
        // Each pass needs an empty list, so a new scene is built with the clock stopped and only
        // fill() and the size query are timed.
        state.PauseTiming();
        auto s = std::make_unique<ListScene>();
        state.ResumeTiming();
        s->fill(200);
        benchmark::DoNotOptimize(s->list->getInnerContainerSize());
        state.PauseTiming();
        // The old scene must be gone before the next is built: its destructor resets the shared
        // director and would wipe out a newer scene's setup.
        s.reset();
        // The clock has to be running again when the pass ends, because the next one starts by
        // pausing it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFill200Rows)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ListScrollingFrame200Rows(benchmark::State& state) {
    ListScene s;
    s.fill(200);
    auto& d = eng::Director::getInstance();
    // Draw once so every label has its texture; the frames below measure scrolling, not first rasters.
    for (int i = 0; i <= 100; i += 5) {
        s.list->jumpToPercentVertical(static_cast<float>(i));
        d.draw(*s.renderer);
    }
    // The position sweeps back and forth: 200 frames from 0 up to 100, then 200 back down. Steps
    // of 0.5 are exact in a float, so it lands on 100 and 0 precisely and turns there without
    // overshooting. One step is roughly 90 units, about a row.
    float percent = 0, step = 0.5f;
    for (auto _ : state) {
        percent += step;
        if (percent >= 100 || percent <= 0) step = -step;
        s.list->jumpToPercentVertical(percent);
        d.update(1.0f / 60);
        d.draw(*s.renderer);
        s.renderer->present();
    }
}
BENCHMARK(BM_ListScrollingFrame200Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
