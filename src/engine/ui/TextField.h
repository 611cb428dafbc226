#pragma once
// A one-line text input. A tap attaches it (SDL text input starts, with the IME placed over the
// field, so Chinese is typed through the system input method); a tap elsewhere, Enter or Back
// detaches it. Text an IME is still composing is drawn tinted and underlined after the text.
// Input arrives through onTextInput / onTextEditing / onKey, which routeSdlEvent calls for SDL.
// In password mode only bullets are drawn, and the text itself is never logged.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Label.h"
#include "engine/ui/Widget.h"

union SDL_Event;

namespace eng {
class Application;
}

namespace eng::ui {

enum class TextFieldEventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };

class TextField : public Widget {
public:
    using EventCallback = std::function<void(TextField*, TextFieldEventType)>;

    TextField();
    ~TextField() override;
    static std::shared_ptr<TextField> create(const std::string& placeholder = {}, const std::string& fontFamily = {},
                                             float fontSize = 22);

    void setString(std::string_view utf8);
    const std::string& getString() const { return text_; }
    // Length in characters (not bytes).
    size_t getStringLength() const;
    void setPlaceHolder(std::string_view utf8);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color4B c);
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    void setFontName(const std::string& family);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextHorizontalAlignment(TextHAlign h);
    // The colour of composing text and its underline.
    void setCompositionColor(Color4B c);
    void setCursorEnabled(bool on) { cursorEnabled_ = on; requestRedraw(); }
    void setCursorColor(Color4B c) { cursorColor_ = c; requestRedraw(); }

    // At most `n` characters (a Chinese character counts one); longer input is cut. 0: no limit.
    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int n);
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return password_; }
    // The mask drawn for each character ("•" by default).
    void setPasswordStyleText(std::string_view utf8);
    // Only 0-9 are taken (typed or pasted); other characters are dropped.
    void setDigitsOnly(bool on) { digitsOnly_ = on; }
    bool isDigitsOnly() const { return digitsOnly_; }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    // The field that receives typing, if any.
    static TextField* focused();

    // Input, as the IME delivers it. Return whether the field took it.
    bool onTextInput(std::string_view utf8);
    bool onTextEditing(std::string_view composition, int cursor);
    bool onKey(Key key);
    const std::string& getComposition() const { return composition_; }

    // What the field draws for its text: bullets in password mode.
    std::string getDisplayedText() const;

    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    // Delivers SDL text, editing and key events to the focused field; true when consumed.
    static bool routeSdlEvent(const SDL_Event& e);
    // Makes routeSdlEvent the application's event hook (one that chains its own can call it
    // instead) and turns text input off until a field attaches.
    static void installInputHook(Application& app);

    void setContentSize(Size s) override;
    void visit(Renderer& r, const DrawState& parent) override;
    void onExit() override;

protected:
    void onTouchEnded(Touch& t) override;

private:
    std::string text_, placeholder_, composition_;
    std::string bullet_ = "\u2022";
    std::string family_;
    float fontSize_ = 22;
    Color4B textColor_{244, 239, 227, 255};
    Color4B placeholderColor_{159, 176, 194, 255};
    Color4B compositionColor_{242, 201, 76, 255};
    Color4B cursorColor_{242, 201, 76, 255};
    TextHAlign hAlign_ = TextHAlign::Left;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool password_ = false, digitsOnly_ = false;
    bool attached_ = false;
    bool cursorEnabled_ = true, cursorOn_ = true;
    float blink_ = 0;
    ListenerId outsideListener_ = 0;
    EventCallback eventCb_;
    LabelPtr label_, compLabel_, placeholderLabel_;

    bool limited() const { return maxLengthEnabled_ && maxLength_ > 0; }
    void fire(TextFieldEventType e);
    void refresh();
    std::string mask(std::string_view s) const;
    void placeIme();
};
using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace eng::ui
