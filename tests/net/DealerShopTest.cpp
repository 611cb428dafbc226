// The dealer's shop on its own, without sockets: what each purchase, report and use costs and
// gives, and the notices that tell the client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DealerShop.h"
#include "DealerTables.h"
#include "GameMessage.pb.h"

namespace felt::test {
namespace {

using testserver::DealerOptions;
using testserver::DealerTables;

// Calls the dealer's frame handler directly and collects whatever it sends back through the
// callback. With no connection or clock to run, an answer has to come within the call that asked
// for it.
class DealerShopTest : public ::testing::Test {
protected:
    static constexpr int CONN = 1;
    static constexpr int64_t ME = 10001;

    void SetUp() override {
        // Without bots, no play at the tables adds frames to `sent`.
        DealerOptions o;
        o.bots = 0;
        // Stored as bytes, so that replies() can decode each one as the type the test names.
        dealer = std::make_unique<DealerTables>(o, [this](int, uint16_t id, const google::protobuf::Message& m) {
            sent.push_back({id, m.SerializeAsString()});
        });
        // Logging in comes first because me() and the bag lookups need a record for this player.
        LoginGameServerClientMsg login;
        login.set_strsession("s");
        login.set_id(ME);
        request(201, login);
    }
    // Clears the earlier frames, so `sent` holds only what this request brought, in order.
    void request(uint16_t id, const google::protobuf::Message& m) {
        sent.clear();
        ASSERT_TRUE(dealer->onFrame(CONN, id, m.SerializeAsString()));
    }
    template <class M>
    std::vector<M> replies(uint16_t id) const {
        std::vector<M> out;
        for (const auto& [i, body] : sent)
            if (i == id) out.emplace_back().ParseFromString(body);
        return out;
    }
    std::vector<uint16_t> ids() const {
        std::vector<uint16_t> out;
        for (const auto& s : sent) out.push_back(s.first);
        return out;
    }
    void buy(int64_t goods) {
        BuyGoodInShopClientMsg m;
        m.set_nid(goods);
        request(312, m);
    }
    // The request names the item by its id in the bag, not by its configID, so the bag is searched
    // first. If the player holds none, the id stays unset.
    void use(int64_t configID) {
        UseItemClientMsg m;
        for (const auto& e : dealer->shop().bag(ME))
            if (e.configID == configID) m.set_nitemid(e.itemID);
        request(322, m);
    }
    // An item missing from the bag counts as 0, so a used-up item reads the same whether its entry
    // is removed or left at zero.
    int64_t owned(int64_t configID) {
        for (const auto& e : dealer->shop().bag(ME))
            if (e.configID == configID) return e.amount;
        return 0;
    }
    const testserver::PlayerRecord& me() const { return *dealer->findRecord(ME); }

    std::unique_ptr<DealerTables> dealer;
    std::vector<std::pair<uint16_t, std::string>> sent;
};

TEST_F(DealerShopTest, PurchasesDebitThePriceAndCreditTheGoods) {
    // A new player: 200000 chips, 20 diamonds.
    struct Case {
        int64_t goods;
        int64_t result, chips, diamonds, tickets;
        std::vector<uint16_t> notices;  // before 313
    };
    // The rows share one player and run in order, so each balance carries on from the row above:
    // 200000 + 100000 = 300000 chips and 20 - 10 = 10 diamonds, then 300000 - 5000 = 295000, then
    // 10 + 60 = 70 diamonds.
    const std::vector<Case> cases = {
        {11, 1, 300000, 10, 0, {217, 216}},  // 10万筹码 for 10 diamonds
        {12, 0, 300000, 10, 0, {}},          // 45 diamonds: too few
        {21, 1, 295000, 10, 1, {216, 320}},  // a day ticket for 5000 chips
        {1, 1, 295000, 70, 1, {217}},        // 60 diamonds bought outright (off the phone)
        {999, 0, 295000, 70, 1, {}},         // no such goods
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        buy(c.goods);
        // The result always comes last, after a 217 where diamonds changed, a 216 where chips
        // changed and a 320 where the bag did.
        std::vector<uint16_t> expected = c.notices;
        expected.push_back(313);
        EXPECT_EQ(ids(), expected);
        const auto result = replies<BuyGoodResultServerMsg>(313);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].nresult(), c.result);
        EXPECT_EQ(result[0].nid(), c.goods);
        EXPECT_EQ(me().chips, c.chips);
        EXPECT_EQ(me().diamonds, c.diamonds);
        EXPECT_EQ(owned(100), 1 + c.tickets) << "the starting bag holds one";
    }
}

TEST_F(DealerShopTest, APhonePaymentIsCreditedOncePerOrder) {
    struct Case {
        const char* order;
        int64_t goods, result, diamonds;
    };
    // Rows build on each other from 20 diamonds: 320 more make 340, then the repeated order, goods
    // not sold this way and an empty order each leave 340, and a new order adds 60 for 400.
    for (const Case c : {Case{"1#1", 2, 1, 340}, Case{"1#1", 2, 0, 340}, Case{"2#1", 11, 0, 340}, Case{"", 1, 0, 340},
                         Case{"3#1", 1, 1, 400}}) {
        SCOPED_TRACE(c.order);
        VarloSDKPayClientMsg m;
        m.set_order_id(c.order);
        m.set_shopitemid(c.goods);
        request(340, m);
        const auto r = replies<VarloSDKPayResultServerMsg>(341);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].result(), c.result);
        EXPECT_EQ(me().diamonds, c.diamonds);
    }
}

TEST_F(DealerShopTest, UsingAnItemSpendsItAndGivesWhatItHolds) {
    struct Case {
        int64_t configID;
        int64_t result, type;
        // Pairs of item id and amount, where id 0 stands for chips.
        std::vector<std::pair<int64_t, int64_t>> gives;
        int64_t left;
    };
    // Order matters: the gift in the first row adds three day tickets to the one in the starting
    // bag, which is why the last row finds 4. A refused use leaves the amount as it was, as with
    // the three pieces of item 107.
    const std::vector<Case> cases = {
        {105, 1, 1, {{0, 200}, {100, 3}}, 0},  // the gift: chips and three day tickets
        {107, 0, 3, {}, 3},                     // three of ten pieces
        {108, 1, 3, {{101, 1}}, 0},             // ten pieces make a weekly ticket
        {106, 0, 4, {}, 2},                     // not from the bag
        {100, 0, 2, {}, 4},                     // spent by signing up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configID);
        use(c.configID);
        const auto r = replies<UseItemResultServerMsg>(323);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].nresult(), c.result);
        EXPECT_EQ(r[0].nitemtype(), c.type);
        std::vector<std::pair<int64_t, int64_t>> got;
        for (const auto& g : r[0].iteminfo()) got.emplace_back(g.nitemid(), g.namount());
        EXPECT_EQ(got, c.gives);
        EXPECT_EQ(owned(c.configID), c.left);
    }
    // 200000 starting chips plus the 200 from the gift; no other row touches the chips.
    EXPECT_EQ(me().chips, 200200);
    EXPECT_EQ(owned(101), 1);
}

}  // namespace
}  // namespace felt::test
