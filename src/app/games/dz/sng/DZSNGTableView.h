#pragma once
// The sit-and-go table: the match table with the players who are out drawn as out of play and
// badged with their final place, the waiting text while seats are still free, a quit in two steps
// that the server confirms, and the SNG lobby as the place the player goes on leaving.
#include <cstdint>

#include "app/games/dz/mtt/DZMatchTableView.h"

namespace felt {

struct SNGFinalRank;

class DZSNGTableView : public DZMatchTableView {
public:
    static constexpr const char* NAME = "DZSNGTableView";
    static constexpr const char* RESOURCE_FILENAME = DZMatchTableView::RESOURCE_FILENAME;
    static constexpr int WAIT_PLAYERS = 6;
    static constexpr int WAIT_ACTION_TAG = 1403;
    static constexpr int BADGE_TAG = 1404;
    static constexpr int64_t QUIT_ASK = 1;
    static constexpr int64_t QUIT_CONFIRMED = 0;
    static constexpr int64_t QUIT_NEEDS_CONFIRMATION = 2;

    // "dz/image/dz_mtt/sngpm_<place>.png".
    static std::string badgePicture(int64_t place);

    void initListener() override;
    void setDealer() override;
    void showBackButtonPanel() override { onBack(); }
    void onBack() override;
    void quitTable(int64_t result = 0) override;
    void updateMatchInfo() override;
    void showHeGuanTalk(const HeGuanTalk& talk) override;
    void settleMatch(const DZMTTSettleData& data) override;
    void showPlayerFinalRank(const SNGFinalRank& rank);

    bool handStarted() const { return handStarted_; }

private:
    bool handStarted_ = false;

    void sendQuit(int64_t type);
};

}  // namespace felt
