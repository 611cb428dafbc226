// The room list's rules that need no screen: the table order, the search filter and its digits,
// the take-in text of the beginner rooms and the fill of a row's bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/games/dz/room/DZRoomModel.h"
#include "app/games/dz/room/LowRoomListCell.h"
#include "app/games/dz/room/QuickSearchList.h"
#include "app/games/dz/room/SearchListCell.h"

namespace felt::test {
namespace {

// The seat count is fixed at 9 and the other fields keep their defaults; the tests here vary the
// id, the blind and the players.
DZRoomTableInfo tableOf(int64_t id, int64_t bigBlind, int64_t players) {
    DZRoomTableInfo t;
    t.id = id;
    t.bigBlind = bigBlind;
    t.playerNum = players;
    t.seatNum = 9;
    return t;
}

std::vector<int64_t> ids(const std::vector<DZRoomTableInfo>& tables) {
    std::vector<int64_t> out;
    for (const auto& t : tables) out.push_back(t.id);
    return out;
}

// Tables with players come first by rising blind: 4 at 10, then 3 and 1 at 20, the fuller one
// ahead. The empty ones follow by falling blind, one for each: 7 at 40, 5 at 20, 2 at 10. Table 6
// is dropped, as 2 already stands for blind 10.
TEST(RoomListRules, PlayersFirstByBlindThenOneEmptyTablePerBlindDescending) {
    // (big blind, players) in gathered order; ids 1-7 stand for t1-t7.
    const std::vector<DZRoomTableInfo> gathered{tableOf(1, 20, 3), tableOf(2, 10, 0), tableOf(3, 20, 5),
                                                tableOf(4, 10, 2), tableOf(5, 20, 0), tableOf(6, 10, 0),
                                                tableOf(7, 40, 0)};
    EXPECT_EQ(ids(QuickSearchList::orderTables(gathered)), (std::vector<int64_t>{4, 3, 1, 7, 5, 2}));
    EXPECT_TRUE(QuickSearchList::orderTables({}).empty());
}

// The digits must match from the start: 15 finds nothing although 200015 ends in it, 2001 keeps
// 200150 but not 200015, and a number longer than the id matches nothing.
TEST(RoomListRules, SearchKeepsTablesWhoseIdStartsWithTheDigits) {
    const std::vector<DZRoomTableInfo> tables{tableOf(200015, 100, 1), tableOf(200150, 100, 1),
                                              tableOf(250015, 100, 1), tableOf(300200, 100, 1)};
    struct Case {
        const char* digits;
        std::vector<int64_t> kept;
    };
    for (const Case& c : {Case{"20001", {200015}}, Case{"2001", {200150}}, Case{"2", {200015, 200150, 250015}},
                          Case{"15", {}}, Case{"300200", {300200}}, Case{"3002001", {}}})
        EXPECT_EQ(ids(QuickSearchList::matchTables(tables, c.digits)), c.kept) << c.digits;
}

TEST(RoomListRules, SearchFieldTakesDigitsAndRefusesNumbersTooLargeForTheRequest) {
    EXPECT_EQ(QuickSearchList::digitsOf("20a0-01 5号"), "200015");
    EXPECT_EQ(QuickSearchList::digitsOf("abc"), "");
    struct Case {
        const char* digits;
        std::optional<int64_t> id;
    };
    // The largest int64 is still taken and one more is refused instead of wrapping. Leading zeros
    // drop out, so 007 is 7, and an empty text is no number.
    for (const Case& c : {Case{"200015", 200015}, Case{"007", 7}, Case{"9223372036854775807", INT64_MAX},
                          Case{"9223372036854775808", std::nullopt}, Case{"99999999999999999999", std::nullopt},
                          Case{"", std::nullopt}})
        EXPECT_EQ(QuickSearchList::tableIdOf(c.digits), c.id) << c.digits;
}

TEST(RoomListRules, BeginnerTakeInUsesTheUnitGlyphs) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    // From 10000 on the amount is cut to whole units with ':' behind, so 25000 gives 2; from
    // 100000000 on the suffix is ';' and 150000000 gives 1. Below 10000 it stays as it is.
    for (const Case& c : {Case{150000000, "1;"}, Case{100000000, "1;"}, Case{25000, "2:"}, Case{10000, "1:"},
                          Case{9999, "9999"}, Case{0, "0"}})
        EXPECT_EQ(LowRoomListCell::takeInText(c.amount), c.text) << c.amount;
}

TEST(RoomListRules, RowBarNeverDividesByNoSeats) {
    struct Case {
        int64_t players, seats;
        float percent;
    };
    // Six of nine seats give 600 / 9, about 66.67. Twelve of nine is held at 100, a negative
    // number of players at 0, and no seats or fewer give 0 without a division.
    for (const Case& c : {Case{6, 9, 200.0f / 3}, Case{9, 9, 100}, Case{0, 9, 0}, Case{3, 0, 0}, Case{0, 0, 0},
                          Case{12, 9, 100}, Case{-1, 9, 0}, Case{3, -9, 0}})
        EXPECT_NEAR(SearchListCell::fillPercent(c.players, c.seats), c.percent, 1e-3)
            << c.players << "/" << c.seats;
}

}  // namespace
}  // namespace felt::test
