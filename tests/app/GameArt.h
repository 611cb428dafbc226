#pragma once
// The game's art (res/) on a headless renderer of 1136 x 640 that shows the whole design area.
#include <memory>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace felt::test {

// Null when no renderer could be made; the texture cache draws through the one returned.
inline std::unique_ptr<eng::Renderer> gameArtRenderer() {
    auto& cache = eng::TextureCache::getInstance();
    cache.clearSearchPaths();
    cache.addSearchPath(FELT_RES_DIR);
    auto renderer = eng::Renderer::createHeadless(1136, 640);
    if (!renderer) return renderer;
    auto& d = eng::Director::getInstance();
    d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::SHOW_ALL);
    d.setFrameSize(1136, 640);
    renderer->setViewport(d.getViewport());
    cache.setRenderer(renderer->sdl(), renderer->pixelScale());
    return renderer;
}

}  // namespace felt::test
