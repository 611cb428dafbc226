// The chat's text rules without a screen: reading a voice text from the network, wrapping a text
// to a width, and how long a bubble stays.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/games/dz/table/chat/ChatBubble.h"
#include "app/games/dz/table/chat/ChatTextWrap.h"
#include "app/games/dz/table/chat/ChatVoiceText.h"
#include "engine/Font.h"

namespace felt {
namespace {

// Checks three pure text helpers of the chat with tables of inputs and expected results.
// ChatVoiceText must split a voice text into address, name and seconds or refuse it whole,
// ChatTextWrap must break lines by a measuring function handed to it, and ChatBubble must shorten
// a text and work out its time on screen. The wrapping cases use made-up character widths, so
// their results do not depend on a font.
struct VoiceCase {
    const char* what;
    std::string text;
    std::optional<ChatVoiceText> expected;
};
std::ostream& operator<<(std::ostream& os, const VoiceCase& c) { return os << c.what; }

class VoiceTextTest : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceTextTest, ReadsOnlyAWellFormedTextAndNeverPastItsEnd) {
    const auto& c = GetParam();
    const auto got = ChatVoiceText::parse(c.text);
    // Stops the test when only one side has a value; after the return below, both can be
    // dereferenced.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) return;
    EXPECT_EQ(got->address, c.expected->address);
    EXPECT_EQ(got->name, c.expected->name);
    EXPECT_EQ(got->seconds, c.expected->seconds);
}

// The address ends at the '|', the name at the '#' after it, and the rest must be digits only:
// "a|n#2#3" fails because "2#3" is no number. An empty address is accepted but an empty name is
// not, nor is one with path parts. 601 seconds is over the limit, and the twenty-digit number must
// be refused rather than overflow.
INSTANTIATE_TEST_SUITE_P(
    Texts, VoiceTextTest,
    ::testing::Values(
        VoiceCase{"as the upload makes it", "felt-voice:1766_1ab|1766_1ab#7", ChatVoiceText{"felt-voice:1766_1ab", "1766_1ab", 7}},
        VoiceCase{"no address part", "|n#2", ChatVoiceText{"", "n", 2}},
        VoiceCase{"a second '#' is not a number", "a|n#2#3", std::nullopt},
        VoiceCase{"no '|'", "felt-voice:x#3", std::nullopt},
        VoiceCase{"no '#'", "felt-voice:x|name", std::nullopt},
        VoiceCase{"'#' only before the '|'", "a#3|name", std::nullopt},
        VoiceCase{"ends at the '#'", "a|name#", std::nullopt},
        VoiceCase{"a path for a name", "a|../../etc/passwd#3", std::nullopt},
        VoiceCase{"an empty name", "a|#3", std::nullopt},
        VoiceCase{"seconds not digits", "a|name#-3", std::nullopt},
        VoiceCase{"seconds past any recording", "a|name#601", std::nullopt},
        VoiceCase{"seconds too long to read", "a|name#99999999999999999999", std::nullopt},
        VoiceCase{"zero seconds", "a|name#0", ChatVoiceText{"a", "name", 0}}));

// A plain test beside the parameterised ones, which run under the name Texts/VoiceTextTest.
TEST(VoiceTextTest, AJoinedUploadReadsBackAndItsSecondsShowAsTheRowsShowThem) {
    const std::string fileId = "1766_2cd#12";
    EXPECT_EQ(ChatVoiceText::nameOfFileId(fileId), "1766_2cd");
    EXPECT_EQ(ChatVoiceText::nameOfFileId("no-hash"), "");
    // The file id already carries name and seconds, so an address and an id are enough to make a
    // complete voice text.
    const auto v = ChatVoiceText::parse(ChatVoiceText::join("felt-voice:q", fileId));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name, "1766_2cd");
    EXPECT_EQ(ChatVoiceText::secondsLabel(v->seconds), "12''");
}

// Latin 10 wide, everything else 20, each call counted.
struct CountingAdvance {
    // A pointer, so that copies of this functor made while it is passed along still add to the
    // caller's one counter.
    int* calls;
    float operator()(char32_t c) const {
        ++*calls;
        return c < 0x80 ? 10.0f : 20.0f;
    }
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct WrapCase {
    const char* what;
    std::string text;
    float width;
    std::string expected;
};
std::ostream& operator<<(std::ostream& os, const WrapCase& c) { return os << c.what; }

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksBetweenCharactersKeepingEveryOneAndMeasuringEachOnce) {
    const auto& c = GetParam();
    int calls = 0;
    const std::string got = ChatTextWrap::wrap(c.text, c.width, CountingAdvance{&calls});
    EXPECT_EQ(got, c.expected);
    int newlines = 0;
    // Line breaks in the input are not measured, so they are taken off the expected number of
    // calls: "abc\ndef" has seven characters and needs six.
    for (char32_t ch : eng::decodeUtf8(c.text)) newlines += ch == U'\n';
    EXPECT_EQ(calls, static_cast<int>(eng::decodeUtf8(c.text).size()) - newlines)
        << "one measure per character, never the whole line again";
}

// At width 160, eight characters of 20 fill a line, so 30 give 8, 8, 8 and 6. In "ab你好cd" at 50
// the first line reaches 40 and 好 would make it 60, so the break comes before it. A character
// wider than the line must not leave an empty line ahead of itself. The literals with a following
// "b" are split because b is a hex digit and would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    ::testing::Values(
        WrapCase{"30 Chinese characters at 160: eight to a line", repeat("好", 30), 160,
                 repeat("好", 8) + "\n" + repeat("好", 8) + "\n" + repeat("好", 8) + "\n" + repeat("好", 6)},
        WrapCase{"mixed scripts", "ab你好cd", 50, "ab你\n好cd"},
        WrapCase{"fits", "hello", 160, "hello"},
        WrapCase{"exactly the width stays on the line", repeat("x", 16), 160, repeat("x", 16)},
        WrapCase{"a character wider than the width gets its own line", "你好", 10, "你\n好"},
        WrapCase{"a line break in the text starts a line", "abc\ndef", 40, "abc\ndef"},
        WrapCase{"empty", "", 160, ""},
        WrapCase{"invalid bytes become one replacement each", std::string("a\xff\xc0") + "b", 160,
                 "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
        WrapCase{"a sequence cut at the end", std::string("ab\xe4\xbd"), 160, "ab\xEF\xBF\xBD"}));

TEST(ChatBubbleTextTest, ABubbleShowsOneLineOfAtMostItsLimitWhateverTheServerSent) {
    EXPECT_EQ(ChatBubble::bubbleText("你好\n朋友"), "你好 朋友");
    const std::string huge = repeat("好", 2000);
    const std::u32string shown = eng::decodeUtf8(ChatBubble::bubbleText(huge));
    // The size is counted in decoded characters, not bytes: MAX_CHARS of the text plus the
    // ellipsis.
    ASSERT_EQ(shown.size(), ChatBubble::MAX_CHARS + 1);
    EXPECT_EQ(shown.back(), U'\u2026');
    EXPECT_EQ(ChatBubble::bubbleText(std::string("a\xff")), "a\xEF\xBF\xBD");
}

TEST(ChatBubbleTimesTest, AFittingTextStaysFourSecondsALongOneWaitsThenScrollsItsLengthLessTheKeptPart) {
    struct Case {
        float width, view, seconds;
    };
    // Width 500 in a view of 200 waits 2 seconds, then scrolls 500 - 120 = 380 at 20 per second,
    // which takes 19. Width 241 in 240 scrolls 121, so being one unit too wide already raises the
    // time from 4 to 8.05 seconds. A text exactly as wide as the view still counts as fitting.
    for (const Case& c : {Case{120, 200, 4}, Case{200, 200, 4}, Case{500, 200, 2 + 19}, Case{241, 240, 2 + 121.0f / 20}})
        EXPECT_FLOAT_EQ(ChatBubble::textSeconds(c.width, c.view), c.seconds) << c.width << " in " << c.view;
}

}  // namespace
}  // namespace felt
