/*
 * Draws an image node whose texture is either handed in directly or fetched from the cache by
 * name, then fetched again in draw() once the cache's generation has moved on.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create(const std::string& imageName) {
    auto s = std::make_shared<Sprite>();
    if (!imageName.empty()) s->setTexture(imageName);
    return s;
}

void Sprite::setTexture(const std::string& imageName) {
    textureName_ = imageName;
    auto& cache = TextureCache::getInstance();
    texture_ = cache.get(imageName);
    requestRedraw();
    // Recorded even when the fetch gave null, so draw() retries a missing image only after the
    // generation changes.
    cacheGeneration_ = cache.generation();
    if (texture_) setContentSize(texture_->size());
}

void Sprite::setTexture(TexturePtr tex) {
    textureName_.clear();
    texture_ = std::move(tex);
    requestRedraw();
    if (texture_) setContentSize(texture_->size());
}

void Sprite::draw(Renderer& r, const DrawState& st) {
    auto& cache = TextureCache::getInstance();
    // After a resize (or a new renderer) the cache holds textures for the new scale: fetch the crisp one.
    if (!textureName_.empty() && cacheGeneration_ != cache.generation()) {
        // setTexture resets the content size to the texture's, which would discard a size set
        // since.
        Size keep = getContentSize();
        setTexture(textureName_);
        setContentSize(keep);
    }
    if (!texture_) return;
    const Size& s = getContentSize();
    Rect dst(0, 0, s.width, s.height);
    // Mirroring starts at the far edge with a negative extent: width 100 gives x 100, width -100.
    if (flipX_) dst = Rect(s.width, dst.minY(), -s.width, dst.size.height);
    if (flipY_) dst = Rect(dst.minX(), s.height, dst.size.width, -s.height);
    r.drawTexture(texture_->sdl(), nullptr, dst, st);
}

}  // namespace eng
