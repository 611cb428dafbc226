/*
 * Checks the radial progress timer in two ways. The drawing tests render a red image through the
 * timer onto a black headless target, then read pixels at points that must lie inside or outside
 * the swept part. The geometry test needs no renderer: it adds up the triangles' areas and
 * compares them with the percentage. Design points have y pointing up while surface rows run down,
 * and redAt converts between the two.
 */
#include "engine/ProgressTimer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/Renderer.h"

namespace eng {
namespace {

// Design points 25 units from the centre of a 100 x 100 timer, one per quadrant.
constexpr Vec2 TR{75, 75}, BR{75, 25}, BL{25, 25}, TL{25, 75};

// The points are kept away from the edges of the sweep, where a pixel may be partly covered and
// neither clearly red nor black.
struct RadialCase {
    const char* label;
    float percentage;
    bool reverse;
    std::vector<Vec2> filled, empty;
};
void PrintTo(const RadialCase& c, std::ostream* os) { *os << c.label; }

// Draws a radial timer over an opaque red image on a 100 x 100 headless screen.
class RadialDraw : public test::EngineTest, public ::testing::WithParamInterface<RadialCase> {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        renderer = Renderer::createHeadless(100, 100);
        ASSERT_TRUE(renderer);
        renderer->setViewport(Viewport{100, 100, 1, 0, 0, {100, 100}});
        // The cache makes textures for the renderer it was given, so this comes before
        // fromSurface.
        TextureCache::getInstance().setRenderer(renderer->sdl(), 1);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        image = TextureCache::getInstance().fromSurface(s, {100, 100});
        SDL_FreeSurface(s);
        ASSERT_TRUE(image);
    }
    void TearDown() override {
        // SDL textures belong to their renderer, so the image and the cache let go of theirs
        // before the renderer is destroyed.
        image.reset();
        TextureCache::getInstance().clear();
        TextureCache::getInstance().setRenderer(nullptr, 1);
        renderer.reset();
        test::EngineTest::TearDown();
    }
    // Red channel of the design point p (y up) after drawing.
    int redAt(SDL_Surface* s, Vec2 p) {
        // Flips y: point (75, 25) is read at column 75, row 100 - 1 - 25 = 74. The pitch is in
        // bytes, and 4 bytes make a pixel.
        const int x = static_cast<int>(p.x), y = 100 - 1 - static_cast<int>(p.y);
        Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
        return r;
    }
    std::unique_ptr<Renderer> renderer;
    TexturePtr image;
};

TEST_P(RadialDraw, SweptAreaIsDrawn) {
    const RadialCase& c = GetParam();
    auto sprite = Sprite::create();
    sprite->setTexture(image);
    auto timer = ProgressTimer::create(sprite);
    // The timer is centred on the target, so the 100 x 100 image fills it and timer points equal
    // design points.
    timer->setPosition(50, 50);
    timer->setPercentage(c.percentage);
    timer->setReverseDirection(c.reverse);
    renderer->beginFrame({0, 0, 0, 255});
    // The timer is visited directly with a default state, without a scene. Filled points must show
    // the image's red and the others the black clear.
    timer->visit(*renderer, DrawState{});
    SDL_Surface* shot = renderer->readPixels();
    ASSERT_TRUE(shot);
    for (Vec2 p : c.filled) EXPECT_GT(redAt(shot, p), 200) << c.label << " filled at " << p.x << "," << p.y;
    for (Vec2 p : c.empty) EXPECT_LT(redAt(shot, p), 50) << c.label << " empty at " << p.x << "," << p.y;
    SDL_FreeSurface(shot);
}

// Percentages run from 12 o'clock, clockwise unless reversed. At 12.5 the sweep is 45 degrees:
// (60, 90) lies about 14 degrees round and is drawn, (90, 60) lies at about 76 and is not. At 97
// it ends near 349 degrees, so (48, 95), at about 357, stays empty.
INSTANTIATE_TEST_SUITE_P(
    ProgressTimer, RadialDraw,
    ::testing::Values(RadialCase{"nothing at 0", 0, false, {}, {TR, BR, BL, TL}},
                      RadialCase{"an eighth from 12 o'clock", 12.5f, false, {{60, 90}}, {{90, 60}, {40, 90}, BR}},
                      RadialCase{"a quarter clockwise", 25, false, {TR}, {BR, BL, TL}},
                      RadialCase{"a quarter reversed", 25, true, {TL}, {TR, BR, BL}},
                      RadialCase{"half", 50, false, {TR, BR}, {BL, TL}},
                      RadialCase{"three quarters reversed", 75, true, {TL, BL, BR}, {TR}},
                      RadialCase{"almost full leaves a sliver", 97, false, {TR, BR, BL, {40, 60}}, {{48, 95}}},
                      RadialCase{"full", 100, false, {TR, BR, BL, TL, {50, 95}, {2, 2}, {97, 97}}, {}}),
    [](const auto& tp) {
        // Test names may hold only letters, digits and underscores, so other characters in the
        // label are replaced.
        std::string n = tp.param.label;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ProgressTimerGeometry, PercentageIsClampedAndAreaGrowsWithIt) {
    auto area = [](float pct) {
        auto t = ProgressTimer::radialTriangles({100, 100}, pct, false);
        float a = 0;
        // Writing i + 2 on the left keeps the test right for an empty list, where size() - 2 would
        // wrap round. Half the cross product of two sides is a triangle's area.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            Vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
            a += std::abs(u.x * v.y - u.y * v.x) / 2;
        }
        return a;
    };
    // On a square the swept area is linear at every eighth of a turn.
    for (float pct : {12.5f, 25.0f, 37.5f, 50.0f, 87.5f, 100.0f}) EXPECT_NEAR(area(pct), pct * 100, 0.5f) << pct;
    // Nothing swept, or a side of zero length, gives no triangles at all.
    EXPECT_TRUE(ProgressTimer::radialTriangles({100, 100}, 0, false).empty());
    EXPECT_TRUE(ProgressTimer::radialTriangles({0, 100}, 50, false).empty());
    // A timer can exist without a sprite, and its percentage is still held between 0 and 100.
    auto timer = ProgressTimer::create(nullptr);
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
}

}  // namespace
}  // namespace eng
