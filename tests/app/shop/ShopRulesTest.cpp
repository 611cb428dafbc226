// The rules under the shop and bag screens that need no screen: the order id, affordability, the
// bag's grid, its order and the text of what a use gave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/games/dz/bag/DZBagView.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/shop/DZMoneyCell.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "app/games/dz/shop/DZShopPayment.h"
#include "app/games/dz/shop/DZShopPurchase.h"

namespace felt {
namespace {

// The last six digits are reversed and read as a number, so zeros at their end vanish: 1700050000
// ends in 050000, which reverses to 000050 and gives 50. A time with fewer digits is not padded
// first, so 123 gives 321. When the six digits are all zero the result would be 0, and 1 stands
// in, which keeps the draw's range from 1 to the bound valid.
TEST(ShopOrderId, TheRandomBoundIsTheTimesLastSixDigitsReversedAndNeverZero) {
    struct Case {
        int64_t seconds, bound;
    };
    for (const Case c : {Case{1700001234, 432100}, Case{1766836543, 345638}, Case{1700050000, 50},
                         Case{1700000001, 100000}, Case{1700000000, 1}, Case{123, 321}, Case{0, 1}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DZShopPayment::randomBound(c.seconds), c.bound);
    }
}

// The parts are joined without padding, so the id's length varies with the draw: 1700001234 with a
// draw of 1 on channel 5 gives 17000012341#5.
TEST(ShopOrderId, IsSecondsThenTheDrawThenHashThenChannel) {
    struct Case {
        int64_t seconds;
        bool high;  // the draw answers its upper bound, else its lower one
        int channel;
        const char* id;
    };
    for (const Case c : {Case{1700001234, true, 5, "1700001234432100#5"}, Case{1700001234, false, 5, "17000012341#5"},
                         Case{1700000000, true, 12, "17000000001#12"}}) {
        SCOPED_TRACE(c.id);
        // Both start at -1, a value the draw is not expected to receive, so an id made without
        // calling the draw fails the bound checks below.
        int64_t lo = -1, hi = -1;
        auto draw = [&](int64_t a, int64_t b) {
            lo = a;
            hi = b;
            return c.high ? b : a;
        };
        EXPECT_EQ(DZShopPayment::makeOrderId(c.seconds, draw, c.channel), c.id);
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, DZShopPayment::randomBound(c.seconds));
    }
    // The price is multiplied by 100 and returned as text: 6 becomes "600".
    EXPECT_EQ(DZShopPayment::priceFen(6), "600");
    EXPECT_EQ(DZShopPayment::priceFen(258), "25800");
}

TEST(ShopPurchase, AGoodsIsAffordableOnlyFromAKnownBalanceThatCoversIt) {
    DZCommonModel players;
    players.setSelfIdSource([] { return int64_t{7}; });
    DZShopGoods goods;
    goods.price = 100;
    goods.priceType = Taken_Money;
    // No record of the player at all: nothing to pay from.
    EXPECT_FALSE(DZShopPurchase::affordable(goods, nullptr));
    // The model exists here but holds no record for player 7, a separate case from having no
    // model.
    EXPECT_FALSE(DZShopPurchase::affordable(goods, &players));

    DZPlayerBaseInfo base;
    base.uid = 7;
    base.tokenmoney = 100;
    players.updatePlayerBaseInfo(base);
    struct Case {
        int64_t priceType, price;
        bool affordable;
    };
    // Diamonds known (100), chips not yet.
    for (const Case c : {Case{Taken_Money, 100, true}, Case{Taken_Money, 101, false}, Case{Game_Money, 1, false},
                         Case{2, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.priceType << " " << c.price);
        goods.priceType = c.priceType;
        goods.price = c.price;
        EXPECT_EQ(DZShopPurchase::affordable(goods, &players), c.affordable);
    }
    EXPECT_EQ(DZShopPurchase::notEnoughText(Taken_Money), "你没有足够的钻石，是否购买？");
    EXPECT_EQ(DZShopPurchase::notEnoughText(Game_Money), "你没有足够的筹码，是否购买？");
    // A price type without a text of its own falls back to the chips wording.
    EXPECT_EQ(DZShopPurchase::notEnoughText(9), "你没有足够的筹码，是否购买？");
}

// The values 0 and 3 lie just outside the two known flags and give a null pointer, so a caller has
// to check before using the path.
TEST(ShopBadges, FlagsOneAndTwoHavePicturesOthersNone) {
    EXPECT_STREQ(DZMoneyCell::flagImage(1), "dz/image/dz_shop/shop_bq1.png");
    EXPECT_STREQ(DZMoneyCell::flagImage(2), "dz/image/dz_shop/shop_bq2.png");
    EXPECT_EQ(DZMoneyCell::flagImage(0), nullptr);
    EXPECT_EQ(DZMoneyCell::flagImage(3), nullptr);
}

// Positions, rows and columns all count from 1. Position 5 is (5-1)/4+1 = row 2 and (5-1)%4+1 =
// column 1; forgetting the shift by one would move 4 and 8 to the next row.
TEST(BagGrid, PositionsFillRowsOfFourFromTheLeft) {
    struct Case {
        size_t p, row, column;
    };
    for (const Case c : {Case{1, 1, 1}, Case{4, 1, 4}, Case{5, 2, 1}, Case{8, 2, 4}, Case{9, 3, 1}}) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(DZBagView::gridPosition(c.p), (DZBagView::GridPos{c.row, c.column}));
    }
}

// The first number of each item is the itemID compared below, the last its catalogue number. Items
// 3 and 5 are both number 106, so an unstable sort could swap them and break the expected order.
TEST(BagOrder, HighestLevelFirstEqualLevelsKeepTheirOrderUnknownItemsLast) {
    DZItemModel catalogue;
    // Levels: 100 → 1, 106 → 7, 108 → 9; 555 is no item.
    std::vector<DZBagItem> items = {{1, 1, 0, 100}, {2, 1, 0, 555}, {3, 1, 0, 106}, {4, 1, 0, 108}, {5, 1, 0, 106}};
    DZBagView::sortItems(items, &catalogue);
    std::vector<int64_t> order;
    for (const auto& i : items) order.push_back(i.itemID);
    EXPECT_EQ(order, (std::vector<int64_t>{4, 3, 5, 1, 2}));
}

// Entries 0, 1 and 999 add no text, whatever their amount. The comma after the last name stays,
// and a list with nothing to name leaves the bare greeting.
TEST(BagUseResult, TheGainListNamesKnownItemsEachEndingWithAComma) {
    DZItemModel catalogue;
    struct Case {
        std::vector<DZUseItemGot> items;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{{0, 200}, {100, 3}}, "恭喜您获得：【日赛门票】x3,"},
        {{{101, 1}, {102, 2}}, "恭喜您获得：【周赛门票】x1,【月赛门票】x2,"},
        {{{1, 5}, {999, 1}}, "恭喜您获得："},
        {{}, "恭喜您获得："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DZBagView::itemsReceivedText(c.items, &catalogue), c.text);
    }
}

}  // namespace
}  // namespace felt
