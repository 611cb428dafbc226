/*
 * Keeps its own copy of the levels and a cursor into it, so that a timer can build the list
 * piecemeal.
 */
#pragma once
// The blind-levels tab: one row per level, added 0.03 s apart.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/dz/mtt/DZMTTMatchInfoTab.h"
#include "app/games/dz/mtt/DZMTTModel.h"

namespace felt {

class DZMTTMatchInfoRaiseBlindView : public DZMTTMatchInfoTab {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_smb";
    static constexpr const char* ROW_LAYOUT = "dz/dz_mtt_smb_list";
    static constexpr float ROW_INTERVAL = 0.03f;

    static std::shared_ptr<DZMTTMatchInfoRaiseBlindView> create(int64_t matchID);

    void refreshData() override;
    void onEnter() override;

private:
    // Set while a reply is awaited; it stops onEnter from filling the list early.
    bool waiting_ = false;
    std::vector<DZMatchBlindLevel> pending_;
    // Levels of pending_ used so far, which is also the 1-based position of the latest row.
    size_t added_ = 0;
    void init(int64_t matchID);
    void addRow();
};

}  // namespace felt
