#pragma once
// Images of widgets: one image held by name (re-fetched when the screen's scale changes), drawn
// stretched or as nine slices whose corners keep their size at any content size.
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/Types.h"

namespace eng {
class Renderer;
}

namespace eng::ui {

// Where an image name is looked up: a file, or a frame of a loaded sprite sheet.
enum class TextureResType { LOCAL, PLIST };

// Cap insets in design units of the image: the bands along its edges that are not stretched.
struct CapInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const CapInsets&) const = default;
    static constexpr CapInsets uniform(float v) { return {v, v, v, v}; }
    // From the stretched centre rectangle, origin at the image's top-left, y down.
    static CapInsets fromCenterRect(const Rect& center, Size image);
    bool isZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

// One drawn part: `src` in texture pixels (y down), `dst` in node space (y up).
struct ImagePiece {
    Rect src;
    Rect dst;
};

// The pieces that draw an image of `pixelSize` pixels and `imageSize` design units over `dst` with
// the insets. When `dst` is smaller than two insets the insets shrink in proportion.
std::vector<ImagePiece> nineSlicePieces(Size pixelSize, Size imageSize, const CapInsets& insets, const Rect& dst);

class ImageRef {
public:
    // Empty name clears. A PLIST name must be a frame of a sheet loaded into SpriteFrameCache;
    // otherwise the image is empty (logged once), so a sheet used before it is loaded shows.
    void load(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void clear();
    const std::string& name() const { return name_; }
    TextureResType type() const { return type_; }
    bool empty() const { return !texture_; }
    // Design units; zero without an image.
    Size size() const;
    // The texture, fetched again after the cache was emptied (a new scale or renderer).
    const TexturePtr& texture();

    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const CapInsets& c) { insets_ = c; }
    const CapInsets& capInsets() const { return insets_; }

    // The pieces that draw the image over `dst`: one stretched piece, or nine slices.
    std::vector<ImagePiece> pieces(const Rect& dst);
    // The pieces of a bar filled to `fraction` (0..1) of `dst`, from the left or from the right:
    // the image's source rectangle is cut, or nine slices are drawn over the filled part.
    std::vector<ImagePiece> barPieces(const Rect& dst, float fraction, bool fromRight);
    void draw(Renderer& r, const Rect& dst, const AffineTransform& world, Color4B modulate);
    void drawPieces(Renderer& r, const std::vector<ImagePiece>& pieces, const AffineTransform& world,
                    Color4B modulate);

private:
    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    TexturePtr texture_;
    uint64_t generation_ = 0;
    bool scale9_ = false;
    CapInsets insets_;
};

}  // namespace eng::ui
