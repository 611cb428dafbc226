// The eng::ui widgets as layout files see them.
#include "engine/layout/LayoutTypes.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace eng {

namespace {

TextHAlign hAlignOf(const FieldValue& v) {
    return v.oneOf<TextHAlign>({{"left", TextHAlign::Left}, {"center", TextHAlign::Center}, {"right", TextHAlign::Right}});
}

ui::RichSegment segmentOf(const FieldValue& v) {
    if (!v.isObject()) v.fail("{\"text\": ...} or {\"image\": ...}");
    for (const auto& [key, value] : v.json().items())
        if (key != "text" && key != "color" && key != "opacity" && key != "font" && key != "fontSize" &&
            key != "image" && key != "size")
            v.fail("a segment of text, color, opacity, font, fontSize, image and size");
    ui::RichSegment s;
    if (v.has("image")) {
        s = ui::RichSegment::makeImage(v["image"].string());
        if (v.has("size")) s.imageSize = v["size"].size();
    } else {
        s = ui::RichSegment::makeText(v["text"].string());
        if (v.has("color")) s.color = v["color"].color3();
        if (v.has("font")) s.fontName = v["font"].string();
        if (v.has("fontSize")) s.fontSize = v["fontSize"].number();
    }
    if (v.has("opacity")) s.opacity = v["opacity"].byte();
    return s;
}

}  // namespace

void registerWidgetTypes(LayoutTypes& types) {
    types.add<ui::TextField>("TextField", "Widget")
        .field("font", [](ui::TextField& t, const FieldValue& v) { t.setFontName(v.string()); })
        .field("fontSize", [](ui::TextField& t, const FieldValue& v) {
            float s = v.number();
            if (!(s > 0)) v.fail("a font size above 0");
            t.setFontSize(s);
        })
        .field("color", [](ui::TextField& t, const FieldValue& v) { t.setTextColor(v.color4()); })
        .field("placeholderColor", [](ui::TextField& t, const FieldValue& v) { t.setPlaceHolderColor(v.color4()); })
        .field("alignment", [](ui::TextField& t, const FieldValue& v) { t.setTextHorizontalAlignment(hAlignOf(v)); })
        .field("maxLength", [](ui::TextField& t, const FieldValue& v) {
            int n = v.integer(0, 100000);
            t.setMaxLength(n);
            t.setMaxLengthEnabled(n > 0);
        })
        .field("password", [](ui::TextField& t, const FieldValue& v) { t.setPasswordEnabled(v.boolean()); })
        .field("passwordText", [](ui::TextField& t, const FieldValue& v) { t.setPasswordStyleText(v.string()); })
        .field("digitsOnly", [](ui::TextField& t, const FieldValue& v) { t.setDigitsOnly(v.boolean()); })
        .field("cursor", [](ui::TextField& t, const FieldValue& v) { t.setCursorEnabled(v.boolean()); })
        .field("placeholder", [](ui::TextField& t, const FieldValue& v) { t.setPlaceHolder(v.string()); })
        .field("text", [](ui::TextField& t, const FieldValue& v) { t.setString(v.string()); });

    types.add<ui::RichText>("RichText", "Widget")
        .field("wrapWidth", [](ui::RichText& r, const FieldValue& v) { r.setWrapWidth(v.number()); })
        .field("alignment", [](ui::RichText& r, const FieldValue& v) { r.setHorizontalAlignment(hAlignOf(v)); })
        .field("lineSpacing", [](ui::RichText& r, const FieldValue& v) { r.setLineSpacing(v.number()); })
        .field("segments", [](ui::RichText& r, const FieldValue& v) {
            if (!v.json().is_array()) v.fail("an array of segments");
            for (size_t i = 0; i < v.json().size(); ++i) r.pushBackSegment(segmentOf(v.at(i)));
        });

    // Numbers drawn from glyph images (the bitmap-font labels of the screens).
    types.add<ui::GlyphLabel>("GlyphLabel", "Widget")
        .field("glyphSet", [](ui::GlyphLabel& g, const FieldValue& v) {
            if (!g.setGlyphSet(v.string())) v.fail("the name of a glyph set that loads");
        })
        .field("spacing", [](ui::GlyphLabel& g, const FieldValue& v) { g.setSpacing(v.number()); })
        .field("text", [](ui::GlyphLabel& g, const FieldValue& v) { g.setString(v.string()); });

    // Listed children are the scrolled content.
    types.add<ui::ScrollView>("ScrollView", "Widget")
        .field("direction", [](ui::ScrollView& s, const FieldValue& v) {
            s.setDirection(v.oneOf<ui::ScrollDirection>({{"none", ui::ScrollDirection::NONE},
                                                         {"vertical", ui::ScrollDirection::VERTICAL},
                                                         {"horizontal", ui::ScrollDirection::HORIZONTAL},
                                                         {"both", ui::ScrollDirection::BOTH}}));
        })
        .field("size", [](ui::ScrollView& s, const FieldValue& v) { s.setContentSize(v.size()); })
        .field("innerSize", [](ui::ScrollView& s, const FieldValue& v) { s.setInnerContainerSize(v.size()); })
        .field("bounce", [](ui::ScrollView& s, const FieldValue& v) { s.setBounceEnabled(v.boolean()); })
        .field("inertia", [](ui::ScrollView& s, const FieldValue& v) { s.setInertiaScrollEnabled(v.boolean()); })
        .field("clipping", [](ui::ScrollView& s, const FieldValue& v) { s.setClippingEnabled(v.boolean()); })
        .field("scrollBar", [](ui::ScrollView& s, const FieldValue& v) { s.setScrollBarEnabled(v.boolean()); })
        .field("backgroundColor", [](ui::ScrollView& s, const FieldValue& v) { s.setBackGroundColor(v.color4()); })
        .children([](ui::ScrollView& s, const NodePtr& child) { s.getInnerContainer()->addChild(child); });

    // Listed children are the items, in order.
    types.add<ui::ListView>("ListView", "ScrollView")
        .field("gravity", [](ui::ListView& l, const FieldValue& v) {
            l.setGravity(v.oneOf<ui::ListViewGravity>({{"left", ui::ListViewGravity::LEFT},
                                                       {"right", ui::ListViewGravity::RIGHT},
                                                       {"centerHorizontal", ui::ListViewGravity::CENTER_HORIZONTAL},
                                                       {"top", ui::ListViewGravity::TOP},
                                                       {"bottom", ui::ListViewGravity::BOTTOM},
                                                       {"centerVertical", ui::ListViewGravity::CENTER_VERTICAL}}));
        })
        .field("itemsMargin", [](ui::ListView& l, const FieldValue& v) { l.setItemsMargin(v.number()); })
        .field("padding", [](ui::ListView& l, const FieldValue& v) {
            if (!v.json().is_array() || v.json().size() != 4) v.fail("[left, top, right, bottom]");
            l.setPadding(v.at(0).number(), v.at(1).number(), v.at(2).number(), v.at(3).number());
        })
        .children([](ui::ListView& l, const NodePtr& child) { l.pushBackItem(child); });

    // Listed children are the pages, in order.
    types.add<ui::PageView>("PageView", "ListView")
        .children([](ui::PageView& p, const NodePtr& child) { p.addPage(child); });
}

}  // namespace eng
