#pragma once
// The multi-table tournaments as the server last listed them, with the blind levels, prize places
// and live top list fetched for each. Screens keep a match id and look the record up again on every
// refresh: a full list replaces every record. No network.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace felt {

struct DZMatchBlindLevel {
    int64_t level = 0;
    int64_t smallBlind = 0;
    int64_t bigBlind = 0;
    int64_t frontBet = 0;  // ante
    int64_t duration = 0;  // minutes at this level
    bool operator==(const DZMatchBlindLevel&) const = default;
};

struct DZMatchPrize {
    int64_t priceType = 0;  // prize_type of DZShopModel.h
    int64_t priceCnt = 0;
    std::string otherName;  // the prize's name when it is neither chips nor diamonds
    bool operator==(const DZMatchPrize&) const = default;
};

// Places rank .. rank + rankRange - 1 win the same prizes.
struct DZMatchRewardPlace {
    int64_t rank = 0;
    int64_t rankRange = 0;
    std::vector<DZMatchPrize> rewards;
    bool operator==(const DZMatchRewardPlace&) const = default;
};

struct DZMatchTopEntry {
    int64_t rank = 0;
    std::string name;
    int64_t money = 0;  // chips now
    bool operator==(const DZMatchTopEntry&) const = default;
};

struct DZMatchInfo {
    int64_t matchID = 0;
    std::string name;
    int64_t icon = 0;
    int64_t level = 0;  // higher levels are listed first
    int64_t defaultChip = 0;
    int64_t rebuyTimes = 0;
    int64_t addonTimes = 0;
    int64_t minPlayerCnt = 0;
    int64_t maxPlayerCnt = 0;
    int64_t curPlayerCnt = 0;
    int64_t state = 0;  // 0 or 1 not signed up, SIGN, OVER; other values mean nothing here
    int64_t startTime = 0;      // server seconds
    int64_t startSignTime = 0;  // server seconds
    int64_t moneyType = 0;      // 0 chips, 1 diamonds, else an item's configuration id
    int64_t money = 0;
    std::string notice;  // empty: none

    // Fetched for this record; absent until their reply arrives.
    std::optional<std::vector<DZMatchBlindLevel>> raiseBlind;
    std::optional<std::vector<DZMatchRewardPlace>> rewards;
    std::optional<std::vector<DZMatchTopEntry>> rankList;

    bool operator==(const DZMatchInfo&) const = default;
};

struct DZMatchUpBlindUpdate {
    int64_t matchID = 0;
    std::vector<DZMatchBlindLevel> upBlindData;
};
struct DZMatchRewardUpdate {
    int64_t matchID = 0;
    std::vector<DZMatchRewardPlace> rewardData;
};
struct DZMatchRankUpdate {
    int64_t matchID = 0;
    std::vector<DZMatchTopEntry> rankList;
};
struct DZMatchPlayerCnt {
    int64_t matchID = 0;
    int64_t playerCnt = 0;
};

class DZMTTModel {
public:
    static constexpr int64_t NOT_SIGN = 1;
    static constexpr int64_t SIGN = 2;
    static constexpr int64_t OVER = 6;

    // serverNow gives the server clock in whole seconds.
    explicit DZMTTModel(std::function<int64_t()> serverNow);

    // Replaces the whole list, sorted by level (higher first), then start time (earlier first);
    // timestamp = server time now.
    void updateMatchInfoList(std::vector<DZMatchInfo> records);
    // The listed record with that id takes every match field of info and keeps the lists already
    // fetched for it (a single update carries none); nothing is added for an unknown id.
    void updateMatchInfo(const DZMatchInfo& info);
    void updateMatchUpBlind(DZMatchUpBlindUpdate update);
    void updateMatchReward(DZMatchRewardUpdate update);
    void updateMatchRank(DZMatchRankUpdate update);
    void updatePlayerCnt(const std::vector<DZMatchPlayerCnt>& counts);
    void updateOneMatchPlayerCnt(int64_t matchID, int64_t playerCnt);
    // State SIGN and one entrant more (NOT_SIGN and one fewer, never below 0), when the record
    // exists. A count that would leave the int64 range changes nothing and returns false.
    bool playerSignIn(int64_t matchID);
    bool playerSignOut(int64_t matchID);
    void matchOver(int64_t matchID);

    bool isMatchOver(int64_t matchID) const;
    // The first listed record with that id, or nullptr.
    const DZMatchInfo* getMatchInfoByMatchID(int64_t matchID) const;
    // The list itself; a caller may reorder it.
    std::vector<DZMatchInfo>& getMatchList() { return matchList; }
    const std::vector<DZMatchInfo>& getMatchList() const { return matchList; }
    // More than a minute of server time since the last full list (always true before the first).
    bool isNeedQueryMatchList() const;
    bool isNeedQueryRaiseBlind(int64_t matchID) const;
    bool isNeedQueryRewards(int64_t matchID) const;
    // The server clock the model was made with, in whole seconds.
    int64_t serverNow() const { return serverNow_(); }

    std::vector<DZMatchInfo> matchList;
    int64_t timestamp = 0;

private:
    std::function<int64_t()> serverNow_;
    DZMatchInfo* find(int64_t matchID);
};

}  // namespace felt
