/*
 * Turns a string into a single texture and draws it. relayout() picks a font for each character,
 * breaks the text into lines and sets the content size; rasterize() then paints those lines into
 * coverage masks and blends them into a texture. Setters that affect the shape of the text lay it
 * out again at once, while those that affect only its look set rasterDirty_ and leave the painting
 * to draw(). chars_, fontOf_ and lines_ carry the layout between the two stages: lines_ holds
 * index ranges into the other two, so a change to chars_ must be followed by relayout().
 */
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

// Larger textures are refused by most GPUs; a label this big is a mistake anyway.
constexpr int MAX_SIDE = 16384;
constexpr float MAX_FONT_SIZE = 1000;

// Both ends of a range count as inside, so a single code point is written as a pair of equal
// values, as 0xFEFF is below.
bool inRanges(char32_t cp, std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
    for (auto& [lo, hi] : ranges)
        if (cp >= lo && cp <= hi) return true;
    return false;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool isCjk(char32_t cp) {
    return inRanges(cp, {{0x1100, 0x11FF}, {0x2E80, 0x2FDF}, {0x3000, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
                         {0xA000, 0xA4CF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF},
                         {0x20000, 0x3FFFF}});
}

// Closing punctuation never starts a line; opening punctuation never ends one.
bool noBreakBefore(char32_t cp) {
    static constexpr std::u32string_view s =
        U"!%),.:;?]}\u00A2\u00B0\u00B7\u00BB\u2019\u201D\u2026\u2025\u3001\u3002\u3009\u300B\u300D\u300F\u3011"
        U"\u3015\u3017\u3019\u301B\u30FC\u3005\uFF01\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E";
    return s.find(cp) != std::u32string_view::npos;
}

// Together with noBreakBefore() this keeps a quoted word and its marks on one line: 「 refuses a
// break after it and 」 refuses one before it.
bool noBreakAfter(char32_t cp) {
    static constexpr std::u32string_view s =
        U"([{\u00A3\u00A5\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\uFF08\uFF3B"
        U"\uFF5B\uFFE1\uFFE5";
    return s.find(cp) != std::u32string_view::npos;
}

// Invisible format characters no font draws; left in, they would show as boxes.
bool isIgnorable(char32_t cp) {
    return inRanges(cp, {{0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}});
}

// Leaves '\n' as the sole control character: "a\r\nb\tc" becomes a, newline, b, four spaces, c. A
// lone '\r' also ends a line. Dropping NUL matters too, because runs are later passed to SDL_ttf
// as C strings and would be cut short there.
std::u32string normalise(std::string_view utf8) {
    std::u32string in = decodeUtf8(utf8), out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c == U'\r') {
            if (i + 1 < in.size() && in[i + 1] == U'\n') continue;
            c = U'\n';
        }
        if (c == U'\t') {
            out.append(4, U' ');
            continue;
        }
        if ((c < 0x20 && c != U'\n') || c == 0x7F || isIgnorable(c)) continue;
        out.push_back(c);
    }
    return out;
}

// One pixel of the label: shadow, then outline, then fill, each a coverage in its colour laid
// "over" the one below; returned as straight-alpha ARGB.
struct Layer {
    // Components run from 0 to 1 and are not premultiplied; composite() multiplies by alpha
    // itself.
    float r, g, b, a;
    explicit Layer(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
};

// Layers are given bottom first. The sums are kept premultiplied so the blend is a plain weighted
// sum. Opaque black at cover 255 under opaque white at cover 128 gives pr = 0.502 and pa = 1,
// hence 0xFF808080.
uint32_t composite(const Layer* layers, const uint8_t* cover, int n) {
    float pr = 0, pg = 0, pb = 0, pa = 0;  // premultiplied
    for (int i = 0; i < n; ++i) {
        if (!cover[i]) continue;
        const float a = layers[i].a * (static_cast<float>(cover[i]) * (1.0f / 255.0f));
        pr = layers[i].r * a + pr * (1 - a);
        pg = layers[i].g * a + pg * (1 - a);
        pb = layers[i].b * a + pb * (1 - a);
        pa = a + pa * (1 - a);
    }
    // Nothing visible: leave before the division by pa.
    if (pa <= 0) return 0;
    // The cap at 1 matters because float rounding can push a channel slightly over, and a value of
    // 256 would carry into the neighbouring channel once shifted.
    auto byte = [](float v) { return static_cast<uint32_t>(std::min(v, 1.0f) * 255.0f + 0.5f); };
    const float k = 1.0f / pa;
    return byte(pa) << 24 | byte(pr * k) << 16 | byte(pg * k) << 8 | byte(pb * k);
}

// Adds a rendered run's coverage (its alpha) into a mask, clipped to the mask.
void stamp(std::vector<uint8_t>& mask, int w, int h, SDL_Surface* s, int x0, int y0) {
    // A surface already in ARGB8888 is read in place; otherwise a converted copy is made, which is
    // the one freed at the end. The caller keeps ownership of s.
    SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return;
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= h) continue;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                            static_cast<ptrdiff_t>(y) * conv->pitch);
        for (int x = 0; x < conv->w; ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= w) continue;
            uint8_t& m = mask[static_cast<size_t>(ty * w + tx)];
            // The larger coverage wins instead of the sum, so glyphs that overlap cannot overflow
            // a byte: 200 over 100 stays 200.
            m = std::max(m, static_cast<uint8_t>(row[x] >> 24));
        }
    }
    SDL_UnlockSurface(conv);
    if (conv != s) SDL_FreeSurface(conv);
}

bool allSpaces(std::u32string_view s) {
    return std::all_of(s.begin(), s.end(), [](char32_t c) { return c == U' '; });
}

}  // namespace

Label::Label() = default;

std::shared_ptr<Label> Label::create(std::string_view text, float fontSize, const std::string& family) {
    auto l = std::make_shared<Label>();
    l->family_ = family;
    // Zero, negative and NaN sizes fail the comparison and fall back to 24. Family and size are
    // set before setString() so that the first layout already uses them.
    l->fontSize_ = fontSize > 0 ? std::min(fontSize, MAX_FONT_SIZE) : 24;
    l->setString(text);
    return l;
}

void Label::setString(std::string_view utf8) {
    // Equal text is skipped only once relayout() has stored a positive scale; until then even an
    // unchanged string has to go through layout.
    if (utf8 == text_ && layoutScale_ > 0) return;
    text_ = std::string(utf8);
    chars_ = normalise(text_);
    relayout();
}

void Label::setFontFamily(const std::string& family) {
    if (family == family_) return;
    family_ = family;
    relayout();
}

void Label::setFontSize(float size) {
    size = std::min(size, MAX_FONT_SIZE);
    // Written as a negation so that NaN is refused as well. Unlike create(), a bad size here keeps
    // the current one.
    if (!(size > 0) || size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    // The colour is baked into the texture, so it needs repainting, but no line changes its width.
    rasterDirty_ = true;
}

// The outline widens the padding around the text box in rasterize(), not the box itself, so
// switching it on or off leaves line breaks and content size alone.
void Label::enableOutline(Color4B color, float width) {
    if (width <= 0) return disableOutline();
    if (outline_ && color == outlineColor_ && width == outlineWidth_) return;
    outline_ = true;
    outlineColor_ = color;
    outlineWidth_ = width;
    rasterDirty_ = true;
}

void Label::disableOutline() {
    if (!outline_) return;
    outline_ = false;
    rasterDirty_ = true;
}

// The offset is in design units with y pointing up, so a negative y drops the shadow below the
// text.
void Label::enableShadow(Color4B color, Vec2 offset) {
    if (shadow_ && color == shadowColor_ && offset == shadowOffset_) return;
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    rasterDirty_ = true;
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    rasterDirty_ = true;
}

// Lines are stored with their widths but without positions; rasterize() places them, so no new
// layout is needed.
void Label::setAlignment(TextHAlign h, TextVAlign v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    rasterDirty_ = true;
}

// A width of 0 turns wrapping off and a height of 0 lets the box follow the text.
void Label::setDimensions(float width, float height) {
    auto sane = [](float v) { return v > 0 ? std::min(v, static_cast<float>(MAX_SIDE)) : 0.0f; };  // NaN too
    width = sane(width);
    height = sane(height);
    if (width == wrapWidth_ && height == boxHeight_) return;
    wrapWidth_ = width;
    boxHeight_ = height;
    relayout();
}

void Label::setLineSpacing(float extra) {
    if (!std::isfinite(extra)) extra = 0;
    // Negative spacing pulls lines together by at most one font size: at size 24, -100 becomes
    // -24. The upper limit is 1024.
    extra = std::clamp(extra, -fontSize_, static_cast<float>(MAX_SIDE) / 16);
    if (extra == lineSpacing_) return;
    lineSpacing_ = extra;
    relayout();
}

// The result is positive in all cases, which the divisions by scale in relayout() and rasterize()
// depend on.
float Label::currentScale() const {
    float s = TextureCache::getInstance().pixelScale();
    return s > 0 ? s : 1;
}

// Layout is done in whole pixels at the given scale, and the results are divided back into design
// units for the content size. Font size 24 at scale 1.5 opens the fonts at 36 pixels.
void Label::relayout(float scale) {
    layoutScale_ = scale;
    rasterDirty_ = true;
    lines_.clear();
    lineText_.clear();
    fontOf_.clear();
    pixelSize_ = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    const std::vector<TTF_Font*> fonts = FontCache::getInstance().fonts(family_, pixelSize_);
    const bool anyFont = std::any_of(fonts.begin(), fonts.end(), [](TTF_Font* f) { return f != nullptr; });
    const int spacing = static_cast<int>(std::lround(lineSpacing_ * scale));
    boxW_ = wrapWidth_ > 0 ? static_cast<int>(std::lround(wrapWidth_ * scale)) : 0;
    boxH_ = boxHeight_ > 0 ? static_cast<int>(std::lround(boxHeight_ * scale)) : 0;
    lineHeight_ = ascent_ = 0;
    // With nothing to show, lines_ stays empty, which rasterize() takes as "no texture"; the
    // content size is then just the requested dimensions.
    if (chars_.empty() || !anyFont) {
        setContentSize({wrapWidth_, boxHeight_});
        return;
    }

    for (auto& sc : assignFonts(chars_, fonts)) fontOf_.push_back(sc.font);
    // Line metrics cover every font the text uses, so mixed scripts share one baseline.
    int descent = 0, skip = 0;
    std::vector<bool> used(fonts.size(), false);
    for (int f : fontOf_) used[static_cast<size_t>(f)] = true;
    for (size_t f = 0; f < fonts.size(); ++f) {
        if (!used[f] || !fonts[f]) continue;
        ascent_ = std::max(ascent_, TTF_FontAscent(fonts[f]));
        // SDL_ttf reports the descent as a negative number, hence the sign change.
        descent = std::max(descent, -TTF_FontDescent(fonts[f]));
        skip = std::max(skip, TTF_FontLineSkip(fonts[f]));
    }
    lineHeight_ = std::max(skip, ascent_ + descent);

    // Width in pixels of characters b to e, with e excluded. Stretches sharing a font are measured
    // whole, so kerning counts, and a font that failed to open adds nothing. rasterize() splits
    // lines into the same runs, which is what keeps its pen in step with these widths.
    auto measure = [&](size_t b, size_t e) {
        int total = 0;
        while (b < e) {
            size_t r = b;
            while (r < e && fontOf_[r] == fontOf_[b]) ++r;
            TTF_Font* f = fonts[static_cast<size_t>(fontOf_[b])];
            int w = 0, h = 0;
            if (f && TTF_SizeUTF8(f, encodeUtf8(std::u32string_view(chars_).substr(b, r - b)).c_str(), &w, &h) == 0)
                total += w;
            b = r;
        }
        return total;
    };
    auto emit = [&](size_t b, size_t e, int w) { lines_.push_back({b, e, w}); };
    // Needs i >= 1. A space refuses a break before it, so blanks stay at the end of the word they
    // follow and can be trimmed when the line ends there: "ab cd" splits into "ab " and "cd".
    auto breakBefore = [&](size_t i) {
        const char32_t prev = chars_[i - 1], cur = chars_[i];
        if (cur == U' ' || noBreakBefore(cur) || noBreakAfter(prev)) return false;
        if (prev >= U'0' && prev <= U'9' && isCjk(cur)) return false;  // an amount keeps its unit: 1.5万
        return prev == U' ' || isCjk(cur) || isCjk(prev);
    };

    const int wrapPx = boxW_;
    size_t pb = 0;
    // The comparison includes the end of the text so that a trailing newline yields one more,
    // empty line: "a\n" gives the ranges 0-1 and 2-2.
    while (pb <= chars_.size()) {
        size_t pe = chars_.find(U'\n', pb);
        if (pe == std::u32string::npos) pe = chars_.size();
        if (wrapPx <= 0 || pe == pb) {
            emit(pb, pe, measure(pb, pe));
        } else {
            // Greedy: take whole segments while the line fits; a segment wider than the line
            // on its own is cut between characters.
            size_t ls = pb, fitTrim = pb, sb = pb;
            int fitW = 0;
            while (sb < pe) {
                size_t se = sb + 1;
                while (se < pe && !breakBefore(se)) ++se;
                size_t te = se;
                while (te > sb && chars_[te - 1] == U' ') --te;
                const int w = measure(ls, te);
                // te == sb means the segment is all blanks, as at the start of an indented
                // paragraph; it is accepted whatever the width.
                if (w <= wrapPx || te == sb) {
                    fitTrim = te;
                    fitW = w;
                    sb = se;
                } else if (fitTrim > ls) {
                    // The line is closed but sb stays put, so the same segment is tried again on a
                    // fresh line. With a wrap width of 100, "aaa bbb" with words 60 wide emits
                    // "aaa", then fits "bbb" at 60.
                    emit(ls, fitTrim, fitW);
                    ls = fitTrim = sb;
                    fitW = 0;
                } else {
                    size_t k = ls;
                    for (;;) {
                        // At least one character is taken even if it is wider than the line;
                        // without that the loop would make no progress.
                        size_t m = k + 1;
                        int wm = measure(k, m);
                        while (m < te) {
                            const int w2 = measure(k, m + 1);
                            if (w2 > wrapPx) break;
                            ++m;
                            wm = w2;
                        }
                        // The last piece is not emitted but stays open, so following segments can
                        // join it. Eight characters of 30 in a width of 100 emit 3 and 3 and leave
                        // 2 open at 60.
                        if (m >= te) {
                            ls = k;
                            fitTrim = te;
                            fitW = wm;
                            break;
                        }
                        emit(k, m, wm);
                        k = m;
                    }
                    sb = se;
                }
            }
            emit(ls, fitTrim, fitW);
        }
        // Steps over the newline; after the last paragraph this lands past the size and ends the
        // loop.
        pb = pe + 1;
    }

    int widest = 0;
    for (auto& l : lines_) {
        widest = std::max(widest, l.width);
        lineText_.push_back(encodeUtf8(std::u32string_view(chars_).substr(l.begin, l.end - l.begin)));
    }
    const int n = static_cast<int>(lines_.size());
    // Spacing goes between lines only: three lines of 30 with spacing 4 are 98 high.
    const int textH = n * lineHeight_ + (n - 1) * spacing;
    if (wrapPx <= 0) boxW_ = widest;
    if (boxHeight_ <= 0) boxH_ = textH;
    // Requested sides are passed on as given, not as rounded pixels, so they do not drift when the
    // scale changes.
    setContentSize({wrapWidth_ > 0 ? wrapWidth_ : static_cast<float>(boxW_) / scale,
                    boxHeight_ > 0 ? boxHeight_ : static_cast<float>(boxH_) / scale});
}

void Label::rasterize(SDL_Renderer* renderer) {
    // Cleared before anything can fail, so a label that cannot be painted is not retried, and does
    // not log again, on each frame; it waits for a change or another renderer.
    rasterDirty_ = false;
    texture_.reset();
    rasterRenderer_ = renderer;
    if (lines_.empty() || boxW_ <= 0 || boxH_ <= 0 || !renderer) return;
    auto& cache = FontCache::getInstance();
    // Both lists follow the same chain order, so one index from fontOf_ picks the face and its
    // open font. The fonts are asked for again here because the cache may have closed those used
    // by relayout().
    const auto& chain = cache.chain(family_);
    const std::vector<TTF_Font*> fonts = cache.fonts(family_, pixelSize_);
    const float s = layoutScale_;
    // A thin outline still gets one pixel: 0.3 at scale 1 would otherwise round to 0 and vanish.
    const int o = outline_ ? std::max(1, static_cast<int>(std::lround(outlineWidth_ * s))) : 0;
    const int sdx = shadow_ ? static_cast<int>(std::lround(shadowOffset_.x * s)) : 0;
    // Surface rows run downwards, hence the sign: an offset of (2, -2) at scale 2 becomes 4 pixels
    // right and 4 down.
    const int sdy = shadow_ ? static_cast<int>(std::lround(-shadowOffset_.y * s)) : 0;
    // Glyphs may overhang their advance (italic f, a final j); keep room so they are not cut.
    const int overhang = pixelSize_ / 6 + 1;
    // Room for the shadow is added just on the side it falls. At pixel size 24 with outline 2 and
    // sdx 4, the left gets 5 + 2 = 7 and the right 5 + 2 + 4 = 11. draw() uses padL_ and padT_ to
    // put the text box back in place.
    padL_ = overhang + o + std::max(0, -sdx);
    padT_ = o + std::max(0, -sdy);
    const int padR = overhang + o + std::max(0, sdx), padB = o + std::max(0, sdy);
    const int W = boxW_ + padL_ + padR, H = boxH_ + padT_ + padB;
    if (W > MAX_SIDE || H > MAX_SIDE) {
        log::warn("Label: text of {}x{} pixels is too large to draw: {:.40}", W, H, text_);
        return;
    }
    const size_t area = static_cast<size_t>(W) * static_cast<size_t>(H);
    // ring stays empty without an outline, so reads of it must be guarded by o > 0.
    std::vector<uint8_t> fill(area, 0), ring(o > 0 ? area : 0, 0);

    const int spacing = static_cast<int>(std::lround(lineSpacing_ * s));
    const int n = static_cast<int>(lines_.size());
    const int textH = n * lineHeight_ + (n - 1) * spacing;
    int top = padT_;
    // Text taller than a fixed box gives a negative shift here; stamp() drops whatever falls
    // outside the mask.
    if (vAlign_ == TextVAlign::Center) top += (boxH_ - textH) / 2;
    else if (vAlign_ == TextVAlign::Bottom) top += boxH_ - textH;
    const SDL_Color white{255, 255, 255, 255};
    for (const LaidLine& line : lines_) {
        int pen = padL_;
        if (hAlign_ == TextHAlign::Center) pen += (boxW_ - line.width) / 2;
        else if (hAlign_ == TextHAlign::Right) pen += boxW_ - line.width;
        for (size_t b = line.begin; b < line.end;) {
            size_t e = b;
            while (e < line.end && fontOf_[e] == fontOf_[b]) ++e;
            const size_t fi = static_cast<size_t>(fontOf_[b]);
            TTF_Font* f = fonts[fi];
            const std::u32string_view run = std::u32string_view(chars_).substr(b, e - b);
            b = e;
            if (!f) continue;
            const std::string utf8 = encodeUtf8(run);
            int w = 0, h = 0;
            TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
            if (!allSpaces(run)) {
                // Puts every font on the shared baseline: with a line ascent of 30, a font whose
                // ascent is 22 starts 8 pixels lower.
                const int y = top + ascent_ - TTF_FontAscent(f);
                if (SDL_Surface* g = TTF_RenderUTF8_Blended(f, utf8.c_str(), white)) {
                    if (o > 0) {
                        TTF_Font* of = cache.font(chain[fi], pixelSize_, o);
                        if (SDL_Surface* og = of ? TTF_RenderUTF8_Blended(of, utf8.c_str(), white) : nullptr) {
                            // The outlined picture is larger on all sides, so it is moved back by
                            // half the difference: 44 wide over 40 starts 2 pixels further left.
                            // If it cannot be made, the fill is still drawn.
                            stamp(ring, W, H, og, pen - (og->w - g->w) / 2, y - (og->h - g->h) / 2);
                            SDL_FreeSurface(og);
                        }
                    }
                    stamp(fill, W, H, g, pen, y);
                    SDL_FreeSurface(g);
                }
            }
            // Blank runs skip rendering but must still move the pen.
            pen += w;
        }
        top += lineHeight_ + spacing;
    }

    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) {
        log::error("Label: cannot make a {}x{} surface: {}", W, H, SDL_GetError());
        return;
    }
    // Bottom to top, in the same order as cover[] below.
    Layer layers[3] = {Layer(shadowColor_), Layer(outlineColor_), Layer(textColor_)};
    SDL_LockSurface(surf);
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) +
                                                static_cast<ptrdiff_t>(y) * surf->pitch);
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(W);
        if (!shadow_ && o == 0) {  // the common plain label: coverage times the fill's alpha
            const uint32_t rgb = uint32_t{textColor_.r} << 16 | uint32_t{textColor_.g} << 8 | textColor_.b;
            for (int x = 0; x < W; ++x) {
                // Adding 127 rounds to the nearest value: coverage 255 with alpha 128 gives 128.
                const uint32_t a = (fill[at + static_cast<size_t>(x)] * uint32_t{textColor_.a} + 127) / 255;
                row[x] = a ? (a << 24 | rgb) : 0;
            }
            continue;
        }
        const int sy = y - sdy;
        for (int x = 0; x < W; ++x) {
            uint8_t cover[3] = {0, 0, fill[at + static_cast<size_t>(x)]};
            if (o > 0) cover[1] = ring[at + static_cast<size_t>(x)];
            const int sx = x - sdx;
            if (shadow_ && sx >= 0 && sx < W && sy >= 0 && sy < H) {
                const size_t si = static_cast<size_t>(sy) * static_cast<size_t>(W) + static_cast<size_t>(sx);
                // The shadow is the silhouette of fill and outline together, read from the masks
                // at the shifted position, so it needs no mask of its own.
                cover[0] = std::max(fill[si], o > 0 ? ring[si] : uint8_t{0});
            }
            row[x] = (cover[0] | cover[1] | cover[2]) ? composite(layers, cover, 3) : 0;
        }
    }
    SDL_UnlockSurface(surf);
    SDL_Texture* tex = createTexture(renderer, surf);
    SDL_FreeSurface(surf);
    if (!tex) {
        log::error("Label: cannot make a texture: {}", SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The texture is W by H pixels but carries its size in design units, padding included.
    texture_ = std::make_shared<Texture>(tex, W, H, Size(static_cast<float>(W) / s, static_cast<float>(H) / s),
                                         renderer);
    ++rasterizeCount_;
}

void Label::draw(Renderer& r, const DrawState& st) {
    if (chars_.empty()) return;
    const float s = r.pixelScale() > 0 ? r.pixelScale() : 1;
    // Must come before the raster check, since a new layout sets rasterDirty_. The tolerance keeps
    // float noise in the scale from causing a repaint.
    if (std::fabs(s - layoutScale_) > 1e-4f) relayout(s);
    if (rasterDirty_ || rasterRenderer_ != r.sdl() || (texture_ && !texture_->alive())) rasterize(r.sdl());
    if (!texture_) return;
    const Size cs = getContentSize();
    const float w = static_cast<float>(texture_->pixelWidth()) / s, h = static_cast<float>(texture_->pixelHeight()) / s;
    // Lines the text box up with the content rectangle and lets the padding hang outside. At scale
    // 2, with padT_ 2, content height 30 and a texture 64 pixels high, the bottom lies at 30 + 1 -
    // 32 = -1.
    Rect dst(-static_cast<float>(padL_) / s, cs.height + static_cast<float>(padT_) / s - h, w, h);
    // Unscaled and unrotated, put texels on whole pixels: text sampled between pixels blurs.
    const Viewport& v = r.viewport();
    // Maps design points, y up, to window pixels, y down. Without rotation or extra scaling, m
    // therefore has a = s and d = -s, which is what the next test looks for.
    const AffineTransform toPx{s, 0, 0, -s, v.offsetX, static_cast<float>(v.frameHeight) - v.offsetY};
    const AffineTransform m = toPx * st.world;
    if (std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && std::fabs(m.a - s) < 1e-4f && std::fabs(m.d + s) < 1e-4f) {
        const Vec2 p = m.apply({dst.minX(), dst.maxY()});
        // Moves the rectangle by the missing fraction of a pixel, converted to local units: at
        // scale 2, p.x = 10.3 shifts it by -0.15. The y shift is subtracted because the axis is
        // flipped.
        dst.origin.x += (std::round(p.x) - p.x) / s;
        dst.origin.y -= (std::round(p.y) - p.y) / s;
    }
    r.drawTexture(texture_->sdl(), nullptr, dst, st);
}

}  // namespace eng
