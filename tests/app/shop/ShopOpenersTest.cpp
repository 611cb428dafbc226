// Every way into the shop and the diamond popup: the lobby's refusal dialog, the room list's add
// button, the rank panel's add-diamond button, and the buy-chips buttons elsewhere, which ask for
// the shop through the common event.
#include "app/shop/ShopFixture.h"

#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/rank/DZRankView.h"
#include "app/games/dz/room/RoomListView.h"
#include "app/games/dz/shop/DZShopDiamonView.h"
#include "app/games/dz/shop/DZShopView.h"
#include "packages/mvc/Event.h"

namespace felt::test {
namespace {

class ShopOpenersTest : public ShopFixture {
protected:
    void SetUp() override {
        boot();
        logIn();
    }
    bool shopOpen() const { return onScene<DZShopView>(DZShopView::NAME) != nullptr; }
};

TEST_F(ShopOpenersTest, TheRoomListsAddButtonOpensTheShop) {
    ASSERT_TRUE(client->tap("Button_ms2"));
    ASSERT_TRUE(client->runUntil([&] { return client->scene()->getName() == RoomListView::NAME; }, 3));
    client->advance(0.5);
    ASSERT_TRUE(client->tap("Button_jia"));
    client->advance(0.3);
    EXPECT_TRUE(shopOpen());
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(ShopOpenersTest, TheRankPanelsAddDiamondButtonOpensTheDiamondPopup) {
    auto* entry = client->find("FileNode_rank");
    ASSERT_NE(entry, nullptr);
    tapNode(*eng::findNode(entry, "Button_gn"));
    client->advance(0.5);
    auto* rank = onScene<DZRankView>(DZRankView::NAME);
    ASSERT_NE(rank, nullptr);
    tapIn(rank, "Button_diamondadd");
    client->advance(0.3);
    EXPECT_NE(onScene<DZShopDiamonView>(DZShopDiamonView::VIEW_NAME), nullptr);
}

TEST_F(ShopOpenersTest, ARefusedQuickStartOffersChipsFromTheShop) {
    dealer().record(ME).chips = 0;
    ASSERT_TRUE(client->tap("Button_ms1"));
    ASSERT_TRUE(client->runUntil([&] { return onScene<DZPopupLayer>("DZPopupLayer") != nullptr; }, 3));
    auto* dialog = onScene<DZPopupLayer>("DZPopupLayer");
    tapIn(eng::findNode(dialog, "Panel_one"), "Button_queding");
    client->advance(0.5);
    EXPECT_TRUE(shopOpen());
}

TEST_F(ShopOpenersTest, TheBuyChipsEventOpensTheShopOnTheRunningScene) {
    // The table's not-enough-chips dialog and the bankrupt-relief dialog raise it.
    raise(EVENT_DZ_COMMON_OPEN_SHOP_VIEW);
    client->advance(0.3);
    EXPECT_EQ(onSceneCount(DZShopView::NAME), 1);
}

}  // namespace
}  // namespace felt::test
