// The shop as a player meets it: the real client on the local dealer, from the lobby's shop
// button to a purchase whose balances show in the shop and in the lobby.
#include "app/shop/ShopFixture.h"

#include "DealerShop.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/shop/DZMoneyShopView.h"
#include "app/games/dz/shop/DZShopDiamonView.h"
#include "app/games/dz/shop/DZShopGoodsItemView.h"
#include "app/games/dz/shop/DZShopView.h"
#include "engine/ui/ListView.h"

namespace felt::test {
namespace {

// There is no SetUp: each test boots and logs in itself, because some repeat the whole flow for a
// second window size.
class ShopScreensTest : public ShopFixture {
protected:
    // EXPECT is used because gtest's ASSERT macros need a function returning void. A shop that did
    // not open comes back as null, which callers check.
    DZShopView* openShop() {
        EXPECT_TRUE(client->tap("Button_shop"));
        client->advance(0.5);
        return onScene<DZShopView>(DZShopView::NAME);
    }
    // The panel's first child is the page of the selected tab. The result is null when the panel
    // is empty, as on the VIP tab, or when another kind of page is shown.
    DZMoneyShopView* chipsPage(DZShopView* shop) const {
        auto& kids = shop->childPanel().getChildren();
        return kids.empty() ? nullptr : dynamic_cast<DZMoneyShopView*>(kids.front().get());
    }
    // The chips cell of that goods.
    const DZMoneyCell* cellOf(DZShopView* shop, int64_t goodsId) const {
        // The page builds whole lines of cells, so a cell may have no goods; its data is checked
        // before the id is read. The chips tab must be selected, as chipsPage is used unchecked.
        for (const auto& c : chipsPage(shop)->cells())
            if (c->cellData() && c->cellData()->id == goodsId) return c.get();
        return nullptr;
    }
    void buyChips(DZShopView* shop, int64_t goodsId) {
        const DZMoneyCell* cell = cellOf(shop, goodsId);
        ASSERT_NE(cell, nullptr) << goodsId;
        // The second line lies below the page's fold.
        chipsPage(shop)->list().jumpToBottom();
        // One frame lets the scrolled list settle before tapIn reads the button's world position;
        // a position read too early could miss the button.
        client->advance(ClientHarness::FRAME);
        tapIn(cell->node().get(), "Button_buy");
        client->advance(0.5);
    }
    // The diamond popup first (it closes with its action), then the shop.
    void pressBackUntilLobby() {
        // Three rounds are enough for the popup and the shop. The limit makes a screen that
        // ignores the back key end in a failed assertion instead of an endless loop.
        for (int i = 0; i < 3 && (onScene<DZShopView>(DZShopView::NAME) || onScene<DZShopDiamonView>(DZShopDiamonView::VIEW_NAME)); ++i) {
            client->pressBack();
            // The wait lets a closing view leave the scene before the loop condition looks for it
            // again.
            client->advance(0.5);
        }
        ASSERT_EQ(onScene<DZShopView>(DZShopView::NAME), nullptr);
    }
    DZPopupLayer* dialog() const { return onScene<DZPopupLayer>("DZPopupLayer"); }
    std::string dialogText() const { return dialog() ? textOf(dialog(), "Text_tishi") : "<no dialog>"; }
    // The dialog's right (or only) button.
    void confirmDialog() {
        auto* d = dialog();
        ASSERT_NE(d, nullptr);
        // The dialog can hold a two-button and a one-button panel, each with a Button_queding.
        // Searching below the visible panel avoids tapping the hidden one's button.
        auto* two = eng::findNode(d, "Panel_two");
        tapIn(two && two->isVisible() ? two : eng::findNode(d, "Panel_one"), "Button_queding");
    }
};

TEST_F(ShopScreensTest, ChipsBoughtWithDiamondsChangeTheShopAndTheLobby) {
    boot();
    logIn();
    ASSERT_EQ(lobbyText("Text_cm"), "200000");
    ASSERT_EQ(lobbyText("Text_diamond"), "20");
    // Login has already sent 310 at least once, so the shop's request shows as one more than this
    // count.
    const int lists = sentCount(310);
    DZShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(sentCount(310), lists + 1) << "the shop asks for the goods when it opens";
    EXPECT_EQ(textOf(shop, "Text_diamondnum"), "20");
    // The shop shortens chips to units of ten thousand with one decimal, so 200000 reads 20.0万,
    // while the lobby writes the digits out.
    EXPECT_EQ(textOf(shop, "Text_goldnum"), "20.0万");

    // Four chips goods: a full line and a line with one cell shown.
    auto* page = chipsPage(shop);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->list().getItems().size(), 2u);
    // Three cells make a line, so four goods take two lines and six cells; the last two cells have
    // nothing to show and stay hidden.
    ASSERT_EQ(page->cells().size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(page->cells()[i]->node()->isVisible(), i < 4) << "cell " << i;
    shoot("felt-shop-chips-1136x640.png");

    buyChips(shop, 11);  // 10万筹码 for 10 diamonds
    const auto buys = sent<BuyGoodInShopClientMsg>(312);
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].nid(), 11);
    // The price of 10 leaves 10 of the 20 diamonds, and the 100000 chips bought raise 200000 to
    // 300000, shown as 30.0万.
    EXPECT_EQ(textOf(shop, "Text_diamondnum"), "10");
    EXPECT_EQ(textOf(shop, "Text_goldnum"), "30.0万");
    EXPECT_EQ(labelsShowing("恭喜你，成功购买了 10万筹码"), 1);
    // The dealer's record is compared as well, so the new balances are proved to be the server's
    // and not just a change on screen.
    EXPECT_EQ(dealer().findRecord(ME)->diamonds, 10);
    EXPECT_EQ(dealer().findRecord(ME)->chips, 300000);

    tapIn(shop, "Button_fanhui");
    EXPECT_EQ(onScene<DZShopView>(DZShopView::NAME), nullptr) << "closed at once";
    EXPECT_EQ(lobbyText("Text_cm"), "300000");
    EXPECT_EQ(lobbyText("Text_diamond"), "10");
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(ShopScreensTest, NotEnoughDiamondsLeadsThroughTheDialogToTheDiamondPopup) {
    // The second size is exactly twice the first, so the same flow also covers taps and layout on
    // a larger window.
    for (const auto& [w, h] : {std::pair{1136, 640}, std::pair{2272, 1280}}) {
        SCOPED_TRACE(w);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        boot(dealerOptions(w, h));
        logIn();
        DZShopView* shop = openShop();
        ASSERT_NE(shop, nullptr);
        buyChips(shop, 14);  // 220 diamonds, the player has 20
        // The client compares price and balance itself, so a purchase it knows to be too dear
        // sends no 312.
        EXPECT_EQ(sentCount(312), 0);
        EXPECT_EQ(dialogText(), "你没有足够的钻石，是否购买？");
        shoot("felt-shop-notenough-" + size + ".png");
        confirmDialog();
        // These 0.3 seconds fall short of the popup's half-second delay, and the next 0.5 bring
        // the total to 0.8, so the checks lie on both sides of it.
        client->advance(0.3);
        EXPECT_EQ(onScene<DZShopDiamonView>(DZShopDiamonView::VIEW_NAME), nullptr) << "half a second later";
        client->advance(0.5);
        auto* diamonds = onScene<DZShopDiamonView>(DZShopDiamonView::VIEW_NAME);
        ASSERT_NE(diamonds, nullptr);
        // Four diamond goods: two lines, the second with one cell.
        ASSERT_EQ(diamonds->cells().size(), 6u);
        EXPECT_EQ(diamonds->list().getItems().size(), 2u);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(diamonds->cells()[i]->node()->isVisible(), i < 4) << "cell " << i;
        EXPECT_EQ(textOf(diamonds->cells()[0]->node().get(), "Text_price"), "6元");
        shoot("felt-shop-diamond-" + size + ".png");

        // Off the phone the diamonds are bought with the plain purchase.
        tapIn(diamonds->cells()[0]->node().get(), "Button_item");
        client->advance(0.5);
        const auto buys = sent<BuyGoodInShopClientMsg>(312);
        // One message in total, as the refused chips purchase sent none.
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(buys[0].nid(), 1);
        EXPECT_EQ(sentCount(340), 0);
        EXPECT_EQ(dialogText(), "购买60钻石成功") << "one dialog, from the cell of that goods";
        // A count of one also shows that the shortage dialog has gone and that the other cells did
        // not answer the same result.
        EXPECT_EQ(onSceneCount("DZPopupLayer"), 1);
        // The shop underneath follows the purchase while the popup covers it: 20 and 60 make 80.
        EXPECT_EQ(textOf(shop, "Text_diamondnum"), "80");
        shoot("felt-shop-diamond-bought-" + size + ".png");
        // The result dialog is closed first, so that the back presses that follow are left for the
        // popup and the shop.
        confirmDialog();
        client->advance(0.5);
        pressBackUntilLobby();
        EXPECT_EQ(lobbyText("Text_diamond"), "80");
        EXPECT_TRUE(client->errors().empty());
        // boot builds a new client before its assignment destroys an old one; dropping this one
        // first keeps two clients from existing at once.
        client.reset();
    }
}

TEST_F(ShopScreensTest, TabsBuildTheirPageOnceSelectedAndOneIsAlwaysSelected) {
    for (const auto& [w, h] : {std::pair{1136, 640}, std::pair{2272, 1280}}) {
        SCOPED_TRACE(w);
        boot(dealerOptions(w, h));
        logIn();
        DZShopView* shop = openShop();
        ASSERT_NE(shop, nullptr);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // Reads the three tabs' states in order, 1 for the selected one, so a single comparison
        // shows that exactly one is on.
        auto selected = [&] {
            std::vector<int> s;
            for (int t = 1; t <= 3; ++t) s.push_back(shop->tab(t).state());
            return s;
        };
        EXPECT_EQ(selected(), (std::vector<int>{1, 0, 0}));
        // The purchase test already shoots the chips page at 1136x640 under this same name.
        if (w != 1136) shoot("felt-shop-chips-" + size + ".png");

        // The page's address is kept to tell a page left alone from one rebuilt with the same
        // content.
        eng::Node* chips = shop->childPanel().getChildren().front().get();
        tapNode(shop->tab(DZShopView::TAB_MONEY).button());
        EXPECT_EQ(shop->childPanel().getChildren().front().get(), chips) << "the selected tab does nothing";

        tapNode(shop->tab(DZShopView::TAB_ITEM).button());
        EXPECT_EQ(selected(), (std::vector<int>{0, 1, 0}));
        auto* items = dynamic_cast<DZShopGoodsItemView*>(shop->childPanel().getChildren().front().get());
        ASSERT_NE(items, nullptr);
        EXPECT_TRUE(items->rows().empty()) << "the first row comes after a wait";
        // Rows are added one after another: none right after the tap, one after 0.06 seconds, and
        // the full list within the next half second.
        client->advance(0.06);
        EXPECT_EQ(items->rows().size(), 1u);
        client->advance(0.5);
        // The expected number comes from the dealer's own catalogue, so goods added there under
        // tab 3 do not break the test.
        const size_t goods = [] {
            size_t n = 0;
            for (const auto& g : testserver::DealerShop::catalogue()) n += g.tab == 3;
            return n;
        }();
        ASSERT_EQ(items->rows().size(), goods);
        // The catalogue's description and picture; the price mark follows the price type.
        EXPECT_EQ(textOf(items->rows()[0]->node().get(), "Text_name"), "日赛门票");
        EXPECT_EQ(textOf(items->rows()[0]->node().get(), "Text_describe"), "消耗该道具可以免费报名一场日赛");
        EXPECT_EQ(textOf(items->rows()[0]->node().get(), "Text_diamond"), "5000");
        shoot("felt-shop-items-" + size + ".png");

        tapNode(shop->tab(DZShopView::TAB_VIP).button());
        EXPECT_EQ(selected(), (std::vector<int>{0, 0, 1}));
        // The VIP tab becomes selected although it has no page: the former page is removed and a
        // toast is shown in its place.
        EXPECT_TRUE(shop->childPanel().getChildren().empty());
        EXPECT_EQ(labelsShowing("VIP功能还未开放，敬请期待"), 1);
        shoot("felt-shop-vip-" + size + ".png");
        client->advance(3);

        // Coming back builds a new page.
        tapNode(shop->tab(DZShopView::TAB_MONEY).button());
        // Exactly one child means the new page stands alone in the panel, not on top of an older
        // one.
        ASSERT_EQ(shop->childPanel().getChildren().size(), 1u);
        EXPECT_NE(dynamic_cast<DZMoneyShopView*>(shop->childPanel().getChildren().front().get()), nullptr);
        EXPECT_TRUE(client->errors().empty());
        client.reset();
    }
}

TEST_F(ShopScreensTest, EachPurchaseResultIsAnsweredOnceByThePageShown) {
    boot();
    logIn();
    DZShopView* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tapNode(shop->tab(DZShopView::TAB_ITEM).button());
    client->advance(0.6);
    struct Case {
        int64_t result, goods;
        int toasts, dialogs;
    };
    // Result 1 toasts for goods 22 but stays silent for the unknown 999; 2 and 7 show nothing; 0
    // opens the failure dialog. That case comes last because its dialog stays open, which would
    // spoil the dialog counts of later cases and is needed for the retry below.
    for (const Case c : {Case{1, 22, 1, 0}, Case{1, 999, 0, 0}, Case{2, 22, 0, 0}, Case{7, 22, 0, 0}, Case{0, 22, 0, 1}}) {
        SCOPED_TRACE(c.result);
        BuyGoodResultServerMsg m;
        m.set_nresult(c.result);
        m.set_nid(c.goods);
        push(313, m);
        EXPECT_EQ(labelsShowing("恭喜你，成功购买了 周赛门票"), c.toasts);
        EXPECT_EQ(onSceneCount("DZPopupLayer"), c.dialogs);
        client->advance(3);  // the toast goes
    }
    // The failure's retry buys the same goods again, once per press.
    EXPECT_EQ(dialogText(), "购买失败");
    shoot("felt-shop-failed-1136x640.png");
    const int before = sentCount(312);
    confirmDialog();
    client->advance(0.5);
    const auto buys = sent<BuyGoodInShopClientMsg>(312);
    ASSERT_EQ(static_cast<int>(buys.size()), before + 1);
    // No goods was tapped in this test, so the 22 sent here can only come from the pushed result.
    EXPECT_EQ(buys.back().nid(), 22);
}

TEST_F(ShopScreensTest, AGoodsPricedAtTheBalanceIsBoughtAndOneUnitMoreIsNot) {
    boot();
    logIn();
    struct Case {
        int64_t chips;
        bool buys;
    };
    // 周赛门票 costs 20000 chips.
    for (const Case c : {Case{20000, true}, Case{19999, false}}) {
        SCOPED_TRACE(c.chips);
        // The dealer's record and the client's balance are set separately, and push 216 brings the
        // client in line. With just one of them changed, the client's check and the dealer's
        // answer would rest on different amounts.
        dealer().record(ME).chips = c.chips;
        UpdataUserMoneyServerMsg money;
        money.set_money(c.chips);
        push(216, money);
        DZShopView* shop = openShop();
        ASSERT_NE(shop, nullptr);
        tapNode(shop->tab(DZShopView::TAB_ITEM).button());
        client->advance(0.6);
        auto* items = dynamic_cast<DZShopGoodsItemView*>(shop->childPanel().getChildren().front().get());
        ASSERT_NE(items, nullptr);
        const int before = sentCount(312);
        // The second row is the 20000-chip ticket: a balance of 20000 covers it exactly, and 19999
        // is one short.
        tapIn(items->rows()[1]->node().get(), "Button_buy");
        client->advance(0.5);
        EXPECT_EQ(sentCount(312), before + (c.buys ? 1 : 0));
        // A shortage of chips names chips but still leads to diamonds.
        if (!c.buys) {
            EXPECT_EQ(dialogText(), "你没有足够的筹码，是否购买？");
            confirmDialog();
            // One second is longer than the half-second delay before the diamond popup appears.
            client->advance(1);
            EXPECT_NE(onScene<DZShopDiamonView>(DZShopDiamonView::VIEW_NAME), nullptr);
        }
        // The toast runs out and leftover dialogs are taken off by hand, so the back presses find
        // just the popup and the shop to close.
        client->advance(3);
        while (auto* d = dialog()) d->removeFromParent();
        pressBackUntilLobby();
    }
    // The last pass set 19999, so an unchanged record shows that the refused purchase cost
    // nothing.
    EXPECT_EQ(dealer().findRecord(ME)->chips, 19999);
}

}  // namespace
}  // namespace felt::test
