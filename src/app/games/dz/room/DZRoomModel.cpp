#include "app/games/dz/room/DZRoomModel.h"

#include <algorithm>

namespace felt {

std::optional<DZRoomLevel> roomLevelOf(int64_t beginID) {
    for (const auto& level : ROOM_LEVELS)
        if (level.from <= beginID && beginID <= level.to) return level;
    return std::nullopt;
}

void DZRoomModel::updateRoomList(std::vector<DZRoomInfo> rooms) {
    std::vector<DZRoomInfo> kept;
    for (auto& room : rooms) {
        auto level = roomLevelOf(room.beginID);
        if (!level) continue;
        room.type = level->type;
        room.endID = level->to;
        room.tables.clear();
        kept.push_back(std::move(room));
    }
    // Stable, so that rooms of equal beginID keep the message's order and the ranges do not
    // depend on the sort's whims.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DZRoomInfo& a, const DZRoomInfo& b) { return a.beginID < b.beginID; });
    // The levels are disjoint ranges, so after the sort a level's rooms stand side by side.
    for (size_t i = 0; i + 1 < kept.size(); ++i)
        if (kept[i + 1].type == kept[i].type) kept[i].endID = kept[i + 1].beginID;
    roomList = std::move(kept);
}

std::vector<DZRoomInfo> DZRoomModel::getRoomListByType(int64_t level) const {
    std::vector<DZRoomInfo> out;
    for (const auto& room : roomList)
        if (room.type == level) out.push_back(room);
    return out;
}

void DZRoomModel::updateTableList(const std::vector<DZRoomTableInfo>& tables) {
    for (const auto& table : tables)
        for (auto& room : roomList) {
            if (table.id < room.beginID || table.id >= room.endID) continue;
            auto held = std::find_if(room.tables.begin(), room.tables.end(),
                                     [&](const DZRoomTableInfo& t) { return t.id == table.id; });
            if (held != room.tables.end())
                *held = table;
            else
                room.tables.push_back(table);
        }
}

}  // namespace felt
