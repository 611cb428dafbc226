// The eng::ui widgets as layout files see them. An image field takes an image name, or
// {"frame": "name"} for a frame of a loaded sprite sheet. Widgets that size themselves from an
// image keep an explicit "size" instead (content adaptation off).
#include "engine/layout/LayoutTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

namespace eng {

namespace {

using ui::TextureResType;

struct ImageName {
    std::string name;
    TextureResType type = TextureResType::LOCAL;
};

// A bare string becomes a LOCAL image, {"frame": "x"} a PLIST one. The size check refuses an
// object with further members, so a misplaced key is reported instead of being ignored.
ImageName imageOf(const FieldValue& v) {
    if (v.json().is_string()) return {v.string(), TextureResType::LOCAL};
    if (v.isObject() && v.has("frame") && v.json().size() == 1) return {v["frame"].string(), TextureResType::PLIST};
    v.fail("an image name or {\"frame\": \"sprite frame name\"}");
}

// n (all four) or [left, top, right, bottom], design units of the image.
ui::CapInsets insetsOf(const FieldValue& v) {
    // The short form: 12 stands for 12 on all four sides.
    if (v.json().is_number()) {
        float n = v.number();
        if (n < 0) v.fail("insets not below 0");
        return ui::CapInsets::uniform(n);
    }
    // The length is checked before the elements are read, so a list of two or five fails with the
    // expected form in the message.
    if (!v.json().is_array() || v.json().size() != 4) v.fail("n or [left, top, right, bottom]");
    ui::CapInsets c{v.at(0).number(), v.at(1).number(), v.at(2).number(), v.at(3).number()};
    if (c.left < 0 || c.top < 0 || c.right < 0 || c.bottom < 0) v.fail("insets not below 0");
    return c;
}

// Shared by the text field and the rich text, so both take the same three words; another value
// fails with the list of choices.
TextHAlign hAlignOf(const FieldValue& v) {
    return v.oneOf<TextHAlign>({{"left", TextHAlign::Left}, {"center", TextHAlign::Center}, {"right", TextHAlign::Right}});
}

// Both ends are allowed and fractions pass, so 0, 37.5 and 100 are valid. A value outside is an
// error and is not clamped.
float percentOf(const FieldValue& v) {
    float p = v.number();
    if (p < 0 || p > 100) v.fail("a percentage from 0 to 100");
    return p;
}

// A size that the image must not replace.
template <class W>
void fixedSize(W& w, const FieldValue& v) {
    // Adaptation goes off before the size is set, so the explicit size is given to a widget that
    // no longer follows its image. The types using this setter register "size" last, after their
    // image fields.
    w.ignoreContentAdaptWithSize(false);
    w.setContentSize(v.size());
}

// Builds one run of a rich text from an object. The presence of "image" decides the kind: with it
// only "size" and "opacity" are read besides, without it the segment is text and "text" is read.
ui::RichSegment segmentOf(const FieldValue& v) {
    if (!v.isObject()) v.fail("{\"text\": ...} or {\"image\": ...}");
    // Each key is compared with the full list for both kinds, so a misspelt one such as "colour"
    // stops the load instead of silently doing nothing.
    for (const auto& [key, value] : v.json().items())
        if (key != "text" && key != "color" && key != "opacity" && key != "font" && key != "fontSize" &&
            key != "image" && key != "size")
            v.fail("a segment of text, color, opacity, font, fontSize, image and size");
    ui::RichSegment s;
    if (v.has("image")) {
        // makeImage() and makeText() replace the whole segment, so optional members have to be set
        // after them.
        s = ui::RichSegment::makeImage(v["image"].string());
        if (v.has("size")) s.imageSize = v["size"].size();
    } else {
        s = ui::RichSegment::makeText(v["text"].string());
        if (v.has("color")) s.color = v["color"].color3();
        if (v.has("font")) s.fontName = v["font"].string();
        if (v.has("fontSize")) s.fontSize = v["fontSize"].number();
    }
    // Read after the branch because it applies to both kinds, and because setting it earlier would
    // be lost when the segment is replaced.
    if (v.has("opacity")) s.opacity = v["opacity"].byte();
    return s;
}

}  // namespace

// Fields are applied in the order they are registered here, a type's own before those of its base,
// so moving a .field() call changes behaviour: modes and insets come before images, and sizes and
// texts after what they depend on. The order of the add() calls matters too, as a base must exist
// first: ScrollView, then ListView, then PageView. Each of these three sets its own adopter, and
// the nearest one is used, so a page view's children become pages and not plain list items.
void registerWidgetTypes(LayoutTypes& types) {
    types.add<ui::ImageView>("ImageView", "Widget")
        .field("scale9", [](ui::ImageView& w, const FieldValue& v) { w.setScale9Enabled(v.boolean()); })
        .field("capInsets", [](ui::ImageView& w, const FieldValue& v) { w.setCapInsets(insetsOf(v)); })
        .field("image", [](ui::ImageView& w, const FieldValue& v) {
            // The type goes along with the name, so one loader call serves both plain images and
            // sheet frames.
            auto i = imageOf(v);
            w.loadTexture(i.name, i.type);
        })
        .field("size", fixedSize<ui::ImageView>);

    // No base is named, so this one derives from "Node" and does not get the fields of "Widget".
    // It has no "size" field of its own either.
    types.add<ui::Scale9Sprite>("Scale9Sprite")
        .field("scale9", [](ui::Scale9Sprite& s, const FieldValue& v) { s.setScale9Enabled(v.boolean()); })
        .field("capInsets", [](ui::Scale9Sprite& s, const FieldValue& v) { s.setCapInsets(insetsOf(v)); })
        .field("image", [](ui::Scale9Sprite& s, const FieldValue& v) {
            auto i = imageOf(v);
            // The sprite has separate calls for a sheet frame and an image, so the kind is decided
            // here instead of being passed on as the widgets do.
            if (i.type == TextureResType::PLIST) s.setSpriteFrame(i.name);
            else s.setTexture(i.name);
        });

    // The three state images load independently, so a layout may give only "normal". Font, size,
    // colour and effects of the title are set before "title" itself, and "size" comes after all
    // images.
    types.add<ui::Button>("Button", "Widget")
        .field("scale9", [](ui::Button& b, const FieldValue& v) { b.setScale9Enabled(v.boolean()); })
        .field("capInsets", [](ui::Button& b, const FieldValue& v) { b.setCapInsets(insetsOf(v)); })
        .field("normal", [](ui::Button& b, const FieldValue& v) {
            auto i = imageOf(v);
            b.loadTextureNormal(i.name, i.type);
        })
        .field("pressed", [](ui::Button& b, const FieldValue& v) {
            auto i = imageOf(v);
            b.loadTexturePressed(i.name, i.type);
        })
        .field("disabled", [](ui::Button& b, const FieldValue& v) {
            auto i = imageOf(v);
            b.loadTextureDisabled(i.name, i.type);
        })
        .field("titleFont", [](ui::Button& b, const FieldValue& v) { b.setTitleFontName(v.string()); })
        .field("titleFontSize", [](ui::Button& b, const FieldValue& v) {
            float s = v.number();
            // Written as a negation so that NaN would be refused as well as 0 and negative sizes.
            if (!(s > 0)) v.fail("a font size above 0");
            b.setTitleFontSize(s);
        })
        .field("titleColor", [](ui::Button& b, const FieldValue& v) { b.setTitleColor(v.color3()); })
        .field("titleOutline", [](ui::Button& b, const FieldValue& v) {
            // The colour is optional and falls back to opaque black, while the width is read in
            // every case: {"width": 2} asks for a black outline of width 2.
            Color4B c{0, 0, 0, 255};
            if (v.has("color")) c = v["color"].color4();
            b.setTitleOutline(c, v["width"].number());
        })
        .field("titleShadow", [](ui::Button& b, const FieldValue& v) {
            // Both members are optional, so {} gives black at alpha 160, offset by 2 to the right
            // and 2 down. Giving one member leaves the default of the other in place.
            Color4B c{0, 0, 0, 160};
            Vec2 offset{2, -2};
            // As no member is required, this check is what tells the author of the layout which
            // form is expected when a bare colour or number is given.
            if (!v.isObject()) v.fail("{\"color\", \"offset\"}");
            if (v.has("color")) c = v["color"].color4();
            if (v.has("offset")) offset = v["offset"].vec2();
            b.setTitleShadow(c, offset);
        })
        .field("titleOffset", [](ui::Button& b, const FieldValue& v) { b.setTitleOffset(v.vec2()); })
        .field("title", [](ui::Button& b, const FieldValue& v) { b.setTitleText(v.string()); })
        .field("pressedAction", [](ui::Button& b, const FieldValue& v) { b.setPressedActionEnabled(v.boolean()); })
        .field("zoomScale", [](ui::Button& b, const FieldValue& v) { b.setZoomScale(v.number()); })
        .field("bright", [](ui::Button& b, const FieldValue& v) { b.setBright(v.boolean()); })
        .field("size", fixedSize<ui::Button>);

    // Background and cross are separate sets of images, each with its own variants. "selected"
    // follows them, so the state is set once the images given in the layout have been loaded.
    types.add<ui::CheckBox>("CheckBox", "Widget")
        .field("background", [](ui::CheckBox& c, const FieldValue& v) {
            auto i = imageOf(v);
            c.loadTextureBackGround(i.name, i.type);
        })
        .field("backgroundPressed", [](ui::CheckBox& c, const FieldValue& v) {
            auto i = imageOf(v);
            c.loadTextureBackGroundSelected(i.name, i.type);
        })
        .field("backgroundDisabled", [](ui::CheckBox& c, const FieldValue& v) {
            auto i = imageOf(v);
            c.loadTextureBackGroundDisabled(i.name, i.type);
        })
        .field("cross", [](ui::CheckBox& c, const FieldValue& v) {
            auto i = imageOf(v);
            c.loadTextureFrontCross(i.name, i.type);
        })
        .field("crossDisabled", [](ui::CheckBox& c, const FieldValue& v) {
            auto i = imageOf(v);
            c.loadTextureFrontCrossDisabled(i.name, i.type);
        })
        .field("selected", [](ui::CheckBox& c, const FieldValue& v) { c.setSelected(v.boolean()); })
        .field("size", fixedSize<ui::CheckBox>);

    // The bar, the progress bar and the ball are loaded one by one, and each image may be left
    // out. "maxPercent" is registered before "percent", so a layout with 200 and 150 sets the
    // scale to 200 before the position 150 is applied; the other way round, 150 would meet the old
    // maximum. The maximum starts at 1, so a scale of 0 is refused.
    types.add<ui::Slider>("Slider", "Widget")
        .field("scale9", [](ui::Slider& s, const FieldValue& v) { s.setScale9Enabled(v.boolean()); })
        .field("capInsets", [](ui::Slider& s, const FieldValue& v) { s.setCapInsets(insetsOf(v)); })
        .field("bar", [](ui::Slider& s, const FieldValue& v) {
            auto i = imageOf(v);
            s.loadBarTexture(i.name, i.type);
        })
        .field("progressBar", [](ui::Slider& s, const FieldValue& v) {
            auto i = imageOf(v);
            s.loadProgressBarTexture(i.name, i.type);
        })
        .field("ball", [](ui::Slider& s, const FieldValue& v) {
            auto i = imageOf(v);
            s.loadSlidBallTextureNormal(i.name, i.type);
        })
        .field("ballPressed", [](ui::Slider& s, const FieldValue& v) {
            auto i = imageOf(v);
            s.loadSlidBallTexturePressed(i.name, i.type);
        })
        .field("ballDisabled", [](ui::Slider& s, const FieldValue& v) {
            auto i = imageOf(v);
            s.loadSlidBallTextureDisabled(i.name, i.type);
        })
        .field("maxPercent", [](ui::Slider& s, const FieldValue& v) { s.setMaxPercent(v.integer(1, 1000000)); })
        .field("percent", [](ui::Slider& s, const FieldValue& v) { s.setPercent(v.integer(0, 1000000)); })
        .field("size", fixedSize<ui::Slider>);

    // Unlike the slider, the bar has no maximum to configure: "percent" goes through percentOf(),
    // so it is limited to 0 to 100 and may be fractional.
    types.add<ui::LoadingBar>("LoadingBar", "Widget")
        .field("scale9", [](ui::LoadingBar& b, const FieldValue& v) { b.setScale9Enabled(v.boolean()); })
        .field("capInsets", [](ui::LoadingBar& b, const FieldValue& v) { b.setCapInsets(insetsOf(v)); })
        .field("image", [](ui::LoadingBar& b, const FieldValue& v) {
            auto i = imageOf(v);
            b.loadTexture(i.name, i.type);
        })
        .field("direction", [](ui::LoadingBar& b, const FieldValue& v) {
            // Only these two words are accepted; a vertical direction fails with both choices
            // named.
            b.setDirection(v.oneOf<ui::LoadingBar::Direction>(
                {{"left", ui::LoadingBar::Direction::LEFT}, {"right", ui::LoadingBar::Direction::RIGHT}}));
        })
        .field("percent", [](ui::LoadingBar& b, const FieldValue& v) { b.setPercent(percentOf(v)); })
        .field("size", fixedSize<ui::LoadingBar>);

    // A panel: "Panel_*" nodes of the screens.
    types.add<ui::Layout>("Panel", "Widget")
        .field("backgroundColor", [](ui::Layout& p, const FieldValue& v) {
            // The type is switched along with the colour, so a layout needs no separate field to
            // turn the fill on.
            p.setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
            p.setBackGroundColor(v.color3());
        })
        .field("backgroundGradient", [](ui::Layout& p, const FieldValue& v) {
            // Checked before anything is changed on the panel, and before at() reads the two
            // elements.
            if (!v.json().is_array() || v.json().size() != 2) v.fail("[top colour, bottom colour]");
            // Applied after "backgroundColor", so when a layout gives both fields the gradient is
            // the one that remains.
            p.setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
            p.setBackGroundColor(v.at(0).color3(), v.at(1).color3());
        })
        .field("backgroundOpacity", [](ui::Layout& p, const FieldValue& v) { p.setBackGroundColorOpacity(v.byte()); })
        .field("backgroundScale9", [](ui::Layout& p, const FieldValue& v) {
            p.setBackGroundImageScale9Enabled(v.boolean());
        })
        .field("backgroundCapInsets", [](ui::Layout& p, const FieldValue& v) {
            p.setBackGroundImageCapInsets(insetsOf(v));
        })
        .field("backgroundImage", [](ui::Layout& p, const FieldValue& v) {
            // Scale-9 mode and insets are registered ahead of this field, so they are already in
            // place when the image is set.
            auto i = imageOf(v);
            p.setBackGroundImage(i.name, i.type);
        })
        .field("clipping", [](ui::Layout& p, const FieldValue& v) { p.setClippingEnabled(v.boolean()); })
        .field("touchAnywhere", [](ui::Layout& p, const FieldValue& v) { p.setTouchAnywhere(v.boolean()); });

    // Font, limits, password mode and the digit filter are all registered before "placeholder" and
    // "text", so the initial text is set on a field that already has its rules. A new option that
    // affects the text belongs above those two.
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
            // 0 means no limit: it stores 0 and switches the check off, while 12 stores 12 and
            // switches it on.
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

    // Width, alignment and spacing come before the segments, so the content is added to a text
    // whose layout settings are known.
    types.add<ui::RichText>("RichText", "Widget")
        .field("wrapWidth", [](ui::RichText& r, const FieldValue& v) { r.setWrapWidth(v.number()); })
        .field("alignment", [](ui::RichText& r, const FieldValue& v) { r.setHorizontalAlignment(hAlignOf(v)); })
        .field("lineSpacing", [](ui::RichText& r, const FieldValue& v) { r.setLineSpacing(v.number()); })
        .field("segments", [](ui::RichText& r, const FieldValue& v) {
            // A single segment must still be wrapped in an array; a bare object is refused.
            if (!v.json().is_array()) v.fail("an array of segments");
            // Appends in array order and does not clear what is there. A bad segment fails through
            // segmentOf() with the place of that element.
            for (size_t i = 0; i < v.json().size(); ++i) r.pushBackSegment(segmentOf(v.at(i)));
        });

    // Numbers drawn from glyph images (the bitmap-font labels of the screens).
    types.add<ui::GlyphLabel>("GlyphLabel", "Widget")
        .field("glyphSet", [](ui::GlyphLabel& g, const FieldValue& v) {
            // The set reports failure by its return value; turning it into a layout error names
            // the file and node instead of leaving a label without glyphs. It is registered before
            // "text", so the string is set when the glyphs are known.
            if (!g.setGlyphSet(v.string())) v.fail("the name of a glyph set that loads");
        })
        .field("spacing", [](ui::GlyphLabel& g, const FieldValue& v) { g.setSpacing(v.number()); })
        .field("text", [](ui::GlyphLabel& g, const FieldValue& v) { g.setString(v.string()); });

    // Listed children are the scrolled content.
    types.add<ui::ScrollView>("ScrollView", "Widget")
        .field("direction", [](ui::ScrollView& s, const FieldValue& v) {
            // Applied before "size" and "innerSize", and the outer size before the inner one.
            // ListView and PageView inherit this field, so the same four words work there.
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
            // One list holds the words for both axes: the first three place items horizontally,
            // the last three vertically. Own fields run before inherited ones, so this is set
            // before the "direction" taken over from ScrollView.
            l.setGravity(v.oneOf<ui::ListViewGravity>({{"left", ui::ListViewGravity::LEFT},
                                                       {"right", ui::ListViewGravity::RIGHT},
                                                       {"centerHorizontal", ui::ListViewGravity::CENTER_HORIZONTAL},
                                                       {"top", ui::ListViewGravity::TOP},
                                                       {"bottom", ui::ListViewGravity::BOTTOM},
                                                       {"centerVertical", ui::ListViewGravity::CENTER_VERTICAL}}));
        })
        .field("itemsMargin", [](ui::ListView& l, const FieldValue& v) { l.setItemsMargin(v.number()); })
        .field("padding", [](ui::ListView& l, const FieldValue& v) {
            // There is no short form with a single number as there is for cap insets; four values
            // are required, in the order passed on below.
            if (!v.json().is_array() || v.json().size() != 4) v.fail("[left, top, right, bottom]");
            l.setPadding(v.at(0).number(), v.at(1).number(), v.at(2).number(), v.at(3).number());
        })
        .children([](ui::ListView& l, const NodePtr& child) { l.pushBackItem(child); });

    // Listed children are the pages, in order.
    types.add<ui::PageView>("PageView", "ListView")
        .children([](ui::PageView& p, const NodePtr& child) { p.addPage(child); });
}

}  // namespace eng
