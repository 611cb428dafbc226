#pragma once
// The ranks tab: the live top list while the tournament runs, the final places with their prizes
// once it is over. Asks for the top list at once and every minute while it exists.
#include <cstdint>
#include <memory>

#include "app/games/dz/mtt/DZMTTMatchInfoTab.h"

namespace felt {

class DZMTTMatchInfoRankView : public DZMTTMatchInfoTab {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_rank";
    static constexpr const char* ROW_LAYOUT = "dz/dz_mtt_rank_list";
    static constexpr float QUERY_INTERVAL = 60.0f;

    static std::shared_ptr<DZMTTMatchInfoRankView> create(int64_t matchID);

    // Empties the list and fills it again for the match's state.
    void refreshData() override;
    void showRealTimeRank(const DZMatchInfo& info);
    void showResultRank(const DZMatchInfo& info);

private:
    void init(int64_t matchID);
    void query();
};

}  // namespace felt
