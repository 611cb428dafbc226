/*
 * Checks the shop client DZShopLogic from both sides: the requests it sends (310 for goods, 312
 * for a purchase, 340 for a payment) and its handling of the answers 311, 313 and 341. Only the
 * goods list 311 changes the model; the other two answers are passed on as events. PaymentTest
 * adds the phone's part, where a fake activity calls back, a listener hands the success text to
 * the logic, and the logic turns it into request 340. Order ids must never show up in the log,
 * which several tests look for.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/common/ClientFiles.h"
#include "app/common/PlatformCalls.h"
#include "app/common/Registry.h"
#include "app/dz/LogicFixture.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "engine/Settings.h"
#include "platform/ActivityBridge.h"
#include "platform/ActivityCallbacks.h"
#include "platform/FakeActivityBridge.h"

namespace felt {
namespace {

// With no name given it is built from the id, so goods 21 is called "goods 21". The fields not set
// here stay absent until a test sets them.
GoodInfoInShop goods(int64_t id, int64_t tab, int64_t index, std::string name = "") {
    GoodInfoInShop g;
    g.set_id(id);
    g.set_tabtype(tab);
    g.set_index(index);
    g.set_name(name.empty() ? "goods " + std::to_string(id) : name);
    return g;
}

// Keeps the order of the arguments. The tests depend on it, since the event shows the message
// order and equal indexes are settled by it.
UpdataShopItemListServerMsg shopList(std::initializer_list<GoodInfoInShop> list) {
    UpdataShopItemListServerMsg m;
    for (const auto& g : list) *m.add_goods() = g;
    return m;
}

// Reduces a list to its ids, so one comparison covers both content and order.
std::vector<int64_t> idsOf(const std::vector<DZShopGoods>& list) {
    std::vector<int64_t> ids;
    for (const auto& g : list) ids.push_back(g.id);
    return ids;
}

// Logic on the fixture's center, with the three shop and payment events being listened to.
// EVENT_PAY_RESULT is among them because the answer 341 arrives here, not in a client of its own.
class ShopTest : public test::LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        logic = std::make_unique<DZShopLogic>(center);
        listen({EVENT_SHOP_UPDATE_ITEM_LIST, EVENT_SHOP_BUY_ITEM, EVENT_PAY_RESULT});
    }
    void TearDown() override {
        // Gone before the base class tears down, so no handler of the logic outlives the set-up it
        // was made for.
        logic.reset();
        LogicTest::TearDown();
    }
    DZShopModel& model() { return *logic->model(); }

    std::unique_ptr<DZShopLogic> logic;
};

TEST_F(ShopTest, TheModelIsRegisteredAndStartsEmpty) {
    EXPECT_EQ(Registry::shared().getShared<DZShopModel>("DZShopModel"), logic->model());
    EXPECT_TRUE(model().getShopItems().empty());
}

TEST_F(ShopTest, RequestsCarryTheirFields) {
    logic->requestShopItemList();
    logic->requestShopItemList(3);
    logic->requestBuyItem(12);
    // The order id comes first and the goods id second; the message has them under order_id and
    // shopitemid.
    logic->requestVarloPay("1766800000123#5", 7);
    auto out = sent();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].id, 310);
    EXPECT_FALSE(as<QueryShopItemListClientMsg>(out[0]).has_ntype());  // empty body: the whole shop
    EXPECT_EQ(out[1].id, 310);
    EXPECT_EQ(as<QueryShopItemListClientMsg>(out[1]).ntype(), 3);
    EXPECT_EQ(out[2].id, 312);
    EXPECT_EQ(as<BuyGoodInShopClientMsg>(out[2]).nid(), 12);
    EXPECT_EQ(out[3].id, 340);
    auto pay = as<VarloSDKPayClientMsg>(out[3]);
    EXPECT_EQ(pay.shopitemid(), 7);
    EXPECT_EQ(pay.order_id(), "1766800000123#5");  // sent as given, and never in a log
    // Searches for the part before the "#" only, so a shortened order id in the log would be found
    // too.
    EXPECT_FALSE(logged("1766800000123"));
}

// Goods are split by tab and then sorted by index, whatever their order in the message. Tab 2 gets
// 21, 22 and 23 with indexes 3, 1 and 2 and so lists 22, 23, 21; tab 3 gets 31 and 32 with 1 and 0
// and lists 32, 31.
TEST_F(ShopTest, GoodsListFillsOnlyItsTabsInIndexOrder) {
    auto msg = shopList({goods(21, 2, 3), goods(31, 3, 1), goods(22, 2, 1), goods(23, 2, 2), goods(32, 3, 0)});
    // All of these go to goods 21, the first entry. Neighbouring numbers differ, such as itemnum 8
    // and limitnum 9, so a mix-up between fields would show below.
    msg.mutable_goods(0)->set_icon(4);
    msg.mutable_goods(0)->set_pricetype(Taken_Money);
    msg.mutable_goods(0)->set_price(60);
    msg.mutable_goods(0)->set_itemtype(105);
    msg.mutable_goods(0)->set_itemnum(8);
    msg.mutable_goods(0)->set_limitnum(9);
    msg.mutable_goods(0)->set_isshow(1);
    msg.mutable_goods(0)->set_flag(2);
    inject(311, msg);

    // A tab that got no goods gives null, not an empty list, so callers have to test the pointer
    // before reading it.
    EXPECT_EQ(model().getShopItems(shop_tab::Diamond), nullptr);
    EXPECT_EQ(model().getShopItems(shop_tab::Vip), nullptr);
    ASSERT_NE(model().getShopItems(shop_tab::Gold), nullptr);
    EXPECT_EQ(idsOf(*model().getShopItems(shop_tab::Gold)), (std::vector<int64_t>{22, 23, 21}));
    EXPECT_EQ(idsOf(*model().getShopItems(shop_tab::Prop)), (std::vector<int64_t>{32, 31}));
    EXPECT_EQ(model().getShopItems().size(), 2u);

    // Field by field, the two renamed ones included.
    const DZShopGoods* g = model().getItemInfo(21);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->icon, 4);
    EXPECT_EQ(g->priceType, Taken_Money);
    EXPECT_EQ(g->price, 60);
    EXPECT_EQ(g->tabType, shop_tab::Gold);
    // The message calls this itemtype; the model keeps it as propID.
    EXPECT_EQ(g->propID, 105);
    EXPECT_EQ(g->itemNum, 8);
    EXPECT_EQ(g->limitNum, 9);
    EXPECT_EQ(g->isShow, 1);
    EXPECT_EQ(g->flag, 2);
    EXPECT_EQ(g->index, 3);
    EXPECT_EQ(g->name, "goods 21");

    // The event carries the goods as the message had them.
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_SHOP_UPDATE_ITEM_LIST}));
    const auto& payload = std::any_cast<const ShopUpdateItemListEvent&>(heard[0].data);
    // The payload is not sorted or split by tab: a listener that wants the display order has to
    // take it from the model.
    EXPECT_EQ(idsOf(payload._usedata), (std::vector<int64_t>{21, 31, 22, 23, 32}));
}

// Sorting must be stable. Goods 3, 4 and 1 share index 1 and stay in that order, ahead of 5 with
// index 2; settling ties by id would put 1 first.
TEST_F(ShopTest, EqualIndexesKeepTheirMessageOrder) {
    inject(311, shopList({goods(5, 1, 2), goods(3, 1, 1), goods(4, 1, 1), goods(1, 1, 1)}));
    EXPECT_EQ(idsOf(*model().getShopItems(shop_tab::Diamond)), (std::vector<int64_t>{3, 4, 1, 5}));
}

// The old tabs vanish along with their goods, so after the second list only tab 3 is left.
TEST_F(ShopTest, ASecondListReplacesTheFirstWhole) {
    inject(311, shopList({goods(1, 1, 0), goods(2, 2, 0)}));
    inject(311, shopList({goods(3, 3, 0)}));
    EXPECT_EQ(model().getItemInfo(1), nullptr);
    EXPECT_EQ(model().getItemInfo(2), nullptr);
    EXPECT_NE(model().getItemInfo(3), nullptr);
    EXPECT_EQ(model().getShopItems(shop_tab::Diamond), nullptr);
    // An empty list is a valid answer: it clears the shop and raises the event like any other.
    inject(311, shopList({}));
    EXPECT_TRUE(model().getShopItems().empty());
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(ShopTest, AListThatDoesNotParseKeepsTheGoodsAndIsReported) {
    inject(311, shopList({goods(1, 2, 0)}));
    // The length is given explicitly, so exactly these three bytes form the body.
    injectBody(311, std::string("\xff\xff\xff", 3));
    EXPECT_NE(model().getItemInfo(1), nullptr);
    EXPECT_EQ(reports.size(), 1u);
    // The one event is from the first list. The unreadable one raises none, so the panels are not
    // told to redraw for nothing.
    EXPECT_EQ(heard.size(), 1u);
}

TEST(ShopTabs, Descriptions) {
    EXPECT_EQ(shopTabDescription(shop_tab::Diamond), "钻石");
    EXPECT_EQ(shopTabDescription(shop_tab::Gold), "游戏币");
    EXPECT_EQ(shopTabDescription(shop_tab::Prop), "道具");
    EXPECT_EQ(shopTabDescription(shop_tab::Vip), "vip");
    // A tab number that is not known gives an empty text.
    EXPECT_EQ(shopTabDescription(0), "");
}

// Game_Money is read from the player's game info and Taken_Money from the base info. The two
// arrive separately, so each balance stays without a value until its own message has come.
TEST(ShopBalance, MoneyTypeNamesTheOwnPlayersBalance) {
    setUserSettings(std::make_shared<eng::Settings>());
    DZCommonModel players;
    // The model learns who the own player is through this source; here it is user 42.
    players.setSelfIdSource([] { return int64_t{42}; });
    EXPECT_EQ(balanceFor(Game_Money, players), std::nullopt);  // nothing arrived yet

    DZPlayerGameInfo game;
    game.uid = 42;
    game.money = 11500;
    players.updatePlayerGameInfo(game);
    EXPECT_EQ(balanceFor(Game_Money, players), 11500);
    // Game info alone says nothing about this balance, so the answer is no value rather than 0.
    EXPECT_EQ(balanceFor(Taken_Money, players), std::nullopt);

    DZPlayerBaseInfo base;
    base.uid = 42;
    base.tokenmoney = 30;
    players.updatePlayerBaseInfo(base);
    // Another player's money must not replace the own 11500, although it arrives later.
    DZPlayerGameInfo other;
    other.uid = 7;
    other.money = 999;
    players.updatePlayerGameInfo(other);
    EXPECT_EQ(balanceFor(Taken_Money, players), 30);
    EXPECT_EQ(balanceFor(Game_Money, players), 11500);
    EXPECT_EQ(balanceFor(100, players), std::nullopt);  // an item pays the fee: not tested
    // The settings are shared by the whole process and must not leak into other tests. The checks
    // above are all EXPECT, so a failed one does not skip this line.
    setUserSettings(nullptr);
}

// Every purchase result reaches the panels as it came; the logic keeps nothing of it.
class BuyResultTest : public ShopTest, public ::testing::WithParamInterface<int64_t> {};

// The goods are loaded first so that the end can show they are still in the model. That list
// raises an event of its own, hence the clear before the purchase result.
TEST_P(BuyResultTest, RaisedWithResultAndGoodsId) {
    inject(311, shopList({goods(9, 2, 0)}));
    heard.clear();
    BuyGoodResultServerMsg r;
    r.set_nresult(GetParam());
    r.set_nid(9);
    inject(313, r);
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_SHOP_BUY_ITEM}));
    const auto& e = std::any_cast<const ShopBuyItemEvent&>(heard[0].data);
    EXPECT_EQ(e._usedata.result, GetParam());
    EXPECT_EQ(e._usedata.itemID, 9);
    EXPECT_NE(model().getItemInfo(9), nullptr);
    EXPECT_TRUE(sent().empty());  // no retry of its own
}

// The logic does not tell these codes apart: the same checks hold for each of them, 7 included.
INSTANTIATE_TEST_SUITE_P(Results, BuyResultTest, ::testing::Values(1, 0, 2, 7));

class PayResultTest : public ShopTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(PayResultTest, RaisedWithTheResultAsUserdata) {
    VarloSDKPayResultServerMsg r;
    // The answer names its order, but the event carries only the result, and the order id must
    // stay out of the log on this way too.
    r.set_order_id("1766800000777#3");
    r.set_result(GetParam());
    inject(341, r);
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_PAY_RESULT}));
    EXPECT_EQ(std::any_cast<const PayResultEvent&>(heard[0].data).userdata, GetParam());
    EXPECT_FALSE(logged("1766800000777"));
}

// The -1 shows that the sign survives the way from the message to the event.
INSTANTIATE_TEST_SUITE_P(Results, PayResultTest, ::testing::Values(1, 0, 2, -1));

// The phone's payment, played by the fake activity: its success text becomes 340, and the
// server's answer DZ_payResult; a failure sends nothing.
class PaymentTest : public ShopTest {
protected:
    // Nothing here pays by itself: payGameOrder() reaches the fake through the bridge, and the
    // installed call-backs turn its answer into the two events listened to below. Bridge and
    // call-backs therefore have to be set before a test places an order.
    void SetUp() override {
        ShopTest::SetUp();
        fake = std::make_shared<platform::FakeActivityBridge>();
        platform::setActivityBridge(fake);
        installActivityCallbacks();
        // What the diamond popup does with the call-backs.
        auto& events = eng::Director::getInstance().getEventDispatcher();
        // The payload has to be a std::string, or any_cast throws. The return value is kept so the
        // tests can see whether the logic accepted the text.
        events.addCustomListenerFixed(
            EVENT_PAY_CALL_SUCCESS,
            [this](eng::EventCustom& e) { reported.push_back(logic->reportPayCallSuccess(std::any_cast<std::string>(e.data))); },
            1);
        events.addCustomListenerFixed(
            EVENT_PAY_CALL_FAIL, [this](eng::EventCustom&) { ++failures; }, 1);
    }
    // Bridge and call-backs are global, so both are emptied here; otherwise the next test would
    // still reach this one's fake. That happens before the logic they lead to is destroyed.
    void TearDown() override {
        platform::setActivityBridge(nullptr);
        platform::setActivityCallbacks({});
        ShopTest::TearDown();
    }
    std::shared_ptr<platform::FakeActivityBridge> fake;
    // One entry for each success call-back: true if the logic accepted the text and sent 340.
    std::vector<bool> reported;
    int failures = 0;
};

TEST_F(PaymentTest, ASucceededPaymentIsReportedAndItsAnswerRaised) {
    // The last argument, "7", is the goods id as text. It comes back with the success text and
    // ends up as shopitemid 7 in the request.
    payGameOrder("1766800000431#1", "60钻石", "60钻石", "600", "7");
    EXPECT_TRUE(sent().empty());  // nothing until the activity calls back
    fake->deliverPending();
    ASSERT_EQ(reported, (std::vector<bool>{true}));
    auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 340);
    EXPECT_EQ(as<VarloSDKPayClientMsg>(out[0]).shopitemid(), 7);
    EXPECT_EQ(as<VarloSDKPayClientMsg>(out[0]).order_id(), "1766800000431#1");
    EXPECT_FALSE(logged("1766800000431"));

    // Carries no order id, yet the event is still raised.
    VarloSDKPayResultServerMsg r;
    r.set_result(1);
    inject(341, r);
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_PAY_RESULT}));
    EXPECT_EQ(std::any_cast<const PayResultEvent&>(heard[0].data).userdata, 1);
}

TEST_F(PaymentTest, AFailedPaymentSendsNothing) {
    // Makes the fake answer with a failure. Only the fail event may follow, so reported stays
    // empty and the server never hears of the order.
    fake->setPayScript({platform::FakeActivityBridge::PayScript::Kind::Fail, "cancelled"});
    payGameOrder("1766800000431#1", "60钻石", "60钻石", "600", "7");
    fake->deliverPending();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(sent().empty());
}

// Both parts are needed: a non-empty orderId and a cpUserInfo that is a number as a whole. "7x"
// must fail although it starts with a digit, and "[]" is readable JSON but not an object. A
// refused text returns false and sends nothing.
TEST_F(PaymentTest, SuccessTextsWithoutAnOrderOrAGoodsNumberSendNothing) {
    for (const char* text : {"not json", "[]", R"({"orderId": "1#1"})", R"({"cpUserInfo": "7"})",
                             R"({"orderId": "1#1", "cpUserInfo": "seven"})", R"({"orderId": "1#1", "cpUserInfo": "7x"})",
                             R"({"orderId": "", "cpUserInfo": "7"})"})
        EXPECT_FALSE(logic->reportPayCallSuccess(text)) << text;
    EXPECT_TRUE(sent().empty());
    // The goods id may also come as a JSON number; 7 and "7" are worth the same.
    EXPECT_TRUE(logic->reportPayCallSuccess(R"({"orderId": "1#1", "cpUserInfo": 7})"));
    EXPECT_EQ(as<VarloSDKPayClientMsg>(sent().at(0)).shopitemid(), 7);
}

TEST_F(ShopTest, WithoutAGameConnectionNothingIsHeardAndRequestsAreLost) {
    logic.reset();
    // Removed before the new logic object is built, so that it finds no "game" connection. It
    // still gets its model, and a request is only logged as lost instead of failing.
    center.removeObserver("game");
    DZShopLogic lonely(center);
    lonely.requestBuyItem(1);
    EXPECT_TRUE(logged("Can't find game"));
    EXPECT_NE(lonely.model(), nullptr);
}

// After the reset, a purchase result must find no handler. One left registered would run on a
// destroyed object.
TEST_F(ShopTest, AGoneLogicObjectNoLongerHearsItsConnection) {
    logic.reset();
    BuyGoodResultServerMsg r;
    r.set_nresult(1);
    inject(313, r);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace felt
