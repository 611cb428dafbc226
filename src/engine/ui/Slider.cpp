/*
 * Turns touches into a whole-number percent and draws the bar, the filled part and the thumb from
 * it. The touch handlers pass the touch on to Widget and send its position to moveTo, which maps
 * it with percentAt, stores it with setPercent and fires an event if the step changed. dragging_
 * is set when a touch begins and cleared when it ends or is cancelled; moves count only while it
 * and isPressing() both hold. getBallRect places the thumb for both hit testing and drawing, so
 * the area that can be grabbed matches the one drawn.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace eng::ui {

Slider::Slider() { setTouchEnabled(true); }

std::shared_ptr<Slider> Slider::create(const std::string& bar, const std::string& ball, TextureResType type) {
    auto s = std::make_shared<Slider>();
    if (!bar.empty()) s->loadBarTexture(bar, type);
    if (!ball.empty()) s->loadSlidBallTextureNormal(ball, type);
    return s;
}

void Slider::loadBarTexture(const std::string& image, TextureResType type) {
    bar_.load(image, type);
    // An empty bar image leaves the present size alone. Turning nine slices off later does not
    // bring the image's size back until a bar is loaded again.
    if (adaptSize_ && !scale9_ && !bar_.empty()) setContentSize(bar_.size());
    requestRedraw();
}

void Slider::loadProgressBarTexture(const std::string& image, TextureResType type) {
    progress_.load(image, type);
    requestRedraw();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    // All three names are passed on even when empty, unlike in create, which skips empty names.
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& image, TextureResType type) {
    ballNormal_.load(image, type);
    requestRedraw();
}

void Slider::loadSlidBallTexturePressed(const std::string& image, TextureResType type) {
    ballPressed_.load(image, type);
    requestRedraw();
}

void Slider::loadSlidBallTextureDisabled(const std::string& image, TextureResType type) {
    ballDisabled_.load(image, type);
    requestRedraw();
}

void Slider::setScale9Enabled(bool on) {
    scale9_ = on;
    bar_.setScale9Enabled(on);
    progress_.setScale9Enabled(on);
    requestRedraw();
}

void Slider::setCapInsets(const CapInsets& insets) {
    setCapInsetsBarRenderer(insets);
    setCapInsetProgressBarRenderer(insets);
}

void Slider::setCapInsetsBarRenderer(const CapInsets& insets) {
    bar_.setCapInsets(insets);
    requestRedraw();
}

void Slider::setCapInsetProgressBarRenderer(const CapInsets& insets) {
    progress_.setCapInsets(insets);
    requestRedraw();
}

void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, maxPercent_);
    if (percent == percent_) return;
    percent_ = percent;
    requestRedraw();
}

void Slider::setMaxPercent(int max) {
    // At least 1, because getBallRect and draw divide by it. The percent is cut, not rescaled: at
    // 80 of 100, a new maximum of 50 gives 50 of 50, and no event fires.
    maxPercent_ = std::max(1, max);
    percent_ = std::min(percent_, maxPercent_);
    requestRedraw();
}

int Slider::percentAt(Vec2 world) const {
    const float w = getContentSize().width;
    if (w <= 0) return 0;
    const float x = convertToNodeSpace(world).x;
    // With a width of 200 and a maximum of 10, x = 47 gives 2.35 and so 2, x = 50 gives 2.5 and
    // rounds up to 3, and x = 230 gives 12, clamped to 10.
    return std::clamp(static_cast<int>(std::lround(x / w * static_cast<float>(maxPercent_))), 0, maxPercent_);
}

Size Slider::ballSize() const {
    // The first loaded image in this order sets the size for every state, so pressing or disabling
    // the slider does not change the thumb's rectangle.
    if (!ballNormal_.empty()) return ballNormal_.size();
    if (!ballPressed_.empty()) return ballPressed_.size();
    return ballDisabled_.size();
}

Rect Slider::getBallRect() const {
    const Size& s = getContentSize();
    const Size b = ballSize();
    const float x = s.width * static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    // The thumb is centred on the end of the filled part: 25 of 100 on a bar 200 wide puts a 30
    // wide thumb at 35 to 65. At 0 and at the maximum, half of it lies outside the bar.
    return Rect(x - b.width / 2, s.height / 2 - b.height / 2, b.width, b.height);
}

bool Slider::hitTest(Vec2 world) const {
    const Vec2 p = convertToNodeSpace(world);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).contains(p) || getBallRect().contains(p);
}

void Slider::fire(EventType e) {
    if (eventCb_) eventCb_(this, e);
}

void Slider::moveTo(Vec2 world) {
    const int p = percentAt(world);
    // Moves within one step end here, so the change event fires once per new step.
    if (p == percent_) return;
    setPercent(p);
    fire(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch& t) {
    auto self = shared_from_this();  // a callback may remove the slider
    if (!Widget::onTouchBegan(t)) return false;
    dragging_ = true;
    fire(EventType::ON_SLIDEBALL_DOWN);
    // Asked again because the callback for the down event may have ended the press.
    if (dragging_ && isPressing()) moveTo(t.location);
    return true;
}

void Slider::onTouchMoved(Touch& t) {
    auto self = shared_from_this();
    Widget::onTouchMoved(t);
    // The thumb follows beyond the bar's ends too; a scrolling parent that took the touch stops it.
    if (dragging_ && isPressing()) moveTo(t.location);
}

void Slider::onTouchEnded(Touch& t) {
    auto self = shared_from_this();
    const bool mine = dragging_ && isPressing();
    // The last move is applied before the up event, so its listener reads the final percent.
    if (mine) moveTo(t.location);
    dragging_ = false;
    Widget::onTouchEnded(t);
    if (mine) fire(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch& t) {
    auto self = shared_from_this();
    const bool mine = dragging_;
    // A cancelled touch keeps the percent it had reached; the value from before the drag is not
    // restored.
    dragging_ = false;
    Widget::onTouchCancelled(t);
    if (mine) fire(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& r, const DrawState& st) {
    const Size& s = getContentSize();
    const Color4B mod = modulateOf(st);
    const Rect full(0, 0, s.width, s.height);
    bar_.draw(r, full, st.world, mod);
    const float fraction = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    progress_.drawPieces(r, progress_.barPieces(full, fraction, false), st.world, mod);
    ImageRef* ball = &ballNormal_;
    // Disabled wins over pressed, and a state without its own image falls back to the normal one.
    if (!isEnabled() && !ballDisabled_.empty()) ball = &ballDisabled_;
    else if (isBallPressed() && !ballPressed_.empty()) ball = &ballPressed_;
    ball->draw(r, getBallRect(), st.world, mod);
}

}  // namespace eng::ui
