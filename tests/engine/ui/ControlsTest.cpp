/*
 * Exercises the slider, the check box and the loading bar through touches, pixels and computed
 * rectangles. The slider and check box fixtures create their images first, then the control, and
 * record its events, so a test can tell changes made by touch, which are reported, from changes
 * made by code, which are not. The loading bar takes no touches; its tests compare the pieces it
 * would draw and then sample the drawn result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"

namespace eng::test {
namespace {

// --- slider: a 200-unit bar from x 100 to 300 at y 300, starting at 10 %.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        solid("bar.png", 200, 10, GREY);
        // The thumb is 30 high on a bar 10 high, so it sticks out 10 units above and below;
        // several tests touch or sample it there.
        solid("ball.png", 20, 30, WHITE);
        slider = ui::Slider::create("bar.png", "ball.png");
        slider->loadProgressBarTexture("halves.png");
        slider->setPosition(200, 300);
        slider->setPercent(10);
        slider->addEventListener([this](ui::Slider* s, ui::Slider::EventType e) {
            if (e == ui::Slider::EventType::ON_PERCENTAGE_CHANGED) changes.push_back(s->getPercent());
        });
        scene->addChild(slider);
    }
    ui::SliderPtr slider;
    std::vector<int> changes;
};

struct TapCase {
    float x, y;
    int percent;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.x << "," << c.y << " -> " << c.percent; }

class SliderTap : public SliderTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SliderTap, ATapPutsTheThumbAtTheNearestPercent) {
    const auto& c = GetParam();
    tap({c.x, c.y});
    EXPECT_EQ(slider->getPercent(), c.percent);
    // The slider starts at 10, so an expected 10 means that nothing changed and no event may come,
    // whether the tap missed or hit the same value.
    if (c.percent == 10) EXPECT_TRUE(changes.empty());
    else EXPECT_EQ(changes, std::vector<int>{c.percent});
}

INSTANTIATE_TEST_SUITE_P(Positions, SliderTap,
                         ::testing::Values(TapCase{100, 300, 0}, TapCase{101, 296, 1}, TapCase{120, 300, 10},
                                           TapCase{150, 304, 25}, TapCase{200.9f, 300, 50},
                                           TapCase{201.1f, 300, 51}, TapCase{299, 300, 100},
                                           TapCase{300, 300, 100},
                                           // on the thumb (at 10 %) where it sticks out above the bar
                                           TapCase{124, 312, 12},
                                           // beyond the ends, away from the thumb: not on the slider
                                           TapCase{91, 300, 10}, TapCase{309, 300, 10}, TapCase{150, 312, 10}));

// Once pressed, the slider keeps the touch wherever it goes: only x counts, and it is clamped to
// the ends. The release sets a value too, (220 - 100) / 2 = 60, and 250.4 rounds to the 75 already
// shown, so it adds no event.
TEST_F(SliderTest, DraggingFollowsTheTouchBeyondBothEndsAndOffTheBar) {
    press({150, 300});
    EXPECT_TRUE(slider->isBallPressed());
    moveTo({250, 300});
    moveTo({250.4f, 300});  // same step: no event
    moveTo({500, 300});
    moveTo({-40, 500});
    moveTo({200, 500});
    release({220, 500});
    EXPECT_EQ(changes, (std::vector<int>{25, 75, 100, 0, 50, 60}));
    EXPECT_FALSE(slider->isBallPressed());
    // Off the bar to begin with: nothing.
    tap({200, 340});
    EXPECT_EQ(slider->getPercent(), 60);
}

TEST_F(SliderTest, CodeChangesFireNothingAndStepsFollowMaxPercent) {
    slider->setPercent(70);
    slider->setPercent(170);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setMaxPercent(10);
    // Lowering the maximum pulls the current value down with it, again without an event.
    EXPECT_EQ(slider->getPercent(), 10);
    EXPECT_TRUE(changes.empty());
    tap({100 + 200 * 0.34f, 300});  // nearest of 11 positions
    EXPECT_EQ(changes, std::vector<int>{3});
    tap({100 + 200 * 0.36f, 300});
    EXPECT_EQ(changes, (std::vector<int>{3, 4}));
    // In the slider's own coordinates: step 4 of 10 lies at 80, and the thumb's left edge is half
    // its width of 20 before that.
    EXPECT_FLOAT_EQ(slider->getBallRect().origin.x, 200 * 0.4f - 10);
}

TEST_F(SliderTest, DisabledSliderTakesNoTouchAndAVerticalOneReadsAlongItsLength) {
    slider->setEnabled(false);
    tap({150, 300});
    EXPECT_EQ(slider->getPercent(), 10);
    slider->setEnabled(true);
    // Turned a quarter anticlockwise: 0 at the bottom, 100 at the top.
    slider->setRotation(-90);
    // The bar now runs from y 200 to 400, so y 250 is 50 units along its 200.
    tap({200, 250});
    EXPECT_EQ(slider->getPercent(), 25);
    EXPECT_EQ(changes, std::vector<int>{25});
}

// A scrolling container that takes over every touch that moves.
class Scroller : public ui::Widget {
protected:
    // Called for touches on a child widget. Cancelling at the first move leaves the press itself
    // in effect, which is why the test below still expects one change.
    void interceptTouchEvent(ui::TouchEventType type, ui::Widget* sender, Touch&) override {
        if (type == ui::TouchEventType::MOVED) sender->cancelTouch();
    }
};

TEST_F(SliderTest, AScrollingParentThatTakesTheTouchStopsTheDrag) {
    auto scroller = std::make_shared<Scroller>();
    scene->addChild(scroller);
    slider->removeFromParent(false);
    scroller->addChild(slider);
    press({150, 300});
    // Would set 75 if the drag were still alive.
    moveTo({250, 300});
    release({250, 300});
    EXPECT_EQ(changes, std::vector<int>{25});
    EXPECT_FALSE(slider->isBallPressed());
}

TEST_F(SliderTest, TheFilledPartEndsAtTheThumb) {
    // The fill ends at 100 + 200 * 0.8 = 260, where the thumb is centred, so x 280 lies past both
    // and shows the bare bar.
    slider->setPercent(80);  // fills 100..260 with the left 80 % of halves.png, cut, not squeezed
    EXPECT_TRUE(near(at({130, 300}), RED));
    EXPECT_TRUE(near(at({230, 297}), BLUE));
    EXPECT_TRUE(near(at({280, 297}), GREY));
    EXPECT_TRUE(near(at({260, 312}), WHITE));  // the thumb, above the bar
}

// --- check box
class CheckBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        solid("box.png", 40, 40, GREY);
        solid("boxp.png", 40, 40, BLUE);
        // The tick covers 190 to 210 inside a box of 180 to 220. A pixel at (200, 200) therefore
        // shows whether the box is ticked, and one at (185, 185) shows the box image in either
        // state.
        solid("tick.png", 20, 20, GREEN);
        box = ui::CheckBox::create("box.png", "tick.png");
        box->loadTextureBackGroundSelected("boxp.png");
        box->setPosition(200, 200);
        box->addEventListener([this](ui::CheckBox*, ui::CheckBox::EventType e) {
            events += e == ui::CheckBox::EventType::SELECTED ? 'S' : 'U';
        });
        scene->addChild(box);
    }
    ui::CheckBoxPtr box;
    std::string events;
};

TEST_F(CheckBoxTest, TapsToggleWithEventsAndCodeChangesAreQuiet) {
    EXPECT_EQ(box->getContentSize(), Size(40, 40));
    EXPECT_TRUE(near(at({200, 200}), GREY));
    tap({200, 200});
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(near(at({200, 200}), GREEN));
    EXPECT_TRUE(near(at({185, 185}), GREY));
    tap({210, 210});
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, "SU");
    box->setSelected(true);
    EXPECT_EQ(events, "SU");
    // Pressed on the box but released outside it, so the state must not toggle.
    touch({{200, 200}, {300, 300}, {300, 300}});  // dragged away
    EXPECT_TRUE(box->isSelected());
    box->setEnabled(false);
    tap({200, 200});
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events, "SU");
}

TEST_F(CheckBoxTest, ThePressedBoxShowsWhilePressed) {
    press({200, 200});
    EXPECT_TRUE(near(at({185, 185}), BLUE));
    release({200, 200});
    EXPECT_TRUE(near(at({185, 185}), GREY));
}

// --- loading bar: halves.png is 100 x 10, red on the left half, blue on the right.
struct BarCase {
    const char* label;
    float percent;
    ui::LoadingBar::Direction dir;
    // Paired by index: src is the part cut from the image in pixels, dst where it goes in the
    // bar's own coordinates. Empty lists mean that nothing is drawn.
    std::vector<Rect> src, dst;
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.label; }

class LoadingBarCut : public UiTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LoadingBarCut, CutsTheSourceFromTheGrowingEnd) {
    const auto& c = GetParam();
    auto bar = ui::LoadingBar::create("halves.png", c.percent);
    bar->setDirection(c.dir);
    auto ps = bar->pieces();
    ASSERT_EQ(ps.size(), c.src.size());
    // dst is compared with a small tolerance because it is computed in floats, while src has to
    // match exactly.
    auto same = [](const Rect& x, const Rect& y) {
        return std::abs(x.minX() - y.minX()) < 1e-3f && std::abs(x.minY() - y.minY()) < 1e-3f &&
               std::abs(x.size.width - y.size.width) < 1e-3f && std::abs(x.size.height - y.size.height) < 1e-3f;
    };
    for (size_t i = 0; i < ps.size(); ++i) {
        EXPECT_EQ(ps[i].src, c.src[i]) << i;  // whole pixels
        EXPECT_TRUE(same(ps[i].dst, c.dst[i])) << i;
    }
}

using D = ui::LoadingBar::Direction;
// From the right, 30 % starts at 100 - 30 = 70 in both the image and the bar, so the picture is
// cut and not shifted. A percent of 250 draws the same as 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingBarCut,
    ::testing::Values(BarCase{"empty", 0, D::LEFT, {}, {}},
                      BarCase{"30 from the left", 30, D::LEFT, {{0, 0, 30, 10}}, {{0, 0, 30, 10}}},
                      BarCase{"30 from the right", 30, D::RIGHT, {{70, 0, 30, 10}}, {{70, 0, 30, 10}}},
                      BarCase{"full", 100, D::RIGHT, {{0, 0, 100, 10}}, {{0, 0, 100, 10}}},
                      BarCase{"over full", 250, D::LEFT, {{0, 0, 100, 10}}, {{0, 0, 100, 10}}}));

TEST_F(UiTest, LoadingBarDrawsTheGrowingEndAndNineSlicesKeepTheirCaps) {
    auto bar = ui::LoadingBar::create("halves.png", 30);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(100, 100);
    scene->addChild(bar);
    EXPECT_TRUE(near(at({115, 105}), RED));
    EXPECT_TRUE(near(at({140, 105}), Color4B{0, 0, 0, 255}));
    // The filled part moves from x 100 to 130 over to 170 to 200, so x 160 is bare and 185 shows
    // the blue end of the image.
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    EXPECT_TRUE(near(at({185, 105}), BLUE));
    EXPECT_TRUE(near(at({160, 105}), Color4B{0, 0, 0, 255}));

    bar->loadTexture("quad.png");
    bar->setScale9Enabled(true);
    bar->setCapInsets(ui::CapInsets::uniform(10));
    bar->setContentSize({200, 30});
    bar->setPercent(50);
    auto ps = bar->pieces();
    ASSERT_EQ(ps.size(), 9u);
    // Half of 200 filled from the right covers 100 to 200 in the bar's coordinates. The nine
    // pieces are fitted into that half, so its caps stay 10 x 10 instead of being cut: the first
    // sits at its top left, the last at its bottom right.
    EXPECT_EQ(ps[0].dst, Rect(100, 20, 10, 10));  // the filled half starts half way
    EXPECT_EQ(ps[8].dst, Rect(190, 0, 10, 10));
    // The bar stands at x 100, so the filled half begins at 200 in the scene: 181.5 is bare, 201.5
    // is in the left cap, and 211.5 is just past it.
    EXPECT_TRUE(near(at({181.5f, 128.5f}), Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(near(at({201.5f, 128.5f}), RED));
    EXPECT_TRUE(near(at({211.5f, 128.5f}), GREY));
}

}  // namespace
}  // namespace eng::test
