#pragma once
// An image node. Its content size is the texture's (or the frame's) size in design units.
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace eng {

class Sprite : public Node {
public:
    Sprite();
    // A sprite of a named image; a missing image gives an empty sprite (logged once).
    static std::shared_ptr<Sprite> create(const std::string& imageName = {});

    // Sets the image by name; re-resolved through the cache when the screen's scale changes.
    void setTexture(const std::string& imageName);
    void setTexture(TexturePtr tex);
    const TexturePtr& getTexture() const { return texture_; }
    const std::string& getTextureName() const { return textureName_; }

    // Mirror the image without touching the node's scale.
    void setFlippedX(bool f) { flipX_ = f; requestRedraw(); }
    void setFlippedY(bool f) { flipY_ = f; requestRedraw(); }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& r, const DrawState& st) override;

private:
    TexturePtr texture_;
    std::string textureName_;
    uint64_t cacheGeneration_ = 0;  // of the texture cache when the texture was fetched
    bool flipX_ = false, flipY_ = false;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
