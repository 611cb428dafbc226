// Buying diamonds on the phone: the real client on the local dealer with the activity played by
// its test double. The order goes to the activity; a success is reported to the server once,
// whether or not the diamond popup is still open; a failure or a stray call-back reports nothing.
#include "app/shop/ShopFixture.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "app/common/PlatformCalls.h"
#include "app/games/dz/shop/DZShopDiamonView.h"
#include "app/games/dz/shop/DZShopPayment.h"
#include "app/games/dz/shop/DZShopView.h"
#include "platform/FakeActivityBridge.h"

namespace felt::test {
namespace {

using platform::FakeActivityBridge;

class PhonePaymentTest : public ShopFixture {
protected:
    void SetUp() override {
        fake = std::make_shared<FakeActivityBridge>();
        // The desktop login road; the phone only from the purchase on.
        fake->setAndroid(false);
        fake->setChannelId(CHANNEL);
        platform::setActivityBridge(fake);
        boot();
        logIn();
        fake->setAndroid(true);
    }
    void TearDown() override {
        ShopFixture::TearDown();
        platform::setActivityBridge(nullptr);
    }

    DZShopDiamonView* openDiamonds() {
        EXPECT_TRUE(client->tap("Button_shop"));
        client->advance(0.5);
        EXPECT_TRUE(client->tap("Button_diamondadd"));
        client->advance(0.5);
        return onScene<DZShopDiamonView>(DZShopDiamonView::VIEW_NAME);
    }
    void buy(DZShopDiamonView* popup, size_t cell) {
        ASSERT_NE(popup, nullptr);
        tapIn(popup->cells().at(cell)->node().get(), "Button_item");
    }
    std::vector<FakeActivityBridge::Call> pays() const {
        std::vector<FakeActivityBridge::Call> out;
        for (const auto& c : fake->calls())
            if (c.method == "gamePay") out.push_back(c);
        return out;
    }
    // The order id as the popup builds it from the wall clock of the moment.
    static bool orderIdForm(const std::string& id, std::time_t from, std::time_t to) {
        const std::string tail = "#" + std::to_string(CHANNEL);
        if (id.size() <= tail.size() || id.compare(id.size() - tail.size(), tail.size(), tail) != 0) return false;
        for (std::time_t s = from; s <= to; ++s) {
            const std::string sec = std::to_string(s);
            if (id.rfind(sec, 0) != 0) continue;
            const std::string draw = id.substr(sec.size(), id.size() - sec.size() - tail.size());
            if (draw.empty() || draw.find_first_not_of("0123456789") != std::string::npos || draw[0] == '0') continue;
            const int64_t n = std::stoll(draw);
            if (n >= 1 && n <= DZShopPayment::randomBound(s)) return true;
        }
        return false;
    }

    std::shared_ptr<DZShopPayment> registeredPayment() const { return client->registered<DZShopPayment>(DZShopPayment::NAME); }

    static constexpr int CHANNEL = 7;
    std::shared_ptr<FakeActivityBridge> fake;
};

TEST_F(PhonePaymentTest, ASuccessIsReportedOnceEvenAfterThePopupWasClosed) {
    DZShopDiamonView* popup = openDiamonds();
    const std::time_t before = std::time(nullptr);
    buy(popup, 0);  // 60钻石 for 6 yuan
    const std::time_t after = std::time(nullptr);
    const auto calls = pays();
    ASSERT_EQ(calls.size(), 1u);
    const auto& args = calls[0].args;
    ASSERT_EQ(args.size(), 5u);
    EXPECT_TRUE(orderIdForm(args[0], before, after)) << args[0];
    EXPECT_EQ(args[1], "60钻石");
    EXPECT_EQ(args[2], "60钻石");
    EXPECT_EQ(args[3], "600");
    EXPECT_EQ(args[4], "1");
    EXPECT_EQ(sentCount(312), 0) << "the phone pays, not the game's balance";
    EXPECT_EQ(sentCount(340), 0) << "nothing until the activity answers";

    // The player closes the popup before the payment comes back.
    client->pressBack();
    client->advance(0.5);
    ASSERT_EQ(onScene<DZShopDiamonView>(DZShopDiamonView::VIEW_NAME), nullptr);
    fake->deliverPending();
    client->advance(0.5);
    const auto reports = sent<VarloSDKPayClientMsg>(340);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].order_id(), args[0]);
    EXPECT_EQ(reports[0].shopitemid(), 1);
    EXPECT_EQ(dealer().findRecord(ME)->diamonds, 80);
    EXPECT_EQ(textOf(onScene<DZShopView>(DZShopView::NAME), "Text_diamondnum"), "80");

    // The same call-back again, and one for an order never started: nothing more.
    const std::string again = nlohmann::json{{"orderId", args[0]}, {"cpUserInfo", "1"}}.dump();
    payCallSuccess(again);
    payCallSuccess(R"({"orderId": "17000000001#7", "cpUserInfo": "2"})");
    client->advance(0.5);
    EXPECT_EQ(sentCount(340), 1);
    EXPECT_EQ(dealer().findRecord(ME)->diamonds, 80);
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(PhonePaymentTest, TheServersAnswerShowsWhileThePopupIsOpen) {
    DZShopDiamonView* popup = openDiamonds();
    buy(popup, 1);  // 320钻石
    fake->deliverPending();
    client->advance(0.5);
    EXPECT_EQ(sent<VarloSDKPayClientMsg>(340).size(), 1u);
    EXPECT_EQ(labelsShowing("支付成功"), 1);
    EXPECT_EQ(dealer().findRecord(ME)->diamonds, 340);
}

TEST_F(PhonePaymentTest, AFailedPaymentReportsNothingAndSaysSo) {
    fake->setPayScript({FakeActivityBridge::PayScript::Kind::Fail, "cancelled"});
    buy(openDiamonds(), 0);
    fake->deliverPending();
    client->advance(0.3);
    EXPECT_EQ(sentCount(340), 0);
    EXPECT_EQ(labelsShowing("支付失败"), 1);
    EXPECT_EQ(dealer().findRecord(ME)->diamonds, 20);
}

TEST_F(PhonePaymentTest, EveryTapStartsItsOwnOrder) {
    fake->setPayScript({FakeActivityBridge::PayScript::Kind::Silent, {}});
    DZShopDiamonView* popup = openDiamonds();
    buy(popup, 0);
    buy(popup, 0);
    const auto calls = pays();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].args[0], calls[1].args[0]);
    EXPECT_EQ(registeredPayment()->openOrders().size(), 2u);
}

TEST_F(PhonePaymentTest, WithoutAChannelIdNoOrderIsStarted) {
    fake->failMethod("getChannelId");
    buy(openDiamonds(), 0);
    EXPECT_TRUE(pays().empty());
    EXPECT_EQ(labelsShowing("支付失败"), 1);
}

}  // namespace
}  // namespace felt::test
