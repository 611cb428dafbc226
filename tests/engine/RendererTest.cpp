#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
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

// A frame's clear is held back offscreen and skipped when the first image replaces every pixel:
// whatever the first draw, the frame must come out as if the target had been cleared first.
// Every case draws over a magenta frame, so a clear wrongly skipped shows.
struct FirstDraw {
    const char* what;
    std::function<void(Renderer&, SDL_Texture* solid, SDL_Texture* holed)> draw;
    Uint32 inside, corner;  // right of the middle of the target, and near its top-left corner
};

class ClearUnderFirstDraw : public HeadlessTest, public ::testing::WithParamInterface<FirstDraw> {};

TEST_P(ClearUnderFirstDraw, FrameLooksCleared) {
    const FirstDraw& c = GetParam();
    open(1136, 640, ResolutionPolicy::SHOW_ALL);
    // Solid red, and the same with a clear top-left quarter.
    auto image = [&](bool holed, SDL_BlendMode mode) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < 16; ++i)
            static_cast<Uint32*>(s->pixels)[i] = holed && i % 4 < 2 && i / 4 < 2 ? 0x00000000u : 0xffff0000u;
        SDL_Texture* t = createTexture(renderer->sdl(), s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t, mode);
        return t;
    };
    SDL_Texture* solid = image(false, SDL_BLENDMODE_NONE);
    SDL_Texture* holed = image(true, SDL_BLENDMODE_BLEND);
    const AffineTransform none;
    renderer->beginFrame({0, 255, 0, 255});
    renderer->fillRect({0, 0, 1136, 640}, none, {255, 0, 255, 255});
    renderer->present();

    renderer->beginFrame({0, 0, 255, 255});
    c.draw(*renderer, solid, holed);
    renderer->present();
    SDL_Surface* s = renderer->readPixels();
    ASSERT_TRUE(s);
    EXPECT_EQ(pixel(s, 700, 400), c.inside) << c.what;
    EXPECT_EQ(pixel(s, 10, 10), c.corner) << c.what;
    SDL_FreeSurface(s);
    SDL_DestroyTexture(solid);
    SDL_DestroyTexture(holed);
}

const Rect WHOLE{0, 0, 1136, 640};
const AffineTransform NONE;
constexpr Color4B PLAIN{255, 255, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Renderer, ClearUnderFirstDraw,
    ::testing::Values(
        FirstDraw{"nothing drawn", [](Renderer&, SDL_Texture*, SDL_Texture*) {}, 0x0000ff, 0x0000ff},
        FirstDraw{"a solid image over everything",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) { r.drawTexture(solid, nullptr, WHOLE, NONE, PLAIN); },
                  0xff0000, 0xff0000},
        FirstDraw{"a see-through image over everything",
                  [](Renderer& r, SDL_Texture*, SDL_Texture* holed) { r.drawTexture(holed, nullptr, WHOLE, NONE, PLAIN); },
                  0xff0000, 0x0000ff},
        FirstDraw{"a solid image, faded",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      r.drawTexture(solid, nullptr, WHOLE, NONE, {255, 255, 255, 0});
                  },
                  0x0000ff, 0x0000ff},
        FirstDraw{"a solid image over part of it",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      r.drawTexture(solid, nullptr, {400, 200, 400, 300}, NONE, PLAIN);
                  },
                  0xff0000, 0x0000ff},
        FirstDraw{"a solid image, clipped",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      r.pushClip({300, 0, 800, 640}, NONE);
                      r.drawTexture(solid, nullptr, WHOLE, NONE, PLAIN);
                      r.popClip();
                  },
                  0xff0000, 0x0000ff},
        FirstDraw{"only a fill",
                  [](Renderer& r, SDL_Texture*, SDL_Texture*) { r.fillRect({0, 600, 50, 40}, NONE, {0, 255, 0, 255}); },
                  0x0000ff, 0x00ff00},
        FirstDraw{"a fill, then a solid image over everything",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      r.fillRect({0, 600, 50, 40}, NONE, {0, 255, 0, 255});
                      r.drawTexture(solid, nullptr, WHOLE, NONE, PLAIN);
                  },
                  0xff0000, 0xff0000},
        FirstDraw{"a solid image over everything, then a fill",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      r.drawTexture(solid, nullptr, WHOLE, NONE, PLAIN);
                      r.fillRect({0, 600, 50, 40}, NONE, {0, 255, 0, 255});
                  },
                  0xff0000, 0x00ff00},
        FirstDraw{"a see-through image, then a solid one over everything",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture* holed) {
                      r.drawTexture(holed, nullptr, WHOLE, NONE, PLAIN);
                      r.drawTexture(solid, nullptr, {0, 0, 1136, 320}, NONE, PLAIN);
                  },
                  0xff0000, 0x0000ff}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

}  // namespace
}  // namespace eng::test
