#pragma once
// A text node: UTF-8 text in a font family at a size in design units, with fill colour, outline,
// shadow, alignment and optional wrapping. Its content size is the measured text (or the box set
// with setDimensions). The text is rasterised at the renderer's pixel scale, so it stays crisp at
// any window size, into one texture that is kept until the text, the style or the scale changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Font.h"
#include "engine/Node.h"
#include "engine/Texture.h"

namespace eng {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
public:
    Label();
    // An empty family means the default (Droid Sans Fallback).
    static std::shared_ptr<Label> create(std::string_view text = {}, float fontSize = 24,
                                         const std::string& family = {});

    void setString(std::string_view utf8);
    const std::string& getString() const { return text_; }
    void setFontFamily(const std::string& family);
    const std::string& getFontFamily() const { return family_; }
    // Em size in design units.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Fill colour of the glyphs (the node's colour and opacity still tint the whole label).
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }

    // An outline of `width` design units around every glyph.
    void enableOutline(Color4B color, float width);
    void disableOutline();
    // A hard shadow offset in design units (y up: negative y falls below the text).
    void enableShadow(Color4B color, Vec2 offset = {2, -2});
    void disableShadow();

    // Where the lines sit in the box: horizontally always, vertically when the box is taller.
    void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Top);
    TextHAlign getHorizontalAlignment() const { return hAlign_; }
    TextVAlign getVerticalAlignment() const { return vAlign_; }
    // Width > 0 wraps lines at that width (CJK between any two characters, other text at
    // spaces) and makes the box that wide; height > 0 fixes the box height (lines beyond it are
    // cut off). 0 means measured.
    void setDimensions(float width, float height = 0);
    void setWrapWidth(float width) { setDimensions(width, boxHeight_); }
    float getWrapWidth() const { return wrapWidth_; }
    // Extra space between lines, design units.
    void setLineSpacing(float extra);

    // The text as laid out, one entry per line (without the spaces a wrap ate).
    const std::vector<std::string>& getLines() const { return lineText_; }
    size_t getLineCount() const { return lineText_.size(); }

    // Times this label turned its text into pixels (tests and benchmarks watch the cache with it).
    int getRasterizeCount() const { return rasterizeCount_; }
    // The label's current texture (null before the first draw or for empty text).
    const TexturePtr& getTexture() const { return texture_; }

    void draw(Renderer& r, const DrawState& st) override;

private:
    std::string text_;
    std::u32string chars_;
    std::string family_;
    float fontSize_ = 24;
    Color4B textColor_{255, 255, 255, 255};
    bool outline_ = false;
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 160};
    Vec2 shadowOffset_{2, -2};
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    float wrapWidth_ = 0, boxHeight_ = 0, lineSpacing_ = 0;

    // Layout in pixels at layoutScale_.
    float layoutScale_ = 0;
    int pixelSize_ = 0;
    struct LaidLine {
        size_t begin = 0, end = 0;  // range of chars_ drawn
        int width = 0;              // pixels
    };
    std::vector<LaidLine> lines_;
    std::vector<int> fontOf_;  // chain entry per character of chars_
    std::vector<std::string> lineText_;
    int lineHeight_ = 0, ascent_ = 0, boxW_ = 0, boxH_ = 0;

    // The raster and what it was made for.
    TexturePtr texture_;
    bool rasterDirty_ = true;
    SDL_Renderer* rasterRenderer_ = nullptr;
    int padL_ = 0, padT_ = 0;
    int rasterizeCount_ = 0;

    float currentScale() const;
    void relayout(float scale);
    void relayout() { relayout(layoutScale_ > 0 ? layoutScale_ : currentScale()); }
    void rasterize(SDL_Renderer* r);
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace eng
