/*
 * Keeps the boards as whole records: storing builds a new one, sorts it, stamps it from the
 * injected clock and then replaces the old, and the staleness test later compares that stamp with
 * the same clock.
 */
#include "app/games/dz/rank/DZRankModel.h"

#include <algorithm>

namespace felt {

double rankExpPercent(const DZRankEntry& entry) {
    if (entry.nextLvExp <= 0) return 100;
    // In doubles: curExp * 100 could overflow int64.
    const double percent = static_cast<double>(entry.curExp) / static_cast<double>(entry.nextLvExp) * 100;
    return std::clamp(percent, 0.0, 100.0);
}

DZRankModel::DZRankModel(ServerClock now) : now_(std::move(now)) {}

void DZRankModel::updateLevelRankData(DZRankUpdate data) { store(levelRankData, std::move(data)); }
void DZRankModel::updateChipRankData(DZRankUpdate data) { store(chipRankData, std::move(data)); }
void DZRankModel::updateGainRankData(DZRankUpdate data) { store(gainRankData, std::move(data)); }

void DZRankModel::store(DZRankData& board, DZRankUpdate data) {
    DZRankData next;
    next.list = std::move(data.list);
    // Stable, so entries that share a rank keep the order of the reply.
    std::stable_sort(next.list.begin(), next.list.end(),
                     [](const DZRankEntry& a, const DZRankEntry& b) { return a.rank < b.rank; });
    next.self = std::move(data.selfRank);
    next.timestamp = now_ ? now_() : 0;
    board = std::move(next);
}

// With 60 seconds of cache, a stamp of 1000 is fresh at 1059 and stale at 1060. A board never
// loaded has stamp 0, so it is stale once the clock reads 60 or more.
bool DZRankModel::isStale(const DZRankData& board) const {
    const int64_t now = now_ ? now_() : 0;
    int64_t due = 0;
    // A stamp so late that a minute more leaves the int64 range is never due.
    if (__builtin_add_overflow(board.timestamp, RANK_CACHE_SECONDS, &due)) return false;
    return due <= now;
}

}  // namespace felt
