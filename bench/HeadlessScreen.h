#pragma once
// A fresh director on a headless 1136 x 640 software renderer that draws the game's art; the
// benches build their scene on it. Declare it before the scene so it goes last.
#include <memory>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

struct HeadlessScreen {
    std::unique_ptr<eng::Renderer> renderer;

    HeadlessScreen() {
        eng::Director::reset();
        auto& d = eng::Director::getInstance();
        d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::FIXED_HEIGHT);
        d.setFrameSize(1136, 640);
        renderer = eng::Renderer::createHeadless(1136, 640);
        renderer->setViewport(d.getViewport());
        auto& cache = eng::TextureCache::getInstance();
        cache.setRenderer(renderer->sdl(), renderer->pixelScale());
        cache.addSearchPath(FELT_RES_DIR);
    }
    ~HeadlessScreen() {
        eng::Director::reset();
        eng::TextureCache::getInstance().rendererDestroyed(renderer->sdl());
    }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
};
