#pragma once
// The prizes tab: one row per prize place, added 0.03 s apart.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/dz/mtt/DZMTTMatchInfoTab.h"
#include "app/games/dz/mtt/DZMTTModel.h"

namespace felt {

class DZMTTMatchInfoRewardView : public DZMTTMatchInfoTab {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_reward";
    static constexpr const char* ROW_LAYOUT = "dz/dz_mtt_reward_list";
    static constexpr float ROW_INTERVAL = 0.03f;

    static std::shared_ptr<DZMTTMatchInfoRewardView> create(int64_t matchID);

    // Fills the list again from the model.
    void refreshData() override;
    void onEnter() override;

private:
    bool waiting_ = false;  // asked the server; the reply fills the list
    std::vector<DZMatchRewardPlace> pending_;
    size_t added_ = 0;
    void init(int64_t matchID);
    void addRow();
};

}  // namespace felt
