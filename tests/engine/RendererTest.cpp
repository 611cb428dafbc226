#include <gtest/gtest.h>

#include <SDL.h>

#include "EngineFixture.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"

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

}  // namespace
}  // namespace eng::test
