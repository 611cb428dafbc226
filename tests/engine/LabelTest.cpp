/*
 * Checks text labels by drawing them without a window and looking at the pixels, and by asking for
 * their lines, size and rasterise count. A frame goes from the scene through drawFrame() to
 * shot(), and the helpers here read design-space rectangles out of the resulting surface. A label
 * makes its texture when drawn and keeps it until something that alters the picture is set, so
 * several tests draw first and then compare counts. The wrapping and measuring tests need no
 * frame, since size and lines can be read right after creation.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

namespace eng::test {
namespace {

class LabelTest : public HeadlessTest {};

// Ink: pixels that are not the background inside a design-space rectangle.
int inkIn(SDL_Surface* s, const Rect& r, Color4B bg) {
    // Design y points up while surface rows run down, so the top left pixel comes from minX and
    // maxY. The loops clamp to the surface, so a rectangle partly outside it counts just its
    // visible pixels.
    auto& d = Director::getInstance();
    Vec2 a = d.designToPixel({r.minX(), r.maxY()}), b = d.designToPixel({r.maxX(), r.minY()});
    int n = 0;
    for (int y = std::max(0, int(a.y)); y < std::min(s->h, int(b.y)); ++y)
        for (int x = std::max(0, int(a.x)); x < std::min(s->w, int(b.x)); ++x)
            if (HeadlessTest::pixel(s, x, y) != bg) ++n;
    return n;
}

// Alpha is not compared, so two colours that differ just there count as near.
bool near(Color4B a, Color4B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST_F(LabelTest, ScreenshotShowsChineseAndLatinTextAndTheSvgImage) {
    const Color4B bg{20, 90, 60, 255};
    scene->addChild(LayerColor::create(bg, {1136, 640}));
    auto label = Label::create("游客登录 1.5万 ♠♥ ALLIN", 40);
    label->setPosition(100, 400);
    scene->addChild(label);
    auto sprite = Sprite::create("img/chip.png");  // only chip.svg exists
    sprite->setScale(3);
    sprite->setPosition(300, 200);
    scene->addChild(sprite);
    drawFrame();

    const std::string path = (std::filesystem::path(::testing::TempDir()) / "felt_label_screenshot.png").string();
    ASSERT_TRUE(renderer->savePNG(path));
    // Reading the picture back from the PNG tests savePNG() along with the drawing. The loader
    // picks its own pixel format and pixel() reads 32-bit ARGB8888, hence the conversion.
    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded);
    SurfacePtr png(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(png);

    const Size cs = label->getContentSize();
    ASSERT_GT(cs.width, 300);
    ASSERT_GT(cs.height, 30);
    // Each part of the line has ink: the four CJK characters on the left, ALLIN on the right.
    const float x0 = 100, y0 = 400;
    // The label's position is the lower left corner of its box, so this quarter runs from x = 100
    // to 100 + width / 4.
    EXPECT_GT(inkIn(png.get(), {x0, y0, cs.width * 0.25f, cs.height}, bg), 200) << "CJK part";
    EXPECT_GT(inkIn(png.get(), {x0 + cs.width * 0.75f, y0, cs.width * 0.25f, cs.height}, bg), 200) << "Latin part";
    // Nothing outside the label's box (the sprite is elsewhere).
    EXPECT_EQ(inkIn(png.get(), {x0 - 20, y0 + cs.height + 1, cs.width + 40, 20}, bg), 0);
    EXPECT_EQ(inkIn(png.get(), {x0 + cs.width + 1, y0, 20, cs.height}, bg), 0);
    // The SVG's field colour at the sprite's centre; its 3x scale spans 120 x 60.
    EXPECT_TRUE(near(pixelAtDesign(png.get(), {300, 200}), {0x20, 0x60, 0xC0, 255}, 2));
    // Half of the 120 x 60 span is 60 x 30, so 55 left and 25 down is still inside the field,
    // while 65 left in the next check is already background.
    EXPECT_TRUE(near(pixelAtDesign(png.get(), {300 - 55, 200 - 25}), {0x20, 0x60, 0xC0, 255}, 2));
    EXPECT_EQ(pixelAtDesign(png.get(), {300 - 65, 200}), bg);
}

TEST_F(LabelTest, OutlineAndShadowDrawInTheirColours) {
    const Color4B bg{0, 0, 0, 255};
    scene->addChild(LayerColor::create(bg, {1136, 640}));
    auto label = Label::create("游客 HOLD", 48);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({255, 0, 0, 255}, 3);
    label->enableShadow({0, 0, 255, 255}, {6, -6});
    label->setPosition(100, 300);
    scene->addChild(label);
    drawFrame();
    SurfacePtr s = shot();
    int white = 0, red = 0, blue = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Color4B c = pixel(s.get(), x, y);
            // near() adds 0 or 1 here. The tolerance of 10 keeps out strongly blended edge pixels,
            // so the counts stand for solid fill, outline and shadow.
            white += near(c, {255, 255, 255, 255}, 10);
            red += near(c, {255, 0, 0, 255}, 10);
            blue += near(c, {0, 0, 255, 255}, 10);
        }
    EXPECT_GT(white, 300);
    EXPECT_GT(red, 300);
    EXPECT_GT(blue, 100);
    // The shadow falls below and right of the box, into its padding.
    const Size cs = label->getContentSize();
    // The content size does not include the shadow. An offset of 6 right and 6 down therefore
    // leaves ink in the 6 unit wide strip that begins at the box's right edge.
    EXPECT_GT(inkIn(s.get(), {100 + cs.width, 300 - 6, 6, cs.height}, bg), 0);
}

TEST_F(LabelTest, RedrawingAnUnchangedLabelDoesNotRasteriseAgain) {
    auto label = Label::create("游客登录 ALLIN", 30);
    scene->addChild(label);
    drawFrame();
    ASSERT_EQ(label->getRasterizeCount(), 1);
    auto tex = label->getTexture();
    for (int i = 0; i < 5; ++i) drawFrame();
    // Setting the text it already has must not count as a change, or the count checked below would
    // become 2.
    label->setString("游客登录 ALLIN");
    label->setColor({200, 100, 100});  // a tint is applied when drawing
    label->setOpacity(128);
    label->setPosition(50, 50);
    drawFrame();
    EXPECT_EQ(label->getRasterizeCount(), 1);
    EXPECT_EQ(label->getTexture(), tex);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The entries run in order on one label and build on each other, so each has to differ from
    // the state left before it. An entry that set the current value again would leave the count
    // where it was.
    const std::vector<Change> changes = {
        {"text", [&] { label->setString("ALLIN"); }},
        {"fill colour", [&] { label->setTextColor({255, 0, 0, 255}); }},
        {"size", [&] { label->setFontSize(31); }},
        {"family", [&] { label->setFontFamily("DejaVu Serif"); }},
        {"outline", [&] { label->enableOutline({0, 0, 0, 255}, 2); }},
        {"shadow", [&] { label->enableShadow({0, 0, 0, 255}); }},
        {"alignment", [&] { label->setAlignment(TextHAlign::Right); }},
        {"wrap", [&] { label->setDimensions(40); }},
        {"window scale", [&] { setFrame(2272, 1280); }},
    };
    int expected = 1;
    for (auto& c : changes) {
        c.apply();
        // The first draw has to rasterise once and the second not at all. A label that stayed
        // marked as changed would raise the count by two.
        drawFrame();
        drawFrame();
        EXPECT_EQ(label->getRasterizeCount(), ++expected) << c.what;
    }
}

TEST_F(LabelTest, ManyLabelsShareTheOpenFonts) {
    std::vector<LabelPtr> labels;
    labels.push_back(Label::create("热身 warm-up", 27));
    // The baseline is taken after a label that mixes CJK and Latin at size 27, so the fonts that
    // the later labels need are already open. A font per label would raise the count.
    const size_t opened = FontCache::getInstance().openCount();
    for (int i = 0; i < 20; ++i) labels.push_back(Label::create("第" + std::to_string(i) + "桌 table", 27));
    EXPECT_EQ(FontCache::getInstance().openCount(), opened);
}

TEST_F(LabelTest, RasterisesAtThePixelScaleAndKeepsItsDesignSize) {
    auto label = Label::create("游客登录 ALLIN", 24);
    scene->addChild(label);
    drawFrame();
    const Size at1 = label->getContentSize();
    const int w1 = label->getTexture()->pixelWidth();
    setFrame(2272, 1280);  // scale 2
    drawFrame();
    const Size at2 = label->getContentSize();
    // The size in design units may move slightly with rounding at the finer scale, while the
    // texture doubles in pixels. The margin of 0.08 * w1 below is 4 percent of the expected 2 *
    // w1.
    EXPECT_NEAR(at2.width, at1.width, at1.width * 0.04f);
    EXPECT_NEAR(at2.height, at1.height, 2);
    EXPECT_NEAR(label->getTexture()->pixelWidth(), 2 * w1, w1 * 0.08f);
    // Crisp: the texture maps 1:1 onto screen pixels, so some text pixels are fully opaque white.
    SurfacePtr s = shot();
    int solid = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) solid += pixel(s.get(), x, y) == Color4B{255, 255, 255, 255};
    EXPECT_GT(solid, 200);
}

// Pixels of a design-space rectangle, sorted: equal when two frames show the same picture shifted.
std::vector<uint32_t> sortedPixels(SDL_Surface* s, const Rect& r) {
    // Sorting throws the positions away, so a shift by whole pixels leaves the list equal, while
    // text resampled between pixels brings in new blended values. These loops do not clamp, so the
    // rectangle must lie inside the surface.
    auto& d = Director::getInstance();
    Vec2 a = d.designToPixel({r.minX(), r.maxY()}), b = d.designToPixel({r.maxX(), r.minY()});
    std::vector<uint32_t> v;
    for (int y = int(a.y); y < int(b.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x) {
            Color4B c = HeadlessTest::pixel(s, x, y);
            v.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(LabelTest, TextLandsOnWholePixelsAtAnyPositionAndScale) {
    // Show all takes the smaller of 1000 / 1136 and 563 / 640, about 0.8797, so a step of one
    // design unit is not a whole number of pixels.
    setFrame(1000, 563);  // 0.88 pixels per design unit
    scene->addChild(LayerColor::create({0, 0, 0, 255}, {1136, 640}));
    auto label = Label::create("游客登录 ALLIN", 26);
    scene->addChild(label);
    label->setPosition(200, 300);
    drawFrame();
    // The rectangle leaves room around the text at each position tried. Text crossing its edge
    // would change the list even without resampling.
    const Rect area(150, 250, 500, 150);
    const auto whole = sortedPixels(shot().get(), area);
    for (Vec2 p : {Vec2{200.37f, 300.61f}, Vec2{200.5f, 300.5f}, Vec2{201.9f, 299.2f}}) {
        label->setPosition(p);
        drawFrame();
        EXPECT_EQ(sortedPixels(shot().get(), area), whole) << p.x << "," << p.y;
    }
    EXPECT_EQ(label->getRasterizeCount(), 1);
}

TEST_F(LabelTest, InvalidUtf8AndControlCharactersDrawWithoutTrouble) {
    // Explicit lengths are needed because a string built from a plain pointer ends at the first
    // zero byte, which would cut the second text to one letter. The 12 in the first covers its 11
    // bytes and the literal's closing zero.
    const std::string texts[] = {std::string("\xFF\xFE\xC0\xAF abc \xE4\xB8", 12), std::string("a\0b", 3),
                                 "\x01\x02\x1B[31m", "\r\n\r\n", "\xE2\x80\x8B\xEF\xBB\xBF"};
    for (const auto& t : texts) {
        auto label = Label::create(t, 20);
        label->setDimensions(30);
        scene->addChild(label);
        drawFrame();
        label->removeFromParent();
    }
    // The zero byte is dropped and does not end the text: three bytes go in and two letters come
    // out.
    EXPECT_EQ(Label::create(std::string("a\0b", 3), 20)->getLines(), std::vector<std::string>{"ab"});
    // Absurd sizes are refused or clamped, not allocated.
    auto huge = Label::create(std::string(300, 'W'), 1e9f);
    // NaN makes every ordered comparison false, so a check such as width > limit alone would let
    // it through. Nothing is asserted about the result: the calls have to return and the frame has
    // to finish.
    huge->setDimensions(std::nanf(""), 1e12f);
    huge->setLineSpacing(std::nanf(""));
    scene->addChild(huge);
    drawFrame();
}

TEST_F(LabelTest, EmptyLabelHasNoSizeAndDrawsNothing) {
    auto label = Label::create("", 20);
    scene->addChild(label);
    drawFrame();
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getRasterizeCount(), 0);
    // Without text the size comes from the dimensions alone, so the label reports the full box
    // although it has nothing to draw.
    label->setDimensions(100, 40);
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
}

// --- layout

float widthOf(const std::string& text, float size = 24) { return Label::create(text, size)->getContentSize().width; }

TEST_F(LabelTest, MeasuresLinesAndGrowsWithSize) {
    auto one = Label::create("ALLIN 游客", 24);
    auto two = Label::create("ALLIN 游客\nALLIN 游客", 24);
    auto big = Label::create("ALLIN 游客", 48);
    EXPECT_EQ(two->getLineCount(), 2u);
    EXPECT_FLOAT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1);
    EXPECT_NEAR(big->getContentSize().width, 2 * one->getContentSize().width, one->getContentSize().width * 0.06f);
    EXPECT_GT(one->getContentSize().height, 24);  // a line is taller than the em
    EXPECT_LT(one->getContentSize().height, 24 * 1.8f);
    two->setLineSpacing(10);
    // Spacing goes between lines, so two lines gain it once: 10 units, not 20.
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height + 10, 1);
    EXPECT_GT(widthOf("WWWW"), widthOf("iiii"));
}

struct WrapCase {
    const char* label;
    const char* text;
    const char* fitsOnALine;  // the wrap width is this text's width (plus a hair)
    std::vector<std::string> lines;
};

// LabelTest already has the gtest Test base, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class LabelWrap : public LabelTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LabelWrap, BreaksWhereTheScriptAllows) {
    const WrapCase& c = GetParam();
    // Half a unit of slack keeps rounding from pushing the last fitting character onto the next
    // line.
    const float width = widthOf(c.fitsOnALine) + 0.5f;
    auto label = Label::create(c.text, 24);
    label->setDimensions(width);
    EXPECT_EQ(label->getLines(), c.lines) << c.label;
    EXPECT_FLOAT_EQ(label->getContentSize().width, width);
    for (auto& line : label->getLines()) EXPECT_LE(widthOf(line), width + 0.01f) << c.label << ": " << line;
    // The height of one line is the unwrapped height divided by its own line count, because a text
    // with newlines has several lines even without wrapping: ab, an empty line and cd make three.
    EXPECT_NEAR(label->getContentSize().height,
                Label::create(c.text, 24)->getContentSize().height / Label::create(c.text, 24)->getLineCount() *
                    static_cast<float>(c.lines.size()),
                1);
}

// Where a break is forbidden, the character before it moves down too. In 你好，世界 the comma does not
// fit after 你好 and may not start a line, so 好 goes with it and 你 stands alone. In the amount case
// 万 does not fit, so all of 1.5万 moves and 底池 is left. Only a word wider than the whole line is
// cut: ten letters at a width of four give 4, 4 and 2.
INSTANTIATE_TEST_SUITE_P(
    Label, LabelWrap,
    ::testing::Values(
        WrapCase{"Latin at spaces", "alpha beta gamma", "alpha beta", {"alpha beta", "gamma"}},
        WrapCase{"spaces at a break are dropped", "alpha    beta", "alpha", {"alpha", "beta"}},
        WrapCase{"CJK between any two characters", "游客登录游客登录", "游客登", {"游客登", "录游客", "登录"}},
        WrapCase{"closing punctuation stays with the character before", "你好，世界", "你好",
                 {"你", "好，", "世界"}},
        WrapCase{"opening punctuation stays with the character after", "你好「世界」", "你好「",
                 {"你好", "「世", "界」"}},
        WrapCase{"an amount keeps its unit", "底池1.5万", "底池1.5", {"底池", "1.5万"}},
        WrapCase{"Latin word after CJK", "欢迎 ALLIN玩家", "欢迎 ALLIN", {"欢迎 ALLIN", "玩家"}},
        WrapCase{"a word wider than the line is cut", "abcdefghij", "abcd", {"abcd", "efgh", "ij"}},
        WrapCase{"explicit newlines kept, empty line too", "ab\n\ncd", "abcdef", {"ab", "", "cd"}},
        WrapCase{"CRLF is one newline", "ab\r\ncd", "abcdef", {"ab", "cd"}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(LabelTest, AlignmentPlacesLinesInTheBox) {
    const Color4B bg{0, 0, 0, 255};
    scene->addChild(LayerColor::create(bg, {1136, 640}));
    struct Case {
        TextHAlign h;
        float inkFrom, inkTo;  // fraction of the box width where the short line's ink must lie
    };
    // The box starts at x = 300 and is 400 wide, so centred ink must lie between 400 and 600 and
    // right-aligned ink between 500 and 700.
    for (Case c : {Case{TextHAlign::Left, 0, 0.5f}, Case{TextHAlign::Center, 0.25f, 0.75f},
                   Case{TextHAlign::Right, 0.5f, 1}}) {
        auto label = Label::create("II", 40);
        label->setDimensions(400, 100);
        label->setAlignment(c.h, TextVAlign::Center);
        label->setPosition(300, 300);
        scene->addChild(label);
        drawFrame();
        SurfacePtr s = shot();
        const int inside = inkIn(s.get(), {300 + 400 * c.inkFrom, 300, 400 * (c.inkTo - c.inkFrom), 100}, bg);
        // This rectangle is 10 units larger than the box on each side, so equal counts mean that
        // no ink lies outside the expected band or just beyond the box.
        const int all = inkIn(s.get(), {290, 290, 420, 120}, bg);
        EXPECT_GT(inside, 50);
        EXPECT_EQ(inside, all) << int(c.h);
        // Vertically centred: no ink in the top or bottom fifth of the 100-unit box.
        EXPECT_EQ(inkIn(s.get(), {300, 380, 400, 20}, bg), 0);
        EXPECT_EQ(inkIn(s.get(), {300, 300, 400, 20}, bg), 0);
        // Each label leaves the scene so that the next case counts its own ink alone.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, TexturesOutlivingTheirRendererAreHarmless) {
    auto label = Label::create("游客 ok", 20);
    scene->addChild(label);
    auto sprite = Sprite::create("img/chip.svg");
    scene->addChild(sprite);
    drawFrame();
    // This handle keeps the first texture object until the test body ends, so it outlives both the
    // resize and the renderer.reset() below.
    auto tex = label->getTexture();
    ASSERT_TRUE(tex && tex->alive());
    setFrame(1136, 640);  // a headless resize replaces the SDL renderer, here at the same scale
    EXPECT_FALSE(tex->alive());
    EXPECT_EQ(tex->sdl(), nullptr);
    drawFrame();  // both re-make their textures on the new renderer
    EXPECT_TRUE(label->getTexture()->alive());
    EXPECT_TRUE(sprite->getTexture()->alive());
    // The order matters here: the renderer goes first, then the local handles, then the director's
    // nodes, so the last textures are released when their SDL renderer no longer exists.
    renderer.reset();
    label.reset();
    sprite.reset();
    Director::reset();  // destroys the scene's nodes after the renderer: must not free twice
}

}  // namespace
}  // namespace eng::test
