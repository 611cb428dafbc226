// The bag as a player meets it: the real client on the local dealer, from the lobby's menu to an
// item used and its effect on the bag and the balances.
#include "app/shop/ShopFixture.h"

#include "DealerShop.h"
#include "app/games/dz/bag/DZBagPopupView.h"
#include "app/games/dz/bag/DZBagView.h"
#include "app/games/dz/mtt/DZMTTContactUserView.h"
#include "app/games/dz/mtt/DZMTTMainScene.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace felt::test {
namespace {

// Drives the bag by tapping named nodes and advancing the client's clock, then reads the result
// back from the live view, the dealer's own records and the messages sent. The helpers look views
// up afresh instead of keeping pointers, so a closed popup shows as null. A test boots and logs in
// first, then calls openBag(). After that openDetail() finds a cell by configuration id and taps
// it, use() presses the button in the popup it returned, and closeDialog() clears the dialog that
// a reward leaves open.
class BagScreensTest : public ShopFixture {
protected:
    DZBagView* bag() const { return onScene<DZBagView>(DZBagView::NAME); }
    DZBagView* openBag() {
        auto* entry = client->find("FileNode_bag");
        EXPECT_NE(entry, nullptr);
        if (!entry) return nullptr;
        tapNode(*eng::findNode(entry, "Button_gn"));
        client->advance(0.6);
        return bag();
    }
    // The configuration ids shown, row by row, hidden cells as 0.
    std::vector<std::vector<int64_t>> grid() const {
        std::vector<std::vector<int64_t>> g;
        // bag() is not checked for null here, so grid() may be called only while the bag is open.
        for (const auto& line : bag()->lineList()) {
            g.emplace_back();
            for (size_t c = 1; c <= DZBagItemLine::CELLS; ++c) {
                const auto& cell = line->cell(c);
                // Hidden cells still take a place, so each row has CELLS entries. A second row
                // holding just item 100 reads as {100, 0, 0, 0}.
                g.back().push_back(cell.node()->isVisible() && cell.data() ? cell.data()->configID : 0);
            }
        }
        return g;
    }
    // Gives null when the bag is closed or the id is absent, which lets tests assert that an item
    // has gone. With several cells of the same configuration id the first one wins, and unlike
    // grid() it does not look at visibility. The pointer leads into a row of the view, so fetch it
    // again after any change to the bag.
    const DZBagItemCell* cellWith(int64_t configID) const {
        if (!bag()) return nullptr;
        for (const auto& line : bag()->lineList())
            for (size_t c = 1; c <= DZBagItemLine::CELLS; ++c)
                if (line->cell(c).data() && line->cell(c).data()->configID == configID) return &line->cell(c);
        return nullptr;
    }
    DZBagPopupView* openDetail(int64_t configID) {
        const DZBagItemCell* cell = cellWith(configID);
        // EXPECT and an explicit return, because the ASSERT macros work only in functions
        // returning void.
        EXPECT_NE(cell, nullptr) << configID;
        if (!cell) return nullptr;
        tapIn(cell->node().get(), "Image_item");
        client->advance(0.3);
        return onScene<DZBagPopupView>(DZBagPopupView::NAME);
    }
    void use(DZBagPopupView* detail) {
        // Takes the result of openDetail() directly, null included. A failed ASSERT leaves only
        // this helper, and the test itself goes on.
        ASSERT_NE(detail, nullptr);
        tapIn(detail, "Button_use");
        client->advance(0.6);
    }
    // The dialog's only button.
    void closeDialog() {
        auto* d = onScene<DZPopupLayer>("DZPopupLayer");
        ASSERT_NE(d, nullptr);
        tapIn(eng::findNode(d, "Panel_one"), "Button_queding");
        client->advance(0.5);
        ASSERT_EQ(onScene<DZPopupLayer>("DZPopupLayer"), nullptr);
    }
    // The server's id of the item itself, as opposed to its configuration id, read from the dealer
    // and not from the view. 0 means the player has no such item.
    int64_t bagItemId(int64_t configID) {
        for (const auto& e : dealer().shop().bag(ME))
            if (e.configID == configID) return e.itemID;
        return 0;
    }
};

TEST_F(BagScreensTest, TheBagListsItemsByLevelAndAGiftGivesItsContents) {
    // The whole path runs once per window size. Both passes expect the same starting bag and
    // balances, although the first one uses up the gift.
    for (const auto& [w, h] : {std::pair{1136, 640}, std::pair{2272, 1280}}) {
        SCOPED_TRACE(w);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        boot(dealerOptions(w, h));
        logIn();
        DZBagView* view = openBag();
        ASSERT_NE(view, nullptr);
        const auto asks = sent<QueryAllItemClientMsg>(319);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].nval(), 0);
        // The starting bag, highest level first: pieces 108 (9) and 107 (8), the card 106, the gift
        // 105, the ticket 100.
        EXPECT_EQ(grid(), (std::vector<std::vector<int64_t>>{{108, 107, 106, 105}, {100, 0, 0, 0}}));
        EXPECT_EQ(textOf(cellWith(108)->node().get(), "Text_num"), "x10");
        EXPECT_EQ(textOf(view, "Text_goldnum"), "20.0万");
        EXPECT_EQ(view->noItemsLabel(), nullptr);
        shoot("felt-bag-" + size + ".png");

        DZBagPopupView* detail = openDetail(105);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(textOf(detail, "Text_des"), "使用后活动消耗品10个，状态道具1个，礼品券1个");
        shoot("felt-bag-detail-" + size + ".png");
        // Must be read before use(): the gift leaves the bag once used, and the lookup would then
        // give 0.
        const int64_t gift = bagItemId(105);
        use(detail);
        const auto uses = sent<UseItemClientMsg>(322);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].nitemid(), gift);
        EXPECT_EQ(onScene<DZBagPopupView>(DZBagPopupView::NAME), nullptr);
        // 200 chips (no catalogue entry, so not listed) and three day tickets.
        EXPECT_EQ(textOf(onScene<DZPopupLayer>("DZPopupLayer"), "Text_tishi"), "恭喜您获得：【日赛门票】x3,");
        // With the gift gone the ticket moves up into the fourth cell, and the second row
        // disappears because nothing is left for it.
        EXPECT_EQ(grid(), (std::vector<std::vector<int64_t>>{{108, 107, 106, 100}}));
        // One ticket held at the start and three from the gift.
        EXPECT_EQ(textOf(cellWith(100)->node().get(), "Text_num"), "x4");
        // The 200 chips do not show here: 200200 is 20.02万, and the label keeps one decimal. The
        // exact figure is checked in the lobby below.
        EXPECT_EQ(textOf(view, "Text_goldnum"), "20.0万");
        shoot("felt-bag-gift-" + size + ".png");
        closeDialog();
        ASSERT_NE(bag(), nullptr);
        client->pressBack();  // the bag, at once
        EXPECT_EQ(bag(), nullptr);
        EXPECT_EQ(lobbyText("Text_cm"), "200200");
        EXPECT_TRUE(client->errors().empty());
        client.reset();
    }
}

TEST_F(BagScreensTest, EachItemTypeIsUsedItsOwnWay) {
    boot();
    logIn();
    ASSERT_NE(openBag(), nullptr);

    // A consumable cannot be used from the bag; pieces are put together.
    DZBagPopupView* card = openDetail(106);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(eng::findNode(card, "Button_use")->isVisible());
    client->pressBack();
    client->advance(0.5);
    DZBagPopupView* pieces = openDetail(107);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::Button*>(eng::findNode(pieces, "Button_use"))->getTitleText(), "合成");
    // Three of ten pieces: the server refuses.
    use(pieces);
    // The count runs over the whole test. The refused request was still sent, so it stands at 1
    // here, goes to 2 with the next pieces and must stay at 2 for the ticket.
    EXPECT_EQ(sentCount(322), 1);
    EXPECT_EQ(labelsShowing("碎片合成失败"), 1);
    client->advance(3);
    // Ten pieces make a weekly ticket.
    use(openDetail(108));
    EXPECT_EQ(sentCount(322), 2);
    EXPECT_EQ(textOf(onScene<DZPopupLayer>("DZPopupLayer"), "Text_tishi"), "恭喜您获得：【周赛门票】x1,");
    EXPECT_EQ(cellWith(108), nullptr) << "all ten pieces went";
    ASSERT_NE(cellWith(101), nullptr);
    closeDialog();

    // A ticket leads to the tournament lobby and sends nothing.
    use(openDetail(100));
    EXPECT_EQ(sentCount(322), 2);
    // The scene change is waited for, not timed, and the scene pointer is tested first because the
    // condition may run while there is none.
    ASSERT_TRUE(client->runUntil(
        [&] { return client->scene() && client->scene()->getChildByName(DZMTTMainScene::NAME) != nullptr; }, 2));
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(BagScreensTest, ARealGoodsVoucherAsksForContactDetailsFirst) {
    boot();
    logIn();
    ASSERT_NE(openBag(), nullptr);
    // The starting bag has no voucher, so the server's single-item update adds one before
    // openDetail() looks for its cell.
    UpdataOneItemServerMsg voucher;
    voucher.set_nitemid(88);
    voucher.set_namount(1);
    voucher.set_nitemconfigid(104);
    push(320, voucher);
    use(openDetail(104));
    EXPECT_EQ(sentCount(322), 0) << "the form sends it once the details are valid";
    ASSERT_TRUE(client->runUntil([&] { return client->find("DZMTTContactUserView") != nullptr; }, 1));
    auto* form = dynamic_cast<DZMTTContactUserView*>(client->find("DZMTTContactUserView"));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->titleText(), nullptr);
    std::string title;
    // The title may be wrapped, and a line break could split the phrase searched for, so the lines
    // are joined first.
    for (const auto& line : form->titleText()->getLineTexts()) title += line;
    EXPECT_NE(title.find("可获得iphone7一台"), std::string::npos) << title;
}

TEST_F(BagScreensTest, TheEmptyBagLabelGoesWhenItemsArriveAndComesBackWhenTheLastIsUsedUp) {
    boot();
    logIn();
    DZBagView* view = openBag();
    ASSERT_NE(view, nullptr);
    // A full update without items replaces the starting bag with an empty one.
    push(321, UpdataAllItemServerMsg());
    ASSERT_NE(view->noItemsLabel(), nullptr);
    EXPECT_EQ(view->noItemsLabel()->getString(), "背包里还没有物品");
    EXPECT_TRUE(view->lineList().empty());
    shoot("felt-bag-empty-1136x640.png");

    UpdataOneItemServerMsg one;
    one.set_nitemid(77);
    one.set_namount(2);
    one.set_nitemconfigid(103);
    push(320, one);
    EXPECT_EQ(view->noItemsLabel(), nullptr);
    EXPECT_EQ(grid(), (std::vector<std::vector<int64_t>>{{103, 0, 0, 0}}));
    EXPECT_EQ(labelsShowing("背包里还没有物品"), 0);

    // The same item id with amount 0 means the item is used up. It was the only one, so its row
    // goes and the label returns.
    one.set_namount(0);
    push(320, one);
    EXPECT_TRUE(view->lineList().empty());
    ASSERT_NE(view->noItemsLabel(), nullptr);
    EXPECT_EQ(labelsShowing("背包里还没有物品"), 1);
}

TEST_F(BagScreensTest, GridChangesReachTheirCells) {
    boot();
    logIn();
    DZBagView* view = openBag();
    ASSERT_NE(view, nullptr);
    // Nine items of one level: three rows of 4, 4 and 1, in the order they came.
    UpdataAllItemServerMsg all;
    for (int64_t i = 1; i <= 9; ++i) {
        auto* e = all.add_allitem();
        e->set_nitemid(i);
        e->set_namount(i);
        // The ninth item gets another configuration id so that grid() can tell the last row from
        // the others.
        e->set_nitemconfigid(i == 9 ? 100 : 106);
    }
    // The short wait stops the client while rows are still being added; the 0.3 that follows lets
    // the rest arrive.
    push(321, all, 0.1);
    EXPECT_LT(view->lineList().size(), 3u) << "the rows come one after another";
    client->advance(0.3);
    ASSERT_EQ(view->lineList().size(), 3u);
    EXPECT_EQ(grid()[2], (std::vector<int64_t>{100, 0, 0, 0}));

    struct Change {
        int64_t itemID, num;
        size_t row, column;
    };
    // The places follow from four cells a row: item 8 is at row (8-1)/4+1 = 2, column (8-1)%4+1 =
    // 4. The three cases take the last cell of a row and the first of the next, where a slip in
    // this sum would show.
    for (const Change c : {Change{4, 40, 1, 4}, Change{8, 80, 2, 4}, Change{5, 50, 2, 1}}) {
        SCOPED_TRACE(c.itemID);
        UpdataOneItemServerMsg one;
        one.set_nitemid(c.itemID);
        one.set_namount(c.num);
        one.set_nitemconfigid(106);
        push(320, one);
        // Rows are indexed from 0, cells from 1.
        const auto& cell = view->lineList()[c.row - 1]->cell(c.column);
        ASSERT_TRUE(cell.data());
        // Items 1 to 8 share a configuration id, so only the item id proves that the right cell
        // changed.
        EXPECT_EQ(cell.data()->itemID, c.itemID);
        EXPECT_EQ(textOf(cell.node().get(), "Text_num"), "x" + std::to_string(c.num));
    }

    // A new item of the highest level goes first and every row shifts.
    UpdataOneItemServerMsg top;
    top.set_nitemid(50);
    top.set_namount(1);
    top.set_nitemconfigid(108);
    push(320, top);
    ASSERT_EQ(view->lineList().size(), 3u);
    EXPECT_EQ(grid()[0][0], 108);
    // Ten items now fill rows of 4, 4 and 2: item 8 was pushed from the end of the second row to
    // the start of the third.
    EXPECT_EQ(grid()[2], (std::vector<int64_t>{106, 100, 0, 0}));

    // The last row's items used up: the row goes.
    for (int64_t id : {8, 9}) {
        UpdataOneItemServerMsg gone;
        gone.set_nitemid(id);
        gone.set_namount(0);
        push(320, gone);
    }
    EXPECT_EQ(view->lineList().size(), 2u);
    // The list widget is checked besides the view's own rows, since a row dropped from one could
    // linger in the other.
    EXPECT_EQ(view->list().getItems().size(), 2u);
}

}  // namespace
}  // namespace felt::test
