/*
 * Holds the tournament records and applies server updates to them, each found by match id through
 * find. A full list replaces the records and stamps the time; smaller updates change one record in
 * place and are dropped when its id is not listed. The isNeedQuery methods tell callers whether
 * the list, blind levels or prizes have to be asked for.
 */
#include "app/games/dz/mtt/DZMTTModel.h"

#include <algorithm>
#include <utility>

#include "app/common/QmConstant.h"
#include "engine/Log.h"

namespace felt {

DZMTTModel::DZMTTModel(std::function<int64_t()> serverNow) : serverNow_(std::move(serverNow)) {}

DZMatchInfo* DZMTTModel::find(int64_t matchID) {
    auto it = std::find_if(matchList.begin(), matchList.end(), [&](const DZMatchInfo& m) { return m.matchID == matchID; });
    // Points into matchList, so it holds only until the list is replaced or reordered.
    return it == matchList.end() ? nullptr : &*it;
}

const DZMatchInfo* DZMTTModel::getMatchInfoByMatchID(int64_t matchID) const {
    // The cast only lets both lookups share one search; find itself changes nothing.
    return const_cast<DZMTTModel*>(this)->find(matchID);
}

void DZMTTModel::updateMatchInfoList(std::vector<DZMatchInfo> records) {
    // Stable, so records equal in level and start time keep the order they came in.
    std::stable_sort(records.begin(), records.end(), [](const DZMatchInfo& a, const DZMatchInfo& b) {
        if (a.level != b.level) return a.level > b.level;
        return a.startTime < b.startTime;
    });
    // Blind levels, prizes and ranks fetched for the old records go with them, unless the new
    // records carry their own.
    matchList = std::move(records);
    timestamp = serverNow_();
}

void DZMTTModel::updateMatchInfo(const DZMatchInfo& info) {
    DZMatchInfo* m = find(info.matchID);
    if (!m) return;
    // The lists fetched for this match stay; the update carries none.
    DZMatchInfo fresh = info;
    // Swapped into the copy before it overwrites the record; otherwise the assignment would wipe
    // the fetched lists.
    fresh.raiseBlind.swap(m->raiseBlind);
    fresh.rewards.swap(m->rewards);
    fresh.rankList.swap(m->rankList);
    *m = std::move(fresh);
}

void DZMTTModel::updateMatchUpBlind(DZMatchUpBlindUpdate update) {
    // An empty reply still sets the optional, so isNeedQueryRaiseBlind then answers false: fetched
    // but empty differs from absent.
    if (DZMatchInfo* m = find(update.matchID)) m->raiseBlind = std::move(update.upBlindData);
}

void DZMTTModel::updateMatchReward(DZMatchRewardUpdate update) {
    if (DZMatchInfo* m = find(update.matchID)) m->rewards = std::move(update.rewardData);
}

void DZMTTModel::updateMatchRank(DZMatchRankUpdate update) {
    if (DZMatchInfo* m = find(update.matchID)) m->rankList = std::move(update.rankList);
}

void DZMTTModel::updatePlayerCnt(const std::vector<DZMatchPlayerCnt>& counts) {
    for (const auto& c : counts) updateOneMatchPlayerCnt(c.matchID, c.playerCnt);
}

void DZMTTModel::updateOneMatchPlayerCnt(int64_t matchID, int64_t playerCnt) {
    if (DZMatchInfo* m = find(matchID)) m->curPlayerCnt = playerCnt;
}

bool DZMTTModel::playerSignIn(int64_t matchID) {
    DZMatchInfo* m = find(matchID);
    // An unlisted match is no failure; false is kept for a count that cannot grow.
    if (!m) return true;
    int64_t count = 0;
    // Worked out before anything is written, so state and count change together or not at all.
    if (__builtin_add_overflow(m->curPlayerCnt, 1, &count)) {
        eng::log::warn("DZMTTModel:playerSignIn entrant count {} of match {} cannot grow; record kept",
                       m->curPlayerCnt, matchID);
        return false;
    }
    m->state = SIGN;
    m->curPlayerCnt = count;
    return true;
}

bool DZMTTModel::playerSignOut(int64_t matchID) {
    DZMatchInfo* m = find(matchID);
    if (!m) return true;
    m->state = NOT_SIGN;
    // A cancel answered after a list that already left the player out must not count below none.
    m->curPlayerCnt = m->curPlayerCnt > 0 ? m->curPlayerCnt - 1 : 0;
    return true;
}

void DZMTTModel::matchOver(int64_t matchID) {
    if (DZMatchInfo* m = find(matchID)) m->state = OVER;
}

bool DZMTTModel::isMatchOver(int64_t matchID) const {
    const DZMatchInfo* m = getMatchInfoByMatchID(matchID);
    return m && m->state == OVER;
}

bool DZMTTModel::isNeedQueryMatchList() const {
    int64_t age = 0;
    // A clock offset that jumped across the whole range: ask again rather than trust the list.
    if (__builtin_sub_overflow(serverNow_(), timestamp, &age)) return true;
    // A list exactly one minute old still counts as fresh, and so does one stamped later than the
    // clock now reads.
    return age > QmConstant::MINUTE;
}

bool DZMTTModel::isNeedQueryRaiseBlind(int64_t matchID) const {
    const DZMatchInfo* m = getMatchInfoByMatchID(matchID);
    // True for an unlisted match too, as there is no record that could hold the levels.
    return !(m && m->raiseBlind);
}

bool DZMTTModel::isNeedQueryRewards(int64_t matchID) const {
    const DZMatchInfo* m = getMatchInfoByMatchID(matchID);
    return !(m && m->rewards);
}

}  // namespace felt
