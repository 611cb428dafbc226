/*
 * Opens toasts, marquee bars and banners through the static openers of DZCommonView, moves time on
 * with advance, and reads position, scale, opacity and parent to see how far each animation has
 * come. The openers hand back raw pointers, so a test that looks at a node after its removal first
 * takes a shared pointer to it; a null parent then means it has left the scene. Marquee bars draw
 * their notices from a queue registered through a static setter, so that pointer outlasts a single
 * test unless it is cleared.
 */
#include "app/games/dz/common/DZCommonView.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "app/common/QmConstant.h"
#include "app/common/QmGlobalConfig.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"

namespace felt {
namespace {

class DZCommonViewTest : public test::PopupTest {
protected:
    // The registered queue belongs to a test or its fixture, so the static pointer to it is
    // cleared before the base fixture takes the scene down and before the queue member is
    // destroyed.
    void TearDown() override {
        DZCommonView::setMarqueeQueue(nullptr);
        PopupTest::TearDown();
    }
    // Looks at direct children of the running scene and not deeper. The pointers own nothing, so
    // they hold good only while the scene keeps those nodes.
    std::vector<eng::Node*> childrenTagged(int tag) const {
        std::vector<eng::Node*> out;
        for (const auto& c : running()->getChildren())
            if (c->getTag() == tag) out.push_back(c.get());
        return out;
    }
};

// ---- toast

struct ToastPoint {
    double at;       // seconds after opening
    float rise;      // above the window's centre
    int opacity;     // +-3
};

class DZToastTest : public DZCommonViewTest, public ::testing::WithParamInterface<ToastPoint> {};

// The expected values trace one timeline: nothing moves for 1 s, then the toast climbs 120 units
// in 0.5 s while it fades over a full second. At 1.25 s it is halfway up, 60, and a quarter faded,
// 255 * 0.75 = 191. At 1.75 s the climb has ended at 120 but the fade goes on, 255 * 0.25 = 64.
TEST_P(DZToastTest, WaitsASecondThenRisesWhileFading) {
    const ToastPoint& p = GetParam();
    // The shared pointer keeps the toast readable whatever the scene does with it.
    eng::NodePtr toast = DZCommonView::showDefaultFloatBar("筹码不足")->shared_from_this();
    EXPECT_EQ(toast->getParent(), running());
    EXPECT_EQ(toast->getPosition(), (eng::Vec2{568, 320}));
    advance(p.at, 1.0 / 120);
    EXPECT_NEAR(toast->getPositionY() - 320, p.rise, 1.5f);
    EXPECT_NEAR(toast->getOpacity(), p.opacity, 3);
    for (const auto& part : toast->getChildren())  // the strip and the text fade together
        EXPECT_NEAR(part->getDisplayedOpacity(), p.opacity, 3);
    EXPECT_EQ(toast->getParent(), running()) << "still on screen before 2 s";
}

INSTANTIATE_TEST_SUITE_P(Times, DZToastTest,
                         ::testing::Values(ToastPoint{0.5, 0, 255}, ToastPoint{0.99, 0, 255},
                                           ToastPoint{1.25, 60, 191}, ToastPoint{1.5, 120, 127},
                                           ToastPoint{1.75, 120, 64}, ToastPoint{1.98, 120, 5}));

// The second toast opens 0.5 s after the first. At 2.02 s the first is past its two seconds while
// the second is 1.52 s old and stays; another 0.5 s brings the second to 2.02 s. Neither opening
// nor removing one toast disturbs the other.
TEST_F(DZCommonViewTest, ToastIsRemovedAtTwoSecondsAndToastsOverlapFreely) {
    eng::NodePtr first = DZCommonView::showDefaultFloatBar("一")->shared_from_this();
    advance(0.5);
    eng::NodePtr second = DZCommonView::showDefaultFloatBar("二")->shared_from_this();
    advance(1.52);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), running());
    advance(0.5);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(DZCommonViewTest, DefaultToastIsWhiteWithAPurpleOutlineAndCustomFontsApply) {
    auto* label = dynamic_cast<eng::Label*>(getNode(DZCommonView::showDefaultFloatBar("x"), "Text_floatbar"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextColor(), (eng::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(label->getFontSize(), 20);
    DZFloatBarFont font;
    font.size = 30;
    font.color = eng::Color4B{242, 201, 76, 255};
    auto* custom = dynamic_cast<eng::Label*>(getNode(DZCommonView::showFloatBar("y", font), "Text_floatbar"));
    EXPECT_EQ(custom->getFontSize(), 30);
    EXPECT_EQ(custom->getTextColor(), (eng::Color4B{242, 201, 76, 255}));
}

TEST_F(DZCommonViewTest, OpenersShowNothingWithoutARunningScene) {
    // The reset leaves the director without a running scene, so each opener has nowhere to put its
    // node and must return null.
    eng::Director::reset();
    EXPECT_EQ(DZCommonView::showDefaultFloatBar("x"), nullptr);
    EXPECT_EQ(DZCommonView::showMarquee(), nullptr);
    EXPECT_EQ(DZCommonView::showBanner("x", {{"ok", {}, 0}}), nullptr);
}

// ---- marquee

// Notices handed out in order; each is shown once.
class FakeQueue : public DZMarqueeQueue {
public:
    // This only peeks: the front notice stays due until it is reported as shown, so asking twice
    // gives the same one.
    std::optional<DZMarqueeNotice> getOneMarquee() override {
        if (due.empty()) return std::nullopt;
        return due.front();
    }
    // Drops the front without comparing it to the notice passed in, and so relies on the bar
    // reporting what it was just handed. It must not be called while nothing is due, since popping
    // an empty deque is undefined.
    void updateOneMarquee(const DZMarqueeNotice& shown) override {
        started.push_back(shown.id);
        due.pop_front();
    }
    std::deque<DZMarqueeNotice> due;
    std::vector<int64_t> started;
};

class DZMarqueeTest : public DZCommonViewTest {
protected:
    void SetUp() override {
        DZCommonViewTest::SetUp();
        DZCommonView::setMarqueeQueue(&queue);
    }
    // Seconds a notice's text takes to cross the clip.
    static double runTime(const std::string& text) {
        // Size and font family decide the measured width, so they have to match the bar's own
        // label or every time derived from this drifts.
        auto probe = eng::Label::create(text, 24);
        probe->setFontFamily(getQmConfig("DEFAULT_FONT_NAME", "Arial"));
        // The text starts with its left edge at 900 and is done when its right edge reaches 0, a
        // path of 900 plus its width at 100 units a second. A text 600 wide takes 15 s.
        return (probe->getContentSize().width + 900) / 100.0;
    }
    FakeQueue queue;
};

TEST_F(DZMarqueeTest, OpensNearTheTopRunsEachDueNoticeThenFolds) {
    const std::string a = "恭喜玩家赢得锦标赛冠军";
    const std::string b = "系统将于今晚维护";
    queue.due = {{1, a}, {2, b}};
    DZMarqueeView* bar = DZCommonView::showMarquee();
    ASSERT_NE(bar, nullptr);
    eng::NodePtr keep = bar->shared_from_this();
    EXPECT_EQ(bar->getTag(), QmConstant::MARQUEE_TAG);
    EXPECT_EQ(bar->getPosition(), (eng::Vec2{568, 620}));
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0);
    advance(0.25);
    EXPECT_NEAR(bar->getScaleY(), 0.5f, 0.03f);
    EXPECT_TRUE(queue.started.empty()) << "nothing runs while the bar opens";
    // Together with the 0.25 s before, this makes 0.51 s, just past the half second the bar takes
    // to open. The first notice starts at that moment, with its text still at the right end.
    advance(0.26);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 1);
    EXPECT_EQ(queue.started, std::vector<int64_t>{1});
    EXPECT_EQ(bar->getLabel()->getString(), a);
    EXPECT_NEAR(bar->getLabel()->getPositionX(), 900, 2);

    double runA = runTime(a);
    advance(runA / 2);
    // Half the run at 100 units a second moves the text half its path; the tolerance takes in the
    // slight overshoot past the opening.
    EXPECT_NEAR(bar->getLabel()->getPositionX(), 900 - (runA * 100) / 2, 3);
    EXPECT_EQ(DZCommonView::showMarquee(), nullptr);
    EXPECT_EQ(childrenTagged(QmConstant::MARQUEE_TAG).size(), 1u) << "an open bar is never doubled";
    // The extra 0.02 s carries the clock over the end of the first run, where the bar asks the
    // queue again by itself.
    advance(runA / 2 + 0.02);
    EXPECT_EQ(queue.started, (std::vector<int64_t>{1, 2})) << "the next follows without a gap";
    EXPECT_EQ(bar->getLabel()->getString(), b);

    // With the queue empty after the second notice, the bar starts folding. It is flagged closed
    // from the start of the fold, half a second before it leaves the scene.
    advance(runTime(b));
    EXPECT_TRUE(bar->isClose());
    advance(0.25);
    EXPECT_NEAR(bar->getScaleY(), 0.5f, 0.05f);
    advance(0.27);
    EXPECT_EQ(bar->getParent(), nullptr);
}

// The run is (text width + 900) / 100 s: a notice 300 wide runs 12 s.
TEST_F(DZMarqueeTest, TheRunEndsWhenTheTextsRightEdgeLeavesTheClip) {
    queue.due = {{7, "本周末所有比赛报名费减半，名额有限，先到先得"}};
    DZMarqueeView* bar = DZCommonView::showMarquee();
    eng::NodePtr keep = bar->shared_from_this();
    advance(0.51);
    eng::Label* label = bar->getLabel();
    float width = label->getContentSize().width;
    ASSERT_GT(width, 300);
    double run = (width + 900) / 100.0;
    // At 100 units a second, 0.05 s before the end leaves the right edge about 5 units inside the
    // clip. The next 0.1 s lands 0.05 s past the end, so the two checks pin the end from both
    // sides.
    advance(run - 0.05);
    EXPECT_FALSE(bar->isClose()) << "still running just before " << run << " s";
    EXPECT_NEAR(label->getPositionX() + width, 5, 2) << "its right edge nearly past the clip's left edge";
    advance(0.1);
    EXPECT_TRUE(bar->isClose());
}

TEST_F(DZMarqueeTest, ABarWithNothingDueClosesAtOnce) {
    DZMarqueeView* bar = DZCommonView::showMarquee();
    eng::NodePtr keep = bar->shared_from_this();
    advance(0.51);
    EXPECT_TRUE(bar->isClose());
    advance(0.51);
    EXPECT_EQ(bar->getParent(), nullptr) << "about a second in all";
}

TEST_F(DZMarqueeTest, ANoticeDueWhileTheBarFoldsOpensExactlyOneNewBar) {
    DZMarqueeView* old = DZCommonView::showMarquee();
    eng::NodePtr keep = old->shared_from_this();
    // Opening takes 0.5 s, so at 0.6 s the empty bar is 0.1 s into its fold. A folding bar does
    // not count as open, which lets the next call make a new one; after that the new bar blocks
    // further calls.
    advance(0.6);
    ASSERT_TRUE(old->isClose());
    queue.due = {{3, "新公告"}};
    DZMarqueeView* fresh = DZCommonView::showMarquee();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(DZCommonView::showMarquee(), nullptr) << "the per-frame check finds the new bar";
    EXPECT_EQ(childrenTagged(QmConstant::MARQUEE_TAG).size(), 2u) << "the old one still shrinking";
    advance(0.5);
    EXPECT_EQ(childrenTagged(QmConstant::MARQUEE_TAG), std::vector<eng::Node*>{fresh});
    EXPECT_EQ(queue.started, std::vector<int64_t>{3});
}

TEST_F(DZMarqueeTest, AQueueThatGoesWhileTheBarRunsIsNeverAskedAgain) {
    queue.due = {{1, "一"}, {2, "二"}};
    DZMarqueeView* bar = DZCommonView::showMarquee();
    eng::NodePtr keep = bar->shared_from_this();
    advance(0.51);
    // The queue object still holds its second notice, so a bar that had kept its own pointer would
    // go on to show it. Instead the bar finishes the running text and closes.
    DZCommonView::setMarqueeQueue(nullptr);
    advance(runTime("一") + 0.1);
    EXPECT_TRUE(bar->isClose());
    EXPECT_EQ(queue.started, std::vector<int64_t>{1});
}

// ---- banner

class DZBannerTest : public DZCommonViewTest {
protected:
    DZBannerView* open(std::vector<DZBannerButton> buttons) {
        DZBannerView* banner = DZCommonView::showBanner("您报名的<font color=\"#ff0000\">周末锦标赛</font>即将开始", std::move(buttons));
        // Holding the banner here lets tests read its state after it has slid away.
        keep = banner->shared_from_this();
        return banner;
    }
    std::string title(DZBannerView* b, const char* name) { return b->getButton(name)->getTitleText(); }
    eng::NodePtr keep;
    std::vector<std::string> ran;
};

// The banner covers 90 units, from 685 to 595, in 0.3 s, so at 0.15 s it is at 640 in either
// direction. A lone button takes the right-hand place and the left one is hidden. Its action runs
// at the tap, before the banner has gone.
TEST_F(DZBannerTest, SlidesDownFromAboveTheTopEdgeAndBackUpOnClose) {
    DZBannerView* banner = open({{"进入", [this] { ran.push_back("enter"); }, 0}});
    EXPECT_EQ(banner->getTag(), QmConstant::BANNER_TAG);
    EXPECT_EQ(banner->getPosition(), (eng::Vec2{568, 685}));
    EXPECT_FALSE(banner->getButton("Button_Left")->isVisible());
    EXPECT_TRUE(banner->getButton("Button_Right")->isVisible());
    EXPECT_EQ(title(banner, "Button_Right"), "进入");
    advance(0.15);
    EXPECT_NEAR(banner->getPositionY(), 640, 1);
    advance(0.16);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 595);
    tap(banner, "Button_Right");
    EXPECT_EQ(ran, std::vector<std::string>{"enter"});
    advance(0.15);
    EXPECT_NEAR(banner->getPositionY(), 640, 1);
    advance(0.16);
    EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(DZBannerTest, TheTextsOwnMarkupColoursPartOfIt) {
    DZBannerView* banner = DZCommonView::showBanner("您报名的<font color=\"#ff0000\">周末锦标赛</font>即将开始",
                                                    {{"进入", {}, 0}});
    auto* rich = dynamic_cast<eng::ui::RichText*>(getNode(banner, "RichText_banner"));
    ASSERT_NE(rich, nullptr);
    // The markup cuts the text into plain, red and plain runs, so the middle segment alone carries
    // the tag's colour and the last returns to white.
    ASSERT_EQ(rich->getSegments().size(), 3u);
    EXPECT_EQ(rich->getSegments()[1].text, "周末锦标赛");
    EXPECT_EQ(rich->getSegments()[1].color, (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(rich->getSegments()[2].color, (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(rich->getPosition(), (eng::Vec2{-500, 0}));
    EXPECT_EQ(rich->getAnchorPoint(), (eng::Vec2{0, 0.5f}));
}

// Taps outside the banner must reach the scene below. The countdown of 5 outlasts the 0.31 s used
// here, so the banner cannot close itself and blur the result.
TEST_F(DZBannerTest, TheSceneUnderItStaysUsable) {
    auto button = eng::ui::Button::create("dz/image/dz_common/tykj/dz_anlv1.png");
    button->setName("Button_under");
    button->setPosition({568, 300});
    int clicks = 0;
    button->addClickEventListener([&clicks](eng::ui::Widget*) { ++clicks; });
    under->addChild(button, 1);
    DZBannerView* banner = open({{"进入", {}, 5}});
    advance(0.31);
    tap(under.get(), "Button_under");
    EXPECT_EQ(clicks, 1);
    pressBack();
    EXPECT_FALSE(banner->isClosing()) << "no back-key entry";
}

// The number stands behind the button's text and drops once a second. Zero is shown for a full
// second too, so a countdown of 3 presses at 4 s and not at 3 s.
TEST_F(DZBannerTest, CountdownShowsEachSecondThenPressesItsOwnButton) {
    DZBannerView* banner = open({{"A", {}, 3}, {"B", [this] { ran.push_back("B"); }, 0}});
    EXPECT_TRUE(banner->getButton("Button_Left")->isVisible());
    EXPECT_EQ(title(banner, "Button_Right"), "B");
    std::vector<std::string> seen{title(banner, "Button_Left")};
    for (int i = 0; i < 3; ++i) {
        advance(1.0);
        seen.push_back(title(banner, "Button_Left"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A3", "A2", "A1", "A0"}));
    EXPECT_FALSE(banner->isClosing());
    advance(1.0);
    EXPECT_TRUE(banner->isClosing()) << "the button pressed itself 4 s after the banner appeared";
    advance(0.31);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_TRUE(ran.empty()) << "the other button's action never runs";
}

TEST_F(DZBannerTest, TappingTheOtherButtonStopsTheCountdown) {
    int fired = 0;
    DZBannerView* banner = open({{"A", [&fired] { ++fired; }, 3}, {"B", [this] { ran.push_back("B"); }, 0}});
    advance(1.5);
    tap(banner, "Button_Right");
    EXPECT_EQ(ran, std::vector<std::string>{"B"});
    advance(0.1);
    // The banner takes 0.3 s to leave, so 0.1 s after the first tap the left button can still be
    // hit. A closing banner must ignore it, and the 5 s that follow outlast the old countdown as
    // well.
    tap(banner, "Button_Left");  // still on screen while it slides away
    advance(5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ran, std::vector<std::string>{"B"});
    EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(DZBannerTest, ACountdownOfTenFiresAfterElevenSeconds) {
    int fired = 0;
    DZBannerView* banner = open({{"进入", [&fired] { ++fired; }, 10}});
    EXPECT_EQ(title(banner, "Button_Right"), "进入10");
    // At 10.5 s the title has reached 0 but the press is still half a second off; 0.6 s more
    // crosses 11 s. The last 5 s show that it fires once.
    advance(10.5);
    EXPECT_EQ(title(banner, "Button_Right"), "进入0");
    EXPECT_EQ(fired, 0);
    advance(0.6);
    EXPECT_EQ(fired, 1);
    advance(5);
    EXPECT_EQ(fired, 1);
}

// Makes pictures for the eye and checks nothing itself. At 4 s the bar has been open for 3.5 s, so
// the text has moved in 350 units; the later 1.4 s let the banner settle and its countdown reach
// 9.
TEST_F(DZBannerTest, ScreenshotOfTheNoticesOverAScene) {
    dressScene();
    FakeQueue queue;
    queue.due = {{1, "恭喜玩家【王者归来】在周末锦标赛中夺得冠军，赢得100万筹码！"}};
    DZCommonView::setMarqueeQueue(&queue);
    DZCommonView::showMarquee();
    advance(4);
    DZCommonView::showDefaultFloatBar("筹码不足，请先购买筹码");
    advance(0.1);
    saveShot("/tmp/felt_marquee_toast.png");
    advance(2);
    open({{"忽略", {}, 10}, {"立即进入", {}, 0}});
    advance(1.4);
    saveShot("/tmp/felt_banner.png");
}

}  // namespace
}  // namespace felt
