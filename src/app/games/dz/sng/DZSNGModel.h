#pragma once
// The sit-and-go matches as the server last listed them, and the final places of the players who
// are out of the match the player sits in.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace felt {

// One prize of a match, by place from first place on.
struct SNGPriceInfo {
    int64_t priceType = 0;  // prize_type: chips, diamonds, or another prize named by otherName
    int64_t priceCnt = 0;
    std::string otherName;
};

struct SNGMatchInfo {
    std::optional<int64_t> matchID;  // the key; sent in 260 to join
    std::string name;
    int64_t icon = 0;
    int64_t level = 0;
    int64_t seatNum = 0;
    int64_t state = 0;
    int64_t moneyType = 0;     // of the fee; the screens show the fee as a plain amount
    int64_t money = 0;         // the whole fee, service fee included
    int64_t serviceMoney = 0;  // the service-fee part of money
    int64_t curPlayerCnt = 0;
    std::vector<SNGPriceInfo> rewards;
};

struct SNGFinalRank {
    int64_t uid = 0;
    int64_t rank = 0;  // 1 = first place
    int64_t seat = 0;  // server seat
    int64_t sex = 0;
    int64_t icon = 0;
    std::string strNickName;
};

class DZSNGModel {
public:
    // Replaces the stored record of the same matchID where it stands. A record without matchID,
    // or with one the list does not hold, changes nothing. Returns whether a record was replaced.
    bool updateOneMatch(const SNGMatchInfo& info);
    void updateMatchList(std::vector<SNGMatchInfo> list) { matchList = std::move(list); }
    // The first record with that matchID, or nullptr.
    const SNGMatchInfo* getMatchInfo(int64_t matchID) const;
    const std::vector<SNGMatchInfo>& getMatchList() const { return matchList; }

    void setFinalRank(int64_t uid, int64_t rank) { matchRank[uid] = rank; }
    std::optional<int64_t> getFinalRank(int64_t uid) const;
    // Forgets the final places; the match list stays.
    void resetData() { matchRank.clear(); }

    std::vector<SNGMatchInfo> matchList;  // in the order of the last whole list
    std::map<int64_t, int64_t> matchRank;  // user id -> final place
};

}  // namespace felt
