#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"

namespace eng {
namespace {

struct FitCase {
    int w, h;
    ResolutionPolicy policy;
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, AspectChoosesThePolicy) {
    auto c = GetParam();
    EXPECT_EQ(choosePolicy(c.w, c.h), c.policy) << c.w << "x" << c.h;
}

INSTANTIATE_TEST_SUITE_P(Director, Fitting,
                         ::testing::Values(FitCase{1024, 768, ResolutionPolicy::FIXED_WIDTH},   // 1.333
                                           FitCase{1340, 1000, ResolutionPolicy::FIXED_WIDTH},  // exactly 1.34
                                           FitCase{1341, 1000, ResolutionPolicy::SHOW_ALL},
                                           FitCase{1280, 800, ResolutionPolicy::SHOW_ALL},     // 1.6
                                           FitCase{1088, 640, ResolutionPolicy::SHOW_ALL},     // exactly 1.7
                                           FitCase{1360, 799, ResolutionPolicy::FIXED_HEIGHT}, // just over 1.7
                                           FitCase{1920, 1080, ResolutionPolicy::FIXED_HEIGHT},// 1.778
                                           FitCase{2400, 1080, ResolutionPolicy::FIXED_HEIGHT}),
                         [](const auto& tp) { return std::to_string(tp.param.w) + "x" + std::to_string(tp.param.h); });

TEST(Fitting, VirtualKeysShowAllAtAnyRatio) {
    EXPECT_EQ(choosePolicy(2400, 1080, true), ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(choosePolicy(1024, 768, true), ResolutionPolicy::SHOW_ALL);
}

TEST(Fitting, ViewportOfEachMode) {
    const Size design{1136, 640};
    // Fixed height on a wide screen: full height, wider visible area, no bars.
    Viewport fh = computeViewport(design, 2400, 1080, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(fh.scale, 1080.0f / 640);
    EXPECT_NEAR(fh.visibleSize.width, 2400 * 640.0 / 1080, 1e-3);
    EXPECT_FLOAT_EQ(fh.visibleSize.height, 640);
    EXPECT_EQ(fh.offsetX, 0);
    // Between 1.7 and 1.775 fixed height shows somewhat less than the design width.
    Viewport narrow = computeViewport(design, 1740, 1000, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_LT(narrow.visibleSize.width, 1136);
    // Fixed width on 4:3: full width, taller visible area.
    Viewport fw = computeViewport(design, 1024, 768, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_FLOAT_EQ(fw.visibleSize.width, 1136);
    EXPECT_NEAR(fw.visibleSize.height, 768 * 1136.0 / 1024, 1e-3);
    // Show all on 16:10: letterboxed top and bottom, the whole design area visible.
    Viewport sa = computeViewport(design, 1280, 800, ResolutionPolicy::SHOW_ALL);
    EXPECT_FLOAT_EQ(sa.scale, 1280.0f / 1136);
    EXPECT_EQ(sa.offsetX, 0);
    EXPECT_NEAR(sa.offsetY, (800 - 640 * 1280.0 / 1136) / 2, 1e-3);
    EXPECT_EQ(sa.visibleSize, design);
}

}  // namespace
}  // namespace eng
