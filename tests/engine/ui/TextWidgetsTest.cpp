/*
 * Checks how rich text breaks into lines and lines up its pieces, and how a glyph label builds a
 * string from separate images. The rich text tests measure plain labels at run time and compare
 * against those, so they follow the metrics of the font in use. The glyph tests load real art
 * instead and compare image names and fixed widths, which ties them to the sizes of those files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "../HeadlessFixture.h"
#include "engine/Label.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/RichText.h"

namespace eng::test {
namespace {

using ui::RichSegment;

// Every call builds a throwaway label, so the width includes whatever a real label measures for
// this text.
float widthOf(const std::string& s, float size = 20) { return Label::create(s, size)->getContentSize().width; }

struct WrapCase {
    const char* name;
    std::vector<std::string> segments;  // all at size 20, default font
    std::string fitsOneLine;            // the wrap width is this text's width, plus a little
    std::vector<std::string> lines;
};

class RichWrapTest : public EngineTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(RichWrapTest, BreaksWhereTheScriptAllows) {
    const WrapCase& c = GetParam();
    auto rt = ui::RichText::create();
    for (auto& s : c.segments) rt->pushBackSegment(RichSegment::makeText(s));
    // The 2 extra units keep rounding from pushing the last character of a text that just fits
    // onto the next line.
    const float wrap = widthOf(c.fitsOneLine) + 2;
    rt->setWrapWidth(wrap);
    EXPECT_EQ(rt->getLineTexts(), c.lines);
    // As tall as the lines would be as plain labels.
    float height = 0;
    for (auto& l : c.lines) height += Label::create(l, 20)->getContentSize().height;
    // The content width is the wrap width itself, even when each line is shorter.
    EXPECT_FLOAT_EQ(rt->getContentSize().width, wrap);
    EXPECT_NEAR(rt->getContentSize().height, height, 1);
    // Every piece stays inside the wrap width.
    for (auto& child : rt->getChildren()) EXPECT_LE(child->getBoundingBox().maxX(), wrap + 0.5f);
}

// A space at a break belongs to neither line: hello big is followed by world, with no blank at
// either side. Splitting the same words over two segments must not change the result.
// ExplicitNewline has room for both parts on one line, so only the newline can split them. A word
// with no break point is cut by width, ten letters into 4, 4 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichWrapTest,
    ::testing::Values(
        WrapCase{"CjkAnywhere", {"你好世界欢迎光临"}, "你好世", {"你好世", "界欢迎", "光临"}},
        WrapCase{"LatinAtSpaces", {"hello big world"}, "hello big", {"hello big", "world"}},
        WrapCase{"AcrossSegments", {"hello ", "big world"}, "hello big", {"hello big", "world"}},
        WrapCase{"ExplicitNewline", {"ab\ncd"}, "abcdefgh", {"ab", "cd"}},
        WrapCase{"LongWordCut", {"mmmmmmmmmm"}, "mmmm", {"mmmm", "mmmm", "mm"}},
        WrapCase{"MixedScripts", {"赢了 5000 筹码"}, "赢了 5000", {"赢了 5000", "筹码"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EngineTest, RichTextSegmentsKeepTheirLookAndShareABaseline) {
    auto rt = ui::RichText::create();
    rt->pushBackSegment(RichSegment::makeText("恭喜", {242, 201, 76}, 200, {}, 40));
    rt->pushBackSegment(RichSegment::makeText("获得", {255, 255, 255}, 255, {}, 20));
    ASSERT_EQ(rt->getLineCount(), 1u);
    ASSERT_EQ(rt->getChildrenCount(), 2u);
    auto* big = dynamic_cast<Label*>(rt->getChildren()[0].get());
    auto* small = dynamic_cast<Label*>(rt->getChildren()[1].get());
    ASSERT_TRUE(big && small);
    // The colour and the separate opacity of 200 arrive in the label as one colour with alpha 200.
    EXPECT_EQ(big->getTextColor(), (Color4B{242, 201, 76, 200}));
    EXPECT_FLOAT_EQ(big->getFontSize(), 40);
    // No gap is added between pieces: the second starts where the first ends.
    EXPECT_FLOAT_EQ(small->getPositionX(), big->getContentSize().width);
    // The line is as tall as its tallest piece, and the small text sits on the big one's baseline, not its top.
    const float h40 = Label::create("恭喜", 40)->getContentSize().height;
    EXPECT_NEAR(rt->getLineHeights()[0], h40, 1);
    EXPECT_NEAR(rt->getContentSize().height, h40, 1);
    EXPECT_LT(small->getBoundingBox().maxY(), big->getBoundingBox().maxY() - 5);
    // A smaller font reaches less far below the baseline, so on a shared baseline the small piece
    // is placed higher.
    EXPECT_GT(small->getPositionY(), big->getPositionY());

    rt->setHorizontalAlignment(TextHAlign::Center);
    rt->setWrapWidth(400);
    const float used = big->getContentSize().width + small->getContentSize().width;
    // Centring halves the space left over in the wrap width and puts it before the first piece.
    EXPECT_NEAR(rt->getChildren()[0]->getPositionX(), (400 - used) / 2, 0.5f);
    rt->setLineSpacing(10);
    rt->pushBackSegment(RichSegment::makeText("\n第二行"));
    EXPECT_EQ(rt->getLineCount(), 2u);
    // The leading newline opens the second line without an empty one between. Two lines have one
    // gap, so the spacing of 10 counts once.
    EXPECT_NEAR(rt->getContentSize().height, h40 + 10 + Label::create("第二行", 20)->getContentSize().height, 1);
    rt->clearSegments();
    // Without segments the height falls to 0, but the wrap width of 400 stays.
    EXPECT_EQ(rt->getContentSize(), Size(400, 0));
}

class GlyphLabelTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        TextureCache::getInstance().addSearchPath(FELT_RES_DIR);
    }
};

TEST_F(GlyphLabelTest, UnitsDrawFromTheirOwnGlyphs) {
    // The colon stands for the num_wan image here, and the semicolon below for num_yi. Five glyphs
    // have four gaps, hence the 8 taken off the width.
    auto l = ui::GlyphLabel::create("+1.5:", "dz/image/dz_desk/experience_add_num.fnt");
    const std::string dir = "dz/image/dz_desk/num_gold/";
    EXPECT_EQ(l->getGlyphImages(), (std::vector<std::string>{dir + "num_plus.png", dir + "num_1.png", dir + "num_dot.png",
                                                             dir + "num_5.png", dir + "num_wan.png"}));
    // Widths 20 + 20 + 9 + 20 + 30 with the set's spacing of -2 between glyphs.
    EXPECT_FLOAT_EQ(l->getContentSize().width, 99 - 8);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 30);
    l->setString("2;x");  // a character the set lacks draws nothing
    EXPECT_EQ(l->getGlyphImages(), (std::vector<std::string>{dir + "num_2.png", dir + "num_yi.png"}));
    l->setSpacing(4);
    // The x draws nothing and takes no gap either: two glyphs, one gap.
    EXPECT_FLOAT_EQ(l->getContentSize().width, 20 + 4 + 30);
    // Adding a glyph updates the current string at once; the x already in it now draws, with no
    // new setString.
    l->setGlyph("x", dir + "num_plus.png");
    EXPECT_EQ(l->getGlyphImages().size(), 3u);

    auto white = ui::GlyphLabel::create("/9", "dz/image/dz_common/num_white.fnt");
    EXPECT_EQ(white->getGlyphImages(), (std::vector<std::string>{"dz/image/dz_common/num_white/num_slash.png",
                                                                 "dz/image/dz_common/num_white/num_9.png"}));
    EXPECT_FALSE(white->setGlyphSet("dz/image/nowhere.fnt"));
    EXPECT_EQ(white->getGlyphImages().size(), 2u);  // a failed load keeps the set it had
}

}  // namespace
}  // namespace eng::test
