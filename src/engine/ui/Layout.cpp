/*
 * Draws a panel's background and optionally clips what is drawn inside it. Setters only store
 * state and request a redraw; the work happens in visit, which wraps the base visit in a clip, and
 * in draw, which paints the colour or gradient first and the image over it. The gradient is a
 * small texture built on first use and kept until its colours or the texture cache's generation
 * change.
 */
#include "engine/ui/Layout.h"

#include <SDL.h>

#include "engine/Renderer.h"

namespace eng::ui {

namespace {
constexpr int GRADIENT_STEPS = 64;
}

Layout::Layout() { setAnchorPoint({0, 0}); }

std::shared_ptr<Layout> Layout::create() { return std::make_shared<Layout>(); }

void Layout::setBackGroundColorType(BackGroundColorType t) {
    colorType_ = t;
    requestRedraw();
}

void Layout::setBackGroundColor(Color3B c) {
    color_ = c;
    requestRedraw();
}

void Layout::setBackGroundColor(Color3B top, Color3B bottom) {
    if (top == gradTop_ && bottom == gradBottom_) return;
    gradTop_ = top;
    gradBottom_ = bottom;
    // Dropping the strip makes the next gradient draw build a new one; the early return above
    // spares that work when the colours are unchanged.
    gradient_.reset();
    requestRedraw();
}

void Layout::setBackGroundColorOpacity(uint8_t o) {
    colorOpacity_ = o;
    requestRedraw();
}

void Layout::setBackGroundImage(const std::string& image, TextureResType type) {
    image_.load(image, type);
    requestRedraw();
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
    image_.setScale9Enabled(on);
    requestRedraw();
}

void Layout::setBackGroundImageCapInsets(const CapInsets& insets) {
    image_.setCapInsets(insets);
    requestRedraw();
}

void Layout::setClippingEnabled(bool on) {
    clipping_ = on;
    requestRedraw();
}

void Layout::setTouchAnywhere(bool on) {
    touchAnywhere_ = on;
    // Switching the mode off leaves touch enabled.
    if (on) setTouchEnabled(true);
}

bool Layout::hitTest(Vec2 world) const { return touchAnywhere_ || Widget::hitTest(world); }

void Layout::visit(Renderer& r, const DrawState& parent) {
    if (!clipping_ || !isVisible()) return Widget::visit(r, parent);
    const Size& s = getContentSize();
    // `parent` is the state above this node, so the node's own transform has to be multiplied in
    // to place the clip. The push and pop must stay paired around the base visit.
    r.pushClip(Rect(0, 0, s.width, s.height), parent.world * getNodeToParentTransform());
    Widget::visit(r, parent);
    r.popClip();
}

const TexturePtr& Layout::gradientTexture() {
    auto& cache = TextureCache::getInstance();
    if (gradient_ && gradientGeneration_ == cache.generation()) return gradient_;
    gradient_.reset();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, GRADIENT_STEPS, 32, SDL_PIXELFORMAT_ARGB8888);
    // The result is null here, so draw leaves the gradient out and the next draw tries again.
    if (!s) return gradient_;
    auto* px = static_cast<uint32_t*>(s->pixels);
    // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels of
    // four bytes.
    const int rowStride = s->pitch / 4;
    for (int i = 0; i < GRADIENT_STEPS; ++i) {
        const float t = static_cast<float>(i) / (GRADIENT_STEPS - 1);
        // Adding 0.5 rounds to the nearest value: from 255 to 0, step 32 has t = 0.508 and gives
        // 125. The result stays within 0..255, so no channel spills into its neighbour when
        // shifted.
        auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint32_t>(a + (b - a) * t + 0.5f); };
        px[i * rowStride] = 0xFF000000u | mix(gradTop_.r, gradBottom_.r) << 16 | mix(gradTop_.g, gradBottom_.g) << 8 |
                            mix(gradTop_.b, gradBottom_.b);
    }
    gradient_ = cache.fromSurface(s, Size(1, GRADIENT_STEPS));
    gradientGeneration_ = cache.generation();
    SDL_FreeSurface(s);
    return gradient_;
}

void Layout::draw(Renderer& r, const DrawState& st) {
    const Size& s = getContentSize();
    const Rect full(0, 0, s.width, s.height);
    // The panel's own opacity is scaled by the inherited one: 128 and 128 give 64, while 255
    // changes nothing.
    const uint8_t alpha = static_cast<uint8_t>(unsigned(colorOpacity_) * st.opacity / 255);
    if (colorType_ == BackGroundColorType::SOLID) {
        const Color3B c{static_cast<uint8_t>(unsigned(color_.r) * st.color.r / 255),
                        static_cast<uint8_t>(unsigned(color_.g) * st.color.g / 255),
                        static_cast<uint8_t>(unsigned(color_.b) * st.color.b / 255)};
        r.fillRect(full, st.world, {c.r, c.g, c.b, alpha});
    } else if (colorType_ == BackGroundColorType::GRADIENT) {
        if (const TexturePtr& g = gradientTexture()) {
            r.drawTexture(g->sdl(), nullptr, full, st.world, {st.color.r, st.color.g, st.color.b, alpha});
        }
    }
    // The image takes only the inherited colour and opacity; colorOpacity_ does not fade it.
    image_.draw(r, full, st.world, modulateOf(st));
}

}  // namespace eng::ui
