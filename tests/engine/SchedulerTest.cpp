/*
 * Feeds hand-picked time steps to a Scheduler and compares how often callbacks ran with the
 * expected counts, so results depend on the steps alone and not on a clock. Addresses of local
 * ints stand in for targets, and the callbacks change locals captured by reference. The
 * parameterised cases cover interval, repeat and delay arithmetic; the single tests cover pausing,
 * ordering, replacement and changes made while an update is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scheduler.h"

namespace eng {
namespace {

// repeat counts the runs after the first, so 0 gives one run and 2 gives three. The steps go to
// update in order, one call each.
struct Case {
    const char* label;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<float> steps;
    int expectedRuns;
};

class TimerRuns : public ::testing::TestWithParam<Case> {};

TEST_P(TimerRuns, FireCountMatches) {
    const Case& c = GetParam();
    Scheduler s;
    int target = 0;
    int runs = 0;
    s.schedule([&](float) { ++runs; }, &target, c.interval, c.repeat, c.delay, false, "t");
    for (float dt : c.steps) s.update(dt);
    EXPECT_EQ(runs, c.expectedRuns) << c.label;
}

// Short frames: 100 steps of 0.016 s make 1.6 s, which holds 16 intervals of 0.1 s, so time past a
// due point must carry over. Restarting from zero at each run would need 7 frames per run and give
// only 14.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerRuns,
    ::testing::Values(
        Case{"every frame", 0, Scheduler::REPEAT_FOREVER, 0, {0.016f, 0.016f, 0.016f}, 3},
        Case{"interval not reached", 1.0f, Scheduler::REPEAT_FOREVER, 0, {0.5f, 0.49f}, 0},
        Case{"interval reached exactly", 1.0f, Scheduler::REPEAT_FOREVER, 0, {0.5f, 0.5f}, 1},
        Case{"short frames keep the long-run rate", 0.1f, Scheduler::REPEAT_FOREVER, 0,
             std::vector<float>(100, 0.016f), 16},
        Case{"a stall runs once, not in a burst", 0.1f, Scheduler::REPEAT_FOREVER, 0, {5.0f}, 1},
        Case{"once after delay", 0, 0, 2.0f, {1.0f, 0.99f, 0.02f, 5.0f}, 1},
        Case{"repeat 2 runs three times", 0.5f, 2, 0, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 3},
        Case{"delay then interval", 1.0f, Scheduler::REPEAT_FOREVER, 3.0f, {3.0f, 0.5f, 0.5f, 1.0f}, 3}),
    [](const auto& tp) {
        // Test names may hold only letters, digits and underscores. The cast is needed because
        // isalnum is undefined for negative char values.
        std::string n = tp.param.label;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Scheduler, HeartbeatOfAMinuteRunsOnAManualTimeline) {
    Scheduler s;
    int target = 0, beats = 0;
    s.schedule([&](float) { ++beats; }, &target, 60.0f, false, "heartbeat");
    for (int i = 0; i < 10 * 60 * 10; ++i) s.update(0.1f);  // ten minutes in 0.1 s polls
    EXPECT_EQ(beats, 10);
}

TEST(Scheduler, PausedTargetWaitsAndResumes) {
    Scheduler s;
    int a = 0, b = 0, runsA = 0, runsB = 0;
    s.schedule([&](float) { ++runsA; }, &a, 0, false, "x");
    s.schedule([&](float) { ++runsB; }, &b, 0, false, "x");
    s.pauseTarget(&a);
    s.update(0.1f);
    EXPECT_EQ(runsA, 0);
    EXPECT_EQ(runsB, 1);
    s.resumeTarget(&a);
    s.update(0.1f);
    EXPECT_EQ(runsA, 1);
}

TEST(Scheduler, UnscheduleDuringUpdateIsSafeAndFinal) {
    Scheduler s;
    int a = 0, b = 0, runsB = 0;
    // The killer is registered first and removes the victim within the same update, before the
    // victim's first turn, so even the first update must leave runsB at 0.
    s.schedule([&](float) { s.unscheduleAllForTarget(&b); }, &a, 0, false, "killer");
    s.schedule([&](float) { ++runsB; }, &b, 0, false, "victim");
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(runsB, 0);
    EXPECT_FALSE(s.isScheduled("victim", &b));
}

TEST(Scheduler, TimerScheduledInACallbackStartsNextUpdate) {
    Scheduler s;
    int a = 0, inner = 0;
    s.scheduleOnce([&](float) { s.schedule([&](float) { ++inner; }, &a, 0, false, "inner"); }, &a, 0, false, "outer");
    s.update(0.1f);
    EXPECT_EQ(inner, 0);
    s.update(0.1f);
    EXPECT_EQ(inner, 1);
}

TEST(Scheduler, ReschedulingAKeyReplacesIt) {
    Scheduler s;
    int a = 0, first = 0, second = 0;
    s.schedule([&](float) { ++first; }, &a, 0, false, "k");
    s.schedule([&](float) { ++second; }, &a, 0, false, "k");
    s.update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Scheduler, UpdatesRunByPriorityBeforeTimers) {
    Scheduler s;
    int a = 0, b = 0, c = 0;
    std::string order;
    // Registered in the reverse of the expected order, so "12t" cannot come from registration
    // order.
    s.schedule([&](float) { order += 't'; }, &c, 0, false, "t");
    s.scheduleUpdate([&](float) { order += '2'; }, &b, 2, false);
    s.scheduleUpdate([&](float) { order += '1'; }, &a, 1, false);
    s.update(0.1f);
    EXPECT_EQ(order, "12t");
}

TEST(Scheduler, AThrowingTimerDoesNotStopTheNext) {
    Scheduler s;
    int a = 0, b = 0, ran = 0;
    s.schedule([&](float) { throw std::runtime_error("boom"); }, &a, 0, false, "bad");
    s.schedule([&](float) { ++ran; }, &b, 0, false, "good");
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace eng
