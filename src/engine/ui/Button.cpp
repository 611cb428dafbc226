/*
 * Works out a push button's appearance at draw time from state kept in the widget: getLook picks
 * normal, pressed or disabled, getLookZoom turns that into a scale, and draw applies both to one
 * of three images and to the title. Setters store a value and ask for a redraw; those that can
 * alter the natural size also go through adaptSize. The title label is built by the first call
 * that needs it, and the const getters answer with defaults until then.
 */
#include "engine/ui/Button.h"

#include "engine/Renderer.h"

namespace eng::ui {

namespace {
constexpr float DEFAULT_TITLE_SIZE = 26;
}

Button::Button() { setTouchEnabled(true); }

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureResType type) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& image, TextureResType type) {
    normal_.load(image, type);
    adaptSize();
    requestRedraw();
}

void Button::loadTexturePressed(const std::string& image, TextureResType type) {
    pressed_.load(image, type);
    requestRedraw();
}

void Button::loadTextureDisabled(const std::string& image, TextureResType type) {
    disabled_.load(image, type);
    requestRedraw();
}

void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    for (ImageRef* i : {&normal_, &pressed_, &disabled_}) i->setScale9Enabled(on);
    adaptSize();
    requestRedraw();
}

void Button::setCapInsets(const CapInsets& insets) {
    insets_ = insets;
    for (ImageRef* i : {&normal_, &pressed_, &disabled_}) i->setCapInsets(insets);
    requestRedraw();
}

// True turns adaptation on and resizes at once where adaptSize allows it; false only stops later
// updates and leaves the present size in place.
void Button::ignoreContentAdaptWithSize(bool ignore) {
    adaptSize_ = ignore;
    adaptSize();
}

void Button::adaptSize() {
    // With nine slices on, the content size set from outside stands and the image is stretched to
    // it. With neither a normal image nor title text, the earlier size is kept.
    if (!adaptSize_ || scale9_) return;
    if (!normal_.empty()) setContentSize(normal_.size());
    else if (title_ && !title_->getString().empty()) setContentSize(title_->getContentSize());
}

// Creates the label on first use. Code that only reads must test title_ instead, as the getters
// do, or it would create a label as a side effect.
Label& Button::title() {
    if (!title_) {
        title_ = Label::create({}, DEFAULT_TITLE_SIZE);
        title_->setAnchorPoint({0.5f, 0.5f});
        title_->setAlignment(TextHAlign::Center, TextVAlign::Center);
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) {
    title().setString(text);
    // Text changes the size only while no normal image decides it.
    if (normal_.empty()) adaptSize();
    requestRedraw();
}

const std::string& Button::getTitleText() const {
    // The result is a reference, so the case without a title needs a string that outlives the
    // call.
    static const std::string none;
    return title_ ? title_->getString() : none;
}

void Button::setTitleFontName(const std::string& family) {
    title().setFontFamily(family);
    if (normal_.empty()) adaptSize();
    requestRedraw();
}

void Button::setTitleFontSize(float size) {
    title().setFontSize(size);
    if (normal_.empty()) adaptSize();
    requestRedraw();
}

float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : DEFAULT_TITLE_SIZE; }

void Button::setTitleColor(Color3B c) {
    title().setTextColor({c.r, c.g, c.b, 255});
    requestRedraw();
}

Color3B Button::getTitleColor() const {
    if (!title_) return Color3B::white();
    const Color4B c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

void Button::setTitleOutline(Color4B color, float width) {
    title().enableOutline(color, width);
    requestRedraw();
}

void Button::disableTitleOutline() {
    title().disableOutline();
    requestRedraw();
}

void Button::setTitleShadow(Color4B color, Vec2 offset) {
    title().enableShadow(color, offset);
    requestRedraw();
}

void Button::setTitleOffset(Vec2 offset) {
    titleOffset_ = offset;
    requestRedraw();
}

Label* Button::getTitleRenderer() { return &title(); }

void Button::setBright(bool on) {
    if (bright_ == on) return;
    bright_ = on;
    requestRedraw();
}

Button::Look Button::getLook() const {
    // Disabled wins over pressed, so a dimmed button under a finger is neither zoomed nor shown
    // with its pressed image.
    if (!isEnabled() || !bright_) return Look::DISABLED;
    return isHighlighted() ? Look::PRESSED : Look::NORMAL;
}

float Button::getLookZoom() const {
    if (getLook() != Look::PRESSED) return 1;
    // The condition is the whole "no pressed image, or action enabled" test. With zoomScale_ at
    // 0.1 it gives 1.1.
    return pressed_.empty() || pressedAction_ ? 1 + zoomScale_ : 1;
}

void Button::draw(Renderer& r, const DrawState& st) {
    const Size& s = getContentSize();
    const Look look = getLook();
    const float zoom = getLookZoom();
    Color4B mod = modulateOf(st);
    ImageRef* image = &normal_;
    if (look == Look::PRESSED && !pressed_.empty()) {
        image = &pressed_;
    } else if (look == Look::DISABLED) {
        if (!disabled_.empty()) {
            image = &disabled_;
        } else {
            // No disabled image: the normal one, darkened, still tells the player it is off.
            mod = {static_cast<uint8_t>(mod.r * 3 / 5), static_cast<uint8_t>(mod.g * 3 / 5),
                   static_cast<uint8_t>(mod.b * 3 / 5), mod.a};
        }
    }
    // The zoom grows around the centre: a width of 100 at 1.1 draws 110 wide from x = -5. The
    // content size itself does not change.
    const float w = s.width * zoom, h = s.height * zoom;
    image->draw(r, Rect((s.width - w) / 2, (s.height - h) / 2, w, h), st.world, mod);

    if (title_ && !title_->getString().empty()) {
        const Vec2 centre(s.width / 2 + titleOffset_.x, s.height / 2 + titleOffset_.y);
        // Position and scale are rewritten here whenever they differ, so values set on the label
        // through getTitleRenderer do not last; setTitleOffset is the way to move the title.
        if (title_->getPosition() != centre) title_->setPosition(centre);
        if (title_->getScaleX() != zoom || title_->getScaleY() != zoom) title_->setScale(zoom);
        // The title is the button's own part, not a child: it draws with the button.
        title_->visit(r, st);
    }
}

}  // namespace eng::ui
