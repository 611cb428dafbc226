#pragma once
// What the game server says about players and about time, held for the run: player records by
// user id, the server clock offset, the three sound switches and the marquee queue. No network.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/games/dz/common/DZSound.h"

namespace felt {

struct DZPlayerBaseInfo {
    int64_t uid = 0;
    std::string strNickName;
    int64_t icon = 0;
    int64_t sex = 0;
    int64_t tokenmoney = 0;
    int64_t exp = 0;
    int64_t level = 0;
    int64_t state = 0;  // 0 offline, 1 online, 2 playing
    bool operator==(const DZPlayerBaseInfo&) const = default;
};

struct DZPlayerGameInfo {
    int64_t uid = 0;
    int64_t money = 0;
    int64_t profitLately = 0;
    int64_t moneyInHistory = 0;
    int64_t bonusInHistory = 0;
    int64_t gameTimes = 0;
    double winRate = 0;  // 0..1
    std::vector<int64_t> cards;
    bool operator==(const DZPlayerGameInfo&) const = default;
};

struct DZPlayerMatchInfo {
    int64_t uid = 0;
    int64_t partakeTimes = 0;
    int64_t inShortListTimes = 0;
    int64_t BestRanking = 0;  // 0: none yet
    int64_t firstTimes = 0;
    int64_t secondTimes = 0;
    int64_t thirdTimes = 0;
    bool operator==(const DZPlayerMatchInfo&) const = default;
};

// Each part is present once its message has arrived.
struct DZPlayerInfo {
    std::optional<DZPlayerBaseInfo> baseInfo;
    std::optional<DZPlayerGameInfo> gameInfo;
    std::optional<DZPlayerMatchInfo> matchInfo;
};

struct DZMarqueeRecord {
    int64_t channel = 0;
    std::string strNotice;
    int64_t loopTimes = 0;
    int64_t loopInterval = 0;
    double playTime = 0;     // device wall-clock seconds when next due
    int64_t curPlayCnt = 0;  // showings started, minus one
    bool operator==(const DZMarqueeRecord&) const = default;
};

struct DZExpLevel {
    int64_t exp = 0;
    int64_t level = 0;
    bool operator==(const DZExpLevel&) const = default;
};

struct DZSelfInfo {
    std::optional<int64_t> icon;
    std::optional<std::string> name;
    std::optional<int64_t> sex;
};

class DZCommonModel {
public:
    // Reads "music", "effect" and "voice" from the user settings (0, on, when unset).
    DZCommonModel();

    // The signed-in player's user id, read at every single-value update (0 until a source is set).
    void setSelfIdSource(std::function<int64_t()> source) { selfId_ = std::move(source); }
    int64_t selfUid() const { return selfId_ ? selfId_() : 0; }

    // nullptr when no part of that user's record has arrived.
    const DZPlayerInfo* getPlayerInfo(int64_t uid) const;
    void updatePlayerBaseInfo(DZPlayerBaseInfo part);
    void updatePlayerGameInfo(DZPlayerGameInfo part);
    void updatePlayerMatchInfo(DZPlayerMatchInfo part);
    // Change one field of an existing part (uid absent: the own player); nothing when the part is absent.
    void updateExp(const DZExpLevel& v, std::optional<int64_t> uid = {});
    void updateMoney(int64_t money, std::optional<int64_t> uid = {});
    void updateTokenMoney(int64_t tokenmoney, std::optional<int64_t> uid = {});
    void updateSelfInfo(const DZSelfInfo& info);

    void updateTime(int64_t utc);
    int64_t timeDiff() const { return timeDiff_; }
    // Server time as Unix seconds: device seconds + timeDiff.
    int64_t getCurSvrTime() const;
    int64_t getCurClientSecond() const;
    double getCurClientMS() const;

    SoundSettings& getSettingInfo() { return settingInfo_; }
    const SoundSettings& getSettingInfo() const { return settingInfo_; }
    // Stores each given value, then saves all three.
    void updateSetttingInfo(std::optional<int64_t> music, std::optional<int64_t> effect, std::optional<int64_t> voice);

    // Appends records, keeping the queue ordered by channel (stable: arrival order within a channel).
    void addMarqueeData(std::vector<DZMarqueeRecord> list);
    // The first queued record that is due now.
    std::optional<DZMarqueeRecord> getOneMarquee() const;
    // A showing of record starts: schedule its next one, or drop it after its last.
    void updateOneMarquee(const DZMarqueeRecord& record);
    const std::vector<DZMarqueeRecord>& marqueeData() const { return marqueeData_; }

private:
    DZPlayerInfo* selfRecord();
    std::map<int64_t, DZPlayerInfo> players_;
    std::vector<DZMarqueeRecord> marqueeData_;
    SoundSettings settingInfo_;
    int64_t timeDiff_ = 0;
    std::function<int64_t()> selfId_;
};

}  // namespace felt
