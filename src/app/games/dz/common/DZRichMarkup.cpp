/*
 * Turns markup into a flat list of styled text segments in one pass. A stack holds the style of
 * each open font tag: an opening tag pushes a changed copy of the top, a closing tag pops it, and
 * text takes the style on top. Entities are decoded only after the text has been split at its
 * tags, so an escaped "&lt;" can never start one.
 */
#include "app/games/dz/common/DZRichMarkup.h"

#include <charconv>
#include <optional>
#include <string>

namespace felt {

namespace {

// Decodes in a single pass and never rereads its output: "&amp;lt;" becomes "&lt;", not "<". An
// ampersand that starts no known entity is copied as it stands.
std::string decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            static constexpr std::pair<std::string_view, char> ENTITIES[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool matched = false;
            for (auto [name, c] : ENTITIES) {
                if (s.substr(i, name.size()) == name) {
                    out += c;
                    // One less than the entity's length, because the loop's own ++i steps over the
                    // last character.
                    i += name.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        out += s[i];
    }
    return out;
}

// Wants exactly "#" and six hex digits: "#ff8000" gives 255, 128, 0, the casts keeping the low
// byte of each shift. The end pointer is checked because from_chars stops quietly at the first bad
// digit. With no result the segment keeps its inherited colour.
std::optional<eng::Color3B> parseColor(std::string_view v) {
    if (v.size() != 7 || v[0] != '#') return std::nullopt;
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(v.data() + 1, v.data() + 7, value, 16);
    if (ec != std::errc() || ptr != v.data() + 7) return std::nullopt;
    return eng::Color3B{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value)};
}

// Reads name="value" pairs of one <font ...> tag body into seg.
void applyAttributes(std::string_view body, eng::ui::RichSegment& seg) {
    size_t i = 0;
    while (i < body.size()) {
        size_t eq = body.find('=', i);
        if (eq == std::string_view::npos) return;
        std::string_view name = body.substr(i, eq - i);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        size_t open = body.find_first_of("\"'", eq);
        if (open == std::string_view::npos) return;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t close = body.find(body[open], open + 1);
        if (close == std::string_view::npos) return;
        std::string value = decode(body.substr(open + 1, close - open - 1));
        if (name == "face") seg.fontName = value;
        else if (name == "size") {
            float size = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // Number, end of input and range must all be right, so "20px" or "0" leaves the
            // inherited size.
            if (ec == std::errc() && p == value.data() + value.size() && size > 0) seg.fontSize = size;
        } else if (name == "color") {
            if (auto c = parseColor(value)) seg.color = *c;
        } else if (name == "opacity") {
            int o = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), o);
            if (ec == std::errc() && o >= 0 && o <= 255) seg.opacity = static_cast<uint8_t>(o);
        }
        i = close + 1;
    }
}

}  // namespace

std::vector<eng::ui::RichSegment> parseRichMarkup(std::string_view markup, const eng::ui::RichSegment& base) {
    std::vector<eng::ui::RichSegment> out;
    // The base style lies at the bottom and is never popped, so stack.back() is always valid.
    std::vector<eng::ui::RichSegment> stack{base};
    auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        eng::ui::RichSegment seg = stack.back();
        seg.text = decode(text);
        seg.image.clear();
        // Text in an unchanged style joins the segment before it: "a<b>b</b>c" gives one segment
        // "abc", as the dropped tags change nothing.
        if (!out.empty() && out.back().color == seg.color && out.back().opacity == seg.opacity &&
            out.back().fontName == seg.fontName && out.back().fontSize == seg.fontSize) {
            out.back().text += seg.text;
        } else {
            out.push_back(std::move(seg));
        }
    };
    size_t i = 0;
    while (i < markup.size()) {
        size_t lt = markup.find('<', i);
        if (lt == std::string_view::npos) {
            emit(markup.substr(i));
            break;
        }
        emit(markup.substr(i, lt - i));
        // The first '>' ends the tag even inside quotes, so an attribute value has to write it as
        // "&gt;".
        size_t gt = markup.find('>', lt);
        if (gt == std::string_view::npos) {
            emit(markup.substr(lt));  // an unclosed '<' is text
            break;
        }
        std::string_view tag = markup.substr(lt + 1, gt - lt - 1);
        // The length check keeps a longer name such as "fonts" from passing as a font tag. A bare
        // "<font>" still pushes a copy, so that its closing tag has something to pop.
        if (tag.starts_with("font") && (tag.size() == 4 || tag[4] == ' ')) {
            eng::ui::RichSegment seg = stack.back();
            applyAttributes(tag.substr(4), seg);
            stack.push_back(std::move(seg));
        } else if (tag == "/font") {
            // A surplus closing tag is ignored.
            if (stack.size() > 1) stack.pop_back();
        } else if (tag == "br" || tag == "br/" || tag == "br /") {
            emit("\n");
        }
        i = gt + 1;
    }
    return out;
}

}  // namespace felt
