// The node types of the engine core as layout files see them.
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutTypes.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/Widget.h"

namespace eng {

namespace {

// "center" is valid on both axes but maps to a different enum on each, so each axis has its own
// table; "top" is not a choice here, nor "left" in the vertical one.
TextHAlign hAlignOf(const FieldValue& v) {
    return v.oneOf<TextHAlign>({{"left", TextHAlign::Left}, {"center", TextHAlign::Center}, {"right", TextHAlign::Right}});
}
TextVAlign vAlignOf(const FieldValue& v) {
    return v.oneOf<TextVAlign>({{"top", TextVAlign::Top}, {"center", TextVAlign::Center}, {"bottom", TextVAlign::Bottom}});
}

}  // namespace

// Each add() ties a layout type name to a node class, and the chained field() calls pair a key
// with a lambda that converts the value and passes it to the node's setter. Range and shape checks
// that depend on the field live in its lambda, before the setter is called.
void registerEngineTypes(LayoutTypes& types) {
    // Size first: derived types that size themselves from an image apply their fields before
    // these, so an explicit size wins.
    types.add<Node>("Node", "")
        .field("size", [](Node& n, const FieldValue& v) { n.setContentSize(v.size()); })
        .field("anchor", [](Node& n, const FieldValue& v) { n.setAnchorPoint(v.vec2()); })
        .field("position", [](Node& n, const FieldValue& v) { n.setPosition(v.vec2()); })
        .field("scale", [](Node& n, const FieldValue& v) {
            // The value may be a pair or a single number; both axes are set either way, so no
            // earlier scale survives on one of them.
            Vec2 s = v.vec2OrNumber();
            n.setScale(s.x, s.y);
        })
        .field("rotation", [](Node& n, const FieldValue& v) { n.setRotation(v.number()); })
        .field("skew", [](Node& n, const FieldValue& v) {
            Vec2 s = v.vec2OrNumber();
            n.setSkewX(s.x);
            n.setSkewY(s.y);
        })
        .field("visible", [](Node& n, const FieldValue& v) { n.setVisible(v.boolean()); })
        .field("z", [](Node& n, const FieldValue& v) { n.setLocalZOrder(v.integer()); })
        .field("tag", [](Node& n, const FieldValue& v) { n.setTag(v.integer()); })
        .field("opacity", [](Node& n, const FieldValue& v) { n.setOpacity(v.byte()); })
        .field("color", [](Node& n, const FieldValue& v) { n.setColor(v.color3()); })
        .field("cascadeOpacity", [](Node& n, const FieldValue& v) { n.setCascadeOpacityEnabled(v.boolean()); })
        .field("cascadeColor", [](Node& n, const FieldValue& v) { n.setCascadeColorEnabled(v.boolean()); });

    types.add<ui::Widget>("Widget")
        .field("enabled", [](ui::Widget& w, const FieldValue& v) { w.setEnabled(v.boolean()); })
        .field("touchEnabled", [](ui::Widget& w, const FieldValue& v) { w.setTouchEnabled(v.boolean()); })
        .field("swallowTouches", [](ui::Widget& w, const FieldValue& v) { w.setSwallowTouches(v.boolean()); })
        .field("propagateTouches", [](ui::Widget& w, const FieldValue& v) { w.setPropagateTouchEvents(v.boolean()); });

    types.add<Sprite>("Sprite")
        .field("image", [](Sprite& s, const FieldValue& v) {
            // The object form must hold "frame" and nothing else: {"frame": "a"} has size 1 and is
            // looked up as a sprite frame, while a second key makes the size 2 and ends in fail().
            // A plain string goes to setTexture() instead.
            if (v.json().is_string()) s.setTexture(v.string());
            else if (v.isObject() && v.has("frame") && v.json().size() == 1)
                ui::SpriteFrameCache::setSpriteFrame(s, v["frame"].string());
            else v.fail("an image name or {\"frame\": \"sprite frame name\"}");
        })
        .field("flipX", [](Sprite& s, const FieldValue& v) { s.setFlippedX(v.boolean()); })
        .field("flipY", [](Sprite& s, const FieldValue& v) { s.setFlippedY(v.boolean()); });

    // "color" is the glyphs' fill here: a tint of the node would also tint child texts.
    types.add<Label>("Text")
        .field("font", [](Label& l, const FieldValue& v) { l.setFontFamily(v.string()); })
        .field("fontSize", [](Label& l, const FieldValue& v) {
            float s = v.number();
            // Negating s > 0 refuses NaN along with zero and negative sizes; s <= 0 would let NaN
            // through, as comparisons with it are false.
            if (!(s > 0)) v.fail("a font size above 0");
            l.setFontSize(s);
        })
        .field("lineSpacing", [](Label& l, const FieldValue& v) { l.setLineSpacing(v.number()); })
        .field("size", [](Label& l, const FieldValue& v) {
            // For a text, the size goes to setDimensions(), not to setContentSize() as in Node's
            // field of the same name.
            Size s = v.size();
            l.setDimensions(s.width, s.height);
        })
        .field("wrapWidth", [](Label& l, const FieldValue& v) { l.setWrapWidth(v.number()); })
        .field("text", [](Label& l, const FieldValue& v) { l.setString(v.string()); })
        .field("color", [](Label& l, const FieldValue& v) { l.setTextColor(v.color4()); })
        .field("outline", [](Label& l, const FieldValue& v) {
            // Opaque black unless "color" is given. "width" has no such default and is read every
            // time.
            Color4B c{0, 0, 0, 255};
            if (v.has("color")) c = v["color"].color4();
            l.enableOutline(c, v["width"].number());
        })
        .field("shadow", [](Label& l, const FieldValue& v) {
            // The boolean form is handled first and returns, so the code below deals only with the
            // object form. True gives the same translucent black as an object without "color", and
            // leaves the offset to enableShadow()'s own default.
            if (v.json().is_boolean()) {
                if (v.boolean()) l.enableShadow({0, 0, 0, 160});
                else l.disableShadow();
                return;
            }
            // Starting values for keys the object leaves out: one with only "offset" keeps black
            // at alpha 160, and one with only "color" keeps the offset (2, -2).
            Color4B c{0, 0, 0, 160};
            Vec2 offset{2, -2};
            if (!v.isObject()) v.fail("true, false or {\"color\", \"offset\"}");
            if (v.has("color")) c = v["color"].color4();
            if (v.has("offset")) offset = v["offset"].vec2();
            l.enableShadow(c, offset);
        })
        .field("alignment", [](Label& l, const FieldValue& v) {
            // An array sets both axes, horizontal first, and must have exactly two entries:
            // ["center", "top"] centres the lines and puts them at the top.
            if (v.json().is_array()) {
                if (v.json().size() != 2) v.fail("\"left\", \"center\", \"right\" or [horizontal, vertical]");
                l.setAlignment(hAlignOf(v.at(0)),
                               vAlignOf(v.at(1)));
            } else {
                // A single name is horizontal only. The current vertical alignment is passed back
                // in, so "right" on a bottom-aligned label leaves it at the bottom.
                l.setAlignment(hAlignOf(v), l.getVerticalAlignment());
            }
        });

    // Registers no fields of its own.
    types.add<LayerColor>("LayerColor");

    // The image here is a plain name from which a new Sprite is made and handed to the timer; the
    // {"frame": ...} form is handled only by Sprite's own "image" field.
    types.add<ProgressTimer>("ProgressTimer")
        .field("image", [](ProgressTimer& p, const FieldValue& v) { p.setSprite(Sprite::create(v.string())); })
        .field("percentage", [](ProgressTimer& p, const FieldValue& v) {
            float f = v.number();
            // Both ends are allowed: 0 and 100 pass, 100.5 is refused.
            if (f < 0 || f > 100) v.fail("a percentage from 0 to 100");
            p.setPercentage(f);
        })
        .field("reverse", [](ProgressTimer& p, const FieldValue& v) { p.setReverseDirection(v.boolean()); });

    // The embedded layout's root stands for the FileNode: it keeps its own type, fields and
    // children, and takes the FileNode's name and the fields given here on top.
    types.add<Node>("FileNode", "Node", [](const NodeSpec& s) { return s.embed(s["file"].string()); })
        .accept("file");
}

}  // namespace eng
