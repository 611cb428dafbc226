#pragma once
// A label drawn from glyph images: each character maps to an image name, so a font of our own
// art can draw ":" as 万 and ";" as 亿. A glyph set is a JSON index,
//   {"glyphs": {"0": "dz/image/dz_desk/num_gold/num_0.png", ":": "...num_wan.png"}, "spacing": -2},
// found by the name of the bitmap font it stands for ("dz/image/dz_desk/experience_add_num.fnt"
// reads res/dz/image/dz_desk/experience_add_num.json).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Widget.h"

namespace eng::ui {

class GlyphLabel : public Widget {
public:
    GlyphLabel();
    static std::shared_ptr<GlyphLabel> create(std::string_view text = {}, const std::string& glyphSet = {});

    // Loads a glyph set by name (any extension is replaced by .json); false, logged, when it cannot.
    bool setGlyphSet(const std::string& name);
    const std::string& getGlyphSet() const { return setName_; }
    // Maps one character (UTF-8) to an image name; an empty name removes it.
    void setGlyph(std::string_view character, const std::string& imageName);
    void clearGlyphs();

    void setString(std::string_view utf8);
    const std::string& getString() const { return text_; }
    // Extra room between glyphs, design units (negative draws them closer).
    void setSpacing(float s);
    float getSpacing() const { return spacing_; }

    // The image drawn for each character shown, in order (characters without a glyph are skipped).
    std::vector<std::string> getGlyphImages() const;

private:
    std::map<char32_t, std::string> glyphs_;
    std::string text_, setName_;
    float spacing_ = 0;
    std::vector<NodePtr> sprites_;
    void relayout();
};
using GlyphLabelPtr = std::shared_ptr<GlyphLabel>;

}  // namespace eng::ui
