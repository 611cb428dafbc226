// Text costs: laying out and rasterising a label, and drawing labels whose raster is cached.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace {

struct Stage {
    std::unique_ptr<eng::Renderer> renderer;
    eng::ScenePtr scene;
    Stage() {
        eng::Director::reset();
        renderer = eng::Renderer::createHeadless(1136, 640);
        auto& d = eng::Director::getInstance();
        d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::SHOW_ALL);
        d.setFrameSize(1136, 640);
        renderer->setViewport(d.getViewport());
        eng::TextureCache::getInstance().setRenderer(renderer->sdl(), renderer->pixelScale());
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.applySceneChange();
    }
    ~Stage() {
        eng::Director::reset();
        renderer.reset();
    }
    // Draws the scene without clearing the screen, so the figures are the labels' own cost.
    void drawLabels() { scene->visit(*renderer, eng::DrawState{}); }
};

const char* const PARAGRAPH =
    "欢迎来到德州扑克，祝您好运！Welcome to the table: blinds 50/100, buy-in 1.5万 to 10万. "
    "游客登录后可以随时绑定账号 ♠♥♣♦ ALLIN when you are ready.";

// A chip count that changes every frame: layout plus a new raster each time (outlined).
void BM_LabelNewText(benchmark::State& state) {
    Stage st;
    auto label = eng::Label::create("底池 0", 28);
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setPosition(100, 300);
    st.scene->addChild(label);
    int n = 0;
    for (auto _ : state) {
        label->setString("底池 " + std::to_string(++n) + " ALLIN");
        st.drawLabels();
    }
}
BENCHMARK(BM_LabelNewText)->Unit(benchmark::kMicrosecond);

// Layout of a wrapped mixed-script paragraph (no drawing).
void BM_LabelWrapLayout(benchmark::State& state) {
    Stage st;
    auto label = eng::Label::create("", 22);
    label->setDimensions(300);
    bool flip = false;
    for (auto _ : state) {
        label->setString(flip ? PARAGRAPH : std::string(PARAGRAPH) + " ");
        flip = !flip;
        benchmark::DoNotOptimize(label->getContentSize());
    }
}
BENCHMARK(BM_LabelWrapLayout)->Unit(benchmark::kMicrosecond);

// Drawing 100 unchanged labels: cached rasters only.
void BM_CachedLabelsDraw(benchmark::State& state) {
    Stage st;
    for (int i = 0; i < 100; ++i) {
        auto l = eng::Label::create("玩家" + std::to_string(i) + " 1.5万", 20);
        l->setPosition(static_cast<float>(20 + (i % 10) * 110), static_cast<float>(20 + (i / 10) * 60));
        st.scene->addChild(l);
    }
    st.drawLabels();
    for (auto _ : state) st.drawLabels();
}
BENCHMARK(BM_CachedLabelsDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
