// The blind levels on the tournament clock and the prizes by finishing place.
#include <gtest/gtest.h>

#include "BlindSchedule.h"
#include "Payouts.h"

namespace felt::dealer::test {
namespace {

// A rise belongs to the new level: at 60 s the level is already 1 with a full 60 s to go, while
// 59.5 s still gives level 0 with 0.5 s left. At 150 s two levels are used up and 30 s of the
// third remain.
TEST(BlindSchedule, TheLevelAndTheTimeToTheNextRiseFollowTheClockAndTheLastLevelHolds) {
    const auto b = BlindSchedule::rising({10, 20}, 60);
    // Taken from the schedule, so the closing cases stay on its final boundary however many levels
    // it builds.
    const size_t last = b.levels().size() - 1;
    struct Case {
        double elapsed;
        size_t level;
        double untilRise;  // negative: no rise to come
    } cases[] = {
        {0, 0, 60}, {59.5, 0, 0.5}, {60, 1, 60}, {61, 1, 59}, {150, 2, 30},
        {60.0 * static_cast<double>(last) - 1, last - 1, 1}, {60.0 * static_cast<double>(last), last, -1}, {1e6, last, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.levelAt(c.elapsed), c.level) << c.elapsed;
        EXPECT_DOUBLE_EQ(b.untilRise(c.elapsed), c.untilRise) << c.elapsed;
    }
}

// Doubling the small blind must give the big blind exactly, so an odd big blind at any level fails
// here, as does a level that repeats the one before.
TEST(BlindSchedule, BlindsClimbFromTheFirstLevelWithTheSmallBlindHalfTheBig) {
    const auto b = BlindSchedule::rising({10, 20}, 30);
    ASSERT_GE(b.levels().size(), 10u);
    EXPECT_EQ(b.levels()[0].blinds.big, 20);
    EXPECT_EQ(b.levels()[1].blinds.big, 30);
    EXPECT_EQ(b.levels()[3].blinds.big, 60);
    for (size_t i = 0; i < b.levels().size(); ++i) {
        const auto& l = b.levels()[i];
        EXPECT_EQ(l.blinds.small * 2, l.blinds.big) << i;
        EXPECT_DOUBLE_EQ(l.seconds, 30);
        if (i > 0) {
            EXPECT_GT(l.blinds.big, b.levels()[i - 1].blinds.big) << i;
        }
    }
}

// Of 1001 chips, 30 and 20 percent round down to 300 and 200, and the first place takes the
// remaining 501, so the shares still add up to the pool.
TEST(Payouts, APoolSplitsByPercentWithTheRoundingToTheFirstAndRangesCoverTheirPlaces) {
    struct Case {
        int64_t pool;
        std::vector<int> percents;
        std::vector<int64_t> byPlace;  // places 1, 2, ...; one past the last pays nothing
    } cases[] = {
        {9000, {50, 30, 20}, {4500, 2700, 1800, 0}},
        {1001, {50, 30, 20}, {501, 300, 200, 0}},
        {7, {100}, {7, 0}},
    };
    for (const auto& c : cases) {
        const auto p = Payouts::split(c.pool, c.percents);
        for (size_t i = 0; i < c.byPlace.size(); ++i) EXPECT_EQ(p.chipsFor(static_cast<int>(i) + 1), c.byPlace[i]) << c.pool << " place " << i + 1;
        EXPECT_EQ(p.total(), c.pool);
    }
    // The second number is how many places an entry covers, not the last place: {4, 3, 1000} pays
    // places 4, 5 and 6. Place 3 falls in a gap, and 0 and 7 lie outside, so all three pay
    // nothing. The total counts each covered place: 8000 + 5000 + 3 * 1000 = 16000.
    const Payouts fixed({{1, 1, 8000, "冠军奖杯"}, {2, 1, 5000, ""}, {4, 3, 1000, ""}});
    const int64_t expect[] = {0, 8000, 5000, 0, 1000, 1000, 1000, 0};
    for (int place = 0; place < 8; ++place) EXPECT_EQ(fixed.chipsFor(place), expect[place]) << place;
    ASSERT_NE(fixed.of(1), nullptr);
    EXPECT_EQ(fixed.of(1)->named, "冠军奖杯");
    EXPECT_EQ(fixed.of(3), nullptr);
    EXPECT_EQ(fixed.total(), 16000);
}

}  // namespace
}  // namespace felt::dealer::test
