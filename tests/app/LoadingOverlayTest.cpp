// The loading overlays and the session's screens on the running scene: the big and small kinds,
// their spinners, the overlay events of the whole run, the retry dialog and the tip.
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "ShotPath.h"
#include "app/common/QmConstant.h"
#include "app/common/Registry.h"
#include "app/games/dz/loading/BigLoadingView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/games/hall/login/RunningSceneScreens.h"
#include "app/common/PlatformCalls.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "net/NetNotifyCenter.h"

namespace felt::test {
namespace {

class LoadingOverlayTest : public PopupTest {
protected:
    // The session screens are a global setting, so the previous ones are kept in old_ for
    // TearDown. From here on sessionScreens() draws real nodes on the running scene instead of
    // going to whatever was set before.
    void SetUp() override {
        PopupTest::SetUp();
        old_ = setSessionScreens(std::make_shared<RunningSceneScreens>());
    }
    // Undoes SetUp in reverse, the base last. The registry is cleared because a test may have put
    // a NetNotifyCenter there, which the next test must not find.
    void TearDown() override {
        setSessionScreens(old_);
        Registry::shared().clear();
        PopupTest::TearDown();
    }
    // Null when no child has the tag and also when the child is of another type, so one null check
    // covers both.
    BigLoadingView* tagged(int tag) const { return dynamic_cast<BigLoadingView*>(running()->getChildByTag(tag)); }
    // Without a path from shotPath nothing is saved, and the tests rest on their expectations
    // alone.
    void shot(const std::string& file) {
        if (auto path = shotPath(file); !path.empty()) saveShot(path);
    }

private:
    std::shared_ptr<SessionScreens> old_;
};

TEST_F(LoadingOverlayTest, TheSmallSpinnerTurnsAFullCircleEvery24Frames) {
    sessionScreens().showOfflineLoading("网络断开，正在重连");
    BigLoadingView* overlay = tagged(QmConstant::OFFLINE_TAG);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->kind(), BigLoadingView::Kind::Small);
    EXPECT_TRUE(getNode(overlay, "Sprite_smallLoading")->isVisible());
    EXPECT_FALSE(getNode(overlay, "Sprite_bigLoading")->isVisible());
    EXPECT_FALSE(getNode(overlay, "Image_1")->isVisible());
    eng::Node* shine = getNode(overlay, "loading_shine_2");
    ASSERT_NE(shine, nullptr);
    const float start = shine->getRotation();
    std::vector<float> angles;
    // angles[i] is the rotation after i + 1 frames at 15 degrees each: index 11 is 12 frames or
    // 180 degrees, index 23 is 24 frames or 360, back at the start. The 25th frame shows that the
    // turn goes on after the wrap. The checks without fmod need a start angle below 345.
    for (int i = 0; i < 25; ++i) {
        frame(1.0f / 60);
        angles.push_back(shine->getRotation());
    }
    EXPECT_FLOAT_EQ(angles[0], start + 15);
    EXPECT_FLOAT_EQ(angles[11], std::fmod(start + 180, 360.0f));
    EXPECT_FLOAT_EQ(angles[23], start) << "back where it began after 24 frames";
    EXPECT_FLOAT_EQ(angles[24], start + 15);
    for (float a : angles) EXPECT_LT(a, 360.0f) << "kept modulo 360";
    shot("ls-small-overlay.png");
}

TEST_F(LoadingOverlayTest, TheBigOverlayShowsItsTextSpinsAndHasABackdropOnlyWhenAsked) {
    for (bool useBg : {false, true}) {
        auto overlay = BigLoadingView::createBig("正在登陆中，请耐心等待", useBg);
        running()->addChild(overlay);
        EXPECT_EQ(overlay->text(), "正在登陆中，请耐心等待");
        EXPECT_EQ(getNode(overlay.get(), "Image_1")->isVisible(), useBg);
        EXPECT_TRUE(getNode(overlay.get(), "Sprite_bigLoading")->isVisible());
        EXPECT_FALSE(getNode(overlay.get(), "Sprite_smallLoading")->isVisible());
        eng::Node* spinner = getNode(overlay.get(), "Sprite_bigLoading");
        const float before = spinner->getRotation();
        // By the end 2.2 s have passed with the overlay still attached. It stays until somebody
        // removes it, so each code path that shows it must also take it down.
        advance(0.2);
        EXPECT_NE(spinner->getRotation(), before) << "the layout's animation runs";
        advance(2.0);
        EXPECT_TRUE(overlay->getParent()) << "no time-out";
        // Taken off before the second round, so that the overlay with the backdrop is not tested
        // on top of the one without.
        overlay->removeFromParent();
    }
}

TEST_F(LoadingOverlayTest, OnlyTheBackdropHoldsBackTapsOnTheScreenBelow) {
    int clicks = 0;
    auto button = eng::ui::Button::create("dz/image/dz_common/tykj/dz_anhuang1.png");
    button->setPosition({568, 120});
    button->addClickEventListener([&](eng::ui::Widget*) { ++clicks; });
    // The button lies on the layer below the overlay and both taps hit its position. A click count
    // that stays at 1 after the second tap therefore means that the overlay kept the tap.
    under->addChild(button);
    sessionScreens().showLoading({"", false});
    tapAt({568, 120});
    EXPECT_EQ(clicks, 1) << "the room list's search leaves the screen usable";
    sessionScreens().showLoading({"正在登陆中，请耐心等待", true});
    tapAt({568, 120});
    EXPECT_EQ(clicks, 1) << "the login's overlay takes the tap";
}

TEST_F(LoadingOverlayTest, TheOverlayEventsReplaceAndRemoveForTheWholeRun) {
    // The connection registry is in place before the login is created, the same order as in
    // LoginTest::SetUp.
    Registry::shared().set("NetNotifyCenter", std::make_shared<NetNotifyCenter>());
    // Nothing is called on the login afterwards. The events below are only dispatched, and the
    // overlay has to appear and go through listeners that are not tied to one scene.
    auto login = LoginLogic::create({"login", "127.0.0.1", 1});
    auto& events = eng::Director::getInstance().getEventDispatcher();
    events.dispatchCustom("show_loading", ShowLoadingData{"first", true});
    events.dispatchCustom("show_loading", ShowLoadingData{"", false});
    int overlays = 0;
    // Counts the children by hand, because getChildByTag returns a single node and would hide a
    // second overlay stacked on the first. The empty text checked next shows that the later event
    // won.
    for (const auto& c : running()->getChildren()) overlays += c->getTag() == QmConstant::LOADING_TAG;
    EXPECT_EQ(overlays, 1);
    ASSERT_NE(tagged(QmConstant::LOADING_TAG), nullptr);
    EXPECT_EQ(tagged(QmConstant::LOADING_TAG)->text(), "");

    // On another scene (the room list) the same listeners answer.
    views.add<ViewBase>(ROOT_A, "Other", TEST_LAYOUT);
    enter("Other");
    events.dispatchCustom("show_loading", ShowLoadingData{"", false});
    ASSERT_NE(tagged(QmConstant::LOADING_TAG), nullptr);
    events.dispatchCustom(EVENT_REMOVE_LOADING.name);
    EXPECT_EQ(tagged(QmConstant::LOADING_TAG), nullptr);
    events.dispatchCustom(EVENT_REMOVE_LOADING.name);  // none left: nothing happens
    // The dispatcher belongs to the Director singleton, so listeners left on it would go on
    // answering in later tests.
    events.removeAll();
}

TEST_F(LoadingOverlayTest, TheRetryDialogCarriesTheSessionsTitlesAndActions) {
    auto& screens = sessionScreens();
    screens.showOfflineLoading("网络断开，正在重连");
    EXPECT_FALSE(screens.hasRetryPopup());
    std::vector<std::string> ran;
    // The first title and the first action belong to the left button, the second pair to the right
    // one. Swapping either pair would make the reconnect button quit the game.
    screens.showRetryPopup({"连接失败", "重新连接", "退出游戏", [&] { ran.push_back("reconnect"); },
                            [&] { ran.push_back("quit"); }});
    ASSERT_TRUE(screens.hasRetryPopup());
    auto* dialog = dynamic_cast<DZPopupLayer*>(running()->getChildByTag(QmConstant::OFFLINE_POPUP_TAG));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(eng::findNode<eng::Label>(dialog, "Text_tishi")->getString(), "连接失败");
    auto* row = getNode(dialog, "Panel_two");
    auto* left = dynamic_cast<eng::ui::Button*>(getNode(row, "Button_quxiao"));
    auto* right = dynamic_cast<eng::ui::Button*>(getNode(row, "Button_queding"));
    // Both casts are checked together before use, since a renamed node or another widget type in
    // the layout would give null here.
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->getTitleText(), "重新连接");
    EXPECT_EQ(right->getTitleText(), "退出游戏");
    advance(0.3);
    tap(row, "Button_quxiao");
    // Comparing the whole list also proves that the tap ran its action once and left the quit
    // action alone.
    EXPECT_EQ(ran, std::vector<std::string>{"reconnect"});

    screens.removeRetryPopup();
    EXPECT_FALSE(screens.hasRetryPopup());
    // The overlay has its own tag and its own remove call, apart from the dialog's, and after both
    // calls neither may be left on the scene.
    screens.removeOfflineLoading();
    EXPECT_EQ(tagged(QmConstant::OFFLINE_TAG), nullptr);
}

TEST_F(LoadingOverlayTest, ATipIsAToastOnTheRunningScene) {
    // The scene has children of its own, so the toast is measured as a difference: one more right
    // after the call, the old count again within 3 s.
    const size_t before = running()->getChildrenCount();
    sessionScreens().showTip("登录失败，请稍后再试");
    EXPECT_EQ(running()->getChildrenCount(), before + 1);
    advance(3.0);
    EXPECT_EQ(running()->getChildrenCount(), before) << "the toast goes by itself";
}

TEST_F(LoadingOverlayTest, OnAWideScreenTheOverlayIsCentredAndItsBackdropCoversTheWindow) {
    auto& d = eng::Director::getInstance();
    // Set before the overlay is created, so that it is laid out for the wide window. With the
    // height fixed at 640 and a frame 640 high the scale is 1, which makes the visible width 1386
    // design units instead of 1136.
    d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::FIXED_HEIGHT);
    d.setFrameSize(1386, 640);
    ASSERT_FLOAT_EQ(d.getWinSize().width, 1386);
    auto overlay = BigLoadingView::createBig("", true);
    eng::Node* spinner = getNode(overlay.get(), "Sprite_bigLoading");
    // The spinner's local point (60, 60) has to land on the middle of the window, 1386 / 2 = 693.
    // Centring on the design width would give 568.
    EXPECT_FLOAT_EQ(spinner->convertToWorldSpace({60, 60}).x, 693);
    eng::Node* backdrop = getNode(overlay.get(), "Image_1");
    EXPECT_EQ(backdrop->getContentSize(), (eng::Size{1386, 640}));
    EXPECT_EQ(backdrop->convertToWorldSpace({0, 0}), (eng::Vec2{0, 0}));
}

// Has no expectations: it draws both states over a dressed scene for somebody to look at. The
// empty actions will do because no button is tapped.
TEST_F(LoadingOverlayTest, Screenshots) {
    dressScene();
    sessionScreens().showLoading({"正在登陆中，请耐心等待", true});
    advance(0.3);
    shot("ls-big-overlay.png");
    sessionScreens().removeLoading();
    sessionScreens().showRetryPopup({"网络连接失败，是否重新连接？", "重新连接", "退出游戏", {}, {}});
    advance(0.3);
    shot("ls-retry-dialog.png");
}

}  // namespace
}  // namespace felt::test
