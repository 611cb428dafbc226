/*
 * Shows one image on a node in two forms built the same way: setters change an ImageRef and ask
 * for a redraw, and draw hands it a rectangle from the origin to the content size. They differ in
 * what a load does to the size. An ImageView may take the image's size again on each load, whereas
 * a Scale9Sprite takes it only while a side of its own size is zero or less.
 */
#include "engine/ui/ImageView.h"

#include "engine/Renderer.h"

namespace eng::ui {

std::shared_ptr<ImageView> ImageView::create(const std::string& image, TextureResType type) {
    auto v = std::make_shared<ImageView>();
    if (!image.empty()) v->loadTexture(image, type);
    return v;
}

void ImageView::loadTexture(const std::string& image, TextureResType type) {
    image_.load(image, type);
    // The flags are read only here, at load time: turning nine slices on afterwards keeps the size
    // already taken. An empty image leaves the old size too.
    if (adaptSize_ && !image_.isScale9Enabled() && !image_.empty()) setContentSize(image_.size());
    requestRedraw();
}

void ImageView::setScale9Enabled(bool on) {
    image_.setScale9Enabled(on);
    requestRedraw();
}

void ImageView::setCapInsets(const CapInsets& insets) {
    image_.setCapInsets(insets);
    requestRedraw();
}

void ImageView::draw(Renderer& r, const DrawState& st) {
    const Size& s = getContentSize();
    image_.draw(r, Rect(0, 0, s.width, s.height), st.world, modulateOf(st));
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    image_.setScale9Enabled(true);
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& image, const CapInsets& insets) {
    auto s = std::make_shared<Scale9Sprite>();
    s->setCapInsets(insets);
    if (!image.empty()) s->setTexture(image);
    return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frame,
                                                                     const CapInsets& insets) {
    auto s = std::make_shared<Scale9Sprite>();
    s->setCapInsets(insets);
    s->setSpriteFrame(frame);
    return s;
}

void Scale9Sprite::setTexture(const std::string& image) {
    image_.load(image);
    loaded();
}

void Scale9Sprite::setSpriteFrame(const std::string& frame) {
    image_.load(frame, TextureResType::PLIST);
    loaded();
}

void Scale9Sprite::loaded() {
    const Size& s = getContentSize();
    // One missing side counts as no size, so 0 x 40 is replaced whole by the image's size. Once
    // both sides are positive, later images are drawn into the size that is there.
    if ((s.width <= 0 || s.height <= 0) && !image_.empty()) setContentSize(image_.size());
    requestRedraw();
}

void Scale9Sprite::setScale9Enabled(bool on) {
    image_.setScale9Enabled(on);
    requestRedraw();
}

void Scale9Sprite::setCapInsets(const CapInsets& insets) {
    image_.setCapInsets(insets);
    requestRedraw();
}

void Scale9Sprite::draw(Renderer& r, const DrawState& st) {
    const Size& s = getContentSize();
    image_.draw(r, Rect(0, 0, s.width, s.height), st.world, modulateOf(st));
}

}  // namespace eng::ui
