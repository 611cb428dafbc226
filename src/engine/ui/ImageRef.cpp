/*
 * Resolves an image name to a texture and cuts it into source and destination rectangles for the
 * renderer. The texture is fetched on load and again when the cache's generation has moved on.
 * pieces and barPieces make that check before computing rectangles, and drawPieces then draws with
 * the texture they left in place. Nine-slice cutting treats each axis separately through bands and
 * combines the results into a grid.
 */
#include "engine/ui/ImageRef.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ui/SpriteFrameCache.h"

namespace eng::ui {

CapInsets CapInsets::fromCenterRect(const Rect& center, Size image) {
    // A 30 by 30 image with a centre at (10, 10) sized 8 by 8 gives left and top 10, right and
    // bottom 12.
    return {center.origin.x, center.origin.y, image.width - center.maxX(), image.height - center.maxY()};
}

namespace {

// Three bands along one axis: cuts in the source (pixels) and in the destination (design units).
struct Bands {
    float src[4];
    float dst[4];
};

// For 60 pixels over 30 units, caps of 10 and a destination of 100 from 0, the source cuts are 0,
// 20, 40, 60 and the destination cuts 0, 10, 90, 100. With a destination of 10, each cap shrinks
// to 5 and the middle band is empty.
Bands bands(float pixels, float units, float lo, float hi, float dstLo, float dstLen) {
    lo = std::clamp(lo, 0.0f, units);
    // The second cap gets only what the first leaves, so the caps never overlap in the source.
    hi = std::clamp(hi, 0.0f, units - lo);
    const float k = units > 0 ? pixels / units : 0;
    Bands b;
    b.src[0] = 0;
    b.src[1] = std::round(lo * k);
    // Rounding to whole pixels could put this cut before the previous one; max keeps them in
    // order.
    b.src[2] = std::max(b.src[1], std::round(pixels - hi * k));
    b.src[3] = pixels;
    // Too small for both caps: the caps share what there is.
    float dl = lo, dh = hi;
    if (lo + hi > dstLen && lo + hi > 0) {
        dl = dstLen * lo / (lo + hi);
        dh = dstLen - dl;
    }
    b.dst[0] = dstLo;
    b.dst[1] = dstLo + dl;
    b.dst[2] = dstLo + dstLen - dh;
    b.dst[3] = dstLo + dstLen;
    return b;
}

}  // namespace

std::vector<ImagePiece> nineSlicePieces(Size pixelSize, Size imageSize, const CapInsets& in, const Rect& dst) {
    std::vector<ImagePiece> out;
    if (dst.size.width <= 0 || dst.size.height <= 0) return out;
    const Bands h = bands(pixelSize.width, imageSize.width, in.left, in.right, dst.minX(), dst.size.width);
    // Rows are cut top-down, as the source runs; the destination runs bottom-up from its top edge.
    const Bands v = bands(pixelSize.height, imageSize.height, in.top, in.bottom, 0, dst.size.height);
    out.reserve(9);
    for (int row = 0; row < 3; ++row) {
        const float sy0 = v.src[row], sy1 = v.src[row + 1];
        // Flips the row to y up: in a 50-high destination starting at 0, a top cap of 10 covers 40
        // to 50.
        const float dy0 = dst.maxY() - v.dst[row + 1], dy1 = dst.maxY() - v.dst[row];
        if (sy1 <= sy0 || dy1 <= dy0) continue;
        for (int col = 0; col < 3; ++col) {
            const float sx0 = h.src[col], sx1 = h.src[col + 1];
            const float dx0 = h.dst[col], dx1 = h.dst[col + 1];
            if (sx1 <= sx0 || dx1 <= dx0) continue;
            out.push_back({Rect(sx0, sy0, sx1 - sx0, sy1 - sy0), Rect(dx0, dy0, dx1 - dx0, dy1 - dy0)});
        }
    }
    return out;
}

void ImageRef::load(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    generation_ = 0;
    texture_.reset();
    // Fetched at once because size() and empty() look only at the held texture, and widgets read
    // them right after loading.
    texture();
}

void ImageRef::clear() { load({}); }

Size ImageRef::size() const { return texture_ ? texture_->size() : Size(); }

const TexturePtr& ImageRef::texture() {
    auto& cache = TextureCache::getInstance();
    // A name without a texture is looked up again on each call, so a frame whose sheet is loaded
    // later is picked up.
    if (name_.empty() || (texture_ && generation_ == cache.generation())) return texture_;
    std::string image = name_;
    if (type_ == TextureResType::PLIST) {
        image = SpriteFrameCache::getInstance().imageOf(name_);
        if (image.empty()) {
            // Shared by all images, so each missing frame name is logged once per run, however
            // often it is retried.
            static std::unordered_set<std::string> reported;
            if (reported.insert(name_).second) log::warn("ImageRef: {}: not a frame of a loaded sheet", name_);
            texture_.reset();
            return texture_;
        }
    }
    texture_ = cache.get(image);
    generation_ = cache.generation();
    if (texture_) requestRedraw();
    return texture_;
}

std::vector<ImagePiece> ImageRef::pieces(const Rect& dst) {
    const TexturePtr& t = texture();
    if (!t) return {};
    const Size px(static_cast<float>(t->pixelWidth()), static_cast<float>(t->pixelHeight()));
    // With all insets zero there are no caps to keep, so even a nine-slice image is drawn as one
    // stretched piece.
    if (scale9_ && !insets_.isZero()) return nineSlicePieces(px, t->size(), insets_, dst);
    if (dst.size.width <= 0 || dst.size.height <= 0) return {};
    return {{Rect(0, 0, px.width, px.height), dst}};
}

std::vector<ImagePiece> ImageRef::barPieces(const Rect& dst, float fraction, bool fromRight) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float w = dst.size.width * fraction;
    const Rect part(fromRight ? dst.maxX() - w : dst.minX(), dst.minY(), w, dst.size.height);
    // The slices are laid over the filled part alone, so the end caps stay whole and shrink only
    // when that part is narrower than both.
    if (scale9_ && !insets_.isZero()) return pieces(part);
    const TexturePtr& t = texture();
    if (!t || w <= 0 || dst.size.height <= 0) return {};
    const float pw = static_cast<float>(t->pixelWidth()), ph = static_cast<float>(t->pixelHeight());
    // Source and destination are cut by the same fraction, so the art is revealed, not squeezed. A
    // quarter of a 64-pixel image from the right takes 16 pixels starting at 48; a cut that rounds
    // to zero draws nothing.
    const float cut = std::round(pw * fraction);
    if (cut <= 0) return {};
    return {{Rect(fromRight ? pw - cut : 0, 0, cut, ph), part}};
}

void ImageRef::draw(Renderer& r, const Rect& dst, const AffineTransform& world, Color4B modulate) {
    drawPieces(r, pieces(dst), world, modulate);
}

void ImageRef::drawPieces(Renderer& r, const std::vector<ImagePiece>& pieces, const AffineTransform& world,
                          Color4B modulate) {
    // Uses the held texture without a refresh, so the pieces must come from a pieces or barPieces
    // call made just before; their source rectangles are in that texture's pixels.
    if (pieces.empty() || !texture_) return;
    for (const auto& p : pieces) r.drawTexture(texture_->sdl(), &p.src, p.dst, world, modulate);
}

}  // namespace eng::ui
