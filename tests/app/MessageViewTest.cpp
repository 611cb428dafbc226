// The mailbox: the sample rows of both lists as they arrive, a system message's content opening
// and closing under its row, the content's slots and collect button, the tabs, and closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "ShotPath.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/message/DZMessageContentItem.h"
#include "app/games/dz/message/DZMessageGoldItem.h"
#include "app/games/dz/message/DZMessageGoldList.h"
#include "app/games/dz/message/DZMessageItem.h"
#include "app/games/dz/message/DZMessageSysList.h"
#include "app/games/dz/message/DZMessageView.h"
#include "engine/LogCapture.h"
#include "engine/Sprite.h"

namespace felt::test {
namespace {

// Time stands still unless a test advances it. Rows and content arrive on timers, so the waits are
// worked out from the lists' own constants and follow when those change.
class MessageViewTest : public PopupTest {
protected:
    void TearDown() override {
        // The last references to closed popups go while the engine is still up, as their
        // destructors run here.
        kept_.clear();
        PopupTest::TearDown();
    }
    // The wait of 0.3 s lets the popup finish opening, so that it takes taps; the first rows may
    // have arrived by then. The plain pointer stays valid after closing because kept_ owns the
    // popup too.
    DZMessageView* open() {
        auto popup = DZMessageView::create();
        running()->addChild(popup);
        kept_.push_back(popup);  // kept, so a closed popup can still be asked about
        advance(0.3);
        return popup.get();
    }
    // Opens the mailbox and waits until every system message is there.
    DZMessageSysList* openFilled() {
        view = open();
        advance(DZMessageSysList::ROW_COUNT * DZMessageSysList::ROW_INTERVAL);
        // Null when the page is another kind of list. A helper that returns a value cannot use
        // ASSERT, so the callers check the result themselves.
        auto* list = dynamic_cast<DZMessageSysList*>(view->page());
        EXPECT_NE(list, nullptr);
        return list;
    }
    // A tap on the row's middle, scrolled into view first so the tap lands on it.
    void tapRow(DZMessageSysList* list, int64_t index) {
        DZMessageItem* row = list->row(index);
        ASSERT_NE(row, nullptr) << index;
        // The position is asked from the list, not worked out from the row number, because an open
        // content is a list item as well. With row 3 open, row 7 stands at position 7 instead of
        // 6.
        list->jumpToItem(static_cast<size_t>(list->getIndex(row)), {0.5f, 0.5f}, {0.5f, 0.5f});
        tap(row, "Image_bg");
    }
    // The open row's content has opened fully.
    void settle() { advance(DZMessageSysList::OPEN_STEPS * DZMessageSysList::OPEN_INTERVAL + 0.02); }
    bool attached(eng::Node* n) const { return n->getParent() != nullptr; }
    // Row indices with their open marker hidden.
    static std::vector<int64_t> markersHidden(DZMessageSysList* list) {
        // Needs a filled list: the rows are used unchecked, and row() counts from 1.
        std::vector<int64_t> hidden;
        for (int64_t i = 1; i <= DZMessageSysList::ROW_COUNT; ++i)
            if (!list->row(i)->isOpenMarkerVisible()) hidden.push_back(i);
        return hidden;
    }
    void shot(const std::string& file) {
        // With an empty path nothing is saved, but the test around it still runs its steps.
        if (auto path = shotPath(file); !path.empty()) saveShot(path);
    }

    DZMessageView* view = nullptr;

private:
    std::vector<std::shared_ptr<eng::Node>> kept_;
};

TEST_F(MessageViewTest, SystemMessagesArriveOneByOneAsClosedUndimmedRowsWithGoods) {
    view = open();
    auto* list = dynamic_cast<DZMessageSysList*>(view->page());
    ASSERT_NE(list, nullptr);
    const eng::Size holder = getNode(view, "Panel_child")->getContentSize();
    EXPECT_FLOAT_EQ(list->getContentSize().width, holder.width);
    EXPECT_FLOAT_EQ(list->getContentSize().height, holder.height * 0.98f);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4);

    // open() has let 0.3 s go by, so some rows may be there already; the check is only that the
    // list does not fill in one go.
    const size_t early = list->getItems().size();
    EXPECT_LT(early, 12u) << "not all at once";
    // The extra half second also shows that no row comes after the last one.
    advance(DZMessageSysList::ROW_COUNT * DZMessageSysList::ROW_INTERVAL + 0.5);
    ASSERT_EQ(list->getItems().size(), static_cast<size_t>(DZMessageSysList::ROW_COUNT));
    for (int64_t i = 1; i <= DZMessageSysList::ROW_COUNT; ++i) {
        DZMessageItem* row = list->row(i);
        ASSERT_NE(row, nullptr) << i;
        // Rows count from 1 and list positions from 0, so row 1 is at position 0.
        EXPECT_EQ(list->getIndex(row), i - 1) << "in order";
        EXPECT_EQ(dynamic_cast<eng::Label*>(getNode(row, "Text_title"))->getString(), "内容" + std::to_string(i));
        // A visible marker means a closed row: opening hides it.
        EXPECT_TRUE(row->isOpenMarkerVisible()) << i;
        EXPECT_FALSE(getNode(row, "Sprite_dark")->isVisible()) << i;
        EXPECT_TRUE(getNode(row, "Sprite_goodsflag")->isVisible()) << i;
    }
}

TEST_F(MessageViewTest, ContentOpensUnderTheTappedRowAndASecondRowOrTapClosesIt) {
    DZMessageSysList* list = openFilled();
    ASSERT_NE(list, nullptr);

    tapRow(list, 3);
    ASSERT_NE(list->content(), nullptr);
    EXPECT_EQ(list->openIndex(), 3);
    // The content is an item of the list itself, inserted right behind its row: row 3 is at
    // position 2, its content at 3.
    EXPECT_EQ(list->getIndex(list->content()), list->getIndex(list->row(3)) + 1);
    EXPECT_EQ(markersHidden(list), (std::vector<int64_t>{3}));
    // Keeps the removed content alive, so that the list can be asked about it below without a
    // dangling pointer.
    std::shared_ptr<eng::Node> first = list->content()->shared_from_this();

    tapRow(list, 7);
    // An index of -1 says that the node is no item of this list.
    EXPECT_EQ(list->getIndex(first.get()), -1) << "the content under row 3 has gone";
    ASSERT_NE(list->content(), nullptr);
    EXPECT_EQ(list->getIndex(list->content()), list->getIndex(list->row(7)) + 1);
    EXPECT_EQ(list->openIndex(), 7);
    EXPECT_EQ(markersHidden(list), (std::vector<int64_t>{7}));
    // One item more than the rows: the old content left when the new one came, so there are never
    // two in this sequence.
    EXPECT_EQ(list->getItems().size(), static_cast<size_t>(DZMessageSysList::ROW_COUNT) + 1);
    settle();

    tapRow(list, 7);
    EXPECT_EQ(list->content(), nullptr);
    // Zero stands for no open row, which works because row numbers start at 1.
    EXPECT_EQ(list->openIndex(), 0);
    EXPECT_TRUE(markersHidden(list).empty());
    EXPECT_EQ(list->getItems().size(), static_cast<size_t>(DZMessageSysList::ROW_COUNT));
}

TEST_F(MessageViewTest, ContentGrowsInSixStepsWhileTheListKeepsItsTop) {
    DZMessageSysList* list = openFilled();
    ASSERT_NE(list, nullptr);
    list->jumpToTop();
    tapRow(list, 1);
    DZMessageContentItem* content = list->content();
    ASSERT_NE(content, nullptr);
    const float full = content->fullHeight();
    // World position of the row's top edge, taken before any growth step. The later checks compare
    // with it to see that the list grows downwards.
    const eng::Vec2 rowTop = list->row(1)->convertToWorldSpace({0, list->row(1)->getContentSize().height});
    for (int step = 0; step < DZMessageSysList::OPEN_STEPS; ++step) {
        // With six steps the parts are 0, 0.2, 0.4, 0.6, 0.8 and 1. Step 0 is checked straight
        // after the tap, before time moves, so the content enters the list with no height.
        const float part = static_cast<float>(step) / 5.0f;
        // Two things must grow together: the height that the list reserves for the item and the
        // vertical scale of what is drawn in it. Otherwise the content would overlap the next row
        // or leave a gap.
        EXPECT_NEAR(content->getBoundingBox().size.height, full * part, 0.01) << step;
        EXPECT_NEAR(content->layoutRoot()->getScaleY(), part, 1e-4) << step;
        const eng::Vec2 top = list->row(1)->convertToWorldSpace({0, list->row(1)->getContentSize().height});
        EXPECT_NEAR(top.y, rowTop.y, 0.01) << "the first row stays where it was, step " << step;
        advance(DZMessageSysList::OPEN_INTERVAL);
    }
    // More time than the steps need, to show that the growth ends and does not run past the full
    // height.
    settle();
    EXPECT_NEAR(content->getBoundingBox().size.height, full, 0.01) << "it stops at its full height";
}

TEST_F(MessageViewTest, ContentThatWouldOpenBelowTheViewIsScrolledIntoIt) {
    DZMessageSysList* list = openFilled();
    ASSERT_NE(list, nullptr);
    list->jumpToTop();
    // The lowest row in full view: its content can only open below the view's bottom.
    DZMessageItem* row = list->row(5);
    ASSERT_NE(row, nullptr);
    const float viewBottom = list->convertToWorldSpace({0, 0}).y;
    // Checks the starting point: the row's lower edge is above the view's, as y grows upwards. If
    // the layout changes so that row 5 is cut off, the test stops here and not with a misleading
    // result.
    ASSERT_GT(row->convertToWorldSpace({0, 0}).y, viewBottom);
    // Tapped directly, not through tapRow(), which would first scroll the row to the middle and so
    // leave room under it.
    tap(row, "Image_bg");
    settle();
    DZMessageContentItem* content = list->content();
    ASSERT_NE(content, nullptr);
    EXPECT_GE(content->convertToWorldSpace({0, 0}).y, viewBottom - 0.5f) << "the opened content shows";
}

TEST_F(MessageViewTest, ContentSlotsShowOneHalfSizedItemEachAndCollectOnlyLogs) {
    DZMessageSysList* list = openFilled();
    ASSERT_NE(list, nullptr);
    list->jumpToTop();
    tapRow(list, 1);
    settle();
    DZMessageContentItem* content = list->content();
    ASSERT_NE(content, nullptr);
    for (int i = 1; i <= 4; ++i) {
        eng::Node* slot = getNode(content, "Sprite_item_" + std::to_string(i));
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(dynamic_cast<eng::Label*>(getNode(content, "Text_itemnum_" + std::to_string(i)))->getString(), "x1");
        // The slot can have other children, so the icon is picked out by its texture name.
        eng::Sprite* icon = nullptr;
        for (const auto& c : slot->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->getTextureName() == DZMessageContentItem::ITEM_ICON)
                icon = s;
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_FLOAT_EQ(icon->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(icon->getScaleY(), 0.5f);
        const eng::Size s = slot->getContentSize();
        // Centred in the slot: the position is given in the slot's own coordinates, so half its
        // size is the middle.
        EXPECT_FLOAT_EQ(icon->getPosition().x, s.width / 2);
        EXPECT_FLOAT_EQ(icon->getPosition().y, s.height / 2);
    }
    // Capturing starts just before the tap, so the opening of the content adds no lines.
    eng::test::LogCapture log;
    tap(content, "Button_get");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "info 获取物品\n");
    EXPECT_EQ(list->content(), content) << "collecting changes nothing";
    // The scene still has the two children it had, so the tap brought up no toast and no further
    // popup.
    EXPECT_EQ(running()->getChildrenCount(), 2u);
}

TEST_F(MessageViewTest, TheChipLogHasEightyLinesOfColouredText) {
    view = open();
    tap(view, "Button_goldlist");
    auto* list = dynamic_cast<DZMessageGoldList*>(view->page());
    ASSERT_NE(list, nullptr);
    // The page is built by the tap on the tab and filled by its timer, so at most one line can be
    // there yet.
    EXPECT_LT(list->getItems().size(), 2u);
    advance(DZMessageGoldList::ROW_COUNT * DZMessageGoldList::ROW_INTERVAL + 0.5);
    ASSERT_EQ(list->getItems().size(), static_cast<size_t>(DZMessageGoldList::ROW_COUNT));

    const eng::Color3B white{255, 255, 255}, gold{0xff, 0xba, 0x00}, red{0xff, 0, 0};
    struct Expected {
        std::string text;
        eng::Color3B color;
    };
    // The first line, one from the middle and the last. Line numbers start at 1, list positions at
    // 0, hence the i - 1.
    for (int i : {1, 42, 80}) {
        auto* item = dynamic_cast<DZMessageGoldItem*>(list->getItem(static_cast<size_t>(i - 1)));
        ASSERT_NE(item, nullptr) << i;
        // The label from the layout stays empty; the text is in the segments of content(), since
        // one label could not mix colours.
        EXPECT_EQ(dynamic_cast<eng::Label*>(getNode(item, "Text_content"))->getString(), "");
        const std::vector<Expected> expected = {
            {std::to_string(i), white}, {DZCommonWords::get("GLOBAL_DZ_SYS_BEGIEN"), white}, {"13:20", white},
            {"进入", white},           {"比赛一场", gold},                                   {"消费", white},
            {"111111", red},           {DZCommonWords::get("GLOBAL_DZ_SYS_GOLD"), white}};
        const auto& segments = item->content()->getSegments();
        // Fatal, because the loop below reads both lists by the same index.
        ASSERT_EQ(segments.size(), expected.size()) << i;
        for (size_t k = 0; k < segments.size(); ++k) {
            EXPECT_EQ(segments[k].text, expected[k].text) << i << " " << k;
            EXPECT_EQ(segments[k].color, expected[k].color) << i << " " << k;
            EXPECT_EQ(segments[k].fontName, "Droid Sans Fallback");
            EXPECT_FLOAT_EQ(segments[k].fontSize, 18);
        }
        EXPECT_EQ(item->content()->getLineCount(), 1u) << "fits its line";
    }
}

TEST_F(MessageViewTest, TabsShowTheirOwnHighlightAndBackToMessagesIsANewClosedList) {
    DZMessageSysList* list = openFilled();
    ASSERT_NE(list, nullptr);
    tapRow(list, 2);
    // What belongs to one tab: its button, the number selectIndex() gives for it, and the two
    // nodes that show only while it is selected.
    struct Tab {
        const char* button;
        int index;
        const char* light;
        const char* caption;
    };
    const Tab goldlist{"Button_goldlist", 2, "Sprite_light_goldlist", "Sprite_title_goldlist_s"};
    const Tab message{"Button_message", 1, "Sprite_light_message", "Sprite_title_message_s"};
    // The chip log comes first because the mailbox opens on the messages, and a tap on the
    // selected tab would change nothing. Ending on the messages also leaves a newly built message
    // list for the checks below.
    for (const Tab& t : {goldlist, message}) {
        tap(view, t.button);
        EXPECT_EQ(view->selectIndex(), t.index);
        for (const Tab& o : {goldlist, message}) {
            EXPECT_EQ(getNode(view, o.light)->isVisible(), o.index == t.index) << t.button;
            EXPECT_EQ(getNode(view, o.caption)->isVisible(), o.index == t.index) << t.button;
        }
        // A single child: the page of the other tab was taken out, not hidden under the new one.
        EXPECT_EQ(getNode(view, "Panel_child")->getChildrenCount(), 1u);
    }
    auto* fresh = dynamic_cast<DZMessageSysList*>(view->page());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, list);
    advance(DZMessageSysList::ROW_COUNT * DZMessageSysList::ROW_INTERVAL + 0.1);
    // Row 2 was open before the tabs were switched. The new list knows nothing of it, so neither
    // content nor hidden marker comes back.
    EXPECT_EQ(fresh->content(), nullptr);
    EXPECT_EQ(fresh->openIndex(), 0);
    EXPECT_TRUE(markersHidden(fresh).empty());

    // Held, so that a rebuilt page could not land on the same address and pass for the old one.
    std::shared_ptr<eng::Node> kept = view->page()->shared_from_this();
    tap(view, "Button_message");
    EXPECT_EQ(view->page(), kept.get()) << "the selected tab does nothing";
}

TEST_F(MessageViewTest, EveryWayOutClosesWithTheAnimationAndTheBackKeyEntryGoesWithIt) {
    // Each round opens a new popup, so the rounds also show that the one before left no back-key
    // entry: the table is checked to be empty at the end of each.
    for (const char* how : {"Button_x", "Image_color", "back"}) {
        view = open();
        ASSERT_FALSE(under->listener_table().empty());
        // The newest back-key entry is the last in the table, and it carries the popup's name.
        EXPECT_EQ(under->listener_table().back().name, "DZMessageView");
        // The backdrop is tapped at a fixed point outside the panel.
        if (std::string(how) == "back") pressBack();
        else if (std::string(how) == "Image_color") tapAt({1100, 600});
        else tap(view, how);
        EXPECT_TRUE(view->isClosing()) << how;
        // Closing takes time: after 0.2 s the popup is still in the scene, after 0.5 s it is gone.
        advance(0.2);
        EXPECT_TRUE(attached(view)) << how << ": still shrinking";
        advance(0.3);
        EXPECT_FALSE(attached(view)) << how;
        EXPECT_TRUE(under->listener_table().empty()) << how;
    }
}

TEST_F(MessageViewTest, Screenshots) {
    dressScene();
    DZMessageSysList* list = openFilled();
    ASSERT_NE(list, nullptr);
    list->jumpToTop();
    // Row 2 is opened so that the picture shows a content between closed rows.
    tapRow(list, 2);
    settle();
    shot("message_system.png");
    tap(view, "Button_goldlist");
    // Half a second is enough for a picture; the chip log need not be complete.
    advance(0.5);
    shot("message_goldlist.png");
}

}  // namespace
}  // namespace felt::test
