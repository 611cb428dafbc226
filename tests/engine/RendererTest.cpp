#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "EngineFixture.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng::test {
namespace {

Uint32 pixel(SDL_Surface* s, int x, int y) {
    return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
}

struct HeadlessTest : EngineTest {
    std::unique_ptr<Renderer> renderer;
    void open(int w, int h, ResolutionPolicy p) {
        auto& d = Director::getInstance();
        d.setDesignResolution({1136, 640}, p);
        d.setFrameSize(w, h);
        renderer = Renderer::createHeadless(w, h);
        ASSERT_TRUE(renderer);
        renderer->setViewport(d.getViewport());
    }
    SDL_Surface* draw() {
        frame(0.016f);
        Director::getInstance().draw(*renderer);
        renderer->present();
        return renderer->readPixels();
    }
};

TEST_F(HeadlessTest, DesignOriginIsBottomLeftAndShowAllLetterboxes) {
    open(1136, 800, ResolutionPolicy::SHOW_ALL);  // 80 px bars above and below
    Director::getInstance().setClearColor({0, 0, 255, 255});
    auto red = LayerColor::create({255, 0, 0, 255}, {100, 100});  // bottom-left corner of the design area
    scene->addChild(red);
    SDL_Surface* s = draw();
    ASSERT_TRUE(s);
    EXPECT_EQ(pixel(s, 10, 10), 0x000000u) << "top bar";
    EXPECT_EQ(pixel(s, 10, 800 - 90), 0xFF0000u) << "red square just above the bottom bar";
    EXPECT_EQ(pixel(s, 10, 800 - 10), 0x000000u) << "bottom bar";
    EXPECT_EQ(pixel(s, 568, 400), 0x0000FFu) << "clear colour fills the design area";
    SDL_FreeSurface(s);
}

TEST_F(HeadlessTest, RotatedAndTransparentNodesDrawThroughGeometry) {
    open(400, 400, ResolutionPolicy::SHOW_ALL);
    Director::getInstance().setClearColor({0, 0, 0, 255});
    auto sq = LayerColor::create({255, 255, 255, 255}, {200, 200});
    sq->setAnchorPoint({0.5f, 0.5f});
    sq->setPosition(568, 320);
    sq->setRotation(45);
    sq->setOpacity(128);
    scene->addChild(sq);
    SDL_Surface* s = draw();
    ASSERT_TRUE(s);
    const int cx = 200, cy = 200;
    Uint32 centre = pixel(s, cx, cy);
    EXPECT_NEAR(static_cast<int>(centre & 0xFF), 128, 5) << "half-transparent white over black";
    // A diamond: the point left of centre at ~0.6 of the half-diagonal is inside, the corner of
    // the unrotated square is not.
    const float k = 400.0f / 1136;
    EXPECT_NE(pixel(s, cx - static_cast<int>(120 * k), cy), 0u);
    EXPECT_EQ(pixel(s, cx - static_cast<int>(95 * k), cy - static_cast<int>(95 * k)), 0u);
    SDL_FreeSurface(s);
}

// A window drawn in software, on SDL's offscreen video driver: the same pixels as offscreen, on
// the window's own surface (no alpha channel), and still after the window changes size.
struct SoftwareWindowTest : HeadlessTest {
    SDL_Window* window = nullptr;
    void SetUp() override {
        HeadlessTest::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 284, 160, 0);
        ASSERT_TRUE(window) << SDL_GetError();
    }
    void TearDown() override {
        TextureCache::getInstance().clear();
        TextureCache::getInstance().setRenderer(nullptr, 1);
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        HeadlessTest::TearDown();
    }
    // Half-clear red over a blue layer, part of it faded, at the given output size.
    SDL_Surface* scenePixels(Renderer& r, int w, int h) {
        auto& d = Director::getInstance();
        d.setDesignResolution({1136, 640}, ResolutionPolicy::SHOW_ALL);
        d.setFrameSize(w, h);
        r.setViewport(d.getViewport());
        TextureCache::getInstance().setRenderer(r.sdl(), r.pixelScale());
        SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < 64 * 64; ++i) static_cast<Uint32*>(img->pixels)[i] = ((i % 64) * 4u) << 24 | 0xFF0000u;
        auto tex = TextureCache::getInstance().fromSurface(img, {64, 64});
        SDL_FreeSurface(img);
        scene->removeAllChildren();
        scene->addChild(LayerColor::create({0, 0, 255, 255}, {1136, 640}));
        for (int k = 0; k < 2; ++k) {
            auto s = Sprite::create();
            s->setTexture(tex);
            s->setScale(4);
            s->setPosition(300 + 500 * k, 320);
            if (k) s->setOpacity(100);
            scene->addChild(s);
        }
        frame(0.016f);
        r.beginFrame({0, 0, 0, 255});
        Director::getInstance().draw(r);
        SDL_Surface* out = r.readPixels();
        r.present();
        return out;
    }
    static int maxDiff(SDL_Surface* a, SDL_Surface* b) {
        int worst = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                for (int shift : {0, 8, 16}) {
                    const int pa = static_cast<int>(pixel(a, x, y) >> shift & 0xFF);
                    const int pb = static_cast<int>(pixel(b, x, y) >> shift & 0xFF);
                    worst = std::max(worst, std::abs(pa - pb));
                }
        return worst;
    }
};

TEST_F(SoftwareWindowTest, DrawsWhatOffscreenDrawsAtAnySize) {
    auto win = Renderer::createForWindow(window, false, true);
    ASSERT_TRUE(win);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(win->sdl(), &info);
    EXPECT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);
    for (auto [w, h] : {std::pair{284, 160}, std::pair{568, 320}}) {
        SDL_SetWindowSize(window, w, h);
        SDL_PumpEvents();
        SDL_Surface* onWindow = scenePixels(*win, w, h);
        renderer = Renderer::createHeadless(w, h);
        SDL_Surface* offscreen = scenePixels(*renderer, w, h);
        ASSERT_TRUE(onWindow && offscreen);
        ASSERT_EQ(onWindow->w, w);
        ASSERT_EQ(onWindow->h, h);
        EXPECT_LE(maxDiff(onWindow, offscreen), 1) << w << "x" << h;
        EXPECT_NE(pixel(onWindow, w * 300 / 1136, h / 2), 0x0000FFu) << "the image was drawn";
        SDL_FreeSurface(onWindow);
        SDL_FreeSurface(offscreen);
        renderer.reset();
        TextureCache::getInstance().setRenderer(win->sdl(), 1);
    }
    TextureCache::getInstance().clear();
    TextureCache::getInstance().setRenderer(nullptr, 1);
}

}  // namespace
}  // namespace eng::test
