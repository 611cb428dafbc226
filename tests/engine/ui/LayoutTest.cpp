/*
 * Exercises a layout panel as a clip for its children, as a painted background and as a target for
 * touches. The tests share a panel with a button hanging over its right side; `at` reads a
 * rendered pixel, `tap` sends a touch and `childClicks` tells whether the button got it. Clipping
 * is probed both ways at the same points, since it has to cut the picture and the touches alike.
 * Probes use screen coordinates, while a child's position is relative to its parent.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace eng::test {
namespace {

// What a shot shows where nothing is drawn: black with full alpha, not transparent.
constexpr Color4B CLEAR{0, 0, 0, 255};

class LayoutTest : public UiTest {
protected:
    // A 100 x 100 panel at (100, 100) holding a 200 x 40 button that runs out of its right side.
    void SetUp() override {
        UiTest::SetUp();
        // The image has to exist before the button that loads it; its size also gives the button
        // its 200 x 40.
        solid("long.png", 200, 40, RED);
        panel = ui::Layout::create();
        panel->setContentSize({100, 100});
        panel->setPosition(100, 100);
        scene->addChild(panel);
        child = ui::Button::create("long.png");
        // On screen the button covers x 150..350 and y 130..170, while the panel ends at x 200.
        child->setPosition(150, 50);  // spans 50..250 of the panel
        child->addClickEventListener([this](ui::Widget*) { ++childClicks; });
        panel->addChild(child);
    }
    ui::LayoutPtr panel;
    ui::ButtonPtr child;
    int childClicks = 0;
};

TEST_F(LayoutTest, ClippingHidesAndUntouchesWhatLiesOutside) {
    EXPECT_TRUE(near(at({300, 150}), RED));
    tap({300, 150});
    EXPECT_EQ(childClicks, 1);

    // Only x 150..200 of the button is left, so 190 still hits it and 205 does not.
    panel->setClippingEnabled(true);
    EXPECT_TRUE(near(at({190, 150}), RED));
    EXPECT_TRUE(near(at({205, 150}), CLEAR));
    EXPECT_TRUE(near(at({300, 150}), CLEAR));
    tap({300, 150});
    EXPECT_EQ(childClicks, 1);
    tap({190, 150});
    EXPECT_EQ(childClicks, 2);
}

TEST_F(LayoutTest, NestedClipsCutToBoth) {
    panel->setClippingEnabled(true);
    auto inner = ui::Layout::create();
    inner->setClippingEnabled(true);
    inner->setContentSize({300, 20});
    inner->setPosition(0, 40);  // the band y 140..160
    // The button is moved rather than replaced; the click counted at the end shows that its
    // listener survives this.
    child->removeFromParent(false);
    child->setPosition(150, 10);
    inner->addChild(child);
    panel->addChild(inner);
    // The two clips leave x 100..200 and y 140..160. The second probe is cut by the inner band
    // alone, the third by the outer panel alone.
    EXPECT_TRUE(near(at({150, 150}), RED));
    EXPECT_TRUE(near(at({150, 135}), CLEAR));
    EXPECT_TRUE(near(at({250, 150}), CLEAR));
    tap({150, 150});
    tap({150, 135});
    tap({250, 150});
    EXPECT_EQ(childClicks, 1);
}

TEST_F(LayoutTest, BackgroundColourOpacityGradientAndImage) {
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor({0, 0, 200});
    panel->setBackGroundColorOpacity(128);
    // 200 * 128 / 255 is about 100 over black. The background probes keep to x below 150, where
    // the button starts.
    Color4B c = at({120, 120});
    EXPECT_NEAR(c.b, 100, 3);
    EXPECT_EQ(c.r, 0);

    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
    panel->setBackGroundColor({250, 0, 0}, {0, 0, 250});
    panel->setBackGroundColorOpacity(255);
    // The first colour is at the top and fades over 100 units, 2.5 per unit: two units below the
    // top edge red is about 245, halfway it is 125.
    const Color4B top = at({120, 198}), bottom = at({120, 102}), middle = at({120, 150});
    EXPECT_GT(top.r, 230);
    EXPECT_LT(top.b, 20);
    EXPECT_GT(bottom.b, 230);
    EXPECT_NEAR(middle.r, 125, 12);

    panel->setBackGroundImage("quad.png");
    panel->setBackGroundImageScale9Enabled(true);
    panel->setBackGroundImageCapInsets(ui::CapInsets::uniform(10));
    // The top-left cap covers x 100..110 and y 190..200; (120, 120) is past the caps, in the
    // image's stretched centre.
    EXPECT_TRUE(near(at({101.5f, 198.5f}), RED));
    EXPECT_TRUE(near(at({120, 120}), WHITE));
}

TEST_F(LayoutTest, ATouchablePanelSwallowsWhatLandsOnIt) {
    auto cover = ui::Layout::create();
    cover->setContentSize({100, 100});
    cover->setPosition(100, 100);
    cover->setTouchEnabled(true);
    scene->addChild(cover, 1);
    tap({150, 150});
    EXPECT_EQ(childClicks, 0);
    tap({250, 150});  // beside the cover
    EXPECT_EQ(childClicks, 1);
    // The cover stays touchable but now lets the touch through to the button below it.
    cover->setSwallowTouches(false);
    tap({150, 150});
    EXPECT_EQ(childClicks, 2);
}

TEST_F(LayoutTest, ATouchAnywhereBackdropTakesEveryTouchAndReportsTaps) {
    int closes = 0;
    auto backdrop = ui::Layout::create();
    backdrop->setContentSize({1136, 640});
    backdrop->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    backdrop->setBackGroundColor({5, 8, 12});
    backdrop->setBackGroundColorOpacity(158);
    backdrop->setTouchAnywhere(true);
    backdrop->addClickEventListener([&](ui::Widget*) { ++closes; });
    scene->addChild(backdrop, 10);
    // The popup's own button, above the backdrop.
    int ok = 0;
    auto button = ui::Button::create("green.png");
    button->setPosition(600, 300);
    button->addClickEventListener([&](ui::Widget*) { ++ok; });
    // The higher z order puts the button in front, so its tap does not reach the backdrop and
    // `closes` stays as it was.
    scene->addChild(button, 11);

    tap({150, 150});  // on the button below
    EXPECT_EQ(childClicks, 0);
    EXPECT_EQ(closes, 1);
    tap({600, 300});
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(closes, 1);
    touch({{10, 10}, {500, 500}, {900, 600}});  // a drag is a tap on the backdrop too
    EXPECT_EQ(closes, 2);
    backdrop->setContentSize({10, 10});  // its size does not matter
    // Far outside the 10 x 10 area, yet the backdrop takes it.
    tap({900, 20});
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(childClicks, 0);
}

}  // namespace
}  // namespace eng::test
