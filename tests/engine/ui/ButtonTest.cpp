/*
 * Drives buttons with simulated touches and checks both the clicks they report and the pixels they
 * draw. Each image is one flat colour in most tests, so reading a single pixel tells which look is
 * showing. The make helper puts a button in the scene and counts its clicks in the fixture; tests
 * that need a second counter or another set-up create their buttons themselves.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"

namespace eng::test {
namespace {

class ButtonTest : public UiTest {
protected:
    // A 100 x 40 button centred at (300, 300): red normal, green pressed, grey disabled.
    ui::ButtonPtr make(const std::string& pressed = "green.png", const std::string& disabled = "grey.png") {
        auto b = ui::Button::create("red.png", pressed, disabled);
        b->setPosition(300, 300);
        b->addClickEventListener([this](ui::Widget*) { ++clicks; });
        scene->addChild(b);
        return b;
    }
    int clicks = 0;
};

// The button covers x 250 to 350 and y 280 to 320. A touch that ends at y 400 is off it, one that
// slides to (345, 315) is still on it, and x 360 misses it by 10.
TEST_F(ButtonTest, FiresOncePerTapAndNotWhenTheTouchEndsOutside) {
    auto b = make();
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    tap({300, 300});
    EXPECT_EQ(clicks, 1);
    touch({{300, 300}, {300, 400}, {300, 400}});
    EXPECT_EQ(clicks, 1);
    touch({{300, 300}, {345, 315}, {345, 315}});  // still on it
    EXPECT_EQ(clicks, 2);
    tap({360, 300});  // beside it
    EXPECT_EQ(clicks, 2);
}

// The look follows the finger: leaving the button restores the normal image, coming back presses
// it again, and a release there still counts as a click. Zoom stays at 1 because a pressed image
// exists.
TEST_F(ButtonTest, ThePressedImageShowsWhilePressedAndOverTheButton) {
    auto b = make();
    EXPECT_TRUE(near(at({300, 300}), RED));
    press({300, 300});
    EXPECT_EQ(b->getLook(), ui::Button::Look::PRESSED);
    EXPECT_EQ(b->getLookZoom(), 1.0f);
    EXPECT_TRUE(near(at({300, 300}), GREEN));
    moveTo({300, 400});
    EXPECT_TRUE(near(at({300, 300}), RED));
    moveTo({310, 305});
    EXPECT_TRUE(near(at({300, 300}), GREEN));
    release({310, 305});
    EXPECT_TRUE(near(at({300, 300}), RED));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, WithoutAPressedImageTheButtonZoomsWhilePressed) {
    auto b = make("");
    b->setTitleText("OK");
    // The normal button ends 50 units from its centre, so this point is bare until the zoom covers
    // it.
    const Vec2 justOutside{300 + 52.5f, 300};  // a 10 % zoom reaches 55 units out
    EXPECT_FALSE(near(at(justOutside), RED));
    press({300, 300});
    EXPECT_FLOAT_EQ(b->getLookZoom(), 1.1f);
    EXPECT_TRUE(near(at(justOutside), RED));
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getScale(), 1.1f);
    release({300, 300});
    EXPECT_FALSE(near(at(justOutside), RED));
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getScale(), 1.0f);
}

TEST_F(ButtonTest, ADisabledButtonShowsItsDisabledImageAndLetsTouchesThrough) {
    int below = 0;
    auto under = ui::Button::create("blue.png");
    under->setPosition(300, 300);
    under->addClickEventListener([&](ui::Widget*) { ++below; });
    // Added first, so it lies beneath the button from make at the same spot and is reached only if
    // that one lets the touch pass.
    scene->addChild(under);
    auto b = make();
    b->setEnabled(false);
    EXPECT_EQ(b->getLook(), ui::Button::Look::DISABLED);
    EXPECT_TRUE(near(at({300, 300}), GREY));
    tap({300, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(near(at({300, 300}), GREY));  // no pressed look either

    b->setEnabled(true);
    tap({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 1);
}

// The release is on the button and would count as a click had it stayed enabled.
TEST_F(ButtonTest, DisablingDuringAPressCancelsTheClick) {
    auto b = make();
    press({300, 300});
    b->setEnabled(false);
    release({300, 300});
    EXPECT_EQ(clicks, 0);
}

// Brightness changes only the look, whereas setEnabled also decides whether touches are taken.
TEST_F(ButtonTest, NotBrightLooksDisabledButStillClicks) {
    auto b = make();
    b->setBright(false);
    EXPECT_TRUE(near(at({300, 300}), GREY));
    tap({300, 300});
    EXPECT_EQ(clicks, 1);
    // No disabled image: the normal one, darkened.
    auto plain = make("", "");
    plain->setPosition(600, 300);
    plain->setEnabled(false);
    const Color4B c = at({600, 300});
    // Darker by more than 50, yet red still outweighs green: the image is dimmed, not replaced by
    // a grey one.
    EXPECT_LT(c.r, RED.r - 50);
    EXPECT_GT(c.r, c.g);
}

TEST_F(ButtonTest, NineSlicedButtonsKeepAnySizeAndPlainButtonsTakeTheTitleSize) {
    auto b = ui::Button::create();
    b->setScale9Enabled(true);
    b->setCapInsets(ui::CapInsets::uniform(10));
    // Set before the textures load, to show that loading them does not reset the size of a
    // nine-sliced button.
    b->setContentSize({260, 70});
    b->loadTextures("quad.png", "quad.png", "quad.png");
    EXPECT_EQ(b->getContentSize(), Size(260, 70));
    b->setAnchorPoint({0, 0});
    b->setPosition(100, 100);
    scene->addChild(b);
    drawFrame();
    auto img = shot();
    // The button covers x 100 to 360 and y 100 to 170 with caps of 10 units. The first point is in
    // the top left cap, the second just past it on the top edge, the third in the bottom right
    // cap.
    EXPECT_TRUE(near(pixelAtDesign(img.get(), {101.5f, 168.5f}), RED));
    EXPECT_TRUE(near(pixelAtDesign(img.get(), {112.5f, 168.5f}), GREY));
    EXPECT_TRUE(near(pixelAtDesign(img.get(), {358.5f, 101.5f}), YELLOW));

    auto text = ui::Button::create();
    text->setTitleText("Change SVR");
    text->setTitleFontSize(20);
    const Size s = text->getContentSize();
    // Given as ranges because the exact text size depends on the font.
    EXPECT_GT(s.width, 60);
    EXPECT_GT(s.height, 15);
    EXPECT_LT(s.height, 40);
    text->setPosition(640, 50);
    int n = 0;
    text->addClickEventListener([&](ui::Widget*) { ++n; });
    scene->addChild(text);
    tap({640, 50});
    EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace eng::test
