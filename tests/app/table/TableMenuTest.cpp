/*
 * Opens the table's back-button menu on a running scene, taps its buttons and checks what is sent,
 * which events are raised and what stays on screen. The own player's state is set before a tap,
 * since it decides whether a button acts at once or puts a confirm dialog in between. A tap is
 * followed by a frame without elapsed time before the menu is expected to be gone. The dialog
 * hangs on the scene and not on the menu, so it is looked up there and outlives the menu. Messages
 * come from the fixture's record, and quit events are counted by a listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ShotPath.h"
#include "TableWidgetFixture.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/table/TableBackButtonPanel.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"

namespace felt {
namespace {

class TableMenuTest : public test::TableWidgetTest {
protected:
    void SetUp() override {
        TableWidgetTest::SetUp();
        eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
            EVENT_TABLE_QUIT.name, [this](eng::EventCustom&) { quits++; }, 1);
    }

    // As the table scene does: at the left edge, its top at the top of the scene.
    std::shared_ptr<TableBackButtonPanel> openMenu() {
        auto menu = TableBackButtonPanel::create();
        // The position is that of the menu's lower left corner, so its own height is taken off the
        // window's: a menu 300 high in a window of 720 would sit at 420.
        menu->setPosition({0, eng::Director::getInstance().getWinSize().height - menu->getContentSize().height});
        running()->addChild(menu, 5);
        frame(0);
        return menu;
    }
    // The confirm dialog on the running scene, if one is open.
    std::shared_ptr<DZPopupLayer> dialog() const {
        for (const auto& child : running()->getChildren())
            if (auto d = std::dynamic_pointer_cast<DZPopupLayer>(child)) return d;
        return nullptr;
    }
    // A label on the running scene showing text.
    static bool shows(eng::Node* root, const std::string& text) {
        if (auto* l = dynamic_cast<eng::Label*>(root); l && l->getString() == text && l->isVisible()) return true;
        for (const auto& c : root->getChildren())
            if (shows(c.get(), text)) return true;
        return false;
    }

    int quits = 0;
};

// What each button does for each own state: at once, after asking, or never sends.
struct MenuCase {
    const char* name;
    const char* button;
    int64_t state;
    bool asks;
    std::vector<uint16_t> sends;  // sent at once, or on the dialog's right button
    int quits;
};

class TableMenuButtonTest : public TableMenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TableMenuButtonTest, ActsAsksOrSendsAndClosesTheMenu) {
    const MenuCase& c = GetParam();
    sitWithState(c.state);
    auto menu = openMenu();
    tap(menu.get(), c.button);
    frame(0);
    EXPECT_EQ(menu->getParent(), nullptr) << "every button closes the menu";
    EXPECT_EQ(quits, c.quits);

    auto asking = dialog();
    // The check has to stop the test on a mismatch, because a missing dialog would be used as a
    // null pointer below.
    ASSERT_EQ(asking != nullptr, c.asks);
    if (!c.asks) {
        EXPECT_EQ(sentIds(), c.sends);
        return;
    }
    EXPECT_TRUE(sentIds().empty()) << "nothing before the player confirms";
    EXPECT_TRUE(shows(asking.get(), DZCommonWords::get("GLOBAL_DZ_QUIT_PLAY")));
    // The dialog gets 0.3 seconds before its buttons are used and 0.5 seconds to go away after the
    // tap. The other tests that answer it leave the same gaps.
    advance(0.3);
    eng::Node* row = getNode(asking.get(), "Panel_two");
    ASSERT_TRUE(row->isVisible());
    EXPECT_EQ(dynamic_cast<eng::ui::Button*>(getNode(row, "Button_quxiao"))->getTitleText(), "取消");
    EXPECT_EQ(dynamic_cast<eng::ui::Button*>(getNode(row, "Button_queding"))->getTitleText(),
              DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"));
    tap(row, "Button_queding");
    advance(0.5);
    EXPECT_EQ(sentIds(), c.sends);
    EXPECT_EQ(dialog(), nullptr);
}

// The state counts per button: out stands up at once with 232 but is asked before changing table
// with 209, while fold is asked by neither. The back button raises the quit event and leaves the
// sending to whoever hears it. The first field becomes the test's name, so it must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableMenuButtonTest,
    ::testing::Values(MenuCase{"BackInTheHandOnlyRaisesQuit", "Button_back", PlayerState::follow, false, {}, 1},
                      MenuCase{"BackLookingOn", "Button_back", PlayerState::look, false, {}, 1},
                      MenuCase{"StandUpLookingOn", "Button_standUp", PlayerState::look, false, {232}, 0},
                      MenuCase{"StandUpFolded", "Button_standUp", PlayerState::fold, false, {232}, 0},
                      MenuCase{"StandUpOutOfPlay", "Button_standUp", PlayerState::out, false, {232}, 0},
                      MenuCase{"StandUpInTheHand", "Button_standUp", PlayerState::follow, true, {232}, 0},
                      MenuCase{"StandUpWhileActing", "Button_standUp", PlayerState::acting, true, {232}, 0},
                      MenuCase{"StandUpAllIn", "Button_standUp", PlayerState::allin, true, {232}, 0},
                      MenuCase{"ChangeLookingOn", "Button_changeDesk", PlayerState::look, false, {209}, 0},
                      MenuCase{"ChangeFolded", "Button_changeDesk", PlayerState::fold, false, {209}, 0},
                      MenuCase{"ChangeOutOfPlayAsks", "Button_changeDesk", PlayerState::out, true, {209}, 0},
                      MenuCase{"ChangeInTheHand", "Button_changeDesk", PlayerState::raise, true, {209}, 0},
                      MenuCase{"ReviewSendsNothing", "Button_review", PlayerState::follow, false, {}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TableMenuTest, ChangeTableAsksForTypeZero) {
    sitWithState(PlayerState::fold);
    tap(openMenu().get(), "Button_changeDesk");
    auto sent = sentOf<QuickChangeTableClientMsg>(209);
    ASSERT_EQ(sent.size(), 1u);
    // An unset type would read as 0 as well, so its presence in the message is checked apart from
    // its value.
    EXPECT_TRUE(sent[0].has_type());
    EXPECT_EQ(sent[0].type(), 0);
}

TEST_F(TableMenuTest, CancelInTheDialogSendsNothingAndTheMenuIsAlreadyGone) {
    sitWithState(PlayerState::follow);
    // Both buttons are tried on the same scene, so the first dialog must be gone before the second
    // round or the lookup would find the old one.
    for (const char* button : {"Button_standUp", "Button_changeDesk"}) {
        auto menu = openMenu();
        tap(menu.get(), button);
        frame(0);
        EXPECT_EQ(menu->getParent(), nullptr);
        auto asking = dialog();
        ASSERT_NE(asking, nullptr) << button;
        advance(0.3);
        tap(getNode(asking.get(), "Panel_two"), "Button_quxiao");
        advance(0.5);
        EXPECT_EQ(dialog(), nullptr);
    }
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(TableMenuTest, ReviewClosesTheMenuThenToastsComingSoon) {
    auto menu = openMenu();
    tap(menu.get(), "Button_review");
    // The toast is already up when the tap returns, before a frame has run. No own state is set,
    // as this button has no need of one.
    EXPECT_TRUE(shows(running(), "敬请期待"));
    frame(0);
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(TableMenuTest, OneRecyclingEventClosesEveryOpenMenuAndAGoneMenuHearsNoMore) {
    // Holding both pointers keeps the menus alive after they leave the scene, which lets the first
    // be put back later.
    auto first = openMenu();
    auto second = openMenu();
    auto& events = eng::Director::getInstance().getEventDispatcher();
    events.dispatchCustom(EVENT_TABLE_BACK_BUTTON_RECYCLING.name);
    frame(0);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);

    // Put back on stage it listens again; a second event finds no other menu to close.
    running()->addChild(first);
    frame(0);
    events.dispatchCustom(EVENT_TABLE_BACK_BUTTON_RECYCLING.name);
    frame(0);
    EXPECT_EQ(first->getParent(), nullptr);
    // No menu is on the scene at this third event, so it must change nothing.
    events.dispatchCustom(EVENT_TABLE_BACK_BUTTON_RECYCLING.name);
    frame(0);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(TableMenuTest, WithoutATableClientTheButtonsStillCloseTheMenu) {
    // The buttons send through the logic registered under this name. With it removed they have
    // nobody to send to, yet the menu must still close.
    Registry::shared().remove("DZGameLogic");
    for (const char* button : {"Button_standUp", "Button_changeDesk"}) {
        auto menu = openMenu();
        tap(menu.get(), button);
        frame(0);
        EXPECT_EQ(menu->getParent(), nullptr) << button;
    }
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(TableMenuTest, Screenshots) {
    dressScene();
    sitWithState(PlayerState::follow);
    auto menu = openMenu();
    // An empty path means that no picture is wanted. The taps run either way, so the test still
    // covers opening the menu and asking.
    if (auto path = test::shotPath("table_menu.png"); !path.empty()) saveShot(path);
    tap(menu.get(), "Button_standUp");
    advance(0.3);
    if (auto path = test::shotPath("table_menu_ask.png"); !path.empty()) saveShot(path);
}

}  // namespace
}  // namespace felt
