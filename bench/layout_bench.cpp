// Building a nine-seat table screen from its layout files (tests/data/layout/bench: the table,
// nine seats with four cards each, five public cards and eighteen chip piles).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/layout/LayoutLoader.h"

namespace {

const std::string TABLE = "layout/bench/dz_table";

struct Stage {
    std::unique_ptr<eng::Renderer> renderer;
    eng::LayoutLoader loader;
    Stage() {
        eng::Director::reset();
        renderer = eng::Renderer::createHeadless(1136, 640);
        auto& d = eng::Director::getInstance();
        d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::SHOW_ALL);
        d.setFrameSize(1136, 640);
        renderer->setViewport(d.getViewport());
        auto& cache = eng::TextureCache::getInstance();
        cache.setRenderer(renderer->sdl(), renderer->pixelScale());
        cache.clearSearchPaths();
        cache.addSearchPath(FELT_RES_DIR);
        loader.addSearchPath(FELT_RES_DIR "/../tests/data");
        loader.load(TABLE);  // images rasterised once, as the screen before would have done
    }
    ~Stage() {
        eng::TextureCache::getInstance().clear();
        eng::Director::reset();
        renderer.reset();
    }
};

size_t countNodes(const eng::Node& n) {
    size_t c = 1;
    for (const auto& ch : n.getChildren()) c += countNodes(*ch);
    return c;
}

// A table scene entered again: files already parsed, images in the texture cache.
void BM_LoadTableLayout(benchmark::State& state) {
    Stage st;
    size_t nodes = 0;
    for (auto _ : state) {
        eng::LoadedLayout l = st.loader.load(TABLE);
        nodes = countNodes(*l.root);
        benchmark::DoNotOptimize(l.root.get());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_LoadTableLayout)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The first entry: the four files read and parsed too.
void BM_LoadTableLayoutColdFiles(benchmark::State& state) {
    Stage st;
    for (auto _ : state) {
        st.loader.clearCache();
        eng::LoadedLayout l = st.loader.load(TABLE);
        benchmark::DoNotOptimize(l.root.get());
    }
}
BENCHMARK(BM_LoadTableLayoutColdFiles)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
