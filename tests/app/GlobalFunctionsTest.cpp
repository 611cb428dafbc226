/*
 * Checks the exact text that four helpers produce: money with 万 and 亿 units, decimals cut to a
 * digit count, integers as digits, and UTF-8 text cut to a display width. Each helper has a case
 * struct, a parameterised test that compares one result per row, and a table of rows, so a new
 * rule normally means a new row and no new code. Two plain tests stand beside the tables for
 * trailing zeros in money and for a view that ends inside a character. The cases share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "app/common/GlobalFunctions.h"

namespace felt {
namespace {

struct MoneyCase {
    int64_t amount;
    const char* text;
};

// gtest prints a parameter through this operator, so a failing row names its amount instead of
// dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const MoneyCase& c) { return os << c.amount; }

class MoneyStringTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyStringTest, CutsNeverRounds) { EXPECT_EQ(getMoneyString(GetParam().amount), GetParam().text); }

// The amount picks the form. Negative amounts and those below 10000 stay plain digits, from 10000
// up there is one decimal of 万, from 10000000 two, and from 100000000 two decimals of 亿. Extra
// digits are cut: 19999 is 1.9999万 and reads 1.9万, not 2.0万. Staying plain also spares int64 min a
// negation, which would overflow.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, MoneyStringTest,
    ::testing::Values(MoneyCase{0, "0"}, MoneyCase{-1, "-1"}, MoneyCase{-150000, "-150000"},
                      MoneyCase{9999, "9999"}, MoneyCase{10000, "1.0万"}, MoneyCase{11500, "1.1万"},
                      MoneyCase{15500, "1.5万"}, MoneyCase{19999, "1.9万"}, MoneyCase{10001, "1.0万"},
                      MoneyCase{99999, "9.9万"}, MoneyCase{9999999, "999.9万"}, MoneyCase{10000000, "1000.00万"},
                      MoneyCase{10010000, "1001.00万"}, MoneyCase{12345678, "1234.56万"},
                      MoneyCase{10500000, "1050.00万"}, MoneyCase{10050000, "1005.00万"},
                      MoneyCase{99999999, "9999.99万"}, MoneyCase{100000000, "1.00亿"},
                      MoneyCase{100000001, "1.00亿"}, MoneyCase{150000000, "1.5亿"},
                      MoneyCase{115000000, "1.15亿"}, MoneyCase{199999999, "1.99亿"},
                      // 0.29 and 0.57 have no exact binary form; a float division would show .28 / .56
                      MoneyCase{129000000, "1.29亿"}, MoneyCase{10057000000, "100.57亿"},
                      MoneyCase{std::numeric_limits<int64_t>::max(), "92233720368.54亿"},
                      MoneyCase{std::numeric_limits<int64_t>::min(), "-9223372036854775808"}));

// The decimals of 1.5 are "5" whatever the trailing zeros of the remainder: 1.10万 must not
// read as 1.1 padded, and 1000.10万 keeps its two cut decimals.
TEST(MoneyString, ShorterDecimalsAreNotPadded) {
    // 11000 is 1.1万 exactly. 10001000 is 1000.1000万, whose two cut decimals are 10, and the
    // trailing zero goes. Decimals that are all zero stay written out, as 1000.00万 in the table
    // above.
    EXPECT_EQ(getMoneyString(11000), "1.1万");
    EXPECT_EQ(getMoneyString(10001000), "1000.1万");
    EXPECT_EQ(getMoneyString(110000000), "1.1亿");
}

struct FloatCase {
    double number;
    int digits;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const FloatCase& c) { return os << c.number << " digits " << c.digits; }

class FloatFormatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatFormatTest, Text) {
    const auto& c = GetParam();
    EXPECT_EQ(floatFormat(c.number, c.digits), c.text) << c.number << " with " << c.digits;
}

// Extra digits are cut toward zero, so -1.99 with one digit is -1.9. Whole numbers are padded to
// the digit count, 2 becoming 2.00, but a fraction is not: 1.5 with two digits stays 1.5. With no
// digits a fraction keeps its point, 12.5 giving "12.", and -1 digits gives the same form. The
// double nearest 1.15 lies slightly below it, so cutting the exact binary value would show 1.14.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatFormatTest,
    ::testing::Values(FloatCase{1.5, 2, "1.5"}, FloatCase{2, 2, "2.00"}, FloatCase{1234.5678, 2, "1234.56"},
                      FloatCase{1.99, 1, "1.9"}, FloatCase{12.5, 0, "12."}, FloatCase{12, 0, "12"},
                      FloatCase{0, 2, "0.00"}, FloatCase{-1.99, 1, "-1.9"}, FloatCase{-3, 1, "-3.0"},
                      FloatCase{1.15, 2, "1.15"}, FloatCase{0.1 + 0.2, 2, "0.3"},
                      FloatCase{0.00001, 2, "0.00"}, FloatCase{0.00001, 6, "0.00001"},
                      FloatCase{1e15, 2, "1000000000000000.00"}, FloatCase{1.5, -1, "1."}));

struct Int64Case {
    int64_t n;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const Int64Case& c) { return os << c.n; }

class Int64ToStringTest : public ::testing::TestWithParam<Int64Case> {};

TEST_P(Int64ToStringTest, Digits) { EXPECT_EQ(int64ToString(GetParam().n), GetParam().text); }

// Zero and negative numbers give an empty text, not "0", so a caller that wants to show zero must
// handle it itself. 10000000000000001 lies above 2^53 and is odd, so a detour through double would
// lose its last digit.
INSTANTIATE_TEST_SUITE_P(Cases, Int64ToStringTest,
                         ::testing::Values(Int64Case{0, ""}, Int64Case{-5, ""},
                                           Int64Case{std::numeric_limits<int64_t>::min(), ""}, Int64Case{7, "7"},
                                           Int64Case{1234567, "1234567"}, Int64Case{10000000000000001, "10000000000000001"},
                                           Int64Case{std::numeric_limits<int64_t>::max(), "9223372036854775807"}));

struct CutCase {
    // Becomes the last part of the gtest test name, so it has to be unique within the table and
    // free of spaces and punctuation.
    const char* name;
    std::string text;
    // Display columns, neither bytes nor characters: an ASCII letter takes one, "é" and "中" take
    // two.
    int width;
    std::string cut;
};

std::ostream& operator<<(std::ostream& os, const CutCase& c) { return os << c.name; }

class CutStringTest : public ::testing::TestWithParam<CutCase> {};

// Whole characters are taken while they fit. For 中文字 at width 5, 中 and 文 use 4 and 字 would need 6,
// so the result is 中文 and one column stays unused. Bytes that are dropped cost no width: FF a b FF
// c at width 3 still gives abc.
TEST_P(CutStringTest, Cut) {
    const auto& c = GetParam();
    EXPECT_EQ(cutStringUTF8(c.text, c.width), c.cut);
}

// "中" is E4 B8 AD, "é" is C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutStringTest,
    ::testing::Values(
        CutCase{"AsciiCut", "abc", 2, "ab"}, CutCase{"FitsWhole", "abc", 3, "abc"},
        CutCase{"WidthZero", "abc", 0, ""}, CutCase{"NegativeWidth", "中", -1, ""}, CutCase{"Empty", "", 10, ""},
        CutCase{"ThreeChineseToFour", "中文字", 4, "中文"}, CutCase{"NeverSplitsACharacter", "中文字", 5, "中文"},
        CutCase{"LetterThenChinese", "a中", 2, "a"}, CutCase{"MixedFits", "a中b", 4, "a中b"},
        CutCase{"TwoByteCountsTwo", "éé", 3, "é"}, CutCase{"FourByte", "\xF0\x9F\x82\xA1x", 3, "\xF0\x9F\x82\xA1x"},
        CutCase{"NicknameOnASeat", "德州扑克高手99", 8, "德州扑克"},
        // invalid UTF-8
        CutCase{"TruncatedAtEnd", "ab\xE4\xB8", 10, "ab\xE4\xB8"}, CutCase{"TruncatedLeadAlone", "\xE4", 2, "\xE4"},
        CutCase{"TruncatedThenAscii", "\xE4\xB8x", 3, "\xE4\xB8x"},
        CutCase{"LoneContinuationsDropped", "\x80\xBF" "a\xBF", 5, "a\xBF"},
        CutCase{"LeadingContinuationsDropped", "\x80\x80\x80", 5, ""},
        CutCase{"OverlongLeadDropped", "\xC0\xAF" "b", 5, "b"}, CutCase{"OverlongC1Dropped", "\xC1\xBF", 5, ""},
        CutCase{"BytesAboveF4Dropped", "\xF5\xFF\xFE" "c", 5, "c"},
        CutCase{"InvalidBytesCostNothing", "\xFF" "ab\xFF" "c", 3, "abc"}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

TEST(CutString, ReadsNoFurtherThanTheTextItIsGiven) {
    // The view ends in the middle of a character; the bytes after it must not be taken.
    std::string buffer = "a\xE4\xB8\xAD";
    // The view holds only "a" and E4, while B8 AD follow directly in the same buffer. E4 announces
    // three bytes, so a cut that trusts the lead byte without checking the view's end would return
    // "a中" here, and could read past the allocation elsewhere.
    EXPECT_EQ(cutStringUTF8(std::string_view(buffer).substr(0, 2), 10), "a\xE4");
}

}  // namespace
}  // namespace felt
