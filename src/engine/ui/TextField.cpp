/*
 * Edits one line of UTF-8 text at its end and shows it with three child labels: text, composition
 * and placeholder. attachWithIME puts the field in a shared focus slot, routeSdlEvent hands SDL
 * events to the field in that slot, and the input methods change text_ or composition_, call
 * refresh to lay the labels out again, and fire an event if the text changed. Lengths, cuts and
 * deletions work on decoded characters, not bytes. visit clips to the box and draws the underline
 * and the cursor over the labels.
 */
#include "engine/ui/TextField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng::ui {

namespace {
// The one focus slot for all fields. It is weak, so it neither keeps a field alive nor dangles
// after one is destroyed.
std::weak_ptr<TextField>& focusSlot() {
    static std::weak_ptr<TextField> f;
    return f;
}

// Guards the SDL text input calls, so a field can be attached and fed input without a video
// subsystem.
bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

constexpr float CURSOR_WIDTH = 2;
constexpr float BLINK = 0.5f;
}  // namespace

TextField::TextField() {
    label_ = Label::create({}, fontSize_);
    compLabel_ = Label::create({}, fontSize_);
    placeholderLabel_ = Label::create({}, fontSize_);
    // Anchored at the corner, since refresh computes the corner position of each label.
    for (auto* l : {&label_, &compLabel_, &placeholderLabel_}) {
        (*l)->setAnchorPoint({0, 0});
        Node::addChild(*l);
    }
    label_->setTextColor(textColor_);
    compLabel_->setTextColor(compositionColor_);
    placeholderLabel_->setTextColor(placeholderColor_);
    setTouchEnabled(true);
    // Flips the cursor each half second while attached. The timer restarts from 0 instead of
    // keeping the remainder, so a long frame flips it just once.
    scheduleUpdate([this](float dt) {
        if (!attached_ || !cursorEnabled_) return;
        blink_ += dt;
        if (blink_ >= BLINK) {
            blink_ = 0;
            cursorOn_ = !cursorOn_;
            requestRedraw();
        }
    });
}

TextField::~TextField() {
    // Does part of the work of detachWithIME by hand: that method may fire an event, and fire
    // needs shared_from_this(), which throws once the last owner is gone. The listener must go
    // because it holds a raw pointer to this field.
    if (attached_ && videoUp()) SDL_StopTextInput();
    if (outsideListener_ && directorAlive()) Director::getInstance().getEventDispatcher().removeListener(outsideListener_);
}

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& fontFamily,
                                             float fontSize) {
    auto f = std::make_shared<TextField>();
    f->setFontName(fontFamily);
    f->setFontSize(fontSize);
    f->setPlaceHolder(placeholder);
    return f;
}

// --- look

void TextField::setString(std::string_view utf8) {
    std::u32string chars = decodeUtf8(utf8);
    // Cutting decoded characters cannot split a UTF-8 sequence: with a limit of 4, "héllo" becomes
    // "héll". Setting the text by code fires no event.
    if (limited() && chars.size() > static_cast<size_t>(maxLength_)) chars.resize(static_cast<size_t>(maxLength_));
    text_ = encodeUtf8(chars);
    refresh();
}

size_t TextField::getStringLength() const { return decodeUtf8(text_).size(); }

void TextField::setPlaceHolder(std::string_view utf8) {
    placeholder_ = std::string(utf8);
    refresh();
}

void TextField::setPlaceHolderColor(Color4B c) {
    placeholderColor_ = c;
    placeholderLabel_->setTextColor(c);
}

void TextField::setTextColor(Color4B c) {
    textColor_ = c;
    label_->setTextColor(c);
}

void TextField::setCompositionColor(Color4B c) {
    compositionColor_ = c;
    compLabel_->setTextColor(c);
}

void TextField::setFontName(const std::string& family) {
    family_ = family;
    for (auto& l : {label_, compLabel_, placeholderLabel_}) l->setFontFamily(family);
    refresh();
}

void TextField::setFontSize(float size) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0)) return;
    fontSize_ = size;
    for (auto& l : {label_, compLabel_, placeholderLabel_}) l->setFontSize(size);
    refresh();
}

void TextField::setTextHorizontalAlignment(TextHAlign h) {
    hAlign_ = h;
    refresh();
}

void TextField::setMaxLengthEnabled(bool on) {
    maxLengthEnabled_ = on;
    // Setting the text to itself applies the limit to what is already there. setString decodes
    // into its own copy before it assigns text_, so passing text_ is fine.
    if (on) setString(text_);
}

void TextField::setMaxLength(int n) {
    // A negative length becomes 0, which limited() treats as no limit.
    maxLength_ = std::max(0, n);
    if (maxLengthEnabled_) setString(text_);
}

void TextField::setPasswordEnabled(bool on) {
    password_ = on;
    refresh();
}

void TextField::setPasswordStyleText(std::string_view utf8) {
    const std::u32string c = decodeUtf8(utf8);
    // Only the first character is used as the mask; an empty string brings the default bullet
    // back.
    bullet_ = c.empty() ? std::string("\u2022") : encodeUtf8(c.substr(0, 1));
    refresh();
}

void TextField::setContentSize(Size s) {
    Widget::setContentSize(s);
    if (label_) refresh();
}

std::string TextField::mask(std::string_view s) const {
    std::string out;
    for (size_t n = decodeUtf8(s).size(); n > 0; --n) out += bullet_;
    return out;
}

std::string TextField::getDisplayedText() const { return password_ ? mask(text_) : text_; }

void TextField::refresh() {
    // Rebuilds the labels and their layout from the current state, so methods that change the
    // text, composition, font, alignment or box call it afterwards.
    if (!label_) return;
    label_->setString(getDisplayedText());
    compLabel_->setString(password_ ? mask(composition_) : composition_);
    placeholderLabel_->setString(placeholder_);
    const bool empty = text_.empty() && composition_.empty();
    label_->setVisible(!text_.empty());
    compLabel_->setVisible(!composition_.empty());
    placeholderLabel_->setVisible(empty);

    const Size box = getContentSize();
    // An empty string counts as zero width, whatever its hidden label measures.
    const float tw = text_.empty() ? 0 : label_->getContentSize().width;
    const float cw = composition_.empty() ? 0 : compLabel_->getContentSize().width;
    const float total = tw + cw + (attached_ && cursorEnabled_ ? CURSOR_WIDTH : 0);
    // In a box 200 wide, a width of 100 starts at 0, 50 or 100 for left, centre or right. A width
    // of 260 starts at -60 whatever the alignment, and visit clips the part that sticks out.
    auto startX = [&](float w) {
        if (w > box.width) return box.width - w;  // too long: keep the end, where typing happens, in view
        if (hAlign_ == TextHAlign::Center) return (box.width - w) / 2;
        if (hAlign_ == TextHAlign::Right) return box.width - w;
        return 0.0f;
    };
    const float x = startX(total);
    auto midY = [&](const Label& l) { return (box.height - l.getContentSize().height) / 2; };
    label_->setPosition({x, midY(*label_)});
    // The composition follows directly after the text, as if already typed.
    compLabel_->setPosition({x + tw, midY(*compLabel_)});
    placeholderLabel_->setPosition({startX(placeholderLabel_->getContentSize().width), midY(*placeholderLabel_)});
    requestRedraw();
}

// --- focus

TextField* TextField::focused() { return focusSlot().lock().get(); }

void TextField::onTouchEnded(Touch& t) {
    // Read before the base handler, which may end the highlight. isEnabled() is asked after it, so
    // a field disabled during that call does not attach.
    const bool tap = isHighlighted();
    Widget::onTouchEnded(t);
    if (tap && isEnabled()) attachWithIME();
}

void TextField::placeIme() {
    if (!videoUp() || !isRunning()) return;
    auto& d = Director::getInstance();
    const Size s = getContentSize();
    const Vec2 a = d.designToPixel(convertToWorldSpace({0, s.height}));
    const Vec2 b = d.designToPixel(convertToWorldSpace({s.width, 0}));
    // The minimum and the absolute difference of two opposite corners give a rectangle of positive
    // size whichever way the pixel axes run.
    SDL_Rect r{static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
               static_cast<int>(std::fabs(b.x - a.x)), static_cast<int>(std::fabs(b.y - a.y))};
    SDL_SetTextInputRect(&r);
}

void TextField::attachWithIME() {
    if (attached_) return;
    // The other field goes first: its detach stops SDL text input, which would otherwise undo the
    // start below.
    if (TextField* other = focused(); other && other != this) other->detachWithIME();
    attached_ = true;
    focusSlot() = std::static_pointer_cast<TextField>(shared_from_this());
    cursorOn_ = true;
    blink_ = 0;
    placeIme();
    if (videoUp()) SDL_StartTextInput();
    // A touch that starts anywhere else closes the keyboard (and still reaches its target).
    TouchListener l;
    // Returning false leaves the touch unclaimed. A touch on the field itself keeps it attached.
    // The raw pointer is valid because detachWithIME and the destructor both remove the listener.
    l.onBegan = [this](Touch& t) {
        if (!hitTestVisible(t.location)) detachWithIME();
        return false;
    };
    outsideListener_ = Director::getInstance().getEventDispatcher().addTouchListenerFixed(std::move(l), -1000);
    refresh();
    // Fired last, so a callback sees a fully attached field and may detach it again.
    fire(TextFieldEventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    // Cleared first, so a second call from a callback returns at once.
    attached_ = false;
    if (focused() == this) focusSlot().reset();
    if (videoUp()) SDL_StopTextInput();
    if (outsideListener_) Director::getInstance().getEventDispatcher().removeListener(outsideListener_);
    outsideListener_ = 0;
    // Text still being composed is dropped, not added to text_.
    composition_.clear();
    refresh();
    fire(TextFieldEventType::DETACH_WITH_IME);
}

void TextField::onExit() {
    // Leaving the scene must end the focus, or typing would still reach this field and its touch
    // listener would stay registered.
    detachWithIME();
    Widget::onExit();
}

void TextField::fire(TextFieldEventType e) {
    if (!eventCb_) return;
    // Holds the field alive until the callback returns, even if the callback drops the last other
    // reference.
    auto self = shared_from_this();
    eventCb_(this, e);
}

// --- input

bool TextField::onTextInput(std::string_view utf8) {
    if (!attached_) return false;
    // Committed text replaces the composition, so it is cleared even when every character below is
    // filtered out.
    composition_.clear();
    std::u32string in = decodeUtf8(utf8), keep;
    for (char32_t c : in) {
        if (c < 0x20 || c == 0x7F) continue;  // one line: no newlines or control characters
        if (digitsOnly_ && (c < U'0' || c > U'9')) continue;
        keep.push_back(c);
    }
    if (limited()) {
        const size_t have = getStringLength();
        // With a limit of 6 and 4 characters present there is room for 2, so "abc" adds "ab". The
        // comparison keeps the unsigned subtraction from wrapping when the text is already at or
        // over the limit.
        const size_t room = static_cast<size_t>(maxLength_) > have ? static_cast<size_t>(maxLength_) - have : 0;
        if (keep.size() > room) keep.resize(room);
    }
    // Nothing was added, so no insert event fires, but the cleared composition still has to leave
    // the screen and the input counts as taken.
    if (keep.empty()) {
        refresh();
        return true;
    }
    text_ += encodeUtf8(keep);
    cursorOn_ = true;
    refresh();
    fire(TextFieldEventType::INSERT_TEXT);
    return true;
}

bool TextField::onTextEditing(std::string_view composition, int /*cursor*/) {
    if (!attached_) return false;
    // Shown as the IME sends it: the digit filter and the length limit apply only once the text is
    // committed.
    composition_ = std::string(composition);
    refresh();
    return true;
}

bool TextField::onKey(Key key) {
    if (!attached_) return false;
    switch (key) {
        case Key::Backspace: {
            if (!composition_.empty()) return true;  // the IME edits its own composition
            std::u32string chars = decodeUtf8(text_);
            // Backspace in an empty field is consumed without an event.
            if (chars.empty()) return true;
            chars.pop_back();
            text_ = encodeUtf8(chars);
            cursorOn_ = true;
            refresh();
            fire(TextFieldEventType::DELETE_BACKWARD);
            return true;
        }
        case Key::Enter:
        // Detaching fires DETACH_WITH_IME; there is no separate event for Enter.
        case Key::Back: detachWithIME(); return true;
        default: return false;
    }
}

bool TextField::routeSdlEvent(const SDL_Event& e) {
    TextField* f = focused();
    // Without a focused field the event is reported as not consumed. The same goes for keys not
    // listed below.
    if (!f) return false;
    switch (e.type) {
        case SDL_TEXTINPUT: return f->onTextInput(e.text.text);
        case SDL_TEXTEDITING: return f->onTextEditing(e.edit.text, e.edit.start);
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: return f->onKey(Key::Backspace);
                case SDLK_RETURN:
                case SDLK_KP_ENTER: return f->onKey(Key::Enter);
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: return f->onKey(Key::Back);
                default: return false;
            }
        default: return false;
    }
}

void TextField::installInputHook(Application& app) {
    app.setEventHook(&TextField::routeSdlEvent);
    // SDL starts desktop windows with text input on; the IME should open only for a field.
    if (videoUp() && !focused()) SDL_StopTextInput();
}

// --- drawing

void TextField::visit(Renderer& r, const DrawState& parent) {
    if (!isVisible()) return;
    const AffineTransform world = parent.world * getNodeToParentTransform();
    const Size box = getContentSize();
    // Pushed after the visibility check and popped at the end, so pushes and pops stay paired.
    // Widget::visit gets the parent's state, while the clip, underline and cursor use this node's
    // own world transform.
    r.pushClip(Rect(0, 0, box.width, box.height), world);
    Widget::visit(r, parent);
    const uint8_t op = getDisplayedOpacity();
    auto faded = [op](Color4B c) {
        // Scales alpha by the node's opacity: 200 at opacity 128 gives 100.
        c.a = static_cast<uint8_t>(unsigned(c.a) * op / 255);
        return c;
    };
    if (!composition_.empty()) {
        const Vec2 p = compLabel_->getPosition();
        const float w = compLabel_->getContentSize().width;
        // The line grows with the font but is at least 1.5 thick: size 22 gives about 1.57, size
        // 14 would give 1 and gets 1.5.
        r.fillRect(Rect(p.x, p.y + 1, w, std::max(1.5f, fontSize_ / 14)), world, faded(compositionColor_));
    }
    if (attached_ && cursorEnabled_ && cursorOn_) {
        // The cursor stands after the composition if there is one, else after the text: text 80
        // wide at 0 with a composition 30 wide puts it at 110. In an empty field it stands where
        // the alignment would start the text.
        float x = label_->getPosition().x;
        if (!text_.empty()) x += label_->getContentSize().width;
        if (!composition_.empty()) x = compLabel_->getPosition().x + compLabel_->getContentSize().width;
        if (text_.empty() && composition_.empty()) x = hAlign_ == TextHAlign::Center ? box.width / 2
                                                    : hAlign_ == TextHAlign::Right ? box.width - CURSOR_WIDTH
                                                                                   : 0;
        const float h = fontSize_ * 1.15f;
        r.fillRect(Rect(x, (box.height - h) / 2, CURSOR_WIDTH, h), world, faded(cursorColor_));
    }
    r.popClip();
}

}  // namespace eng::ui
