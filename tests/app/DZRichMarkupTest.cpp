/*
 * Runs markup strings through parseRichMarkup and compares the segments with a table of expected
 * text, colour and size. The base segment supplies the attributes for text outside any tag, and
 * the font name has to survive in every segment.
 */
#include "app/games/dz/common/DZRichMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace felt {
namespace {

struct Seg {
    std::string text;
    eng::Color3B color;
    float size;
};

struct MarkupCase {
    // Becomes part of the test name, so it has to be unique and made of letters and digits.
    const char* name;
    std::string markup;
    std::vector<Seg> expected;
};

class DZRichMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(DZRichMarkupTest, SegmentsInheritTheOuterAttributes) {
    eng::ui::RichSegment base = eng::ui::RichSegment::makeText({}, {255, 255, 255}, 255, "Droid Sans Fallback", 20);
    auto segs = parseRichMarkup(GetParam().markup, base);
    // Stops the test on a mismatch, because the loop indexes the expected list with the same i.
    ASSERT_EQ(segs.size(), GetParam().expected.size());
    for (size_t i = 0; i < segs.size(); ++i) {
        EXPECT_EQ(segs[i].text, GetParam().expected[i].text) << i;
        EXPECT_EQ(segs[i].color, GetParam().expected[i].color) << i;
        EXPECT_EQ(segs[i].fontSize, GetParam().expected[i].size) << i;
        EXPECT_EQ(segs[i].fontName, "Droid Sans Fallback") << i;
    }
}

const eng::Color3B WHITE{255, 255, 255};
const eng::Color3B RED{255, 0, 0};

// In the nested case the inner tag sets only a colour, so "b" is red but keeps size 24, and "d"
// falls back to the base size 20. Unknown tags vanish without splitting the text, and a colour
// that cannot be read leaves the inherited one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DZRichMarkupTest,
    ::testing::Values(
        MarkupCase{"Plain", "比赛即将开始", {{"比赛即将开始", WHITE, 20}}},
        MarkupCase{"RedNameInside",
                   "您报名的<font color=\"#ff0000\">周末锦标赛</font>即将开始",
                   {{"您报名的", WHITE, 20}, {"周末锦标赛", RED, 20}, {"即将开始", WHITE, 20}}},
        MarkupCase{"NestedKeepsOuterSize",
                   "<font size=\"24\">a<font color=\"#ff0000\">b</font>c</font>d",
                   {{"a", WHITE, 24}, {"b", RED, 24}, {"c", WHITE, 24}, {"d", WHITE, 20}}},
        MarkupCase{"EntitiesAndUnknownTags", "1 &lt; 2 &amp; <b>3</b>", {{"1 < 2 & 3", WHITE, 20}}},
        MarkupCase{"BrokenMarkupStaysText", "a < b", {{"a < b", WHITE, 20}}},
        MarkupCase{"StrayCloseAndBadColour", "</font><font color=\"red\">x</font>", {{"x", WHITE, 20}}},
        MarkupCase{"Empty", "", {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace felt
