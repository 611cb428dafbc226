/*
 * Looks up and replaces sit-and-go records by match id and final places by user id, with plain
 * linear searches over the match list.
 */
#include "app/games/dz/sng/DZSNGModel.h"

#include <algorithm>

namespace felt {

bool DZSNGModel::updateOneMatch(const SNGMatchInfo& info) {
    if (!info.matchID) return false;
    auto it = std::find_if(matchList.begin(), matchList.end(),
                           [&](const SNGMatchInfo& m) { return m.matchID == info.matchID; });
    if (it == matchList.end()) return false;
    *it = info;
    return true;
}

// The pointer refers into matchList and is good until the list is next replaced.
const SNGMatchInfo* DZSNGModel::getMatchInfo(int64_t matchID) const {
    for (const auto& m : matchList)
        if (m.matchID == matchID) return &m;
    return nullptr;
}

std::optional<int64_t> DZSNGModel::getFinalRank(int64_t uid) const {
    auto it = matchRank.find(uid);
    if (it == matchRank.end()) return std::nullopt;
    return it->second;
}

}  // namespace felt
