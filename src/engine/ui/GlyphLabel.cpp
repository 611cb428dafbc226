/*
 * Shows text as a row of sprites, one for each character that has an image in the glyph map.
 * Changes to the text, map or spacing end in relayout, which throws the old sprites away and
 * builds the row again. Glyph sets are parsed from JSON into a cache shared by the labels, and
 * each label copies the set it uses, so setGlyph alters that label alone.
 */
#include "engine/ui/GlyphLabel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng::ui {

GlyphLabel::GlyphLabel() = default;

std::shared_ptr<GlyphLabel> GlyphLabel::create(std::string_view text, const std::string& glyphSet) {
    auto l = std::make_shared<GlyphLabel>();
    if (!glyphSet.empty()) l->setGlyphSet(glyphSet);
    l->setString(text);
    return l;
}

namespace {
struct GlyphSet {
    std::map<char32_t, std::string> glyphs;
    float spacing = 0;
};

// Sets are read once per file: every amount label of a list shares them.
const GlyphSet* loadSet(const std::string& path) {
    // Keyed by resolved path. Entries are never erased, so the returned pointers stay valid;
    // failures are not stored, so a bad file is read and logged again on the next request.
    static std::unordered_map<std::string, std::unique_ptr<GlyphSet>> sets;
    if (auto it = sets.find(path); it != sets.end()) return it->second.get();
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    // The false argument makes bad JSON yield a discarded value instead of an exception. A file
    // that cannot be opened gives empty text and ends up there too.
    const nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("glyphs") || !j["glyphs"].is_object()) {
        log::error("GlyphLabel: {} is not a glyph set", path);
        return nullptr;
    }
    auto set = std::make_unique<GlyphSet>();
    for (auto& [ch, img] : j["glyphs"].items()) {
        const std::u32string c = decodeUtf8(ch);
        // A key must be exactly one code point; a bad entry is skipped and the rest of the set
        // still loads.
        if (c.size() == 1 && img.is_string()) set->glyphs[c[0]] = img.get<std::string>();
        else log::warn("GlyphLabel: {}: bad glyph entry '{}'", path, ch);
    }
    if (j.contains("spacing") && j["spacing"].is_number()) set->spacing = j["spacing"].get<float>();
    return sets.emplace(path, std::move(set)).first->second.get();
}
}  // namespace

bool GlyphLabel::setGlyphSet(const std::string& name) {
    std::string stem = name;
    const size_t dot = stem.rfind('.'), slash = stem.rfind('/');
    // Only a dot after the last slash starts an extension: "a/num.fnt" becomes "a/num", while
    // "a.b/num" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
    const std::string path = TextureCache::getInstance().resolve(stem + ".json");
    if (path.empty()) {
        log::error("GlyphLabel: no glyph set {}.json", stem);
        return false;
    }
    const GlyphSet* set = loadSet(path);
    if (!set) return false;
    // Replaces the whole map and the spacing, including earlier setGlyph and setSpacing changes.
    // The failure paths return before this, leaving the label as it was.
    glyphs_ = set->glyphs;
    spacing_ = set->spacing;
    setName_ = name;
    relayout();
    return true;
}

void GlyphLabel::setGlyph(std::string_view character, const std::string& imageName) {
    const std::u32string c = decodeUtf8(character);
    if (c.size() != 1) return;
    if (imageName.empty()) glyphs_.erase(c[0]);
    else glyphs_[c[0]] = imageName;
    relayout();
}

void GlyphLabel::clearGlyphs() {
    glyphs_.clear();
    relayout();
}

void GlyphLabel::setString(std::string_view utf8) {
    text_ = std::string(utf8);
    relayout();
}

void GlyphLabel::setSpacing(float s) {
    spacing_ = s;
    relayout();
}

std::vector<std::string> GlyphLabel::getGlyphImages() const {
    std::vector<std::string> out;
    // The cast holds because relayout puts nothing but Sprites into this list.
    for (auto& n : sprites_) out.push_back(static_cast<Sprite*>(n.get())->getTextureName());
    return out;
}

void GlyphLabel::relayout() {
    for (auto& s : sprites_) s->removeFromParent();
    sprites_.clear();
    float x = 0, height = 0;
    for (char32_t c : decodeUtf8(text_)) {
        auto it = glyphs_.find(c);
        if (it == glyphs_.end()) continue;  // a character the font lacks draws nothing
        auto sprite = Sprite::create(it->second);
        sprite->setAnchorPoint({0, 0});
        // Spacing goes only between drawn glyphs, so a skipped character leaves no gap. Widths 10,
        // 12 and 10 with spacing -2 are placed at 0, 8 and 18, for a total width of 28.
        if (!sprites_.empty()) x += spacing_;
        sprite->setPosition({x, 0});
        x += sprite->getContentSize().width;
        height = std::max(height, sprite->getContentSize().height);
        Node::addChild(sprite);
        sprites_.push_back(sprite);
    }
    // Strong negative spacing could push x below zero, hence the clamp. With nothing drawn the
    // size is zero.
    setContentSize({std::max(0.0f, x), height});
}

}  // namespace eng::ui
