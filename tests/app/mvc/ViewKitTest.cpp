// The view kit: the checked look-up, the popup base, typed events and command ids by type.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "app/ViewFixture.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/Popup.h"
#include "packages/mvc/Require.h"
#include "proto/Commands.h"

namespace felt::test {
namespace {

constexpr const char* POPUP_LAYOUT = "layout/popup";

struct Page {
    int index = 0;
};
// The payload type is part of the event, so a handler and a raise are matched by type when
// compiled; EVENT_PING carries nothing.
inline constexpr Event<Page> EVENT_PAGE{"kit_page"};
inline constexpr Event<> EVENT_PING{"kit_ping"};

class KitPopup : public Popup {
public:
    static std::shared_ptr<KitPopup> create(PopupLayout parts = {POPUP_LAYOUT}) {
        auto p = std::make_shared<KitPopup>();
        p->initPopup("KitPopup", parts);
        // The handler takes a raw pointer because the popup's own button holds it: a shared_ptr
        // there would make the popup keep itself alive.
        p->onClick("Button_ok", [raw = p.get()] { ++raw->oks; });
        return p;
    }
    // The buy-in dialog's way out after a confirm.
    using Popup::closeAtOnce;
    int oks = 0;
    int closings = 0;

protected:
    // Counts how often the closing hook runs, which must stay at one however many times closing is
    // tried.
    void onClosing() override { ++closings; }
};

class Listener : public eng::Node {
public:
    // Adds up the indices instead of counting calls, so one total shows both that the event came
    // and that its payload arrived intact.
    void onPage(const Page& p) { pages += p.index; }
    void onPing() { ++pings; }
    int pages = 0;
    int pings = 0;
};

// An owner that is not a node, listening from its constructor on. It counts through a pointer to
// the test's variable, so the count can still be read after the owner is destroyed.
class Logic : public EventOwner {
public:
    explicit Logic(int* hits) : hits_(hits) { listen(EVENT_PING, this, &Logic::onPing); }
    void onPing() { ++*hits_; }

private:
    int* hits_;
};

class ViewKitTest : public ViewTest {
protected:
    // The frame has the size of the design, so one design point is one pixel and the tap points
    // below need no scaling. The screen entered last is the host that popups are added to and
    // whose listener table the tests read.
    void SetUp() override {
        ViewTest::SetUp();
        auto& d = eng::Director::getInstance();
        d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::SHOW_ALL);
        d.setFrameSize(1136, 640);
        views.add<ViewBase>(ROOT_A, "Under", TEST_LAYOUT);
        under = enter("Under");
    }
    void TearDown() override {
        // Let go before the base fixture takes down what the screen lives in.
        under.reset();
        ViewTest::TearDown();
    }
    std::shared_ptr<KitPopup> open(PopupLayout parts = {POPUP_LAYOUT}) {
        auto p = KitPopup::create(std::move(parts));
        under->addChild(p, 10);
        // Ten frames of 0.05 make half a second.
        for (int i = 0; i < 10; ++i) frame(0.05f);  // the open action
        return p;
    }
    std::shared_ptr<ViewBase> under;
};

// require and find give the same node when it is there. They part when it is missing or of another
// type: find returns nullptr, while require throws an error naming the layout and the node.
TEST_F(ViewKitTest, RequireNamesTheLayoutAndTheNode) {
    auto root = eng::LayoutLoader::getInstance().load(POPUP_LAYOUT).root;
    EXPECT_EQ(&require(root.get(), "Node_plain", POPUP_LAYOUT), find(root.get(), "Node_plain"));
    struct Case {
        const char* name;
        const char* message;
    };
    // Node_plain does exist, as the check above shows, but it is not a Widget, so the second case
    // reaches the type error and not the missing-node one.
    for (const Case& c : {Case{"Button_none", "layout \"layout/popup\" has no node Button_none"},
                          Case{"Node_plain", "layout \"layout/popup\" has the wrong type of node Node_plain"}}) {
        try {
            require<eng::ui::Widget>(root.get(), c.name, POPUP_LAYOUT);
            // Reached only when require did not throw.
            ADD_FAILURE() << c.name;
        } catch (const eng::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(find<eng::ui::Widget>(root.get(), "Node_plain"), nullptr);
}

TEST_F(ViewKitTest, ScreenLooksInItsOwnLayout) {
    EXPECT_EQ(under->layoutName(), TEST_LAYOUT);
    EXPECT_EQ(&under->require("Node_content"), eng::findNode(under.get(), "Node_content"));
    // Button_ok belongs to the popup's layout, so looking for it from the screen has to fail.
    EXPECT_THROW(under->require("Button_ok"), eng::Error);
}

TEST_F(ViewKitTest, PopupFillsTheWindowAndCentresItsPanel) {
    auto& d = eng::Director::getInstance();
    // Set before the popup is opened, so that it is built for this window. With the height fixed
    // at 640 on a frame 640 high the scale is 1, the window is 1386 wide and the panel's centre
    // lies at 693.
    d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::FIXED_HEIGHT);
    d.setFrameSize(1386, 640);
    auto p = open();
    const eng::Size win = d.getWinSize();
    // Without a window wider than the design, filling it could not be told from keeping the design
    // width.
    EXPECT_GT(win.width, 1136);
    EXPECT_EQ(p->require("Image_color").getContentSize().width, win.width);
    EXPECT_EQ(p->require("Image_bg").getPosition().x, win.width / 2);
}

// Every way of closing acts once, and a tap on the shrinking panel does nothing.
TEST_F(ViewKitTest, PopupClosesOnceByEveryWay) {
    enum class Way { CloseButton, Backdrop, BackKey, Call, AtOnce };
    for (Way way : {Way::CloseButton, Way::Backdrop, Way::BackKey, Way::Call, Way::AtOnce}) {
        auto p = open();
        // The one entry is the popup's back key; it must be gone again once the popup has left.
        ASSERT_EQ(under->listener_table().size(), 1u);
        switch (way) {
            case Way::CloseButton: tap(p.get(), "Button_x"); break;
            case Way::Backdrop: tapAt({20, 20}); break;
            case Way::BackKey: pressBack(); break;
            case Way::Call: p->close(); break;
            case Way::AtOnce: p->closeAtOnce(); break;
        }
        EXPECT_TRUE(p->isClosing()) << int(way);
        // Three more tries while the exit may still be running: a second close, the back key and a
        // tap on a button. None may count, so closings stays 1 and oks stays 0.
        p->close();
        pressBack();
        tap(p.get(), "Button_ok");
        EXPECT_EQ(p->oks, 0);
        EXPECT_EQ(p->closings, 1);
        // Thirty frames of 0.05 give the exit one and a half seconds to end.
        for (int i = 0; i < 30; ++i) frame(0.05f);
        EXPECT_EQ(p->getParent(), nullptr) << int(way);
        EXPECT_TRUE(under->listener_table().empty()) << int(way);
        // The exit action takes the panel out of the tree; the popup still holds it.
        ASSERT_NE(p->panel(), nullptr);
        EXPECT_EQ(p->panel()->getName(), "Image_bg");
    }
}

// A dialog that opens while an earlier popup is still on its way out keeps its back-key entry
// when that popup leaves: the next back key closes the dialog, not what lies under it.
TEST_F(ViewKitTest, APopupLeavingTakesOnlyItsOwnBackKeyEntry) {
    auto first = open();
    first->close();
    // Made with create and not with open(), whose half second of frames could let the first popup
    // finish leaving before the two overlap.
    auto dialog = KitPopup::create();
    under->addChild(dialog, 11);
    // A closing popup keeps its entry until its exit ends, so both are in the table here.
    ASSERT_EQ(under->listener_table().size(), 2u);
    for (int i = 0; i < 30; ++i) frame(0.05f);  // the first popup's exit ends
    ASSERT_EQ(first->getParent(), nullptr);
    // The count alone does not tell whose entry was left; the back key below does.
    ASSERT_EQ(under->listener_table().size(), 1u);
    pressBack();
    EXPECT_TRUE(dialog->isClosing()) << "the back key went to another entry";
}

TEST_F(ViewKitTest, PopupBackdropCanKeepItOpenAndLayoutMustHaveItsParts) {
    PopupLayout keep{POPUP_LAYOUT};
    keep.backdropCloses = false;
    auto p = open(keep);
    tapAt({20, 20});
    EXPECT_FALSE(p->isClosing());
    // Ignoring the backdrop must not make the popup deaf: its buttons still act.
    tap(p.get(), "Button_ok");
    EXPECT_EQ(p->oks, 1);

    PopupLayout wrong{POPUP_LAYOUT};
    wrong.closeButtons = {"Button_close"};
    EXPECT_THROW(KitPopup::create(wrong), eng::Error);
    // Started afresh, so the second throw comes from the missing panel and not from the close
    // button above.
    wrong = PopupLayout{POPUP_LAYOUT};
    wrong.panel = "Image_panel";
    EXPECT_THROW(KitPopup::create(wrong), eng::Error);
}

TEST_F(ViewKitTest, TypedEventsReachTheirOwnersWhileTheyLast) {
    auto node = std::make_shared<Listener>();
    listen(EVENT_PAGE, node.get(), &Listener::onPage);
    listen(EVENT_PING, node.get(), &Listener::onPing);
    raise(EVENT_PAGE, Page{3});
    // A node hears nothing until it is on stage, and what it missed is not kept for later: the
    // total after the next raise is 3, not 6.
    EXPECT_EQ(node->pages, 0) << "off stage";
    under->addChild(node);
    raise(EVENT_PAGE, Page{3});
    raise(EVENT_PING);
    EXPECT_EQ(node->pages, 3);
    EXPECT_EQ(node->pings, 1);
    node->removeFromParent();
    raise(EVENT_PING);
    EXPECT_EQ(node->pings, 1);

    int hits = 0;
    {
        // This owner needs no stage; its listening lasts as long as the object, and the end of the
        // scope ends it.
        Logic logic(&hits);
        raise(EVENT_PING);
        EXPECT_EQ(hits, 1);
    }
    raise(EVENT_PING);
    EXPECT_EQ(hits, 1) << "the owner has gone";
}

// A payload of another type (an untyped raise) is reported by the guard, not misread.
TEST_F(ViewKitTest, ForeignPayloadIsReportedNotMisread) {
    auto node = std::make_shared<Listener>();
    under->addChild(node);
    listen(EVENT_PAGE, node.get(), &Listener::onPage);
    std::string reported;
    // The reporter writes into a local string, so the old one has to be put back before that
    // string goes out of scope.
    auto old = eng::setErrorReporter([&](const eng::ErrorReport& r) { reported = r.message; });
    // The payload is an int under the name of an event whose handlers expect a Page.
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_PAGE.name, std::any(7));
    eng::setErrorReporter(old);
    EXPECT_EQ(node->pages, 0);
    EXPECT_FALSE(reported.empty());
}

// Every message type rides exactly one command, so its id can be found from the type alone.
TEST(CommandIds, EachMessageTypeNamesOneCommand) {
    for (const CommandInfo& c : commandTable()) {
        // The look-up gives one id for a name, so a message listed under two commands would fail
        // on one of its rows.
        EXPECT_EQ(commandIdOf(c.messageName), c.id) << c.messageName;
        EXPECT_EQ(c.prototype().GetDescriptor()->name(), c.messageName);
    }
    EXPECT_EQ(commandId<QuickLoginClientMsg>(), 100);
    EXPECT_EQ(commandId<WantEnterTableClientMsg>(), 205);
    EXPECT_EQ(commandId<HeartServerClientMsg>(), 200);
    // A message that no command carries has no id, and asking for one throws instead of returning
    // a default.
    EXPECT_THROW(commandIdOf("PlayerInfoMsg"), std::logic_error);
}

}  // namespace
}  // namespace felt::test
