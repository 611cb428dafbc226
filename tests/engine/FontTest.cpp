/*
 * Checks how text finds its fonts: the order in which families are tried, which font draws each
 * character, how opened fonts are kept and closed, and how UTF-8 bytes become code points and
 * back. A family name gives a chain of faces, a face and size give an open font, and assignFonts()
 * picks a font from the list for each character. The tests share one FontCache singleton, so
 * openCount() is compared with a value read earlier in the same test, not with a fixed number.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Font.h"

namespace eng {
namespace {

std::vector<std::string> familiesOf(const std::string& family) {
    std::vector<std::string> out;
    for (auto& f : FontCache::getInstance().chain(family)) out.push_back(f.family);
    return out;
}

TEST(FontChain, RequestedFamilyFirstThenFallbacksWithoutRepeats) {
    using V = std::vector<std::string>;
    EXPECT_EQ(familiesOf(""), (V{"Droid Sans Fallback", "DejaVu Sans"}));
    EXPECT_EQ(familiesOf("Droid Sans Fallback"), (V{"Droid Sans Fallback", "DejaVu Sans"}));
    // A requested family that is itself a fallback moves to the front and is not listed a second
    // time, so the chain still has two entries.
    EXPECT_EQ(familiesOf("DejaVu Sans"), (V{"DejaVu Sans", "Droid Sans Fallback"}));
    EXPECT_EQ(familiesOf("DejaVu Serif"), (V{"DejaVu Serif", "Droid Sans Fallback", "DejaVu Sans"}));
}

// Fontconfig answers a request for an unknown family with its closest match, so findFace() has to
// tell a substitute from the real family. The chain then holds just the two fallbacks.
TEST(FontChain, FamilyFontconfigOnlySubstitutesIsNotInstalled) {
    FontFace face;
    EXPECT_FALSE(FontCache::getInstance().findFace("Felt No Such Family", face));
    EXPECT_EQ(familiesOf("Felt No Such Family"), (std::vector<std::string>{"Droid Sans Fallback", "DejaVu Sans"}));
    ASSERT_TRUE(FontCache::getInstance().findFace("DejaVu Sans", face));
    EXPECT_NE(face.file.find("DejaVuSans"), std::string::npos) << face.file;
}

TEST(FontCache, OpensEachFileAndSizeOnce) {
    auto& cache = FontCache::getInstance();
    const FontFace face = cache.chain("").front();
    TTF_Font* a = cache.font(face, 31);
    ASSERT_NE(a, nullptr);
    const size_t opened = cache.openCount();
    EXPECT_EQ(cache.font(face, 31), a);
    EXPECT_EQ(cache.openCount(), opened);
    // Neither size 32 nor the outlined 31 may have been opened earlier in the process, or the
    // count would rise by less than two.
    EXPECT_NE(cache.font(face, 32), a);
    EXPECT_NE(cache.font(face, 31, 2), a) << "an outlined face is its own object";
    EXPECT_EQ(cache.openCount(), opened + 2);
}

TEST(FontCache, TrimClosesTheLeastRecentlyUsedBeyondItsBudget) {
    auto& cache = FontCache::getInstance();
    const FontFace face = cache.chain("").front();
    // A zero budget empties the cache whatever earlier tests opened, so the order of use below
    // starts from a known state.
    cache.setOpenBudget(0);
    cache.trim();
    ASSERT_EQ(cache.openNow(), 0u);
    cache.setOpenBudget(2);
    for (int px : {40, 41, 42}) ASSERT_NE(cache.font(face, px), nullptr);
    ASSERT_NE(cache.font(face, 40), nullptr);  // 41 is now the least recent
    size_t opened = cache.openCount();
    cache.trim();
    EXPECT_EQ(cache.openNow(), 2u);
    cache.font(face, 40);
    cache.font(face, 42);
    EXPECT_EQ(cache.openCount(), opened) << "the two used last stayed open";
    TTF_Font* again = cache.font(face, 41);
    ASSERT_NE(again, nullptr) << "a closed size opens again";
    EXPECT_EQ(cache.openCount(), opened + 1);
    EXPECT_GT(TTF_FontHeight(again), 0);
    // The cache outlives this test, so a budget of 2 would carry over to the tests that run after
    // it.
    cache.setOpenBudget(24);
}

TEST(FontCache, MissingFileIsNullNotACrash) {
    EXPECT_EQ(FontCache::getInstance().font(FontFace{"/nonexistent/font.ttf", 0, "x"}, 20), nullptr);
}

// Which family draws each character: `expect` has one letter per character,
// D = Droid Sans Fallback, V = DejaVu Sans, S = DejaVu Serif.
struct RunCase {
    const char* label;
    const char* family;
    const char* text;
    const char* expect;
};

class FontRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(FontRuns, EachCharacterGoesToTheFirstFontThatHasIt) {
    const RunCase& c = GetParam();
    auto& cache = FontCache::getInstance();
    const auto& chain = cache.chain(c.family);
    std::u32string text = decodeUtf8(c.text);
    auto shaped = assignFonts(text, cache.fonts(c.family, 24));
    ASSERT_EQ(shaped.size(), std::string(c.expect).size()) << c.label;
    std::string got;
    for (auto& s : shaped) {
        // The assigned number is a position in the font list, and chain() has the families in the
        // same order, so it also names the family.
        const std::string& fam = chain[static_cast<size_t>(s.font)].family;
        got += fam == "Droid Sans Fallback" ? 'D' : fam == "DejaVu Sans" ? 'V' : fam == "DejaVu Serif" ? 'S' : '?';
    }
    EXPECT_EQ(got, c.expect) << c.label;
}

// In the first case the space after the four CJK characters stays with D, 1.5 goes to V, 万 and its
// space return to D, and the rest is V: 5 + 3 + 2 + 8 = 18 letters.
INSTANTIATE_TEST_SUITE_P(
    Font, FontRuns,
    ::testing::Values(
        // Droid Sans Fallback has CJK but no Latin letters or card suits: those come from DejaVu.
        RunCase{"the lobby line", "", "游客登录 1.5万 ♠♥ ALLIN", "DDDDDVVVDDVVVVVVVV"},
        RunCase{"Latin family first keeps CJK in the fallback", "DejaVu Sans", "AB游客", "VVDD"},
        RunCase{"a space joins the run before it", "DejaVu Serif", "A 游 B", "SSDDS"},
        RunCase{"a glyph nobody has falls to the first font", "", "\xF3\xA0\x80\x80", "D"}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

struct Utf8Case {
    const char* label;
    std::string bytes;
    std::u32string expect;
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, MalformedBytesBecomeOneReplacementEach) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(decodeUtf8(c.bytes), c.expect) << c.label;
}

// C0 can never start a valid sequence, so it is replaced alone and the AF after it is a stray: two
// replacements. E0 80 AF has the full shape of a three-byte sequence and is replaced as one. A
// lead byte must not swallow the ASCII after it, so the x survives.
INSTANTIATE_TEST_SUITE_P(
    Font, Utf8Decode,
    ::testing::Values(Utf8Case{"valid mixed", "a\xC3\xA9\xE4\xB8\x87\xF0\x9F\x82\xA1", U"a\u00E9\u4E07\U0001F0A1"},
                      Utf8Case{"stray continuation", "a\x80z", U"a\uFFFDz"},
                      Utf8Case{"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      Utf8Case{"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD"},
                      Utf8Case{"surrogate", "\xED\xA0\x80", U"\uFFFD"},
                      Utf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
                      Utf8Case{"truncated at the end", "ok\xE4\xB8", U"ok\uFFFD"},
                      Utf8Case{"lead byte cut by ASCII", "\xE4x", U"\uFFFDx"},
                      Utf8Case{"0xFF", "\xFF\xFE", U"\uFFFD\uFFFD"}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(Utf8, EncodeRoundTripsValidText) {
    const std::string s = "游客登录 1.5万 ♠♥ ALLIN \xF0\x9F\x82\xA1";
    EXPECT_EQ(encodeUtf8(decodeUtf8(s)), s);
}

}  // namespace
}  // namespace eng
