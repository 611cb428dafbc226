/*
 * Lays out runs of text and images as lines of child nodes. Each change to the segments or
 * settings calls formatText, which throws away the earlier nodes and builds them all again. Its
 * first pass cuts text into breakable units, collects them as pending text and turns that into a
 * Label when the line or segment ends; its second pass measures the lines and places the pieces on
 * a common baseline from the top down. lines_ keeps the result for the line getters and for the
 * next rebuild's removal.
 */
#include "engine/ui/RichText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng::ui {

namespace {

// Characters in these ranges can be parted from their neighbours without a space. Hangul syllables
// and fullwidth forms are included.
bool isCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

float pixelScale() {
    const float s = TextureCache::getInstance().pixelScale();
    // ascentOf divides by this value, so it must never be zero.
    return s > 0 ? s : 1;
}

// The distance from a label's top to its baseline, as Label lays it out.
float ascentOf(std::u32string_view text, const std::string& family, float size) {
    const float scale = pixelScale();
    // Fonts are asked for in pixels and the result goes back to design units: size 20 at scale 1.5
    // uses a 30 pixel font, and an ascent of 27 pixels becomes 18.
    const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
    const auto fonts = FontCache::getInstance().fonts(family, px);
    int ascent = 0;
    // Only fonts that the text really uses count, so a fallback font raises the ascent only when
    // one of its characters occurs.
    for (const ShapedChar& c : assignFonts(text, fonts))
        if (TTF_Font* f = fonts[static_cast<size_t>(c.font)]) ascent = std::max(ascent, TTF_FontAscent(f));
    return static_cast<float>(ascent) / scale;
}

// Units a line may break between: one CJK character, a word with its trailing spaces, or "\n".
std::vector<std::u32string> units(std::u32string_view s) {
    std::vector<std::u32string> out;
    std::u32string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back(std::move(cur));
        // A moved-from string has an unspecified value, so it is cleared before reuse.
        cur.clear();
    };
    // "ab  cd" gives "ab  " and "cd". Spaces at the start or after a CJK character form a unit of
    // their own, and dropping "\r" makes "\r\n" a single break.
    for (char32_t c : s) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            flush();
            out.push_back(U"\n");
        } else if (isCjk(c)) {
            flush();
            out.push_back(std::u32string(1, c));
        } else if (c != U' ' && !cur.empty() && cur.back() == U' ') {
            flush();
            cur.push_back(c);
        } else {
            cur.push_back(c);
        }
    }
    flush();
    return out;
}

float widthOf(const std::u32string& s, const RichSegment& seg) {
    if (s.empty()) return 0;
    // Measures with a real Label, so the width comes from the same class that later draws the
    // text.
    return Label::create(encodeUtf8(s), seg.fontSize, seg.fontName)->getContentSize().width;
}

}  // namespace

RichSegment RichSegment::makeText(std::string text, Color3B color, uint8_t opacity, std::string fontName,
                                  float fontSize) {
    RichSegment s;
    s.text = std::move(text);
    s.color = color;
    s.opacity = opacity;
    s.fontName = std::move(fontName);
    // Zero, a negative size and NaN all fail this test and give 20.
    s.fontSize = fontSize > 0 ? fontSize : 20;
    return s;
}

RichSegment RichSegment::makeImage(std::string image, Size size, uint8_t opacity) {
    RichSegment s;
    s.image = std::move(image);
    s.imageSize = size;
    s.opacity = opacity;
    return s;
}

RichText::RichText() = default;

void RichText::pushBackSegment(RichSegment s) { insertSegment(std::move(s), segments_.size()); }

void RichText::insertSegment(RichSegment s, size_t index) {
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), std::move(s));
    formatText();
}

void RichText::removeSegment(size_t index) {
    if (index >= segments_.size()) return;
    segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(index));
    formatText();
}

void RichText::clearSegments() {
    segments_.clear();
    formatText();
}

void RichText::setWrapWidth(float w) {
    // 0 stands for no wrapping; NaN, infinity and negative widths end up there too.
    wrapWidth_ = std::isfinite(w) && w > 0 ? w : 0;
    formatText();
}

void RichText::setHorizontalAlignment(TextHAlign h) {
    hAlign_ = h;
    formatText();
}

void RichText::setLineSpacing(float extra) {
    // Negative spacing is kept and draws the lines closer together.
    lineSpacing_ = std::isfinite(extra) ? extra : 0;
    formatText();
}

std::vector<float> RichText::getLineHeights() const {
    std::vector<float> out;
    for (auto& l : lines_) out.push_back(l.ascent + l.descent);
    return out;
}

std::vector<std::string> RichText::getLineTexts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) {
        std::string s;
        for (auto& p : l.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

float RichText::lineHeightOf(const std::string& fontName, float fontSize) {
    return Label::create("Ag\u4F60", fontSize, fontName)->getContentSize().height;
}

void RichText::formatText() {
    // The old nodes must go before lines_ is reset, since it is the record of which children this
    // layout made.
    for (auto& l : lines_)
        for (auto& p : l.pieces) p.node->removeFromParent();
    lines_.assign(1, Line{});
    const float wrap = wrapWidth_;

    // Pending text of the current line's last piece, by segment.
    std::u32string pending;
    // Points into segments_, which must not change while the text is being formatted.
    const RichSegment* pendingSeg = nullptr;
    float pendingW = 0;
    auto flushPiece = [&] {
        if (!pendingSeg || pending.empty()) {
            pending.clear();
            return;
        }
        // Spaces at the end of a wrapped line take no room.
        Piece p;
        const std::string text = encodeUtf8(pending);
        auto label = Label::create(text, pendingSeg->fontSize, pendingSeg->fontName);
        label->setTextColor({pendingSeg->color.r, pendingSeg->color.g, pendingSeg->color.b, pendingSeg->opacity});
        label->setAnchorPoint({0, 0});
        p.node = label;
        p.text = text;
        // The label of the joined text is measured afresh, and this width replaces the running sum
        // of unit widths.
        p.width = label->getContentSize().width;
        p.height = label->getContentSize().height;
        p.ascent = ascentOf(pending, pendingSeg->fontName, pendingSeg->fontSize);
        lines_.back().pieces.push_back(std::move(p));
        pending.clear();
        pendingW = 0;
    };
    auto lineWidth = [&] {
        float w = 0;
        for (auto& p : lines_.back().pieces) w += p.width;
        return w + pendingW;
    };
    auto trimLine = [&] {
        while (!pending.empty() && pending.back() == U' ') pending.pop_back();
    };
    auto newLine = [&] {
        trimLine();
        flushPiece();
        // The new line is added last because flushPiece appends to the back of lines_.
        lines_.emplace_back();
    };

    for (const RichSegment& seg : segments_) {
        if (!seg.image.empty()) {
            // Text before the image must become a piece first, or it would end up to the right of
            // it.
            flushPiece();
            auto sprite = Sprite::create(seg.image);
            sprite->setAnchorPoint({0, 0});
            if (seg.imageSize.width > 0 && seg.imageSize.height > 0) sprite->setContentSize(seg.imageSize);
            sprite->setOpacity(seg.opacity);
            const Size s = sprite->getContentSize();
            // An image wider than the wrap width stays on an empty line, as moving it down would
            // gain nothing.
            if (wrap > 0 && lineWidth() > 0 && lineWidth() + s.width > wrap) newLine();
            Piece p;
            p.node = sprite;
            p.width = s.width;
            // With the ascent equal to the height, the image stands on the baseline.
            p.height = p.ascent = s.height;
            lines_.back().pieces.push_back(std::move(p));
            continue;
        }
        // A label has one font and colour, so pending text is finished with its old segment before
        // pendingSeg moves on. The line itself continues across segments.
        if (pendingSeg != &seg) flushPiece();
        pendingSeg = &seg;
        for (std::u32string& u : units(decodeUtf8(seg.text))) {
            if (u == U"\n") {
                // A break at the very end still opens a line: "a\n" gives two, the second one
                // empty.
                newLine();
                continue;
            }
            float w = widthOf(u, seg);
            if (wrap > 0 && lineWidth() + w > wrap) {
                // The unit without its trailing spaces may still fit.
                std::u32string bare = u;
                while (!bare.empty() && bare.back() == U' ') bare.pop_back();
                const float bw = widthOf(bare, seg);
                if (lineWidth() + bw <= wrap) {
                    // The line may now exceed the limit: with a wrap of 100, 70 used and a word of
                    // 30, or 35 with its space, the sum is 105. The next unit therefore starts a
                    // new line, and newLine trims the spaces still pending.
                    pending += u;
                    pendingW += w;
                    continue;
                }
                // Nothing is broken off an empty line, which would leave a blank one above a long
                // word.
                if (lineWidth() > 0) newLine();
                if (bare.empty()) continue;  // spaces that start a wrapped line
                if (bw > wrap) {
                    // A word longer than the line is cut between characters.
                    for (char32_t c : u) {
                        const std::u32string one(1, c);
                        const float cw = widthOf(one, seg);
                        // Each line takes at least one character, however narrow the wrap is.
                        // Seven characters of 20 in a wrap of 50 fall into lines of 2, 2, 2 and 1.
                        if (lineWidth() > 0 && lineWidth() + cw > wrap) newLine();
                        pending += one;
                        pendingW += cw;
                    }
                    continue;
                }
            }
            pending += u;
            pendingW += w;
        }
    }
    trimLine();
    // The last line has no newLine after it to turn its pending text into a piece.
    flushPiece();
    // Without any content there are no lines, and the height is 0.
    if (lines_.size() == 1 && lines_[0].pieces.empty()) lines_.clear();

    // Metrics, then positions from the top down.
    float widest = 0, total = 0;
    for (auto& l : lines_) {
        l.width = 0;
        for (auto& p : l.pieces) {
            l.width += p.width;
            // The two maxima are taken separately so that mixed pieces share a baseline. Text 20
            // high with ascent 16 beside an image 30 high gives ascent 30, descent 4 and a line of
            // 34.
            l.ascent = std::max(l.ascent, p.ascent);
            l.descent = std::max(l.descent, p.height - p.ascent);
        }
        if (l.pieces.empty()) {  // an empty line is as tall as the text around it
            const float h = lineHeightOf({}, segments_.empty() ? 20 : segments_.front().fontSize);
            l.ascent = h * 0.8f;
            l.descent = h - l.ascent;
        }
        widest = std::max(widest, l.width);
        total += l.ascent + l.descent;
    }
    if (lines_.size() > 1) total += lineSpacing_ * static_cast<float>(lines_.size() - 1);
    // With wrapping on, lines are aligned within the full wrap width; otherwise within the widest
    // line.
    const float boxW = wrap > 0 ? wrap : widest;
    float top = total;
    for (auto& l : lines_) {
        float x = 0;
        if (hAlign_ == TextHAlign::Center) x = (boxW - l.width) / 2;
        else if (hAlign_ == TextHAlign::Right) x = boxW - l.width;
        const float baseline = top - l.ascent;
        for (auto& p : l.pieces) {
            // The anchor is the lower left corner, so each piece sits its own descent below the
            // baseline. In a single line of 34 the baseline is at 4, the text goes to y = 0 and
            // the image to y = 4.
            p.node->setPosition({x, baseline - (p.height - p.ascent)});
            Node::addChild(p.node);
            x += p.width;
        }
        top -= l.ascent + l.descent + lineSpacing_;
    }
    setContentSize({boxW, total});
}

}  // namespace eng::ui
