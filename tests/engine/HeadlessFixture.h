#pragma once
// A clean director drawing into a headless software renderer, with the test images on the
// texture cache's search path.
#include <SDL.h>

#include <memory>

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "EngineFixture.h"

namespace eng::test {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class HeadlessTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        auto& cache = TextureCache::getInstance();
        cache.clearSearchPaths();
        cache.addSearchPath(FELT_TEST_DATA);
        setFrame(1136, 640);
    }
    void TearDown() override {
        EngineTest::TearDown();
        renderer.reset();
    }

    // A window of w x h pixels showing the whole 1136 x 640 design area.
    void setFrame(int w, int h) {
        if (!renderer) renderer = Renderer::createHeadless(w, h);
        else renderer->resizeHeadless(w, h);
        ASSERT_TRUE(renderer);
        auto& d = Director::getInstance();
        d.setDesignResolution({1136, 640}, ResolutionPolicy::SHOW_ALL);
        d.setFrameSize(w, h);
        renderer->setViewport(d.getViewport());
        TextureCache::getInstance().setRenderer(renderer->sdl(), renderer->pixelScale());
    }

    void drawFrame() {
        Director::getInstance().draw(*renderer);
        renderer->present();
    }

    SurfacePtr shot() const { return SurfacePtr(renderer->readPixels()); }

    // The colour at a design-space point of an ARGB8888 surface.
    static Color4B pixel(SDL_Surface* s, int x, int y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                static_cast<uint8_t>(v >> 24)};
    }
    Color4B pixelAtDesign(SDL_Surface* s, Vec2 p) const {
        Vec2 px = Director::getInstance().designToPixel(p);
        return pixel(s, static_cast<int>(px.x), static_cast<int>(px.y));
    }

    std::unique_ptr<Renderer> renderer;
};

}  // namespace eng::test
