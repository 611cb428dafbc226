#pragma once
// The multi-table tournament protocol client on the "game" connection: list, blind levels, prizes,
// counts, sign-up and cancel, entering, live ranks and the contact details for real-goods prizes.
// Replies update DZMTTModel first and then raise their DZMTT_ event, so listeners read new data.
// It also raises the start banner of a tournament over whatever scene runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/CommandListeners.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "packages/mvc/Event.h"

class UpdataMatchInfoServerMsg;
class UpdataAllMatchInfoServerMsg;
class UpdataMatchUpBlindServerMsg;
class UpdataMatchPriceServerMsg;
class UpdataMatchPlayerNumServerMsg;
class EnrollMatchResultServerMsg;
class EnterMatchResultServerMsg;
class ViewMatchResultServerMsg;
class SettlementMatchServerMsg;
class NeedPlayerAdditionalInfoServerMsg;
class MatchNoticeServerMsg;
class UpBlindServerMsg;
class UpdataRealTimeRankServerMsg;
class CancelEnrollMatchResultServerMsg;
class UpdataRealTimeTopClientMsg;

namespace felt {

class NetManager;
class NetNotifyCenter;
class Registry;

// Sign-up: 1 signed up, 2 fee not affordable, 3 full, 4 outside the sign-up period, else failed.
// Cancel: 1 cancelled. Enter: 1 admitted (only that one is raised).
struct DZMTTResultData {
    int64_t result = 0;
    int64_t matchID = 0;
};

struct DZMTTSettleData {
    int64_t rank = 0;  // the player's final place
    std::vector<DZMatchPrize> rewards;
};

struct DZMTTMatchNoticeData {
    int64_t notice = 0;  // 1 about to start, 2 tables merged
    int64_t matchID = 0;
    int64_t time = 0;    // start time (server seconds) of notice 1
};

struct DZMTTUpBlindData {
    int64_t bigBlind = 0;
    int64_t nextBigBlind = 0;
    int64_t limitTime = 0;  // seconds until the blinds rise
};

struct DZMTTCurRankData {
    int64_t curRank = 0;
    int64_t curPlayerNum = 0;  // players left
};

// The int64_t payloads are a match id.
inline constexpr Event<int64_t> EVENT_MTT_UPDATE_MATCH_INFO{"DZMTT_updateMatchInfo"};
inline constexpr Event<> EVENT_MTT_UPDATE_MATCH_INFO_LIST{"DZMTT_updateMatchInfoList"};
inline constexpr Event<int64_t> EVENT_MTT_UPDATE_MATCH_UP_BLIND{"DZMTT_updateMatchUpBlind"};
inline constexpr Event<int64_t> EVENT_MTT_UPDATE_MATCH_REWARD{"DZMTT_updateMatchReward"};
inline constexpr Event<> EVENT_MTT_UPDATE_PLAYER_CNT{"DZMTT_updatePlayerCnt"};
inline constexpr Event<DZMTTResultData> EVENT_MTT_SIGN_IN_RESPONSE{"DZMTT_signInResponse"};
inline constexpr Event<DZMTTResultData> EVENT_MTT_ENTER_MATCH_RESPONSE{"DZMTT_enterMatchResponse"};
inline constexpr Event<DZMTTResultData> EVENT_MTT_VIEW_MATCH_RESPONSE{"DZMTT_viewMatchResponse"};
inline constexpr Event<DZMTTSettleData> EVENT_MTT_SETTLE_MATCH{"DZMTT_settleMatch"};
// The details the server asks a real-goods winner for, in message order.
inline constexpr Event<std::vector<std::string>> EVENT_MTT_NEED_COLLECT_USER_INFO{"DZMTT_needCollectUserInfo"};
inline constexpr Event<DZMTTMatchNoticeData> EVENT_MTT_NOTIFY_MATCH_EVENT{"DZMTT_notifyMatchEvent"};
inline constexpr Event<DZMTTUpBlindData> EVENT_MTT_NOTIFY_UP_BLIND{"DZMTT_notifyUpBlind"};
inline constexpr Event<DZMTTCurRankData> EVENT_MTT_NOTIFY_CUR_RANK{"DZMTT_notifyCurRank"};
inline constexpr Event<DZMTTResultData> EVENT_MTT_SIGN_OUT_RESPONSE{"DZMTT_signOutResponse"};
inline constexpr Event<> EVENT_MTT_UPDATE_MATCH_RANK{"DZMTT_updateMatchRank"};

// The contact form's entries, sent as they were typed (empty ones included).
struct DZMTTUserInfo {
    std::string QQ;
    std::string email;
    std::string phonenum;
};

// One tournament of 251 or of the list of 252 as a record (no fetched lists).
DZMatchInfo decodeMatchInfo(const UpdataMatchInfoServerMsg& msg);

// The session's factory: builds the tournament client over the registry's "NetNotifyCenter" with
// the server clock of "DZCommonModel", registers it as "DZMTTLogic" (its model as "DZMTTModel")
// and lets the table client of "DZGameLogic", when there is one, ask for the list through it.
// Without "NetNotifyCenter" it logs and builds nothing.
void createDZMTTLogic(Registry& registry);

class DZMTTLogic {
public:
    // Notice 269 index that raises the start banner.
    static constexpr int64_t NOTICE_MATCH_START = 1;

    // Listens on the connection "game" for the fifteen replies, then creates the model on the
    // server clock serverNow and registers it as "DZMTTModel". Without a "game" connection
    // nothing is heard (logged) and requests are lost.
    DZMTTLogic(NetNotifyCenter& center, std::function<int64_t()> serverNow);
    ~DZMTTLogic();
    DZMTTLogic(const DZMTTLogic&) = delete;
    DZMTTLogic& operator=(const DZMTTLogic&) = delete;

    const std::shared_ptr<DZMTTModel>& model() const { return model_; }

    // --- requests; each message carries nMatchID only, 0 meaning every tournament
    void queryMatchInfo(int64_t matchID);
    void queryMatchInfoList();
    void queryUpBlindInfo(int64_t matchID);
    void queryMatchRewardInfo(int64_t matchID);
    void queryPlayerCnt(int64_t matchID);
    void queryAllPlayerCnt();
    void requestSignMatch(int64_t matchID);  // also joins an SNG match
    void requestEnterMatch(int64_t matchID);
    void requestViewMatch(int64_t matchID);  // no screen uses it
    void requestSignOutMatch(int64_t matchID);
    void queryMatchRank(int64_t matchID);
    void postCollectUserInfo(const DZMTTUserInfo& info);

    // --- replies
    void updateMatchInfo(const UpdataMatchInfoServerMsg& msg);
    void updateMatchInfoList(const UpdataAllMatchInfoServerMsg& msg);
    void updateMatchUpBlind(const UpdataMatchUpBlindServerMsg& msg);
    void updateMatchReward(const UpdataMatchPriceServerMsg& msg);
    void updatePlayerCnt(const UpdataMatchPlayerNumServerMsg& msg);
    void signUpMatchResponse(const EnrollMatchResultServerMsg& msg);
    void enterMatchResponse(const EnterMatchResultServerMsg& msg);
    void viewMatchResponse(const ViewMatchResultServerMsg& msg);
    void settleMatch(const SettlementMatchServerMsg& msg);
    void needCollectUserInfo(const NeedPlayerAdditionalInfoServerMsg& msg);
    void notifyMatchEvent(const MatchNoticeServerMsg& msg);
    void notifyUpBlind(const UpBlindServerMsg& msg);
    void notifyCurRank(const UpdataRealTimeRankServerMsg& msg);
    void signOutMatchResponse(const CancelEnrollMatchResultServerMsg& msg);
    void updateMatchRank(const UpdataRealTimeTopClientMsg& msg);

private:
    NetNotifyCenter& center_;
    std::function<int64_t()> serverNow_;
    CommandListeners listeners_;
    std::shared_ptr<DZMTTModel> model_;
    // The banner may outlive this object; its enter button checks this first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    void showStartBanner(int64_t matchID, int64_t startTime);
};

}  // namespace felt
