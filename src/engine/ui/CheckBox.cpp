/*
 * Keeps a selected flag that a tap flips, and draws a box image with a mark over it while the flag
 * is set. Taps arrive in onTouchEnded, which changes the flag through setSelected and then tells
 * the listener. Drawing picks each image from the enabled, highlighted and selected states, and
 * drawCentred scales them all by the same factors, taken from the normal box.
 */
#include "engine/ui/CheckBox.h"

#include "engine/Renderer.h"

namespace eng::ui {

CheckBox::CheckBox() { setTouchEnabled(true); }

std::shared_ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross,
                                           TextureResType type) {
    auto c = std::make_shared<CheckBox>();
    if (!background.empty()) c->loadTextureBackGround(background, type);
    if (!cross.empty()) c->loadTextureFrontCross(cross, type);
    return c;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundPressed,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    loadTextureBackGround(background, type);
    loadTextureBackGroundSelected(backgroundPressed, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backgroundDisabled, type);
    loadTextureFrontCrossDisabled(crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& image, TextureResType type) {
    background_.load(image, type);
    // Only the normal box sets the size; an image that could not be loaded leaves the previous
    // size.
    if (adaptSize_ && !background_.empty()) setContentSize(background_.size());
    requestRedraw();
}

void CheckBox::loadTextureBackGroundSelected(const std::string& image, TextureResType type) {
    backgroundPressed_.load(image, type);
    requestRedraw();
}

void CheckBox::loadTextureFrontCross(const std::string& image, TextureResType type) {
    cross_.load(image, type);
    requestRedraw();
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& image, TextureResType type) {
    backgroundDisabled_.load(image, type);
    requestRedraw();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& image, TextureResType type) {
    crossDisabled_.load(image, type);
    requestRedraw();
}

void CheckBox::setSelected(bool on) {
    if (selected_ == on) return;
    selected_ = on;
    requestRedraw();
}

void CheckBox::onTouchEnded(Touch& t) {
    // Decided before the base handler runs, so nothing that handler changes can affect whether
    // this touch counts as a tap.
    const bool tap = isHighlighted() && isEnabled();
    auto self = shared_from_this();  // a callback may remove the box
    Widget::onTouchEnded(t);
    if (!tap) return;
    setSelected(!selected_);
    // Called after the flag has changed, so the listener already reads the new state from
    // isSelected.
    if (eventCb_) eventCb_(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::drawCentred(Renderer& r, ImageRef& image, const DrawState& st, Color4B mod) {
    const Size& s = getContentSize();
    // The normal box is the reference even when another image is drawn. With a 40-wide box and a
    // content width of 80, kx is 2, so a 20-wide mark draws 40 wide from x = 20. Without a box the
    // factors are 1.
    const Size box = background_.empty() ? s : background_.size();
    const float kx = box.width > 0 ? s.width / box.width : 1, ky = box.height > 0 ? s.height / box.height : 1;
    const Size own = image.size();
    const float w = own.width * kx, h = own.height * ky;
    image.draw(r, Rect((s.width - w) / 2, (s.height - h) / 2, w, h), st.world, mod);
}

void CheckBox::draw(Renderer& r, const DrawState& st) {
    const Color4B mod = modulateOf(st);
    const bool off = !isEnabled();
    ImageRef* box = &background_;
    // A disabled form is used only if its image exists; otherwise the normal box is drawn, as
    // showsPressedBox is false while disabled. The mark falls back in the same way.
    if (off && !backgroundDisabled_.empty()) box = &backgroundDisabled_;
    else if (showsPressedBox()) box = &backgroundPressed_;
    drawCentred(r, *box, st, mod);
    if (selected_) drawCentred(r, off && !crossDisabled_.empty() ? crossDisabled_ : cross_, st, mod);
}

}  // namespace eng::ui
