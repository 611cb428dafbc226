/*
 * Drives popup dialogs as a player would: each test fills a params struct, adds the dialog to the
 * running scene, moves the clock forward by hand, then taps or presses back. Results are read from
 * three places: the dialog's node tree, the words its button actions append to a shared list, and
 * whether the dialog still has a parent. Closing is animated, so a test has to advance the clock
 * after a tap before it can expect the dialog to be gone. The parameterised tests run one scenario
 * for several kinds of input.
 */
#include "app/games/dz/popup/DZPopupLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupFixture.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace felt {
namespace {

class DZPopupLayerTest : public test::PopupTest {
protected:
    // Opens a dialog on the running scene and lets its open animation finish.
    std::shared_ptr<DZPopupLayer> open(DZPopupParams params) {
        // The params arrive by value, so the move empties only this copy and a test can change its
        // own struct and open a second dialog from it.
        auto dialog = DZPopupLayer::create(std::move(params));
        running()->addChild(dialog);
        advance(0.3);
        return dialog;
    }
    DZPopupParams twoButtons() {
        DZPopupParams p;
        p.content = "确定要离开吗？";
        // Each action records its own word, so a test can tell which button ran. The lambdas hold
        // the fixture pointer and are valid only while the test is running.
        p.btnData = {{"再想想", {}, [this] { ran.push_back("cancel"); }},
                     {"离开", {}, [this] { ran.push_back("confirm"); }}};
        return p;
    }
    eng::Node* row(DZPopupLayer& d, const char* name) { return getNode(&d, name); }
    // Both rows contain a Button_queding, so the row is looked up first and the button inside it.
    // The cast gives null if the node is not a button.
    eng::ui::Button* buttonIn(DZPopupLayer& d, const char* rowName, const char* name) {
        return dynamic_cast<eng::ui::Button*>(getNode(row(d, rowName), name));
    }
    // The test's shared pointer keeps the dialog alive after it leaves the scene, so its parent
    // can still be asked for.
    bool attached(const std::shared_ptr<DZPopupLayer>& d) const { return d->getParent() != nullptr; }

    // Words in the order the actions ran; comparing the whole list catches a missing, repeated or
    // misplaced action.
    std::vector<std::string> ran;
};

TEST_F(DZPopupLayerTest, OneButtonSitsInTheOneRowAndRunsItsActionAsTheCloseStarts) {
    DZPopupParams p;
    p.content = "网络连接失败";
    p.btnData = {{"重试", {}, [this] { ran.push_back("retry"); }}};
    auto dialog = open(p);
    EXPECT_TRUE(row(*dialog, "Panel_one")->isVisible());
    EXPECT_FALSE(row(*dialog, "Panel_two")->isVisible());
    EXPECT_EQ(buttonIn(*dialog, "Panel_one", "Button_queding")->getTitleText(), "重试");
    EXPECT_EQ(dynamic_cast<eng::Label*>(getNode(dialog.get(), "Text_tishi"))->getString(), "网络连接失败");

    // The clock is not moved between this tap and the check on the list, so the action has to run
    // inside the tap itself.
    tap(row(*dialog, "Panel_one"), "Button_queding");
    EXPECT_EQ(ran, std::vector<std::string>{"retry"}) << "the action runs at once, not after the animation";
    EXPECT_TRUE(attached(dialog)) << "still shrinking";
    advance(0.5);
    EXPECT_FALSE(attached(dialog));
}

TEST_F(DZPopupLayerTest, TwoButtonsPutTheFirstOnCancelAndTheSecondOnConfirm) {
    auto dialog = open(twoButtons());
    EXPECT_FALSE(row(*dialog, "Panel_one")->isVisible());
    EXPECT_TRUE(row(*dialog, "Panel_two")->isVisible());
    EXPECT_EQ(buttonIn(*dialog, "Panel_two", "Button_quxiao")->getTitleText(), "再想想");
    EXPECT_EQ(buttonIn(*dialog, "Panel_two", "Button_queding")->getTitleText(), "离开");

    tap(row(*dialog, "Panel_two"), "Button_quxiao");
    advance(0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(attached(dialog));

    // The list is not cleared between the two dialogs, so the final check expects the first word
    // followed by the second.
    auto again = open(twoButtons());
    tap(row(*again, "Panel_two"), "Button_queding");
    advance(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"cancel", "confirm"}));
}

TEST_F(DZPopupLayerTest, AnEntryWithoutNameKeepsTheLayoutsTitle) {
    DZPopupParams p;
    p.content = "x";
    // The first entry sets nothing at all. The second has no name but does give a picture, which
    // shows that the two are independent: the title stays the layout's while the normal image
    // changes.
    p.btnData = {{std::nullopt, {}, {}}, {std::nullopt, {"dz/image/dz_common/tykj/dz_anhong1.png", {}, {}}, {}}};
    auto dialog = open(p);
    EXPECT_EQ(buttonIn(*dialog, "Panel_two", "Button_quxiao")->getTitleText(), "取消");
    EXPECT_EQ(buttonIn(*dialog, "Panel_two", "Button_queding")->getTitleText(), "确定");
    EXPECT_EQ(buttonIn(*dialog, "Panel_two", "Button_queding")->getNormalImage(),
              "dz/image/dz_common/tykj/dz_anhong1.png");
    tap(row(*dialog, "Panel_two"), "Button_queding");
    advance(0.5);
    EXPECT_FALSE(attached(dialog)) << "a button without an action still closes";
}

// Every way out that is not a button closes without running an action.
enum class Dismiss { Backdrop, CloseButton, BackKey };

class DZPopupDismissTest : public DZPopupLayerTest, public ::testing::WithParamInterface<Dismiss> {};

TEST_P(DZPopupDismissTest, ClosesWithoutRunningAnyAction) {
    // Both buttons carry an action here, so the empty list at the end proves that neither was run.
    auto dialog = open(twoButtons());
    switch (GetParam()) {
        case Dismiss::Backdrop: tapAt({40, 40}); break;
        case Dismiss::CloseButton: tap(dialog.get(), "Button_x"); break;
        case Dismiss::BackKey: pressBack(); break;
    }
    // The closing flag is already set before the clock moves, while the dialog is still attached.
    EXPECT_TRUE(dialog->isClosing());
    advance(0.5);
    EXPECT_FALSE(attached(dialog));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(under->listener_table().empty()) << "its back-key entry went with it";
}

INSTANTIATE_TEST_SUITE_P(Ways, DZPopupDismissTest,
                         ::testing::Values(Dismiss::Backdrop, Dismiss::CloseButton, Dismiss::BackKey),
                         [](const auto& p) {
                             // Googletest appends this text to the test name, so each value needs
                             // its own non-empty name of letters and digits. Every branch builds a
                             // std::string because the lambda's return type is deduced and has to
                             // agree.
                             switch (p.param) {
                                 case Dismiss::Backdrop: return std::string("Backdrop");
                                 case Dismiss::CloseButton: return std::string("CloseButton");
                                 case Dismiss::BackKey: return std::string("BackKey");
                             }
                             // Reached only by a value outside the enum.
                             return std::string();
                         });

TEST_F(DZPopupLayerTest, ATapOnTheBodyDoesNotClose) {
    auto dialog = open(twoButtons());
    // The counterpart of the backdrop case: this point lies on the dialog's body, at the middle of
    // a 1136-wide design, and the tap must not count as one beside it.
    tapAt({568, 420});
    advance(0.5);
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_TRUE(attached(dialog));
}

// A button acts once: whatever arrives while the dialog shrinks does nothing.
enum class Second { SameButton, OtherButton, BackKey, Backdrop };

class DZPopupOnceTest : public DZPopupLayerTest, public ::testing::WithParamInterface<Second> {};

TEST_P(DZPopupOnceTest, NothingDuringTheCloseAnimationActsAgain) {
    // A dialog underneath, so a second back press would have something to wrongly close.
    DZPopupParams lowerParams;
    lowerParams.content = "lower";
    lowerParams.btnData = {{"ok", {}, [this] { ran.push_back("lower"); }}};
    // Opened first, so that it lies under the dialog being tested. Its action writes a word of its
    // own, which would show up in the list if input fell through to it.
    auto lower = open(lowerParams);
    auto dialog = open(twoButtons());

    eng::Node* two = row(*dialog, "Panel_two");
    // This one size is used for both buttons, so the second point is the centre of the cancel
    // button as long as the two are equally large.
    eng::Size size = getNode(two, "Button_queding")->getContentSize();
    // Both points are worked out before the first tap. Once the dialog starts to shrink, the same
    // conversion would give different positions.
    eng::Vec2 confirm = getNode(two, "Button_queding")->convertToWorldSpace({size.width / 2, size.height / 2});
    eng::Vec2 cancel = getNode(two, "Button_quxiao")->convertToWorldSpace({size.width / 2, size.height / 2});
    tapAt(confirm);
    advance(0.05);  // shrinking, still on screen at about 0.9 of its size
    switch (GetParam()) {
        case Second::SameButton: tapAt(confirm); break;
        case Second::OtherButton: tapAt(cancel); break;
        case Second::BackKey: pressBack(); break;
        case Second::Backdrop: tapAt({40, 40}); break;
    }
    advance(0.5);
    // Exactly one word: a repeated confirm, a cancel or the lower dialog's action would each make
    // the list differ.
    EXPECT_EQ(ran, std::vector<std::string>{"confirm"});
    EXPECT_FALSE(attached(dialog));
    // For the backdrop tap the state of the lower dialog is left unchecked; only the list and the
    // upper dialog are.
    if (GetParam() != Second::Backdrop) {
        // A second back press or tap belongs to the closing dialog, never to the one below.
        EXPECT_TRUE(attached(lower));
        EXPECT_FALSE(lower->isClosing());
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, DZPopupOnceTest,
                         ::testing::Values(Second::SameButton, Second::OtherButton, Second::BackKey, Second::Backdrop),
                         [](const auto& p) {
                             switch (p.param) {
                                 case Second::SameButton: return std::string("SameButton");
                                 case Second::OtherButton: return std::string("OtherButton");
                                 case Second::BackKey: return std::string("BackKey");
                                 case Second::Backdrop: return std::string("Backdrop");
                             }
                             return std::string();
                         });

TEST_F(DZPopupLayerTest, BackKeyClosesTheNewestDialogFirst) {
    auto first = open(twoButtons());
    auto second = open(twoButtons());
    pressBack();
    // The first close has to finish before the next press, since a press during the animation does
    // nothing.
    advance(0.5);
    EXPECT_FALSE(attached(second));
    EXPECT_TRUE(attached(first));
    pressBack();
    advance(0.5);
    EXPECT_FALSE(attached(first));
    EXPECT_TRUE(ran.empty());
}

TEST_F(DZPopupLayerTest, RichSegmentsShowInOrderInOneWrappedBlock) {
    DZPopupParams p;
    // With this flag set, the message comes from the segments and not from the plain content
    // string.
    p.rich = true;
    // The first and third segments name no colour or font. They must come out white, in size 20
    // and with a font name filled in, while the second keeps its red.
    p.t_RichText = {eng::ui::RichSegment::makeText("您的筹码不足，需要"),
                    eng::ui::RichSegment::makeText("50万", {255, 0, 0}),
                    eng::ui::RichSegment::makeText("才能进入这个房间，是否前往商城购买筹码？")};
    p.btnData = {{"取消", {}, {}}, {"去商城", {}, {}}};
    auto dialog = open(p);
    eng::ui::RichText* rich = dialog->getRichText();
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(rich->getSegments().size(), 3u);
    EXPECT_EQ(rich->getSegments()[1].color, (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(rich->getSegments()[0].color, (eng::Color3B{255, 255, 255}));
    EXPECT_FALSE(rich->getSegments()[0].fontName.empty()) << "the default font is filled in";
    EXPECT_EQ(rich->getSegments()[0].fontSize, 20);
    auto* text = getNode(dialog.get(), "Text_tishi");
    // The rich text takes over the place of the layout's text node: same position, and that node's
    // width as the wrap width.
    EXPECT_EQ(rich->getParent(), getNode(dialog.get(), "Image_bg2"));
    EXPECT_EQ(rich->getPosition(), text->getPosition());
    EXPECT_FLOAT_EQ(rich->getWrapWidth(), text->getContentSize().width);
    EXPECT_GE(rich->getLineCount(), 2u) << "the message wraps inside the box";
    std::string joined;
    // Wrapping only cuts the message into lines, so joining them without a separator has to give
    // back the three segments exactly, with no character lost or doubled.
    for (const auto& line : rich->getLineTexts()) joined += line;
    EXPECT_EQ(joined, "您的筹码不足，需要50万才能进入这个房间，是否前往商城购买筹码？");
    saveShot("/tmp/felt_dialog_rich.png");
}

TEST_F(DZPopupLayerTest, ACallersTitlePictureReplacesTheRibbon) {
    DZPopupParams p = twoButtons();
    auto plain = open(p);
    EXPECT_TRUE(getNode(plain.get(), "Text_biaoti")->isVisible());
    p.title = "dz/image/dz_common/tykj/dz_mianban.png";
    auto titled = open(p);
    auto* sprite = dynamic_cast<eng::Sprite*>(getNode(titled.get(), "Sprite_tishi_bt"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(getNode(titled.get(), "Text_biaoti")->isVisible());
    // The plain dialog serves as the reference: a different sprite size shows that the picture was
    // really swapped. This works only with a title picture that differs in size from the ribbon.
    EXPECT_NE(sprite->getContentSize(), getNode(plain.get(), "Sprite_tishi_bt")->getContentSize());
}

TEST_F(DZPopupLayerTest, AWideScreenGetsAFullBackdropAndACentredBody) {
    auto& d = eng::Director::getInstance();
    // Fixed height keeps 640 units and lets the width follow the frame: 1386 * 640 / 640 = 1386.
    // The body's centre is then 1386 / 2 = 693 by 640 / 2 = 320, and the backdrop covers the full
    // 1386 x 640. The size is set before the dialog is opened.
    d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::FIXED_HEIGHT);
    d.setFrameSize(1386, 640);
    ASSERT_FLOAT_EQ(d.getWinSize().width, 1386);
    auto dialog = open(twoButtons());
    EXPECT_EQ(getNode(dialog.get(), "Image_bg")->getPosition(), (eng::Vec2{693, 320}));
    EXPECT_EQ(getNode(dialog.get(), "Image_color")->getContentSize(), (eng::Size{1386, 640}));
}

TEST_F(DZPopupLayerTest, EntriesOtherThanOneOrTwoAreRefused) {
    DZPopupParams none;
    EXPECT_THROW(DZPopupLayer::create(none), eng::Error);
    DZPopupParams three;
    // Three default entries; the count alone is enough for create to throw, as it does for the
    // empty list above.
    three.btnData.resize(3);
    EXPECT_THROW(DZPopupLayer::create(three), eng::Error);
}

// Compares nothing in its own body; the picture it saves is there to be looked at.
TEST_F(DZPopupLayerTest, ScreenshotOverTheTable) {
    dressScene();
    auto dialog = open(twoButtons());
    saveShot("/tmp/felt_dialog_two.png");
}

}  // namespace
}  // namespace felt
