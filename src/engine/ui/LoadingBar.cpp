/*
 * Draws an image filled up to a percentage. Setters store the state and request a redraw, and
 * pieces() works out the image parts from the current size, percentage and direction each time it
 * is called, so draw has nothing cached to keep in step.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace eng::ui {

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& image, float percent, TextureResType type) {
    auto b = std::make_shared<LoadingBar>();
    if (!image.empty()) b->loadTexture(image, type);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string& image, TextureResType type) {
    image_.load(image, type);
    if (adaptSize_ && !image_.isScale9Enabled() && !image_.empty()) setContentSize(image_.size());
    requestRedraw();
}

void LoadingBar::setPercent(float percent) {
    // NaN and both infinities become 0, so an infinite value empties the bar instead of filling
    // it, while 150 becomes 100. NaN must not be stored: it never equals itself, so the check
    // below would stop working.
    percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    if (percent == percent_) return;
    percent_ = percent;
    requestRedraw();
}

void LoadingBar::setDirection(Direction d) {
    direction_ = d;
    requestRedraw();
}

void LoadingBar::setScale9Enabled(bool on) {
    image_.setScale9Enabled(on);
    requestRedraw();
}

void LoadingBar::setCapInsets(const CapInsets& insets) {
    image_.setCapInsets(insets);
    requestRedraw();
}

std::vector<ImagePiece> LoadingBar::pieces() {
    const Size& s = getContentSize();
    // The percentage is passed as a fraction: 25 becomes 0.25.
    return image_.barPieces(Rect(0, 0, s.width, s.height), percent_ / 100, direction_ == Direction::RIGHT);
}

void LoadingBar::draw(Renderer& r, const DrawState& st) { image_.drawPieces(r, pieces(), st.world, modulateOf(st)); }

}  // namespace eng::ui
