#pragma once
// The three leader boards as the server last sent them, each with the own entry and the server
// time it was stored at, so that a board is reused for a minute of server time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace felt {

// Board types as the server numbers them (330 nType).
namespace rank_type {
inline constexpr int64_t Level = 1;
inline constexpr int64_t Chip = 2;
inline constexpr int64_t Profit = 3;
}  // namespace rank_type

// The own entry's rank when the player is not on the board.
inline constexpr int64_t RANK_NOT_IN_RANK = 9999;
// Server seconds a stored board is shown again without asking.
inline constexpr int64_t RANK_CACHE_SECONDS = 60;

// One entry of a board, or the own entry. Each board fills only its own value column.
struct DZRankEntry {
    int64_t Uid = 0;
    std::string name;
    int64_t icon = 0;   // head number
    int64_t sex = 0;    // 0 female, 1 male
    int64_t level = 0;
    int64_t rank = 0;   // from 1; the own entry has RANK_NOT_IN_RANK when not ranked
    int64_t trend = 0;  // QmConstant::TREND_UP, TREND_DOWN or TREND_EQUAL
    int64_t curExp = 0;     // level board
    int64_t nextLvExp = 0;  // level board
    int64_t chip = 0;       // chip board
    int64_t profit = 0;     // profit board: won today
    bool operator==(const DZRankEntry&) const = default;
};

// A board as a reply brings it: the top entries in the reply's order and the own entry.
struct DZRankUpdate {
    std::vector<DZRankEntry> list;
    DZRankEntry selfRank;
};

struct DZRankData {
    std::vector<DZRankEntry> list;  // by rank ascending
    DZRankEntry self;
    int64_t timestamp = 0;  // server seconds when stored; 0 before the first load
};

// The experience bar of a level-board entry in per cent, 0 to 100. An entry without a next level
// (nextLvExp 0 or less) has reached the top: a full bar.
double rankExpPercent(const DZRankEntry& entry);

class DZRankModel {
public:
    // Server seconds now (the player data service's clock).
    using ServerClock = std::function<int64_t()>;

    explicit DZRankModel(ServerClock now);

    // Each replaces the board's record whole, sorted by rank, stamped with the server time.
    void updateLevelRankData(DZRankUpdate data);
    void updateChipRankData(DZRankUpdate data);
    void updateGainRankData(DZRankUpdate data);

    const DZRankData& getLevelRankData() const { return levelRankData; }
    const DZRankData& getChipRankData() const { return chipRankData; }
    const DZRankData& getGainRankData() const { return gainRankData; }

    // Whether the board must be asked for: never loaded, or stored RANK_CACHE_SECONDS or more ago.
    bool isNeedQueryLevel() const { return isStale(levelRankData); }
    bool isNeedQueryChip() const { return isStale(chipRankData); }
    bool isNeedQueryGain() const { return isStale(gainRankData); }

    DZRankData levelRankData;
    DZRankData chipRankData;
    DZRankData gainRankData;

private:
    void store(DZRankData& board, DZRankUpdate data);
    bool isStale(const DZRankData& board) const;

    ServerClock now_;
};

}  // namespace felt
