/*
 * Breaks text by adding up character advances, which come from a caller's function or from a
 * cached label measurement. Breaks can fall inside a word, since spaces get no special treatment.
 */
#include "app/games/dz/table/chat/ChatTextWrap.h"

#include <map>
#include <tuple>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Texture.h"

namespace felt {

std::string ChatTextWrap::wrap(std::string_view utf8, float width, const Advance& advance) {
    const std::u32string chars = eng::decodeUtf8(utf8);
    std::u32string out;
    out.reserve(chars.size() + chars.size() / 4 + 1);
    float line = 0;
    bool lineEmpty = true;
    for (char32_t c : chars) {
        if (c == U'\n') {
            out.push_back(c);
            line = 0;
            lineEmpty = true;
            continue;
        }
        const float w = advance(c);
        // With width 100 and advances of 40, the third character would reach 120, so it starts a
        // new line at 40. The lineEmpty test stops an overwide character from putting an empty
        // line before itself.
        if (!lineEmpty && line + w > width) {
            out.push_back(U'\n');
            line = 0;
        }
        out.push_back(c);
        line += w;
        lineEmpty = false;
    }
    return eng::encodeUtf8(out);
}

ChatTextWrap::Advance ChatTextWrap::labelAdvance(const std::string& fontFamily, float fontSize) {
    struct Measurer {
        eng::LabelPtr label;
        std::unordered_map<char32_t, float> widths;
    };
    // Never destroyed: a label must not outlive the fonts at exit.
    static auto* measurers = new std::map<std::tuple<std::string, float, float>, std::shared_ptr<Measurer>>;
    // The pixel scale is part of the key, so widths measured at one scale are not reused at
    // another.
    const float scale = eng::TextureCache::getInstance().pixelScale();
    auto& slot = (*measurers)[{fontFamily, fontSize, scale}];
    if (!slot) {
        slot = std::make_shared<Measurer>();
        slot->label = eng::Label::create("", fontSize);
        if (!fontFamily.empty()) slot->label->setFontFamily(fontFamily);
    }
    // The returned function shares the measurer, so widths found in one call serve later calls
    // with the same key.
    return [m = slot](char32_t c) {
        auto it = m->widths.find(c);
        if (it != m->widths.end()) return it->second;
        m->label->setString(eng::encodeUtf8(std::u32string_view(&c, 1)));
        const float w = m->label->getContentSize().width;
        m->widths.emplace(c, w);
        return w;
    };
}

}  // namespace felt
