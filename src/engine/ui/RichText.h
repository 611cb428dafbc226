#pragma once
// Text made of segments, each with its own colour, opacity, font and size (and optional inline
// images), wrapped to a width: CJK text may break between any two characters, other text at
// spaces; "\n" starts a new line. Pieces of one line share a baseline. The layout is redone on
// every change, so getContentSize() is always the laid-out size.
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

struct RichSegment {
    std::string text;           // UTF-8; empty for an image
    Color3B color{255, 255, 255};
    uint8_t opacity = 255;
    std::string fontName;       // empty: the default font
    float fontSize = 20;
    std::string image;          // an image segment when set (a name the texture cache knows)
    Size imageSize;             // 0 x 0: the image's own size

    static RichSegment makeText(std::string text, Color3B color = {255, 255, 255}, uint8_t opacity = 255,
                                std::string fontName = {}, float fontSize = 20);
    static RichSegment makeImage(std::string image, Size size = {}, uint8_t opacity = 255);
};

class RichText : public Widget {
public:
    RichText();
    static std::shared_ptr<RichText> create() { return std::make_shared<RichText>(); }

    void pushBackSegment(RichSegment s);
    void insertSegment(RichSegment s, size_t index);
    void removeSegment(size_t index);
    void clearSegments();
    const std::vector<RichSegment>& getSegments() const { return segments_; }

    // 0 (the default) lays every line out at its natural width.
    void setWrapWidth(float w);
    float getWrapWidth() const { return wrapWidth_; }
    void setHorizontalAlignment(TextHAlign h);
    TextHAlign getHorizontalAlignment() const { return hAlign_; }
    // Extra space between lines, design units.
    void setLineSpacing(float extra);

    size_t getLineCount() const { return lines_.size(); }
    // Height of each line (its tallest piece), top first.
    std::vector<float> getLineHeights() const;
    // The text of each line as laid out (images count as nothing).
    std::vector<std::string> getLineTexts() const;
    // The height a line of mixed Latin and CJK text takes in a font and size.
    static float lineHeightOf(const std::string& fontName, float fontSize);

    // Lays the segments out again (done on every change; call after the screen's scale changes).
    void formatText();

private:
    struct Piece {
        NodePtr node;
        std::string text;
        float width = 0, height = 0, ascent = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0, ascent = 0, descent = 0;
    };
    std::vector<RichSegment> segments_;
    std::vector<Line> lines_;
    float wrapWidth_ = 0, lineSpacing_ = 0;
    TextHAlign hAlign_ = TextHAlign::Left;
};
using RichTextPtr = std::shared_ptr<RichText>;

}  // namespace eng::ui
