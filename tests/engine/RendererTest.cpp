/*
 * Draws scenes and single images through the Renderer and judges the result by its pixels. Some
 * tests compare with colours worked out by hand; others compare two renderings that must agree:
 * window against offscreen, or a later frame against the first. The base fixture sets the design
 * size and frame size on the Director first and then hands the resulting viewport to the renderer.
 * Design coordinates have their origin at the bottom left, pixel coordinates at the top left.
 * Surfaces from readPixels are freed by the code that asked for them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng::test {
namespace {

// Masks off the top byte, so a window surface without alpha can be compared with an offscreen one.
// x and y are pixels, with y running down.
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
        // The Director works out the viewport from the design and frame sizes, so both are set
        // before it is read.
        renderer->setViewport(d.getViewport());
    }
    // Runs one frame of the scene, draws it and returns a copy of the pixels, which the caller
    // frees.
    SDL_Surface* draw() {
        frame(0.016f);
        Director::getInstance().draw(*renderer);
        renderer->present();
        return renderer->readPixels();
    }
};

TEST_F(HeadlessTest, DesignOriginIsBottomLeftAndShowAllLetterboxes) {
    // The scale is min(1136 / 1136, 800 / 640) = 1, which leaves 800 - 640 = 160 pixels of height
    // for the two bars. The red square therefore covers rows 620 to 719.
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
    // The scale is 400 / 1136, and the design's centre (568, 320) lands on the middle of the 400 x
    // 400 target.
    const int cx = 200, cy = 200;
    Uint32 centre = pixel(s, cx, cy);
    EXPECT_NEAR(static_cast<int>(centre & 0xFF), 128, 5) << "half-transparent white over black";
    // A diamond: the point left of centre at ~0.6 of the half-diagonal is inside, the corner of
    // the unrotated square is not.
    const float k = 400.0f / 1136;
    // The half-diagonal is about 141 design units, so 120 to the left is inside. The point 95 left
    // and 95 up is about 134 from the centre, straight towards a side that is only 100 away, so it
    // is outside; without the rotation it would be inside.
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
        // SDL picks the video driver when the subsystem starts, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // A skip here still runs TearDown, which is why that checks for a null window.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 284, 160, 0);
        ASSERT_TRUE(window) << SDL_GetError();
    }
    void TearDown() override {
        // Taken down in reverse order of dependence: textures, the renderer that owns them, the
        // window, then the video subsystem. The hint is cleared last so that later tests in the
        // process get the default driver.
        TextureCache::getInstance().clear();
        TextureCache::getInstance().setRenderer(nullptr, 1);
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        HeadlessTest::TearDown();
    }
    // Half-clear red over a blue layer, part of it faded, one turned, at the given output size.
    SDL_Surface* scenePixels(Renderer& r, int w, int h) {
        auto& d = Director::getInstance();
        d.setDesignResolution({1136, 640}, ResolutionPolicy::SHOW_ALL);
        d.setFrameSize(w, h);
        r.setViewport(d.getViewport());
        // Textures belong to one renderer, so the cache is pointed at r before the image is made.
        TextureCache::getInstance().setRenderer(r.sdl(), r.pixelScale());
        SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        // Red with an alpha rising from 0 in the left column to 63 * 4 = 252 in the right, so
        // blending is tested over nearly its whole range.
        for (int i = 0; i < 64 * 64; ++i) static_cast<Uint32*>(img->pixels)[i] = ((i % 64) * 4u) << 24 | 0xFF0000u;
        auto tex = TextureCache::getInstance().fromSurface(img, {64, 64});
        SDL_FreeSurface(img);
        // The scene is shared between calls; sprites left from the last call carry textures of
        // another renderer.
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
        auto turned = Sprite::create();
        turned->setTexture(tex);
        turned->setScale(3);
        turned->setRotation(30);
        turned->setPosition(568, 200);
        scene->addChild(turned);
        // The second frame draws the turned image from what the first kept.
        SDL_Surface* out = nullptr;
        for (int f = 0; f < 2; ++f) {
            frame(0.016f);
            r.beginFrame({0, 0, 0, 255});
            Director::getInstance().draw(r);
            // Read before present, since SDL treats the back buffer as undefined once a frame has
            // been presented.
            if (f == 1) out = r.readPixels();
            r.present();
        }
        return out;
    }
    // The largest difference in a colour channel between two surfaces. It walks over the size of
    // a, so b must be at least as large.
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
    // A quarter and then half of the design size; the second pass covers a window resized after
    // its renderer was created.
    for (auto [w, h] : {std::pair{284, 160}, std::pair{568, 320}}) {
        SDL_SetWindowSize(window, w, h);
        // Lets SDL handle the resize before anything is drawn.
        SDL_PumpEvents();
        SDL_Surface* onWindow = scenePixels(*win, w, h);
        renderer = Renderer::createHeadless(w, h);
        SDL_Surface* offscreen = scenePixels(*renderer, w, h);
        ASSERT_TRUE(onWindow && offscreen);
        ASSERT_EQ(onWindow->w, w);
        ASSERT_EQ(onWindow->h, h);
        // One step per channel is allowed for rounding, since the two targets need not blend in
        // the same pixel format.
        EXPECT_LE(maxDiff(onWindow, offscreen), 1) << w << "x" << h;
        // The column is the centre of the first sprite, 284 * 300 / 1136 = 75 in the small window.
        // Without this check two equally empty pictures would pass.
        EXPECT_NE(pixel(onWindow, w * 300 / 1136, h / 2), 0x0000FFu) << "the image was drawn";
        SDL_FreeSurface(onWindow);
        SDL_FreeSurface(offscreen);
        renderer.reset();
        TextureCache::getInstance().setRenderer(win->sdl(), 1);
    }
    // The remaining cached textures belong to win, which is destroyed when this test returns, so
    // they go first.
    TextureCache::getInstance().clear();
    TextureCache::getInstance().setRenderer(nullptr, 1);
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
    // At the design size the scale is 1, so design units and pixels differ only in the direction
    // of y.
    open(1136, 640, ResolutionPolicy::SHOW_ALL);
    // Solid red, and the same with a clear top-left quarter.
    auto image = [&](bool holed, SDL_BlendMode mode) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        // i % 4 is the column and i / 4 the row. Stretched over the target, the clear quarter
        // covers x below 568 and rows above 320, so it holds the corner sample but not the inside
        // one.
        for (int i = 0; i < 16; ++i)
            static_cast<Uint32*>(s->pixels)[i] = holed && i % 4 < 2 && i / 4 < 2 ? 0x00000000u : 0xffff0000u;
        SDL_Texture* t = createTexture(renderer->sdl(), s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t, mode);
        return t;
    };
    // Without blending the solid image replaces what lies below it, which is the case where a
    // clear can be skipped; the holed one needs the clear to show through.
    SDL_Texture* solid = image(false, SDL_BLENDMODE_NONE);
    SDL_Texture* holed = image(true, SDL_BLENDMODE_BLEND);
    const AffineTransform none;
    renderer->beginFrame({0, 255, 0, 255});
    // Covers the target with magenta, a colour no case expects, so anything left over from this
    // frame is noticed.
    renderer->fillRect({0, 0, 1136, 640}, none, {255, 0, 255, 255});
    renderer->present();

    renderer->beginFrame({0, 0, 255, 255});
    c.draw(*renderer, solid, holed);
    renderer->present();
    SDL_Surface* s = renderer->readPixels();
    ASSERT_TRUE(s);
    // (700, 400) lies right of and below the middle, (10, 10) near the top left.
    EXPECT_EQ(pixel(s, 700, 400), c.inside) << c.what;
    EXPECT_EQ(pixel(s, 10, 10), c.corner) << c.what;
    SDL_FreeSurface(s);
    // The test made these textures and destroys them here, while the renderer that owns them still
    // exists.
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
                      // With an alpha of 0 the image covers everything but must leave no trace, so
                      // the clear colour shows although the texture's own mode is to replace.
                      r.drawTexture(solid, nullptr, WHOLE, NONE, {255, 255, 255, 0});
                  },
                  0x0000ff, 0x0000ff},
        FirstDraw{"a solid image over part of it",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      // Covers columns 400 to 800 and rows 140 to 440: the inside sample is hit,
                      // and the corner needs the clear.
                      r.drawTexture(solid, nullptr, {400, 200, 400, 300}, NONE, PLAIN);
                  },
                  0xff0000, 0x0000ff},
        FirstDraw{"a solid image, clipped",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      // The image covers the whole target but only columns 300 to 1100 are let
                      // through, so the corner must still be cleared.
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
                      // The strip from y = 600 to 640 is at the top of the target and covers the
                      // corner sample. The image drawn after it must hide it, so the fill may not
                      // be put off until later.
                      r.fillRect({0, 600, 50, 40}, NONE, {0, 255, 0, 255});
                      r.drawTexture(solid, nullptr, WHOLE, NONE, PLAIN);
                  },
                  0xff0000, 0xff0000},
        FirstDraw{"a solid image over everything, then a fill",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture*) {
                      // The reverse order: the fill stays on top, so the corner is green.
                      r.drawTexture(solid, nullptr, WHOLE, NONE, PLAIN);
                      r.fillRect({0, 600, 50, 40}, NONE, {0, 255, 0, 255});
                  },
                  0xff0000, 0x00ff00},
        FirstDraw{"a see-through image, then a solid one over everything",
                  [](Renderer& r, SDL_Texture* solid, SDL_Texture* holed) {
                      // The solid image covers just the lower half, rows 320 to 640; the corner
                      // still shows the clear colour through the hole of the first image.
                      r.drawTexture(holed, nullptr, WHOLE, NONE, PLAIN);
                      r.drawTexture(solid, nullptr, {0, 0, 1136, 320}, NONE, PLAIN);
                  },
                  0xff0000, 0x0000ff}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// A turned image drawn the same way frame after frame is kept as SDL's triangles drew it and laid
// over the target by our own loops: every frame must look as the first, drawn by SDL, within
// rounding.
struct TurnedCase {
    // One way of placing the card. Positive degrees turn it left; skew shifts points sideways in
    // proportion to their height above the centre.
    const char* what;
    float degrees, skew;
    Vec2 at;
    Color4B mod;
    Rect clip;  // design units; empty: none
};

class TurnedImageFrames : public HeadlessTest, public ::testing::WithParamInterface<TurnedCase> {};

// Draws one whole frame holding just the turned card and returns its pixels. Equal arguments
// describe equal frames, which is what makes the frames comparable.
std::vector<Uint32> frameOf(Renderer& r, SDL_Texture* tex, const TurnedCase& c, Color4B clear) {
    const float t = c.degrees * 3.14159265f / 180;
    const AffineTransform turn{std::cos(t), std::sin(t), -std::sin(t) + c.skew, std::cos(t), 0, 0};
    // The turn is applied first and the move second. As the rectangle is centred on the origin,
    // the card turns about its own middle.
    const AffineTransform world = AffineTransform::translation(c.at.x, c.at.y) * turn;
    r.beginFrame(clear);
    if (c.clip.size.width > 0) r.pushClip(c.clip, {});
    r.drawTexture(tex, nullptr, {-42, -56, 84, 112}, world, c.mod);
    // Taken off again so that the clip does not reach into the next frame.
    if (c.clip.size.width > 0) r.popClip();
    r.present();
    SDL_Surface* s = r.readPixels();
    std::vector<Uint32> out(static_cast<const Uint32*>(s->pixels), static_cast<const Uint32*>(s->pixels) + s->w * s->h);
    SDL_FreeSurface(s);
    return out;
}

TEST_P(TurnedImageFrames, LookTheSameEveryFrame) {
    const TurnedCase& c = GetParam();
    open(568, 320, ResolutionPolicy::SHOW_ALL);
    // A card-sized image: clear corners, see-through edges, a noisy face.
    std::mt19937 rng(3);
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 84, 112, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(img->pixels);
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 84; ++x) {
            // Distance to the nearest edge: 0 and 1 are half clear, more is opaque. In the
            // outermost columns the three pixels next to each corner are fully clear.
            const int edge = std::min(std::min(x, 83 - x), std::min(y, 111 - y));
            const Uint32 a = edge == 0 && (x == 0 || x == 83) && (y < 3 || y > 108) ? 0 : edge < 2 ? 0x80 : 0xff;
            px[y * (img->pitch / 4) + x] = a << 24 | (rng() & 0xffffff);
        }
    SDL_Texture* tex = createTexture(renderer->sdl(), img);
    SDL_FreeSurface(img);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const Color4B clear{20, 90, 40, 255};
    // Index of the pixel with the widest gap, set by worstGap and read by expectClose for its
    // message. In a target 568 wide, index 1000 is column 432 of row 1.
    int at = 0;
    auto worstGap = [&](const std::vector<Uint32>& want, const std::vector<Uint32>& got) {
        int worst = 0;
        for (size_t i = 0; i < want.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const int gap = std::abs(static_cast<int>((want[i] >> shift) & 0xff) - static_cast<int>((got[i] >> shift) & 0xff));
                if (gap > worst) worst = gap, at = static_cast<int>(i);
            }
        return worst;
    };
    auto expectClose = [&](const std::vector<Uint32>& want, const std::vector<Uint32>& got, int frame) {
        // A difference of 2 per channel allows for rounding. The comparison runs before the
        // message is built, so the message sees the index of this comparison.
        EXPECT_LE(worstGap(want, got), 2) << c.what << ", frame " << frame << " at " << at % 568 << "," << at / 568
                                          << std::hex << ": first " << want[static_cast<size_t>(at)] << " now "
                                          << got[static_cast<size_t>(at)];
    };
    const auto first = frameOf(*renderer, tex, c, clear);
    // Each later frame is held against the first and not against the one before it, so small
    // errors cannot add up unnoticed.
    for (int frame = 2; frame <= 4; ++frame) expectClose(first, frameOf(*renderer, tex, c, clear), frame);
    // A changed image is drawn as it now is, not as kept.
    void* pixels = nullptr;
    int pitch = 0;
    // SDL can lock only streaming textures, so this also relies on createTexture making one.
    ASSERT_EQ(SDL_LockTexture(tex, nullptr, &pixels, &pitch), 0);
    // Writes the whole image, because SDL does not promise that the locked memory still holds the
    // old pixels.
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 84; ++x) static_cast<Uint32*>(pixels)[y * (pitch / 4) + x] = 0xff0000ffu;
    SDL_UnlockTexture(tex);
    // The fifth frame has to show the new blue. A gap above 40 is far more than rounding can
    // cause.
    const auto changed = frameOf(*renderer, tex, c, clear);
    EXPECT_GT(worstGap(first, changed), 40) << c.what;
    // The sixth frame is compared with the fifth, so the changed image is itself checked when it
    // is drawn again.
    expectClose(changed, frameOf(*renderer, tex, c, clear), 6);
    SDL_DestroyTexture(tex);
}

// Turned by 8 degrees, the card reaches about 49 units to each side of its centre. At x = 1120 it
// therefore runs past the right edge at 1136, and at x = 10 past the left edge at 0. The clip
// rectangle, x 540 to 600 and y 280 to 330, cuts it on all four sides.
INSTANTIATE_TEST_SUITE_P(
    Renderer, TurnedImageFrames,
    ::testing::Values(TurnedCase{"turned left", 8, 0, {568, 320}, {255, 255, 255, 255}, {}},
                      TurnedCase{"turned right", -10, 0, {400, 200}, {255, 255, 255, 255}, {}},
                      TurnedCase{"quarter turn", 90, 0, {568, 320}, {255, 255, 255, 255}, {}},
                      TurnedCase{"skewed", 0, 0.3f, {568, 320}, {255, 255, 255, 255}, {}},
                      TurnedCase{"faded", 8, 0, {568, 320}, {255, 255, 255, 150}, {}},
                      TurnedCase{"tinted", 8, 0, {568, 320}, {230, 120, 60, 255}, {}},
                      TurnedCase{"clipped", 8, 0, {568, 320}, {255, 255, 255, 255}, {540, 280, 60, 50}},
                      TurnedCase{"over the right edge", 8, 0, {1120, 320}, {255, 255, 255, 255}, {}},
                      TurnedCase{"over the left edge", 8, 0, {10, 320}, {255, 255, 255, 255}, {}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

}  // namespace
}  // namespace eng::test
