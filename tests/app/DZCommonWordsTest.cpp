/*
 * Checks the table of display texts against the list of keys below: each key is present, holds
 * either one text or a list of texts, and the table has nothing more. Format texts are checked
 * from two sides, by counting the placeholders in those that take arguments and by looking for a
 * stray percent sign in the other single texts. The remaining tests cover filling in arguments,
 * the errors for wrong keys or kinds, and texts whose spacing or distinctness the screens depend
 * on. The tests read static functions and share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "app/games/dz/common/DZCommonWords.h"
#include "engine/Guard.h"

namespace felt {
namespace {

// Every key the screens read.
const char* const KEYS[] = {
    "GLOBALE_DZ_RANK_PROFIT_PROMPT",
    "GLOBAL_DZ_ACCOUNT_CODE_NULL",
    "GLOBAL_DZ_ALLIN",
    "GLOBAL_DZ_AUTOCHECK",
    "GLOBAL_DZ_BANKRUPT_HAVE_TIMES_1",
    "GLOBAL_DZ_BANKRUPT_HAVE_TIMES_2",
    "GLOBAL_DZ_BANKRUPT_NO_TIMES",
    "GLOBAL_DZ_BUYFAIL",
    "GLOBAL_DZ_BUYSUCCESS",
    "GLOBAL_DZ_BUY_CHIPS",
    "GLOBAL_DZ_BUY_CHIPS_FAILED",
    "GLOBAL_DZ_BUY_CHIPS_SUCCESS",
    "GLOBAL_DZ_CANCEL_BTN",
    "GLOBAL_DZ_CANCEL_BTN_KNOW",
    "GLOBAL_DZ_CANCEL_BTN_THINK",
    "GLOBAL_DZ_CHANGENAME_ERROR",
    "GLOBAL_DZ_CHANGENAME_SUCCESS",
    "GLOBAL_DZ_CHECKORFOLD",
    "GLOBAL_DZ_CODE_ERROR",
    "GLOBAL_DZ_COMMON_GAME_MONEY",
    "GLOBAL_DZ_COMMON_TAKEN_MONEY",
    "GLOBAL_DZ_COMMON_WAN",
    "GLOBAL_DZ_COMMON_YI",
    "GLOBAL_DZ_COMMON_YUAN",
    "GLOBAL_DZ_COMPE_PIECES",
    "GLOBAL_DZ_DAY",
    "GLOBAL_DZ_DZSV_NOT_ENOUGH_MONEY",
    "GLOBAL_DZ_EXITWARING",
    "GLOBAL_DZ_FLUSH",
    "GLOBAL_DZ_FOLLOW",
    "GLOBAL_DZ_FOLLOWANY",
    "GLOBAL_DZ_FOUR_OF_A_KIND",
    "GLOBAL_DZ_FREE",
    "GLOBAL_DZ_FULL_HOUSE",
    "GLOBAL_DZ_FUNCTION_NOT_READY_YET",
    "GLOBAL_DZ_FUNCTION_NOT_READY_YET_FRIENDS",
    "GLOBAL_DZ_FUNCTION_NOT_READY_YET_VIP",
    "GLOBAL_DZ_GUIDE_ALL_PATTERNS_CONTINUE",
    "GLOBAL_DZ_GUIDE_ALL_PATTERNS_DETAILS",
    "GLOBAL_DZ_GUIDE_ALL_PATTERNS_PROMPT",
    "GLOBAL_DZ_GUIDE_DEAL_CONTINUE",
    "GLOBAL_DZ_GUIDE_DEAL_FIRST_CARDS_PROMPT",
    "GLOBAL_DZ_GUIDE_DEAL_PUBLIC_CARDS_PROMPT",
    "GLOBAL_DZ_GUIDE_END_PROMPT",
    "GLOBAL_DZ_GUIDE_FIND_MAX_PATTERNS_PROMPT",
    "GLOBAL_DZ_GUIDE_HAND_CARD",
    "GLOBAL_DZ_GUIDE_MOCK_GAME_PROMPT",
    "GLOBAL_DZ_GUIDE_PLAYER_A",
    "GLOBAL_DZ_GUIDE_PLAYER_B",
    "GLOBAL_DZ_GUIDE_PLAYER_NAME",
    "GLOBAL_DZ_GUIDE_PUBLIC_CARD",
    "GLOBAL_DZ_GUIDE_SKIP_GUIDE_PROMPT",
    "GLOBAL_DZ_GUIDE_START_GUIDE_PROMPT",
    "GLOBAL_DZ_GUIDE_WIN_JUDGEMENT_PROMPT",
    "GLOBAL_DZ_HIGH_CARD",
    "GLOBAL_DZ_HOUR_1",
    "GLOBAL_DZ_ITEMUSE_HAVESE",
    "GLOBAL_DZ_LOGIN_FAILED",
    "GLOBAL_DZ_LOGIN_GAME_FAILED",
    "GLOBAL_DZ_LOGIN_NET_ERROR",
    "GLOBAL_DZ_LOGIN_HALL_FAILED",
    "GLOBAL_DZ_LOGIN_NOT_CONNECTED",
    "GLOBAL_DZ_LOGIN_NO_SERVER",
    "GLOBAL_DZ_ROOM_LIST_TIMEOUT",
    "GLOBAL_DZ_ROOM_SEARCH_INVALID",
    "GLOBAL_DZ_MATCH_BTN_CONTINUE",
    "GLOBAL_DZ_MATCH_BTN_IGNORE",
    "GLOBAL_DZ_MATCH_BTN_IMMEDIATE_ENTER",
    "GLOBAL_DZ_MATCH_BTN_QUIT",
    "GLOBAL_DZ_MATCH_ENTER_TIPS",
    "GLOBAL_DZ_MATCH_MERGE_TABLE",
    "GLOBAL_DZ_MATCH_QUIT",
    "GLOBAL_DZ_MATCH_READY",
    "GLOBAL_DZ_MATCH_START_ENDTIME",
    "GLOBAL_DZ_MINUTE",
    "GLOBAL_DZ_MINUTE_1",
    "GLOBAL_DZ_MONTH",
    "GLOBAL_DZ_MONTH_DAY",
    "GLOBAL_DZ_MTT_BACK_HALL",
    "GLOBAL_DZ_MTT_CONTACTUSER_END",
    "GLOBAL_DZ_MTT_CONTACTUSER_PART",
    "GLOBAL_DZ_MTT_DISTANCE_START",
    "GLOBAL_DZ_MTT_FILL_USERINFO",
    "GLOBAL_DZ_MTT_LOSE_RESULT",
    "GLOBAL_DZ_MTT_MATCH_IS_RUNNING",
    "GLOBAL_DZ_MTT_REWARD",
    "GLOBAL_DZ_MTT_SIGN_IN_BTN",
    "GLOBAL_DZ_MTT_SIGN_OPEN_TIME",
    "GLOBAL_DZ_MTT_SIGN_OUT_BTN",
    "GLOBAL_DZ_MTT_SIGN_OUT_FAILED",
    "GLOBAL_DZ_MTT_SIGN_OUT_OK_BTN",
    "GLOBAL_DZ_MTT_SIGN_OUT_TIPS",
    "GLOBAL_DZ_MTT_SIGN_UP_FAILED",
    "GLOBAL_DZ_MTT_SIGN_UP_FAILED_MAXPLAYER",
    "GLOBAL_DZ_MTT_SIGN_UP_FAILED_NOT_ENOUGH_MONEY",
    "GLOBAL_DZ_MTT_SIGN_UP_FAILED_WRONG_TIME",
    "GLOBAL_DZ_MTT_SIGN_UP_NOT_OPEN",
    "GLOBAL_DZ_MTT_SIGN_UP_SUCCESS",
    "GLOBAL_DZ_MTT_SIGN_UP_TIPS",
    "GLOBAL_DZ_MTT_STAY_VIEW",
    "GLOBAL_DZ_MTT_WIN_RESULT",
    "GLOBAL_DZ_NOITEMS",
    "GLOBAL_DZ_NOTHING",
    "GLOBAL_DZ_NO_MONEY_STANDUP",
    "GLOBAL_DZ_OFFLINE",
    "GLOBAL_DZ_OFFLINE_RECONNECT_CONTENT",
    "GLOBAL_DZ_OFFLINE_RECONNECT_QUITGAME_BTN",
    "GLOBAL_DZ_OFFLINE_RECONNECT_RECONNECT_BTN",
    "GLOBAL_DZ_OFFLINE_RECONNECT_TIP",
    "GLOBAL_DZ_OK_BUTTON",
    "GLOBAL_DZ_OK_BUY_BTN",
    "GLOBAL_DZ_ONE_PAIR",
    "GLOBAL_DZ_ONLINE",
    "GLOBAL_DZ_ONLY_VIEW",
    "GLOBAL_DZ_PAY_FAIL",
    "GLOBAL_DZ_PAY_SUCCESS",
    "GLOBAL_DZ_PLAYING",
    "GLOBAL_DZ_QUIT_PLAY",
    "GLOBAL_DZ_RANK_NOT_IN_RANK",
    "GLOBAL_DZ_RETRY_BTN",
    "GLOBAL_DZ_ROYAL_FLUSH",
    "GLOBAL_DZ_SECOND",
    "GLOBAL_DZ_SHOP_BTN",
    "GLOBAL_DZ_SNG_QUIT",
    "GLOBAL_DZ_SNG_WAIT",
    "GLOBAL_DZ_STRAIGHT",
    "GLOBAL_DZ_STRAIGHT_FLUSH",
    "GLOBAL_DZ_SYS_BEGIEN",
    "GLOBAL_DZ_SYS_GOLD",
    "GLOBAL_DZ_TABLE_BLIND",
    "GLOBAL_DZ_THREE_OF_A_KIND",
    "GLOBAL_DZ_TODAY",
    "GLOBAL_DZ_TOMORROW",
    "GLOBAL_DZ_TV_NOT_ENOUGH_MONEY",
    "GLOBAL_DZ_TWO_PAIRS",
    "GLOBAL_DZ_TWO_ROUND_TIMEOUT",
    "GLOBAL_DZ_UP_BLIND",
    "GLOBAL_DZ_USEITEM_FAIL",
    "GLOBAL_DZ_USEITEM_SUCCESS",
    "GLOBAL_DZ_USEREALGOODS_SUCCESS",
    "GLOBAL_DZ_USE_PIECES",
};

// Presence of each key plus equal sizes makes the two sets the same, provided the list above has
// no duplicates; a key entered twice there would make the sizes differ. A new text therefore needs
// an entry in both places.
TEST(DZCommonWords, EveryKeyTheScreensReadHasAText) {
    // These three keys hold lists and must be read with getList, because get throws for them. A
    // further list key has to be added here, or the loop below would end in an exception.
    std::set<std::string_view> lists = {"GLOBAL_DZ_GUIDE_ALL_PATTERNS_DETAILS", "GLOBAL_DZ_GUIDE_MOCK_GAME_PROMPT",
                                        "GLOBAL_DZ_GUIDE_PLAYER_NAME"};
    for (const char* key : KEYS) {
        // A fatal check, since reading an absent key throws and would hide which key was at fault.
        ASSERT_TRUE(DZCommonWords::has(key)) << key;
        if (lists.count(key)) {
            // This passes for a list without entries; the exact sizes are pinned by the next test.
            for (const auto& entry : DZCommonWords::getList(key)) EXPECT_FALSE(entry.empty()) << key;
        } else {
            EXPECT_FALSE(DZCommonWords::get(key).empty()) << key;
        }
    }
    EXPECT_EQ(DZCommonWords::table().size(), std::size(KEYS)) << "no key beyond those the screens read";
}

// The counts are exact, so adding or dropping an entry in one of these lists has to be matched
// here.
TEST(DZCommonWords, ListsHoldTheirCounts) {
    EXPECT_EQ(DZCommonWords::getList("GLOBAL_DZ_GUIDE_ALL_PATTERNS_DETAILS").size(), 10u);
    EXPECT_EQ(DZCommonWords::getList("GLOBAL_DZ_GUIDE_MOCK_GAME_PROMPT").size(), 11u);
    EXPECT_EQ(DZCommonWords::getList("GLOBAL_DZ_GUIDE_PLAYER_NAME").size(), 4u);
}

// One format text and the number of arguments it takes. An escaped percent sign does not count as
// a placeholder.
struct FormatCase {
    const char* key;
    size_t placeholders;
};

// Lets a failing case be reported by its key instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const FormatCase& c) { return os << c.key; }

class FormatTextTest : public ::testing::TestWithParam<FormatCase> {};

// The count must agree with the number of arguments callers pass: one too few makes filling throw,
// while a surplus argument is dropped without notice.
TEST_P(FormatTextTest, HoldsItsPlaceholders) {
    const auto& c = GetParam();
    EXPECT_EQ(DZCommonWords::placeholderCount(DZCommonWords::get(c.key)), c.placeholders);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTextTest,
    ::testing::Values(FormatCase{"GLOBAL_DZ_BUYFAIL", 1}, FormatCase{"GLOBAL_DZ_BUYSUCCESS", 1},
                      FormatCase{"GLOBAL_DZ_BUY_CHIPS_SUCCESS", 1}, FormatCase{"GLOBAL_DZ_DZSV_NOT_ENOUGH_MONEY", 1},
                      FormatCase{"GLOBAL_DZ_FOLLOW", 1}, FormatCase{"GLOBAL_DZ_TABLE_BLIND", 2},
                      FormatCase{"GLOBAL_DZ_MATCH_ENTER_TIPS", 1}, FormatCase{"GLOBAL_DZ_MTT_SIGN_OPEN_TIME", 1},
                      FormatCase{"GLOBAL_DZ_MONTH_DAY", 2}, FormatCase{"GLOBAL_DZ_UP_BLIND", 2},
                      FormatCase{"GLOBAL_DZ_MATCH_START_ENDTIME", 1}, FormatCase{"GLOBAL_DZ_MTT_WIN_RESULT", 2},
                      FormatCase{"GLOBAL_DZ_MTT_LOSE_RESULT", 1}));

// The counterpart of the placeholder counts above, and its set names the same keys as those cases.
// A text that gains a placeholder belongs in both places.
TEST(DZCommonWords, OnlyTheFormatsHoldPlaceholders) {
    const std::set<std::string_view> formats = {
        "GLOBAL_DZ_BUYFAIL", "GLOBAL_DZ_BUYSUCCESS", "GLOBAL_DZ_BUY_CHIPS_SUCCESS", "GLOBAL_DZ_DZSV_NOT_ENOUGH_MONEY",
        "GLOBAL_DZ_FOLLOW", "GLOBAL_DZ_TABLE_BLIND", "GLOBAL_DZ_MATCH_ENTER_TIPS", "GLOBAL_DZ_MTT_SIGN_OPEN_TIME",
        "GLOBAL_DZ_MONTH_DAY", "GLOBAL_DZ_UP_BLIND", "GLOBAL_DZ_MATCH_START_ENDTIME", "GLOBAL_DZ_MTT_WIN_RESULT",
        "GLOBAL_DZ_MTT_LOSE_RESULT"};
    for (const auto& [key, value] : DZCommonWords::table()) {
        if (formats.count(key)) continue;
        const std::string* text = std::get_if<std::string>(&value);
        // A list value gives a null pointer here and is passed over, so this rule covers single
        // texts alone.
        if (!text) continue;
        // Even a doubled percent sign is refused, because a text shown without being filled in
        // would display both characters.
        EXPECT_EQ(text->find('%'), std::string::npos) << key << " would be misread as a format";
    }
}

TEST(DZCommonWords, FormatsTakeTheirArgumentsInOrder) {
    // Comparing the whole result also fixes the words around the argument, not just its place.
    EXPECT_EQ(DZCommonWords::format("GLOBAL_DZ_FOLLOW", {"1.5万"}), "跟注1.5万");
    std::string blind = DZCommonWords::format("GLOBAL_DZ_TABLE_BLIND", {"10", "20"});
    EXPECT_LT(blind.find("10"), blind.find("20")) << "small blind first";
    // The bracketed markers cannot be mistaken for wording of the text itself, so their positions
    // show which argument went where.
    std::string win = DZCommonWords::format("GLOBAL_DZ_MTT_WIN_RESULT", {"<place>", "<prizes>"});
    EXPECT_LT(win.find("<place>"), win.find("<prizes>"));
    std::string date = DZCommonWords::format("GLOBAL_DZ_MONTH_DAY", {"12", "27"});
    EXPECT_EQ(date, "12月27日");
}

// Arguments are used up from left to right. Two placeholders with one argument throw instead of
// leaving a gap, and with one placeholder and two arguments the second is ignored. A doubled
// percent sign becomes a single one and uses no argument, so "100%% %s" filled with x gives "100%
// x".
TEST(DZCommonWords, FillRejectsMissingArgumentsAndIgnoresExtraOnes) {
    EXPECT_THROW(DZCommonWords::fill("%s/%s", {"1"}), eng::Error);
    EXPECT_EQ(DZCommonWords::fill("%s", {"a", "b"}), "a");
    EXPECT_EQ(DZCommonWords::fill("100%% %s", {"x"}), "100% x");
    EXPECT_EQ(DZCommonWords::placeholderCount("100%% %s%s"), 2u);
}

// Asking for a text that is absent or is a list throws, and so does asking for a list where a text
// is stored. For an unknown key find gives null instead, which suits callers that want to test
// first.
TEST(DZCommonWords, UnknownKeysAndWrongKindsThrow) {
    EXPECT_THROW(DZCommonWords::get("GLOBAL_DZ_NO_SUCH_KEY"), eng::Error);
    EXPECT_THROW(DZCommonWords::get("GLOBAL_DZ_GUIDE_PLAYER_NAME"), eng::Error) << "a list is no text";
    EXPECT_THROW(DZCommonWords::getList("GLOBAL_DZ_OK_BUTTON"), eng::Error);
    EXPECT_EQ(DZCommonWords::find("GLOBAL_DZ_NO_SUCH_KEY"), nullptr);
}

// The amount goes between the two relief texts; each brings its own space.
TEST(DZCommonWords, ReliefTextsCarryTheSpacesAroundTheAmount) {
    const std::string& before = DZCommonWords::get("GLOBAL_DZ_BANKRUPT_HAVE_TIMES_1");
    const std::string& after = DZCommonWords::get("GLOBAL_DZ_BANKRUPT_HAVE_TIMES_2");
    EXPECT_EQ(before.back(), ' ');
    // Exactly one space is wanted on each side, so that joining the first text, an amount such as
    // 500 and the second text leaves neither a double gap nor none. Looking at the last but one
    // character needs a text of at least two characters.
    EXPECT_NE(before[before.size() - 2], ' ');
    EXPECT_EQ(after.front(), ' ');
    EXPECT_NE(after[1], ' ');
}

// The keys run from the strongest hand to the weakest. A set keeps equal texts once, so two hands
// sharing a name would leave nine entries instead of ten.
TEST(DZCommonWords, HandNamesInHandTypeOrderAreDistinct) {
    const char* order[] = {"GLOBAL_DZ_ROYAL_FLUSH", "GLOBAL_DZ_STRAIGHT_FLUSH", "GLOBAL_DZ_FOUR_OF_A_KIND",
                           "GLOBAL_DZ_FULL_HOUSE",  "GLOBAL_DZ_FLUSH",          "GLOBAL_DZ_STRAIGHT",
                           "GLOBAL_DZ_THREE_OF_A_KIND", "GLOBAL_DZ_TWO_PAIRS",  "GLOBAL_DZ_ONE_PAIR",
                           "GLOBAL_DZ_HIGH_CARD"};
    std::set<std::string> names;
    for (const char* k : order) names.insert(DZCommonWords::get(k));
    EXPECT_EQ(names.size(), 10u);
}

}  // namespace
}  // namespace felt
