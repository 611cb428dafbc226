#pragma once
// Headless drawing with a set of generated test images, and touches in design coordinates.
#include <SDL.h>
#include <SDL_image.h>

#include <initializer_list>
#include <string>

#include "../HeadlessFixture.h"
#include "../TempDir.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/SpriteFrameCache.h"

namespace eng::test {

// Exact colours: PNG images are one pixel per design unit.
inline constexpr Color4B RED{220, 40, 40, 255}, GREEN{40, 200, 60, 255}, BLUE{40, 60, 220, 255},
    YELLOW{230, 210, 30, 255}, GREY{128, 128, 128, 255}, WHITE{255, 255, 255, 255};

class UiTest : public HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        TextureCache::getInstance().addSearchPath(dir.path().string());
        ui::SpriteFrameCache::getInstance().removeSpriteFrames();
        // Nine-slice probe: 10 x 10 corners red, green (top), blue, yellow (bottom), grey edges, white centre.
        writeImage("quad.png", 30, 30, [](int x, int y) {
            const bool l = x < 10, r = x >= 20, t = y < 10, b = y >= 20;
            if (t && l) return RED;
            if (t && r) return GREEN;
            if (b && l) return BLUE;
            if (b && r) return YELLOW;
            return l || r || t || b ? GREY : WHITE;
        });
        solid("red.png", 100, 40, RED);
        solid("green.png", 100, 40, GREEN);
        solid("grey.png", 100, 40, GREY);
        solid("blue.png", 100, 40, BLUE);
        // Left half red, right half blue: shows which part of a cut image is drawn.
        writeImage("halves.png", 100, 10, [](int x, int) { return x < 50 ? RED : BLUE; });
    }
    void TearDown() override {
        ui::SpriteFrameCache::getInstance().removeSpriteFrames();
        HeadlessTest::TearDown();
    }

    template <typename F>
    void writeImage(const std::string& name, int w, int h, F colourAt) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color4B c = colourAt(x, y);
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                    uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0);
        SDL_FreeSurface(s);
    }
    void solid(const std::string& name, int w, int h, Color4B c) {
        writeImage(name, w, h, [c](int, int) { return c; });
    }

    // Began at the first point, moved through the middle ones, ended at the last.
    static void touch(std::initializer_list<Vec2> path) {
        auto& ev = Director::getInstance().getEventDispatcher();
        auto it = path.begin();
        ev.dispatchTouch(TouchPhase::Began, 0, *it);
        for (++it; it + 1 < path.end(); ++it) ev.dispatchTouch(TouchPhase::Moved, 0, *it);
        ev.dispatchTouch(TouchPhase::Ended, 0, *(path.end() - 1));
    }
    static void tap(Vec2 p) { touch({p, p}); }
    static void press(Vec2 p) { Director::getInstance().getEventDispatcher().dispatchTouch(TouchPhase::Began, 0, p); }
    static void moveTo(Vec2 p) { Director::getInstance().getEventDispatcher().dispatchTouch(TouchPhase::Moved, 0, p); }
    static void release(Vec2 p) { Director::getInstance().getEventDispatcher().dispatchTouch(TouchPhase::Ended, 0, p); }

    Color4B at(Vec2 p) {
        drawFrame();
        return pixelAtDesign(shot().get(), p);
    }
    // Close to a colour (the renderer may round a little).
    static ::testing::AssertionResult near(Color4B a, Color4B b, int tol = 6) {
        auto d = [](int x, int y) { return x > y ? x - y : y - x; };
        if (d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got rgb(" << int(a.r) << "," << int(a.g) << "," << int(a.b)
                                             << "), want rgb(" << int(b.r) << "," << int(b.g) << "," << int(b.b) << ")";
    }

    TempDir dir;
};

}  // namespace eng::test
