#pragma once
// The multi-table tournament table: the cash table with the match panel (place, blinds, the
// countdown to the next rise, the name), the dealer's speech bubble, the result popup and the
// contact form at the end, and the MTT lobby as the place the player goes on leaving.
#include <cstdint>
#include <string>
#include <vector>

#include "app/common/QmConstant.h"
#include "app/games/dz/table/TableView.h"

namespace felt {

struct DZMTTCurRankData;
struct DZMTTUpBlindData;
struct DZMTTSettleData;
struct DZMTTMatchNoticeData;

class DZMatchTableView : public TableView {
public:
    static constexpr const char* NAME = "DZMatchTableView";
    static constexpr const char* RESOURCE_FILENAME = TableView::RESOURCE_FILENAME;
    static constexpr const char* BACK_ARROW = "dz/image/dz_desk/desk_fh.png";
    static constexpr const char* BACK_ARROW_PRESSED = "dz/image/dz_desk/desk_fhh.png";
    static constexpr int BANNER_TAG = QmConstant::BANNER_TAG;
    static constexpr int TALK_ACTION_TAG = 1401;
    static constexpr int UP_BLIND_ACTION_TAG = 1402;
    static constexpr int64_t START_TALK_WINDOW = 600;  // seconds before the start
    static constexpr int64_t READY_TALK = 10;
    static constexpr int64_t UP_BLIND_WARNING = 10;
    static constexpr float TALK_SHOWN = 5;
    static constexpr float FIRST_INFO_DELAY = 1;

    enum TalkKind { UpBlind = 1, Ten_Minute = 2, Ten_Second = 3, Merge_Table = 4 };
    struct HeGuanTalk {
        int event = 0;
        int64_t value = 0;
        int64_t smallBlind = 0;
        int64_t bigBlind = 0;
    };

    // The time part of the start countdown: a line break, minutes and seconds from 60 s, else
    // the seconds.
    static std::string startCountdownText(int64_t seconds);

    void initAllRole() override;
    void initUI() override;
    void initListener() override;
    void updateTableData(const std::optional<TurnTimeData>& turn) override;
    void showBackButtonPanel() override;
    void quitTable(int64_t result = 0) override;

    virtual void updateMatchInfo();
    virtual void showHeGuanTalk(const HeGuanTalk& talk);
    void updateCurRank(const DZMTTCurRankData& rank);
    void updateUpBlind(const DZMTTUpBlindData& data);
    virtual void settleMatch(const DZMTTSettleData& data);
    void handleMatchEvent(const DZMTTMatchNoticeData& notice);
    void showContactView(const std::vector<std::string>& goods);

    eng::Node* heguanTalkPanel = nullptr;
    eng::Label* heguanTalk = nullptr;
    eng::Label* rankNum = nullptr;
    eng::Label* blindNum = nullptr;
    eng::Label* upBlindTimeNum = nullptr;
    eng::Label* matchName = nullptr;

protected:
    void stopTalk();
};

}  // namespace felt
