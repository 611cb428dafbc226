/*
 * Feeds server messages to a DZBagLogic and checks the list in its model, the events it raises and
 * the requests it sends. A message is injected under its command number: 321 replaces the whole
 * bag, 320 changes one entry and 323 tells what using an item gave. The tests read the outcome
 * from the model through ids and find, and from heard, which holds the events named in the call to
 * listen. The logic is built on the base fixture's center, so it is created after the base's SetUp
 * and released before its TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "app/dz/LogicFixture.h"
#include "app/games/dz/bag/DZBagLogic.h"
#include "app/games/dz/bag/DZBagModel.h"
#include "app/games/dz/hall/DZItemModel.h"

namespace felt {
namespace {

UpdataOneItemServerMsg entry(int64_t itemID, int64_t amount, int64_t configID = 100, int64_t created = 1766800000) {
    UpdataOneItemServerMsg m;
    m.set_nitemid(itemID);
    m.set_namount(amount);
    m.set_ncreatetime(created);
    m.set_nitemconfigid(configID);
    return m;
}

// Entries are appended in the order given, which is the order the model's list is expected to
// have.
UpdataAllItemServerMsg wholeBag(std::initializer_list<UpdataOneItemServerMsg> entries) {
    UpdataAllItemServerMsg m;
    for (const auto& e : entries) *m.add_allitem() = e;
    return m;
}

// Bag ids beyond 32 bits, as the server's are.
constexpr int64_t A = 5000000001, B = 5000000002, C = 5000000003, NEW = 5000000020;

class BagTest : public test::LogicTest {
protected:

    void SetUp() override {
        LogicTest::SetUp();
        logic = std::make_unique<DZBagLogic>(center);
        listen({EVENT_BAG_UPDATA_ALL.name, EVENT_BAG_ADD_ITEM.name, EVENT_BAG_UPDATA_ONE_ITEM.name, EVENT_BAG_USE_RESULT.name});
    }
    void TearDown() override {
        logic.reset();
        LogicTest::TearDown();
    }
    // Clears heard at the end, so that a test sees only the events of its own messages. The
    // starting amounts are A 2, B 1 and C 4.
    void fillABC() {
        inject(321, wholeBag({entry(A, 2, 100), entry(B, 1, 107), entry(C, 4, 105)}));
        heard.clear();
    }
    std::vector<int64_t> ids() {
        std::vector<int64_t> out;
        for (const auto& i : logic->model()->getItemInfos()) out.push_back(i.itemID);
        return out;
    }
    // The pointer leads into the model's own list, so look the item up again after a message that
    // may change the list.
    const DZBagItem* find(int64_t id) {
        for (const auto& i : logic->model()->getItemInfos())
            if (i.itemID == id) return &i;
        return nullptr;
    }

    std::unique_ptr<DZBagLogic> logic;
};

struct OneItemCase {
    const char* name;
    int64_t itemID;
    int64_t amount;
    // Ids in list order, so a record that moved fails the test as well as one that is missing.
    std::vector<int64_t> wantIds;
    const char* wantEvent;  // nullptr: none
    int64_t wantNum;        // of the record left in the bag, when there is one
};

void PrintTo(const OneItemCase& c, std::ostream* os) { *os << c.name; }

class OneItemTest : public BagTest, public ::testing::WithParamInterface<OneItemCase> {};

TEST_P(OneItemTest, AppliesTheNewStateAndTellsWhetherTheIdWasKnown) {
    const OneItemCase& c = GetParam();
    fillABC();
    // Config 102 and this creation time differ from what fillABC stored, so the checks below show
    // whether the whole record was overwritten or only its amount.
    inject(320, entry(c.itemID, c.amount, 102, 1766809999));

    EXPECT_EQ(ids(), c.wantIds);
    // Null where the amount went to zero, for the owned as well as for the new id. Then only the
    // id list and the event are checked.
    const DZBagItem* item = find(c.itemID);
    if (item) {
        EXPECT_EQ(item->num, c.wantNum);
    }
    if (item && c.wantEvent) {
        EXPECT_EQ(item->configID, 102);
        EXPECT_EQ(item->createTime, 1766809999);
    }
    // An ignored message raises no event, so there is no payload left to look at.
    if (!c.wantEvent) {
        EXPECT_TRUE(heard.empty());
        return;
    }
    ASSERT_EQ(heardNames(), (std::vector<std::string>{c.wantEvent}));
    // The two events carry different types: the add event a bare int64_t id, the one-item event a
    // BagOneItemData. any_cast needs the exact type and throws on another.
    if (std::string(c.wantEvent) == EVENT_BAG_ADD_ITEM.name) {
        EXPECT_EQ(std::any_cast<int64_t>(heard[0].data), c.itemID);
    } else {
        const auto& e = std::any_cast<const BagOneItemData&>(heard[0].data);
        EXPECT_EQ(e.itemID, c.itemID);
        EXPECT_EQ(e.num, c.amount);
    }
    EXPECT_TRUE(reports.empty());
}

// The event depends on whether the id was in the bag before the message, not on whether it is
// there afterwards. B set to 0 is gone and gives the one-item event; NEW at 0 is not stored and
// gives the add event.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneItemTest,
    ::testing::Values(
        OneItemCase{"OwnedToZeroIsRemoved", B, 0, {A, C}, EVENT_BAG_UPDATA_ONE_ITEM.name, 0},
        OneItemCase{"OwnedStaysInItsPlace", B, 5, {A, B, C}, EVENT_BAG_UPDATA_ONE_ITEM.name, 5},
        OneItemCase{"NewIsAppended", NEW, 3, {A, B, C, NEW}, EVENT_BAG_ADD_ITEM.name, 3},
        OneItemCase{"NewAtZeroIsNotStoredButAnnounced", NEW, 0, {A, B, C},
                    EVENT_BAG_ADD_ITEM.name, 0},
        OneItemCase{"NegativeAmountIsIgnored", B, -2, {A, B, C}, nullptr, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BagTest, NegativeAmountLeavesTheRecordAsItWas) {
    fillABC();
    inject(320, entry(B, -2, 102, 1));
    ASSERT_NE(find(B), nullptr);
    EXPECT_EQ(find(B)->num, 1);
    // Still 107 from fillABC and not the message's 102, so the message is dropped as a whole and
    // not just its amount.
    EXPECT_EQ(find(B)->configID, 107);
}

TEST_F(BagTest, WholeBagReplacesTheListInMessageOrder) {
    fillABC();
    inject(321, wholeBag({entry(C, 9, 103), entry(NEW, 1, 104)}));
    EXPECT_EQ(ids(), (std::vector<int64_t>{C, NEW}));
    EXPECT_EQ(find(C)->num, 9);
    EXPECT_EQ(find(NEW)->configID, 104);
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_BAG_UPDATA_ALL.name}));
    EXPECT_FALSE(heard[0].data.has_value());

    // An empty bag is a valid state: it clears the list and raises the event like a filled one.
    inject(321, wholeBag({}));
    EXPECT_TRUE(logic->model()->getItemInfos().empty());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(BagTest, TheScreensSortIsTheModelsOrderFromThenOn) {
    fillABC();
    DZItemModel catalogue;
    // This is a reference to the model's own list, so sorting it changes the order for whoever
    // reads the model later. The update of C below keeps its place and does not bring the message
    // order back.
    auto& list = logic->model()->getItemInfos();
    // getItemInfo gives nullptr for an unknown id. The comparison may follow the pointer here
    // because 100, 107 and 105 are all in the catalogue.
    std::sort(list.begin(), list.end(), [&](const DZBagItem& x, const DZBagItem& y) {
        return catalogue.getItemInfo(x.configID)->level > catalogue.getItemInfo(y.configID)->level;
    });
    EXPECT_EQ(ids(), (std::vector<int64_t>{B, C, A}));  // levels 8, 6, 1
    inject(320, entry(C, 7, 105));
    EXPECT_EQ(ids(), (std::vector<int64_t>{B, C, A}));
    EXPECT_TRUE(logic->model()->checkItem(A));
    EXPECT_FALSE(logic->model()->checkItem(NEW));
}

TEST_F(BagTest, UseResultCarriesWhatTheUseGave) {
    UseItemResultServerMsg r;
    r.set_nresult(1);
    r.set_nitemtype(item_type::Gift);
    auto* chips = r.add_iteminfo();
    // Id 0 names no catalogue item, yet the entry is passed on like the one after it.
    chips->set_nitemid(0);
    chips->set_namount(200);
    auto* tickets = r.add_iteminfo();
    tickets->set_nitemid(100);
    tickets->set_namount(3);
    inject(323, r);

    UseItemResultServerMsg failed;
    failed.set_nresult(0);
    failed.set_nitemtype(item_type::Ticket);
    inject(323, failed);

    // A refused use raises the same event as a successful one, so a listener has to look at the
    // result.
    ASSERT_EQ(heardNames(), (std::vector<std::string>{EVENT_BAG_USE_RESULT.name, EVENT_BAG_USE_RESULT.name}));
    const auto& used = std::any_cast<const DZUseItemResult&>(heard[0].data);
    EXPECT_EQ(used.result, 1);
    EXPECT_EQ(used.type, item_type::Gift);
    ASSERT_EQ(used.items.size(), 2u);
    EXPECT_EQ(used.items[0].id, 0);
    EXPECT_EQ(used.items[0].num, 200);
    EXPECT_EQ(used.items[1].id, 100);
    EXPECT_EQ(used.items[1].num, 3);
    const auto& refused = std::any_cast<const DZUseItemResult&>(heard[1].data);
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.type, item_type::Ticket);
    EXPECT_TRUE(refused.items.empty());
    EXPECT_TRUE(logic->model()->getItemInfos().empty());  // counts change only through 320 and 321
}

TEST_F(BagTest, TheModelIsRegisteredAndStartsEmpty) {
    EXPECT_EQ(Registry::shared().getShared<DZBagModel>("DZBagModel"), logic->model());
    EXPECT_TRUE(logic->model()->getItemInfos().empty());
}

TEST_F(BagTest, RequestsCarryTheirFields) {
    logic->queryBagInfo();
    logic->queryBagInfo(4);
    logic->requestUseItem(A);
    auto out = sent();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].id, 319);
    // Reading an unset field would also give 0, so presence is checked separately: the default
    // argument must be sent and not left out.
    EXPECT_TRUE(as<QueryAllItemClientMsg>(out[0]).has_nval());
    EXPECT_EQ(as<QueryAllItemClientMsg>(out[0]).nval(), 0);
    EXPECT_EQ(as<QueryAllItemClientMsg>(out[1]).nval(), 4);
    EXPECT_EQ(out[2].id, 322);
    EXPECT_EQ(as<UseItemClientMsg>(out[2]).nitemid(), A);
}

TEST_F(BagTest, AGoneLogicObjectNoLongerHearsItsConnection) {
    // The logic has to unhook itself from the connection when it is destroyed; otherwise the
    // messages below would reach a deleted object.
    logic.reset();
    inject(320, entry(A, 1));
    inject(321, wholeBag({}));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace felt
