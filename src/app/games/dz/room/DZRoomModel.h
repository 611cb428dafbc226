#pragma once
// The cash-game rooms of the last room list and the tables reported so far, each table filed under
// the room whose range of table ids holds it. No network.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace felt {

// A room's level is fixed by the range that holds its first table id (both bounds included).
struct DZRoomLevel {
    int64_t type = 0;  // 1 beginner, 2 intermediate, 3 advanced
    int64_t from = 0;
    int64_t to = 0;
};
inline constexpr std::array<DZRoomLevel, 3> ROOM_LEVELS{{
    {1, 100000, 199999},
    {2, 200000, 299999},
    {3, 300000, 399999},
}};

// The level whose range holds that first table id; none outside all three.
std::optional<DZRoomLevel> roomLevelOf(int64_t beginID);

struct DZRoomTableInfo {
    int64_t id = 0;         // table id; also files the table under its room
    int64_t playerNum = 0;  // seated players
    int64_t seatNum = 0;
    int64_t bigBlind = 0;   // the small blind is shown as half of it
    int64_t minTakeMoney = 0;
    int64_t maxTakeMoney = 0;
    std::string roomName;   // shown on the table's row
    int64_t flag = 0;       // not 0: a marker icon on the row
    int64_t actionFlag = 0; // not 0: a second marker icon (unset reads as 0)
    int64_t ViewerNum = 0;
    int64_t defTakeMoney = 0;
    bool operator==(const DZRoomTableInfo&) const = default;
};

struct DZRoomInfo {
    int64_t gameType = 0;
    int64_t roomId = 0;     // sent back when the player picks a beginner room
    int64_t playerNum = 0;
    int64_t smallBlind = 0;
    int64_t bigBlind = 0;
    int64_t icon = 0;
    int64_t tableNum = 0;
    int64_t minTakeMoney = 0;
    int64_t maxTakeMoney = 0;
    std::string roomName;
    int64_t defTakeMoney = 0;  // shown on the beginner room buttons
    int64_t beginID = 0;       // first table id of the room
    // Set by the model:
    int64_t type = 0;   // the level, 1-3
    int64_t endID = 0;  // the room owns the table ids beginID <= id < endID
    std::vector<DZRoomTableInfo> tables;  // in order of first arrival
    bool operator==(const DZRoomInfo&) const = default;
};

class DZRoomModel {
public:
    // Replaces the whole list: rooms outside every level are dropped, the rest sorted by beginID,
    // and the rooms of a level divide its ids (each up to the next one's beginID, the last up to
    // the level's upper bound, which no room owns). Every table held so far goes.
    void updateRoomList(std::vector<DZRoomInfo> rooms);

    // The rooms of that level by ascending beginID; empty when there is none.
    std::vector<DZRoomInfo> getRoomListByType(int64_t level) const;

    // Files each table under the room that owns its id: a table already held is replaced where it
    // stands, a new one appended; a table that no room owns is dropped.
    void updateTableList(const std::vector<DZRoomTableInfo>& tables);

    std::vector<DZRoomInfo> roomList;  // ascending beginID
};

}  // namespace felt
