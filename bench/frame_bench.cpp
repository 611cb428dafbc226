// One frame of a busy table-like scene: about 1,000 nodes, 500 textured sprites, 100 running
// actions (moves; one in ten also turns). Update alone, and update plus the headless (software) draw at 1136 x 640.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "HeadlessScreen.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

// A steady drift that never ends, like the idle animations of a table.
class Drift : public eng::ActionInterval {
public:
    // The duration of 1e9 seconds is about 31 years of game time, so the action outlasts the
    // simulated frames and every frame carries the same load.
    explicit Drift(bool spin) : ActionInterval(1e9f), spin_(spin) {}
    void step(float dt) override {
        ActionInterval::step(dt);
        // Both rates are per second and scaled by dt: a 1/60 s frame moves the target about 0.17
        // to the right and, with spin_ set, turns it by 0.5.
        target_->setPosition(target_->getPosition() + eng::Vec2{dt * 10, 0});
        if (spin_) target_->setRotation(target_->getRotation() + dt * 30);
    }

private:
    bool spin_;
};

// The scene comes to 1,001 nodes: the root, 100 groups and nine children in each. Member order
// matters here: screen is built before anything that needs the director or texture cache, and is
// destroyed after the rest.
struct BusyScene {
    HeadlessScreen screen;
    // An alias into screen, so it has to be declared after it.
    std::unique_ptr<eng::Renderer>& renderer = screen.renderer;
    eng::ScenePtr scene;

    BusyScene() {
        auto& d = eng::Director::getInstance();
        auto& cache = eng::TextureCache::getInstance();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 240, 230, 255));
        eng::TexturePtr tex = cache.fromSurface(s, {24, 32});
        SDL_FreeSurface(s);

        scene = eng::Scene::create();
        int sprites = 0, actions = 0;
        // 100 groups of 10 nodes: a container, 5 sprites and 4 plain nodes each.
        for (int g = 0; g < 100; ++g) {
            auto group = eng::Node::create();
            // Ten columns by ten rows, the row coming from integer division: g = 37 is column 7,
            // row 3, at (790, 200). The last group sits at (1010, 560), so the grid starts out
            // inside 1136 x 640.
            group->setPosition(static_cast<float>((g % 10) * 110 + 20), static_cast<float>((g / 10) * 60 + 20));
            for (int i = 0; i < 9; ++i) {
                eng::NodePtr n;
                if (i < 5) {
                    auto sp = std::make_shared<eng::Sprite>();
                    sp->setTexture(tex);
                    sp->setPosition(static_cast<float>(i * 12), 0);
                    n = sp;
                    ++sprites;
                } else {
                    n = eng::Node::create();
                }
                // The second argument runs 0, 1, 2, 0, 1, 2 and so on, so the children are not
                // added in ascending order of it.
                group->addChild(n, i % 3);
            }
            if (actions < 100) {
                // One action per group makes 100. Spin goes to g = 0, 10, 20 up to 90, the first
                // column, which gives the one in ten that also turn.
                group->getChildren().front()->runAction(std::make_shared<Drift>(g % 10 == 0));
                ++actions;
            }
            scene->addChild(group);
        }
        d.runWithScene(scene);
        // Applied here so that the scene change falls outside the timed loop.
        d.applySceneChange();
    }
    ~BusyScene() { scene.reset(); }
};

void BM_FrameUpdate(benchmark::State& state) {
    BusyScene b;
    auto& d = eng::Director::getInstance();
    // A fixed step, not the measured time, so a slow machine simulates the same frame as a fast
    // one.
    for (auto _ : state) d.update(1.0f / 60);
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameUpdateAndSoftwareDraw(benchmark::State& state) {
    BusyScene b;
    auto& d = eng::Director::getInstance();
    for (auto _ : state) {
        d.update(1.0f / 60);
        d.draw(*b.renderer);
        b.renderer->present();
    }
}
BENCHMARK(BM_FrameUpdateAndSoftwareDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
