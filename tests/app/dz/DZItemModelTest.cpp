/*
 * Checks the item catalogue of DZItemModel and transItemData, which turns JSON rows into item
 * records. The catalogue tests compare a default-built model with a table of expected rows and try
 * ids that must give nullptr. The conversion tests bring small JSON lists of their own, in which
 * numbers are mostly written as text and some rows are malformed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/dz/hall/DZItemModel.h"

namespace felt {

// These operators and printers stand in felt itself, not in the unnamed namespace below. The
// comparison of vectors and gtest's printing find them by argument-dependent lookup, which
// searches the namespace of the types.
bool operator==(const DZItemGift& a, const DZItemGift& b) { return a.id == b.id && a.num == b.num; }
bool operator==(const DZItemMatch& a, const DZItemMatch& b) { return a.matchID == b.matchID; }
bool operator==(const DZItemPiece& a, const DZItemPiece& b) { return a.id == b.id && a.num == b.num; }
void PrintTo(const DZItemGift& g, std::ostream* os) { *os << "{" << g.id << ", " << g.num << "}"; }
void PrintTo(const DZItemMatch& m, std::ostream* os) { *os << "{" << m.matchID << "}"; }
void PrintTo(const DZItemPiece& p, std::ostream* os) { *os << "{" << p.id << ", " << p.num << "}"; }

namespace {

struct CatalogueRow {
    int64_t id;
    const char* name;
    const char* desc;
    int64_t icon;
    int64_t type;
    int64_t level;
};

void PrintTo(const CatalogueRow& r, std::ostream* os) { *os << "item " << r.id; }

class ItemCatalogueTest : public ::testing::TestWithParam<CatalogueRow> {};

TEST_P(ItemCatalogueTest, LookUpGivesTheConfiguredRecord) {
    // Built once and shared by the rows; const, so no row can change it for the next.
    static const DZItemModel model;
    const CatalogueRow& want = GetParam();
    const DZItemInfo* info = model.getItemInfo(want.id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->id, want.id);
    EXPECT_EQ(info->name, want.name);
    EXPECT_EQ(info->desc, want.desc);
    EXPECT_EQ(info->icon, want.icon);
    EXPECT_EQ(info->type, want.type);
    EXPECT_EQ(info->level, want.level);
    // None of the nine items has a life time, so the expected value is not a column of the table.
    EXPECT_EQ(info->liveTime, 0);
    // Only the sub-list of its own type is filled.
    EXPECT_EQ(info->giftItem.empty(), want.type != item_type::Gift);
    EXPECT_EQ(info->matchs.empty(), want.type != item_type::Ticket);
    EXPECT_EQ(info->pieces.empty(), want.type != item_type::Pieces);
}

// The icon does not follow from the id: 106 shares icon 4 with 103, and 107 goes on with 8.
INSTANTIATE_TEST_SUITE_P(
    NineItems, ItemCatalogueTest,
    ::testing::Values(
        CatalogueRow{100, "日赛门票", "消耗该道具可以免费报名一场日赛", 1, item_type::Ticket, 1},
        CatalogueRow{101, "周赛门票", "消耗该道具可以免费报名一场周赛", 2, item_type::Ticket, 2},
        CatalogueRow{102, "月赛门票", "消耗该道具可以免费报名一场月赛", 3, item_type::Ticket, 3},
        CatalogueRow{103, "双倍经验状态", "经验值x2状态的道具", 4, item_type::State, 4},
        CatalogueRow{104, "iPhone7兑换卡", "可获得iphone7一台", 5, item_type::RealGoods, 5},
        CatalogueRow{105, "礼包", "使用后活动消耗品10个，状态道具1个，礼品券1个", 6, item_type::Gift, 6},
        CatalogueRow{106, "双倍经验卡", "使用后获得2小时的双倍经验状态", 4, item_type::Consumer, 7},
        CatalogueRow{107, "月赛门票碎片", "消耗10个月赛门票碎片可以合成1个月赛门票", 8, item_type::Pieces, 8},
        CatalogueRow{108, "周赛门票碎片", "消耗10个周赛门票碎片可以合成1个周赛门票", 9, item_type::Pieces, 9}));

TEST(ItemCatalogue, MoneyTypesAndUnknownIdsNameNoItem) {
    DZItemModel model;
    // 99 and 109 lie just outside the catalogue's range of 100 to 108.
    for (int64_t id : {int64_t{0}, int64_t{1}, int64_t{99}, int64_t{109}, int64_t{-100}})
        EXPECT_EQ(model.getItemInfo(id), nullptr) << id;
    EXPECT_EQ(model.getItems().size(), 9u);
}

TEST(ItemCatalogue, SubListsOfGiftTicketAndPieces) {
    DZItemModel model;
    // The gift gives 200 of id 0 and three of item 100.
    EXPECT_EQ(model.getItemInfo(105)->giftItem, (std::vector<DZItemGift>{{0, 200}, {100, 3}}));
    for (int64_t ticket : {100, 101, 102})
        EXPECT_EQ(model.getItemInfo(ticket)->matchs, (std::vector<DZItemMatch>{{1}})) << ticket;
    // The id is that of the ticket to be made, and the number is how many pieces it takes: ten of
    // item 107 for one item 102.
    EXPECT_EQ(model.getItemInfo(107)->pieces, (std::vector<DZItemPiece>{{102, 10}}));
    EXPECT_EQ(model.getItemInfo(108)->pieces, (std::vector<DZItemPiece>{{101, 10}}));
}

TEST(ItemCatalogue, ConversionTakesOneRecordAsAListOfOneAndKeepsRowOrder) {
    // A sub-list may be a single object or an array, and an amount may be text or a number. The
    // piece object becomes the one entry {5, 2}, and the amount 9 without quotes is taken as it
    // is.
    auto rows = nlohmann::json::parse(R"([
        {"id": "7", "name": "b", "type": "3", "piece": {"configid": "5", "amount": "2"}},
        {"id": "5", "name": "a", "type": "1", "giftItem": [{"configid": "0", "amount": "1"}, {"configid": "1", "amount": 9}]},
        {"id": "6", "name": "c", "type": "2"}
    ])");
    auto items = DZItemModel::transItemData(rows);
    ASSERT_EQ(items.size(), 3u);
    // The ids come as 7, 5, 6, so the result is not sorted by id.
    EXPECT_EQ(items[0].id, 7);
    EXPECT_EQ(items[0].pieces, (std::vector<DZItemPiece>{{5, 2}}));
    EXPECT_EQ(items[1].giftItem, (std::vector<DZItemGift>{{0, 1}, {1, 9}}));
    // A row that has no sub-list is kept, with an empty list.
    EXPECT_TRUE(items[2].matchs.empty());
}

TEST(ItemCatalogue, ARowWithATextWhereANumberBelongsIsLeftOut) {
    // "1x" must not be read as 1. A bad amount inside a sub-list costs the whole row and not only
    // that entry, and an element that is no object is skipped without stopping the rows around it.
    auto rows = nlohmann::json::parse(R"([
        {"id": "1x", "name": "bad id", "type": "2"},
        {"id": "8", "name": "bad amount", "type": "1", "giftItem": {"configid": "0", "amount": "lots"}},
        {"id": "9", "name": "good", "type": "4"},
        "not a row"
    ])");
    auto items = DZItemModel::transItemData(rows);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 9);
}

}  // namespace
}  // namespace felt
