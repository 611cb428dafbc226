// The lobbies' rules that need no screen: the date line, the fee, the button by phase, the list
// order, the start countdown words.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/games/dz/mtt/DZMTTMainScene.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "app/games/dz/mtt/DZMTTOneItem.h"
#include "app/games/dz/mtt/DZMatchTableView.h"
#include "app/games/dz/sng/DZSNGOneItem.h"

namespace felt {
namespace {

// Server seconds of a local time today (day 0) or on a later day.
int64_t localAt(int day, int hour, int minute, int second = 0) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The day may run past the end of the month here, such as 31 + 1: mktime normalizes it into
    // the next month, so callers can add days freely.
    tm.tm_mday += day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative flag makes mktime work out daylight saving for the target date. Keeping today's
    // flag could shift a later day's time by an hour when the clocks change in between.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

TEST(MTTRowRulesTest, DateLineByTimeLeftAndLocalDay) {
    struct Case {
        const char* name;
        int64_t start, now;
        DZMTTOneItem::DateKind kind;
        const char *date, *time;
    };
    // At 23:50 a start at 00:30 is only 40 minutes off yet on the next local day, which shows that
    // TOMORROW goes by the calendar and not by 24 hours.
    const int64_t t = localAt(0, 23, 50);
    // Time left is judged before the day: t + 600 falls on tomorrow's midnight but is still
    // TEN_MINUTE. Both ends of that window count, 600 and 0 seconds. Inside it the time text is a
    // countdown, so 00:21 to 00:30 gives "09:00"; outside it is the clock time of the start. A
    // null date stands for the month and day, which depend on the day the test runs.
    const Case cases[] = {
        {"tomorrow 00:30 seen at 23:50", localAt(1, 0, 30), t, DZMTTOneItem::TOMORROW, "明天", "00:30"},
        {"00:30 seen at 00:21", localAt(1, 0, 30), localAt(1, 0, 21), DZMTTOneItem::TEN_MINUTE, "距离开赛", "09:00"},
        {"exactly ten minutes", t + 600, t, DZMTTOneItem::TEN_MINUTE, "距离开赛", "10:00"},
        {"starts right now", t, t, DZMTTOneItem::TEN_MINUTE, "距离开赛", "00:00"},
        {"one second after the start", t, t + 1, DZMTTOneItem::INVALID, nullptr, "23:50"},
        {"later today", localAt(0, 21, 5), localAt(0, 8, 0), DZMTTOneItem::TODAY, "今天", "21:05"},
        {"in three days", localAt(3, 9, 0), t, DZMTTOneItem::MORE_THAN_ONE_DAY, nullptr, "09:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DZMTTOneItem::dateKind(c.start, c.now), c.kind);
        const auto [date, time] = DZMTTOneItem::dateTexts(c.start, c.now);
        if (c.date) {
            EXPECT_EQ(date, c.date);
        } else {
            // The month and day of the start.
            const std::time_t s = static_cast<std::time_t>(c.start);
            std::tm tm{};
            localtime_r(&s, &tm);
            // tm_mon counts from zero, hence the + 1; neither number is padded.
            EXPECT_EQ(date, std::to_string(tm.tm_mon + 1) + "月" + std::to_string(tm.tm_mday) + "日");
        }
        EXPECT_EQ(time, c.time);
    }
}

TEST(MTTRowRulesTest, FeeAmounts) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    // 10000 itself stays in plain digits while 12345 is shortened, but 100000000 already takes the
    // larger unit. Whole multiples show two zeros, as in "2.00万", where 15000 shows a single
    // decimal.
    for (const Case c : {Case{0, "免费"}, Case{9999, "9999"}, Case{10000, "10000"}, Case{15000, "1.5万"},
                         Case{20000, "2.00万"}, Case{12345, "1.23万"}, Case{100000000, "1.00亿"},
                         Case{250000000, "2.5亿"}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(DZMTTOneItem::feeAmountText(c.amount), c.text);
    }
}

TEST(MTTRowRulesTest, ButtonFollowsThePhaseAndTheState) {
    struct Case {
        const char* name;
        int64_t state, now;
        DZMTTOneItem::BtnState button;
    };
    const int64_t open = 1000, start = 5000;
    // The phase is decided first, then the state within it: state 1 gives no sign-in before the
    // opening, and state 2 no entry once started. Each boundary belongs to the later phase. With
    // the start at 5000, a signed-up player can still sign out at 4399 and enters from 4400.
    for (const Case c : {Case{"sign-up not open", 1, open - 1, DZMTTOneItem::DEFULT},
                         Case{"open, not signed up (0)", 0, open, DZMTTOneItem::SIGN_IN},
                         Case{"open, not signed up (1)", 1, start - 1, DZMTTOneItem::SIGN_IN},
                         Case{"signed up 601 s before", 2, start - 601, DZMTTOneItem::SIGN_OUT},
                         Case{"signed up 600 s before", 2, start - 600, DZMTTOneItem::ENTER_MATCH},
                         Case{"unknown state while open", 4, open + 10, DZMTTOneItem::DEFULT},
                         Case{"started, over", 6, start, DZMTTOneItem::SHOW_RESULT},
                         Case{"started, signed up", 2, start, DZMTTOneItem::DEFULT}}) {
        SCOPED_TRACE(c.name);
        DZMatchInfo m;
        m.state = c.state;
        m.startSignTime = open;
        m.startTime = start;
        EXPECT_EQ(DZMTTOneItem::buttonState(m, c.now), c.button);
    }
}

TEST(MTTRowRulesTest, SignUpWindowLength) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // A part that is zero is left out, and under a minute nothing remains: 5400 is one hour plus
    // 1800 seconds, so both parts show.
    for (const Case c : {Case{7200, "2小时"}, Case{5400, "1小时30分钟"}, Case{1800, "30分钟"}, Case{59, ""}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DZMTTOneItem::signWindowText(c.seconds), c.text);
    }
}

TEST(MTTLobbyRulesTest, LevelThenOpenBeforeNotYetOpenBeforeStartedThenStart) {
    const int64_t now = 10000;
    auto m = [](int64_t id, int64_t level, int64_t open, int64_t start) {
        DZMatchInfo r;
        r.matchID = id;
        r.level = level;
        r.startSignTime = open;
        r.startTime = start;
        return r;
    };
    std::vector<DZMatchInfo> list = {
        m(1, 1, 9000, 20000),   // open, level 1
        m(2, 1, 12000, 15000),  // not yet open, starts sooner
        m(3, 1, 9000, 30000),   // open, starts later
        m(4, 1, 100, 9000),     // started
        m(5, 2, 12000, 50000),  // higher level first whatever its phase
    };
    DZMTTMainScene::sortList(list, now);
    std::vector<int64_t> ids;
    for (const auto& r : list) ids.push_back(r.matchID);
    // Match 2 starts at 15000, before 1 and 3, but its sign-up opens only at 12000, so it comes
    // after them. Match 4 has the earliest start of all and still goes last in its level.
    EXPECT_EQ(ids, (std::vector<int64_t>{5, 1, 3, 2, 4}));
}

TEST(MatchTableRulesTest, StartCountdownWords) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // From 60 seconds on the text begins with a line break and keeps zero seconds, unlike the
    // sign-up window's text.
    for (const Case c : {Case{59, "59秒"}, Case{60, "\n1分0秒"}, Case{65, "\n1分5秒"}, Case{600, "\n10分0秒"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DZMatchTableView::startCountdownText(c.seconds), c.text);
    }
}

TEST(SNGRowRulesTest, PrizeOfAPlaceTheMatchDoesNotHaveIsZero) {
    SNGMatchInfo info;
    // The only reward answers to place 0, so place 1 asks just past the end of the list.
    info.rewards = {{0, 8000, ""}};
    EXPECT_EQ(DZSNGOneItem::prizeAmount(info, 0), 8000);
    EXPECT_EQ(DZSNGOneItem::prizeAmount(info, 1), 0);
}

}  // namespace
}  // namespace felt
